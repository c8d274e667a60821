/*
 * Draws an envelope's four settings as a five-corner outline. `attach` stores the parameter tree
 * and ids and starts the timer. Each tick compares the current values, scaled to 0-1, with
 * `shown`, the values last painted, and repaints only on a change. `paint` rereads the values into
 * `shown`, builds the outline with `outline`, and draws it between the well, the grid and the
 * frame.
 */
#include "ui/EnvelopeTrace.h"

#include "ui/SkinRegistry.h"

namespace nimbra::ui
{

void EnvelopeTrace::attach (juce::AudioProcessorValueTreeState& tree, const char* attack, const char* decay,
                            const char* sustain, const char* release)
{
    state = &tree;
    attackId = attack;
    decayId = decay;
    sustainId = sustain;
    releaseId = release;
    // 83 ms gives about twelve checks a second.
    startTimer (83);
}

void EnvelopeTrace::setFrame (const juce::Drawable* frameDrawing)
{
    frame = frameDrawing;
    // The frame pointer is stored, not owned.
    repaint();
}

std::array<juce::Point<float>, 5> EnvelopeTrace::outline (const TracePlot& plot, float a, float d, float s,
                                                          float r) noexcept
{
    // Each stage takes at least 12% of the width. Attack and decay reach 30% at full value,
    // release 32%. For width 100 with all three at 1: 30 + 30, with the release starting at 68,
    // leaving 8 for sustain.
    const auto attackWidth = (0.12f + 0.18f * a) * plot.width;
    const auto decayWidth = (0.12f + 0.18f * d) * plot.width;
    const auto releaseWidth = (0.12f + 0.20f * r) * plot.width;
    // Sustain 0 sits on the bottom edge and sustain 1 on the top.
    const auto sustainY = plot.bottom() - s * plot.height;

    const juce::Point<float> p0 { plot.left, plot.bottom() };
    const juce::Point<float> p1 { plot.left + attackWidth, plot.top };
    const juce::Point<float> p2 { p1.x + decayWidth, sustainY };
    // The sustain stretch keeps the release start at least 4 units after the decay.
    const juce::Point<float> p3 { juce::jmax (plot.right() - releaseWidth, p2.x + 4.0f), sustainY };
    const juce::Point<float> p4 { plot.right(), plot.bottom() };
    return { p0, p1, p2, p3, p4 };
}

std::array<float, 4> EnvelopeTrace::values() const
{
    return { scaledTo01 (readRawValue (state, attackId)), scaledTo01 (readRawValue (state, decayId)),
             scaledTo01 (readRawValue (state, sustainId)), scaledTo01 (readRawValue (state, releaseId)) };
}

void EnvelopeTrace::timerCallback()
{
    // Any change in any of the four scaled values triggers a repaint.
    if (values() != shown)
        repaint();
}

void EnvelopeTrace::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    paintTraceWell (g, bounds);
    const auto plot = TracePlot::of (bounds);

    // Recording the values here means the timer compares against what was actually drawn.
    shown = values();
    const auto points = outline (plot, shown[0], shown[1], shown[2], shown[3]);
    juce::Path path;
    path.startNewSubPath (points[0]);
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo (points[i]);

    // Three grid lines, at a quarter, half and three quarters of the height.
    for (int j = 1; j <= 3; ++j)
        paintTraceGridLine (g, plot, plot.top + static_cast<float> (j) * plot.height / 4.0f);

    g.setColour (SkinRegistry::active().palette.accent);
    g.strokePath (path, { 2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
    paintTraceFrame (g, bounds, frame);
}

} // namespace nimbra::ui
