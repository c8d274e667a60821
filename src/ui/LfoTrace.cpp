/*
 * Draws one period of an LFO's waveform as a scrolling trace. The timer repaints every 66 ms. Each
 * paint reads the waveform and rate parameters, samples `shapeHeight` at 64 points starting from
 * `phase`, and then advances `phase` by a step that grows with the rate. The scroll therefore
 * moves once per paint, whatever caused the repaint.
 */
#include "ui/LfoTrace.h"

#include "ui/SkinRegistry.h"
#include "voice/resources/Resources.h"

#include <cmath>

namespace nimbra::ui
{

namespace
{
// The voice core's table wave `n` at phase `u`.
float tableWave (int n, float u) noexcept
{
    // The phase is clamped to indices 0-127, so u = 1 reads index 127. Each wave occupies 129
    // entries of the table, and a stored 255 maps to 1.
    const auto index = juce::jlimit (0, 127, static_cast<int> (std::floor (128.0f * u)));
    return static_cast<float> (ostra::wav_res_waves[static_cast<std::size_t> (n * 129 + index)]) / 255.0f;
}

float fractionalPart (float x) noexcept
{
    // Always in [0, 1): -0.25 gives 0.75.
    return x - std::floor (x);
}
} // namespace

void LfoTrace::attach (juce::AudioProcessorValueTreeState& tree, const char* waveform, const char* rate)
{
    state = &tree;
    waveformId = waveform;
    rateId = rate;
    // 66 ms gives about fifteen repaints a second.
    startTimer (66);
}

void LfoTrace::setFrame (const juce::Drawable* frameDrawing)
{
    frame = frameDrawing;
    repaint();
}

// Waveform 5 reads table wave 3 and waveforms 6-20 read table waves 17-31. The others are
// computed; 0 and any other value fall through to the default |2u - 1|.
float LfoTrace::shapeHeight (int k, float u) noexcept
{
    if (k == 5)
        return tableWave (3, u); // "Wave 1"
    if (k >= 6 && k <= 20)
        return tableWave (k + 11, u); // "Wave 2" ... "Wave 16"
    switch (k)
    {
        // A two-level shape between 0.15 and 0.85, switching at half the period.
        case 1: return u < 0.5f ? 0.15f : 0.85f;
        case 3: return u;
        // Eight steps from 0 to 1: u = 0.5 gives floor(4) / 7, about 0.571; waveform 2 below works
        // the same way with six steps.
        case 4: return std::floor (8.0f * u) / 7.0f;
        case 2: return std::floor (6.0f * u) / 5.0f;
        default: return std::abs (2.0f * u - 1.0f);
    }
}

void LfoTrace::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    paintTraceWell (g, bounds);
    const auto plot = TracePlot::of (bounds);

    // The raw waveform value is rounded to the nearest index.
    const auto k = static_cast<int> (std::lround (readRawValue (state, waveformId)));
    const auto q = scaledTo01 (readRawValue (state, rateId));

    juce::Path path;
    for (int i = 0; i < numPoints; ++i)
    {
        // t runs from 0 to 1 inclusive, so the 64 points span the full plot width.
        const auto t = static_cast<float> (i) / static_cast<float> (numPoints - 1);
        const auto u = fractionalPart (phase + t);
        const juce::Point<float> point { plot.left + t * plot.width, plot.bottom() - shapeHeight (k, u) * plot.height };
        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    paintTraceGridLine (g, plot, plot.top + plot.height / 2.0f);
    g.setColour (SkinRegistry::active().palette.accentAlt);
    g.strokePath (path, { 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
    paintTraceFrame (g, bounds, frame);

    // The phase advances 0.004 per paint at rate 0 and 0.019 at rate 1, wrapped into [0, 1).
    phase = fractionalPart (phase + 0.004f + 0.015f * q);
}

} // namespace nimbra::ui
