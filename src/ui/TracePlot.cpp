/*
 * Shared painting helpers for the trace displays: a trace paints its well from its bounds, gets
 * its plot area from TracePlot::of, draws grid lines inside that area and may lay a frame drawable
 * over it.
 */
#include "ui/TracePlot.h"

#include "ui/NimbraLookAndFeel.h"
#include "ui/SkinRegistry.h"

namespace nimbra::ui
{

TracePlot TracePlot::of (juce::Rectangle<float> b) noexcept
{
    // Both sizes clamp at 0, so 100 by 50 bounds give an 82 by 34 plot, and bounds 10 wide give
    // width 0.
    return { b.getX() + 9.0f, b.getY() + 8.0f, juce::jmax (b.getWidth() - 18.0f, 0.0f),
             juce::jmax (b.getHeight() - 16.0f, 0.0f) };
}

void paintTraceWell (juce::Graphics& g, juce::Rectangle<float> b)
{
    paintInset (g, { b.getX() + 1.0f, b.getY() + 1.0f, juce::jmax (b.getWidth() - 2.0f, 0.0f),
                     juce::jmax (b.getHeight() - 2.0f, 0.0f) });
}

void paintTraceGridLine (juce::Graphics& g, const TracePlot& plot, float y)
{
    if (plot.width <= 0.0f)
        return;
    g.setColour (SkinRegistry::active().palette.traceGrid);
    // Rounding y keeps the 1-pixel line on a whole row, and the colour comes from the active skin
    // on every paint.
    g.fillRect (plot.left, std::round (y), plot.width, 1.0f);
}

void paintTraceFrame (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::Drawable* frame)
{
    if (frame != nullptr)
        frame->drawWithin (g, bounds, juce::RectanglePlacement::stretchToFit, 1.0f);
}

float readRawValue (const juce::AudioProcessorValueTreeState* state, const char* id) noexcept
{
    if (state == nullptr || id == nullptr)
        return 0.0f;
    const auto* value = state->getRawParameterValue (id);
    return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
}

} // namespace nimbra::ui
