#pragma once

#include "processor/FactoryPresetTypes.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace nimbra::ApvtsFactoryPresets
{

// Assigns each pair to the tree's parameter of that ID, in order. Unknown IDs
// are skipped; a parameter is only touched (and the host only notified) when
// its value changes. A null list does nothing.
void applyParams (const ApvtsFactoryParam* params, std::size_t count, juce::AudioProcessorValueTreeState& tree);

// Sets every ranged parameter to its default, notifying the host for each.
void resetToDefaults (juce::AudioProcessor& processor);

// True when the stored patch image can be converted (mixer, filter and
// envelope bytes below 128, a known format marker).
bool isValidRawPatch (const std::uint8_t (&patch)[kRawPatchSize]) noexcept;

// Converts a stored patch image into host parameter values. Returns false and
// changes nothing when the image is not valid.
bool applyRawPatch (const std::uint8_t (&patch)[kRawPatchSize], juce::AudioProcessorValueTreeState& tree);

// Cutoff in Hz of a stored patch's cutoff byte (127 is 20 kHz, 12 steps an octave).
float rawPatchCutoffHz (std::uint8_t cutoffByte) noexcept;

// Programs 0-10: a few settings on top of the defaults.
void applyBuiltInProgram (int program, juce::AudioProcessorValueTreeState& tree);

} // namespace nimbra::ApvtsFactoryPresets
