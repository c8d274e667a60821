#pragma once

#include "ui/TracePlot.h"

namespace nimbra::ui
{

// One period of an LFO's waveform, scrolling at a speed that follows its
// rate, redrawn about fifteen times a second. A picture of the settings, not
// of the running LFO.
class LfoTrace : public juce::Component, private juce::Timer
{
public:
    static constexpr int numPoints = 64;

    // Reads from `state`; the ids must outlive the trace.
    void attach (juce::AudioProcessorValueTreeState& state, const char* waveformId, const char* rateId);
    void setFrame (const juce::Drawable* frameDrawing);

    // The height (0-1) of waveform `k` (0-20) at phase `u` (0-1).
    static float shapeHeight (int k, float u) noexcept;

    float getPhase() const noexcept { return phase; }

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override { repaint(); }

    juce::AudioProcessorValueTreeState* state = nullptr;
    const char* waveformId = nullptr;
    const char* rateId = nullptr;
    float phase = 0.0f;
    const juce::Drawable* frame = nullptr;
};

} // namespace nimbra::ui
