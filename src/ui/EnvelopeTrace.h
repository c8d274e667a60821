#pragma once

#include "ui/TracePlot.h"

#include <array>

namespace nimbra::ui
{

// The attack-decay-sustain-release outline of an envelope's four parameters,
// redrawn about twelve times a second. A picture of the settings, not of the
// running envelope.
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
    void timerCallback() override { repaint(); }

    juce::AudioProcessorValueTreeState* state = nullptr;
    const char* attackId = nullptr;
    const char* decayId = nullptr;
    const char* sustainId = nullptr;
    const char* releaseId = nullptr;
    const juce::Drawable* frame = nullptr;
};

} // namespace nimbra::ui
