#pragma once

#include "ui/TracePlot.h"

#include <array>

namespace nimbra::ui
{

// The attack-decay-sustain-release outline of an envelope's four parameters,
// checked about twelve times a second and redrawn when they have changed. A
// picture of the settings, not of the running envelope.
class EnvelopeTrace : public juce::Component, private juce::Timer
{
public:
    // Reads from `state`; the ids must outlive the trace.
    void attach (juce::AudioProcessorValueTreeState& state, const char* attackId, const char* decayId,
                 const char* sustainId, const char* releaseId);
    void setFrame (const juce::Drawable* frameDrawing);

    // The five corners of the outline for values scaled to 0-1.
    static std::array<juce::Point<float>, 5> outline (const TracePlot&, float attack, float decay, float sustain,
                                                      float release) noexcept;

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;
    std::array<float, 4> values() const;

    juce::AudioProcessorValueTreeState* state = nullptr;
    const char* attackId = nullptr;
    const char* decayId = nullptr;
    const char* sustainId = nullptr;
    const char* releaseId = nullptr;
    const juce::Drawable* frame = nullptr;
    std::array<float, 4> shown {}; // the values last painted
};

} // namespace nimbra::ui
