#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace nimbra::ui
{

// The plotting area of a trace: its well inset by 9 left, 8 top, 9 right and
// 8 bottom.
struct TracePlot
{
    float left, top, width, height;

    float right() const noexcept { return left + width; }
    float bottom() const noexcept { return top + height; }

    static TracePlot of (juce::Rectangle<float> bounds) noexcept;
};

// What every trace draws around its curve.
void paintTraceWell (juce::Graphics&, juce::Rectangle<float> bounds);
void paintTraceGridLine (juce::Graphics&, const TracePlot&, float y);
void paintTraceFrame (juce::Graphics&, juce::Rectangle<float> bounds, const juce::Drawable* frame);

// A parameter's current raw value, 0 when the tree, the id or the parameter
// is missing.
float readRawValue (const juce::AudioProcessorValueTreeState* state, const char* id) noexcept;

// A 0-127 value scaled to 0-1.
inline float scaledTo01 (float value) noexcept { return juce::jlimit (0.0f, 1.0f, value / 127.0f); }

} // namespace nimbra::ui
