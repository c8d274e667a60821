/*
 * Tests the plot geometry that envelope and LFO traces share, and the pure functions that turn
 * settings into an envelope outline or an LFO shape height. It also tests the parameter-reading
 * helpers and painting. Geometry is checked with worked coordinates. Painting is checked by
 * rendering into images, and once on the desktop to count repaints.
 */
#include "processor/NimbraAudioProcessor.h"
#include "ui/EnvelopeTrace.h"
#include "ui/LfoTrace.h"
#include "ui/SkinRegistry.h"
#include "voice/resources/Resources.h"

#include "UiTestSupport.h"

namespace nimbra::ui
{
namespace
{

// Compares only as many leading points as are expected, each coordinate within 1e-3.
void expectPoints (const std::array<juce::Point<float>, 5>& actual, std::initializer_list<juce::Point<float>> expected)
{
    std::size_t i = 0;
    for (const auto& e : expected)
    {
        EXPECT_NEAR (actual[i].x, e.x, 1e-3) << "point " << i;
        EXPECT_NEAR (actual[i].y, e.y, 1e-3) << "point " << i;
        ++i;
    }
}

TEST (TracePlot, InsetsTheWell)
{
    // A 152 by 32 well is inset 9 pixels on each side and 8 at top and bottom: 152 - 18 = 134 wide
    // and 32 - 16 = 16 high.
    const auto envelope = TracePlot::of ({ 0, 0, 152, 32 });
    EXPECT_FLOAT_EQ (envelope.left, 9.0f);
    EXPECT_FLOAT_EQ (envelope.top, 8.0f);
    EXPECT_FLOAT_EQ (envelope.width, 134.0f);
    EXPECT_FLOAT_EQ (envelope.height, 16.0f);

    const auto lfo = TracePlot::of ({ 0, 0, 152, 48 });
    EXPECT_FLOAT_EQ (lfo.height, 32.0f);
    EXPECT_FLOAT_EQ (lfo.top + lfo.height / 2, 24.0f); // its single grid line

    // 10 - 18 would be negative, so a well that is too small gives a zero-sized plot.
    const auto tiny = TracePlot::of ({ 0, 0, 10, 10 });
    EXPECT_FLOAT_EQ (tiny.width, 0.0f);
    EXPECT_FLOAT_EQ (tiny.height, 0.0f);
}

TEST (EnvelopeTrace, OutlineOfTheSettings)
{
    const auto plot = TracePlot::of ({ 0, 0, 152, 32 });
    // The five points are the start, the attack peak, the decay end at sustain level, the release
    // start and the end. Attack and decay each take 0.12 of the width at minimum (16.08 of 134)
    // and 0.3 at maximum (40.2). Release takes from 0.12 up to 0.32 (42.88), measured back from
    // the right edge.
    expectPoints (EnvelopeTrace::outline (plot, 0.0f, 0.0f, 1.0f, 0.0f),
                  { { 9.0f, 24.0f }, { 25.08f, 8.0f }, { 41.16f, 8.0f }, { 126.92f, 8.0f }, { 143.0f, 24.0f } });
    expectPoints (EnvelopeTrace::outline (plot, 1.0f, 1.0f, 1.0f, 1.0f),
                  { { 9.0f, 24.0f }, { 49.2f, 8.0f }, { 89.4f, 8.0f }, { 100.12f, 8.0f }, { 143.0f, 24.0f } });
    // In a narrow trace the sustain keeps the release start 4 units after the decay.
    const auto narrow = TracePlot::of ({ 0, 0, 38, 32 }); // 20 units of plot
    // Unclamped, the release would start at 29 - 0.32 * 20 = 22.6, only 1.6 after the decay ends
    // at 21, so it moves to 25; sustain 0.5 puts the level halfway, at y 16.
    expectPoints (EnvelopeTrace::outline (narrow, 1.0f, 1.0f, 0.5f, 1.0f),
                  { { 9.0f, 24.0f }, { 15.0f, 8.0f }, { 21.0f, 16.0f }, { 25.0f, 16.0f }, { 29.0f, 24.0f } });
    // All at zero (also what a trace without parameters draws): one peak,
    // then a flat line along the bottom.
    expectPoints (EnvelopeTrace::outline (plot, 0.0f, 0.0f, 0.0f, 0.0f),
                  { { 9.0f, 24.0f }, { 25.08f, 8.0f }, { 41.16f, 24.0f }, { 126.92f, 24.0f }, { 143.0f, 24.0f } });
}

TEST (EnvelopeTrace, ReadsTheParametersAndScalesThem)
{
    NimbraAudioProcessor processor;
    auto& state = processor.getParameterTree();
    // Normalised 1 on all four envelope parameters gives a raw sustain of 127.
    for (auto* id : { "env2.attack", "env2.decay", "env2.sustain", "env2.release" })
        state.getParameter (id)->setValueNotifyingHost (1.0f);
    const auto plot = TracePlot::of ({ 0, 0, 152, 32 });
    const auto expected = EnvelopeTrace::outline (plot, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_NEAR (expected[3].x, 100.12f, 1e-3); // 143 - 0.32 * 134
    EXPECT_FLOAT_EQ (readRawValue (&state, "env2.sustain"), 127.0f);
    EXPECT_FLOAT_EQ (scaledTo01 (readRawValue (&state, "env2.sustain")), 1.0f);
    // An unknown id or a null state reads as 0, and scaledTo01 clamps values outside its range to
    // 0 and 1.
    EXPECT_FLOAT_EQ (readRawValue (&state, "no.such.id"), 0.0f);
    EXPECT_FLOAT_EQ (readRawValue (nullptr, "env2.sustain"), 0.0f);
    EXPECT_FLOAT_EQ (scaledTo01 (400.0f), 1.0f);
    EXPECT_FLOAT_EQ (scaledTo01 (-3.0f), 0.0f);
}

// An envelope trace on screen paints again only when one of its four
// parameters has changed, not on every tick of its timer.
TEST (EnvelopeTrace, RepaintsOnlyWhenItsSettingsChange)
{
    // Counts paint calls but still draws the way the envelope trace does.
    struct CountingTrace : EnvelopeTrace
    {
        void paint (juce::Graphics& g) override
        {
            ++paints;
            EnvelopeTrace::paint (g);
        }
        int paints = 0;
    };

    NimbraAudioProcessor processor;
    auto& state = processor.getParameterTree();
    CountingTrace trace;
    trace.attach (state, "env2.attack", "env2.decay", "env2.sustain", "env2.release");
    trace.setBounds (0, 0, 152, 32);
    // On the desktop the trace has a real peer, so repaint requests become paint calls; the first
    // pump takes in the initial paints.
    trace.addToDesktop (0);
    trace.setVisible (true);
    test::pumpMessages (200);
    const auto afterShowing = trace.paints;

    test::pumpMessages (500); // six ticks of the timer
    EXPECT_EQ (trace.paints, afterShowing);

    // Changing sustain must trigger at least one more paint.
    state.getParameter ("env2.sustain")->setValueNotifyingHost (0.25f);
    test::pumpMessages (300);
    EXPECT_GT (trace.paints, afterShowing);
    trace.removeFromDesktop();
}

TEST (LfoTrace, ShapesAndTableWaves)
{
    // Reads the resource wave table directly: 129 entries per wave, position u scaled to 0-128 and
    // truncated, and each byte mapped to 0-1 by dividing by 255.
    auto table = [] (int n, float u) {
        return static_cast<float> (ostra::wav_res_waves[static_cast<std::size_t> (n * 129 + static_cast<int> (128 * u))])
               / 255.0f;
    };
    for (float u : { 0.0f, 0.2f, 0.5f, 0.77f, 0.999f })
    {
        // Shape 5 reads table wave 3, shape 6 reads wave 17 and shape 20 reads wave 31. Shape 0
        // and unknown shapes give the triangle |2u - 1|, and shape 3 gives a rising ramp.
        EXPECT_FLOAT_EQ (LfoTrace::shapeHeight (5, u), table (3, u)) << "Wave 1 at " << u;
        EXPECT_FLOAT_EQ (LfoTrace::shapeHeight (6, u), table (17, u)) << "Wave 2 at " << u;
        EXPECT_FLOAT_EQ (LfoTrace::shapeHeight (20, u), table (31, u)) << "Wave 16 at " << u;
        EXPECT_FLOAT_EQ (LfoTrace::shapeHeight (0, u), std::abs (2 * u - 1)) << "triangle";
        EXPECT_FLOAT_EQ (LfoTrace::shapeHeight (-4, u), std::abs (2 * u - 1)) << "anything else";
        EXPECT_FLOAT_EQ (LfoTrace::shapeHeight (3, u), u) << "ramp";
    }
    // Shape 1 jumps from 0.15 to 0.85 at u = 0.5. Shape 4 has eight stairs: floor(0.13 * 8) = 1
    // gives 1/7, and 0.99 reaches 7/7. Shape 2 has six: floor(0.5 * 6) = 3 gives 3/5.
    EXPECT_FLOAT_EQ (LfoTrace::shapeHeight (1, 0.49f), 0.15f);
    EXPECT_FLOAT_EQ (LfoTrace::shapeHeight (1, 0.5f), 0.85f);
    EXPECT_FLOAT_EQ (LfoTrace::shapeHeight (4, 0.99f), 1.0f);    // eight stairs
    EXPECT_FLOAT_EQ (LfoTrace::shapeHeight (4, 0.13f), 1.0f / 7); // the second
    EXPECT_FLOAT_EQ (LfoTrace::shapeHeight (2, 0.5f), 3.0f / 5);  // six stairs
    // The table waves differ from each other.
    EXPECT_NE (table (3, 0.3f), table (17, 0.3f));
}

TEST (LfoTrace, ScrollsWithTheRate)
{
    NimbraAudioProcessor processor;
    auto& state = processor.getParameterTree();
    // Each paint advances the phase by a step set by the rate: 0.004 at rate 0 and 0.019 at
    // normalised rate 1, added to the phase already reached.
    state.getParameter ("lfo1.rate")->setValueNotifyingHost (0.0f);
    LfoTrace trace;
    trace.attach (state, "lfo1.waveform", "lfo1.rate");
    trace.setBounds (0, 0, 152, 48);
    juce::Image image (juce::Image::ARGB, 152, 48, true);
    {
        juce::Graphics g (image);
        // paint is called straight into an image, so no desktop is needed.
        trace.paint (g);
    }
    EXPECT_NEAR (trace.getPhase(), 0.004f, 1e-6);
    state.getParameter ("lfo1.rate")->setValueNotifyingHost (1.0f);
    {
        juce::Graphics g (image);
        trace.paint (g);
    }
    EXPECT_NEAR (trace.getPhase(), 0.004f + 0.019f, 1e-6);
}

// Whether some pixel of `image` in `area` is close to `colour`.
bool shows (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // Alpha is ignored, and each colour channel may differ by up to 5.
            if (std::abs (p.getRed() - colour.getRed()) < 6 && std::abs (p.getGreen() - colour.getGreen()) < 6
                && std::abs (p.getBlue() - colour.getBlue()) < 6)
                return true;
        }
    return false;
}

TEST (Traces, WithoutFrameArtworkStillDrawWellGridAndCurve)
{
    const auto saved = activeSkin;
    // Neon Cobalt is made active so the paints use its palette, and the saved skin is restored at
    // the end.
    activeSkin = SkinId::neonCobalt;
    const auto& p = SkinRegistry::neonCobalt().palette;

    EnvelopeTrace envelope; // no parameters, no frame
    envelope.setBounds (0, 0, 152, 32);
    juce::Image image (juce::Image::ARGB, 152, 32, true);
    {
        juce::Graphics g (image);
        envelope.paint (g);
    }
    // (60, 4) lies above the plot's top at y 8 but still inside the well; y 16 is the plot's
    // midline (8 + 16 / 2).
    EXPECT_EQ (image.getPixelAt (60, 4), p.insetFill) << "the well";
    EXPECT_EQ (image.getPixelAt (100, 16), p.traceGrid) << "the middle grid line, off the curve";
    // With no parameters the outline is the all-zero one: the peak at (25.08, 8), then the line
    // along y 24.
    EXPECT_TRUE (shows (image, { 10, 22, 130, 3 }, p.accent)) << "the flat line along the bottom";
    EXPECT_TRUE (shows (image, { 20, 7, 10, 3 }, p.accent)) << "the peak";

    LfoTrace lfo;
    lfo.setBounds (0, 0, 152, 48);
    juce::Image lfoImage (juce::Image::ARGB, 152, 48, true);
    {
        juce::Graphics g (lfoImage);
        lfo.paint (g);
    }
    // The default LFO shape starts at the top of the plot, which spans y 8 to 40, and reaches the
    // bottom near x 76, the plot's centre (9 + 134 / 2); (20, 24) lies on the midline grid.
    EXPECT_TRUE (shows (lfoImage, { 5, 5, 8, 6 }, p.accentAlt)) << "the triangle starts at the top";
    EXPECT_TRUE (shows (lfoImage, { 70, 36, 12, 6 }, p.accentAlt)) << "and reaches the bottom in the middle";
    EXPECT_EQ (lfoImage.getPixelAt (20, 24), p.traceGrid);
    activeSkin = saved;
}

} // namespace
} // namespace nimbra::ui
