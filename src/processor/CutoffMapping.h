#pragma once

#include <juce_core/juce_core.h>

namespace nimbra::cutoff
{

// The filter cutoff is exposed from 10 Hz to 20 kHz on an exponential
// (equal ratio per step) scale.
constexpr float minimumHz = 10.0f;
constexpr float maximumHz = 20000.0f;

float fromNormalised (float normalised) noexcept;
float toNormalised (float hz) noexcept;
float snapToLegal (float hz) noexcept;

// "55.0 Hz", "440 Hz", "8.00 kHz", "12.0 kHz".
juce::String toText (float hz);

// Lenient: "2.5 kHz", "2.5khz", " 500 ", "500 Hz"; clamped to the range.
float fromText (const juce::String& text);

} // namespace nimbra::cutoff
