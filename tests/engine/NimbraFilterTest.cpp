/*
 * Checks NimbraFilter against values worked out by hand from its coefficient rules: construction
 * defaults, quality selection, coefficients derived from FilterInputs, and how process behaves on
 * ordinary, extreme and silent input. Each test calls prepare with internalRate and then
 * applyQuality, the order preparedFilter keeps. Coefficients are then set through setInputs and
 * read back through the getters. The filter rate is internalRate times the oversampling factor,
 * and each pole's tan-prewarped coefficient is checked against that rate.
 */
#include "engine/NimbraFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace nimbra
{
namespace
{

constexpr double internalRate = NimbraFilter::internalRate;
constexpr double pi = 3.14159265358979323846;

NimbraFilter preparedFilter (FilterQuality quality = FilterQuality::normal)
{
    NimbraFilter filter;
    filter.prepare (internalRate);
    filter.applyQuality (quality);
    return filter;
}

// Clear means every pole's s and y are exactly zero and the stored previous input, from which
// process interpolates, is zero too.
bool stateIsClear (const NimbraFilter& filter)
{
    for (int n = 0; n < NimbraFilter::numPoles; ++n)
        if (filter.getPole (n).getState().s != 0.0 || filter.getPole (n).getState().y != 0.0)
            return false;
    return filter.getPreviousInput() == 0.0f;
}

TEST (NimbraFilter, ConstructionValues)
{
    const NimbraFilter filter;
    // Oversampling 4 and iterations 4 match the normal quality reported below, even without
    // prepare.
    EXPECT_EQ (filter.getOversampling(), 4);
    EXPECT_EQ (filter.getIterations(), 4);
    EXPECT_EQ (filter.getAppliedQuality(), FilterQuality::normal);
    EXPECT_EQ (filter.getBaseRate(), 44100.0);
    EXPECT_EQ (filter.getFeedbackGain(), 0.0);
    EXPECT_EQ (filter.getCompensation(), 0.0);
    EXPECT_EQ (filter.getInputs().cutoffHz, 1000.0f);
    EXPECT_EQ (filter.getInputs().note, 69.0f);
    EXPECT_EQ (filter.getInputs().drive, 1.0f);
    // Input levels and output limits alternate from pole to pole; poles 1 and 3 take the higher
    // limit of 4.25.
    EXPECT_EQ (filter.getPole (0).getInputLevel(), 0.96);
    EXPECT_EQ (filter.getPole (1).getInputLevel(), 1.05);
    EXPECT_EQ (filter.getPole (2).getInputLevel(), 0.98);
    EXPECT_EQ (filter.getPole (3).getInputLevel(), 1.08);
    EXPECT_EQ (filter.getPole (0).getOutputLimit(), 3.75);
    EXPECT_EQ (filter.getPole (1).getOutputLimit(), 4.25);
    EXPECT_EQ (filter.getPole (2).getOutputLimit(), 3.75);
    EXPECT_EQ (filter.getPole (3).getOutputLimit(), 4.25);
}

TEST (NimbraFilter, QualitySetsOversamplingIterationsAndRate)
{
    struct Case
    {
        std::uint8_t byte;
        FilterQuality applied;
        std::int32_t oversampling;
        std::int32_t iterations;
        double rate;
    };
    // Byte 0 is high with 8 iterations, 2 is eco with half the oversampling, and any other byte,
    // such as 7 or 255, falls back to normal. The rate is oversampling × internalRate: 4 ×
    // 39215.686 = 156862.745 and 2 × 39215.686 = 78431.373.
    for (const Case c : { Case { 0, FilterQuality::high, 4, 8, 156862.74509803922 },
                          Case { 1, FilterQuality::normal, 4, 4, 156862.74509803922 },
                          Case { 2, FilterQuality::eco, 2, 4, 78431.37254901961 },
                          Case { 7, FilterQuality::normal, 4, 4, 156862.74509803922 },
                          Case { 255, FilterQuality::normal, 4, 4, 156862.74509803922 } })
    {
        NimbraFilter filter;
        filter.prepare (internalRate);
        filter.applyQuality (c.byte);
        EXPECT_EQ (filter.getAppliedQuality(), c.applied) << int (c.byte);
        EXPECT_EQ (filter.getOversampling(), c.oversampling) << int (c.byte);
        EXPECT_EQ (filter.getIterations(), c.iterations) << int (c.byte);
        EXPECT_DOUBLE_EQ (filter.getFilterRate(), c.rate) << int (c.byte);
        // Every pole must follow the filter rate, because its coefficient is computed from it.
        for (int n = 0; n < NimbraFilter::numPoles; ++n)
            EXPECT_DOUBLE_EQ (filter.getPole (n).getSampleRate(), c.rate);
    }
}

TEST (NimbraFilter, ApplyingAnotherQualityRestartsFromClearedStateButTheSameOneChangesNothing)
{
    auto filter = preparedFilter();
    FilterInputs inputs;
    inputs.resonance = 0.5f;
    inputs.cutoffHz = 3000.0f;
    filter.setInputs (inputs);
    // A ±0.8 square wave for 200 samples leaves the state nonzero, so a restart can be seen.
    for (int n = 0; n < 200; ++n)
        filter.process (n % 20 < 10 ? 0.8f : -0.8f);
    ASSERT_FALSE (stateIsClear (filter));

    // applyQuality returns whether the applied quality changed; only a change clears the state.
    EXPECT_FALSE (filter.applyQuality (FilterQuality::normal));
    EXPECT_FALSE (filter.applyQuality (std::uint8_t { 7 })); // behaves as normal: no restart
    EXPECT_FALSE (stateIsClear (filter));

    EXPECT_TRUE (filter.applyQuality (FilterQuality::eco));
    EXPECT_TRUE (stateIsClear (filter));
    // After the switch to eco the coefficients are recomputed from the stored inputs at the new
    // rate: g = tan(pi × 3000 / 78431.37). The feedback gain still follows resonance 0.5.
    EXPECT_DOUBLE_EQ (filter.getPole (0).getG(), std::tan (pi * 3000.0 / 78431.37254901961));
    EXPECT_EQ (filter.getFeedbackGain(), 4.45 * std::pow (0.5, 1.35));
}

TEST (NimbraFilter, PreparationClearsStateAndRecomputesFromTheStoredInputs)
{
    auto filter = preparedFilter (FilterQuality::eco);
    FilterInputs inputs;
    inputs.cutoffHz = 2000.0f;
    filter.setInputs (inputs);
    filter.process (1.0f);
    // Preparing again keeps the applied quality and recomputes g from the cutoff stored by
    // setInputs.
    filter.prepare (internalRate);
    EXPECT_TRUE (stateIsClear (filter));
    EXPECT_EQ (filter.getAppliedQuality(), FilterQuality::eco);
    EXPECT_DOUBLE_EQ (filter.getPole (3).getG(), std::tan (pi * 2000.0 / 78431.37254901961));
}

struct CoefficientCase
{
    const char* name;
    FilterInputs inputs;
    double frequency;
    double feedbackGain;
    double compensation;
};

// Builds an input record with every modulation source off by default, so each case sets only what
// it exercises.
FilterInputs makeInputs (float cutoff, float resonance, float keyTracking = 0.0f, float note = 69.0f,
                         float envelopeDepth = 0.0f, float envelope = 0.0f, float lfoDepth = 0.0f, float lfo = 0.0f,
                         float octaveOffset = 0.0f)
{
    FilterInputs inputs;
    inputs.cutoffHz = cutoff;
    inputs.resonance = resonance;
    inputs.keyTracking = keyTracking;
    inputs.note = note;
    inputs.envelopeDepth = envelopeDepth;
    inputs.envelope = envelope;
    inputs.lfoDepth = lfoDepth;
    inputs.lfo = lfo;
    inputs.octaveOffset = octaveOffset;
    return inputs;
}

TEST (NimbraFilter, CoefficientsFollowCutoffModulationAndResonance)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Resonance r gives feedback 4.45 × r^1.35 and compensation 0.1 × r², so r = 0.5 gives 0.025.
    // A resonance above 1 is clamped to 1 and NaN is treated as 0. The cutoff is clamped to
    // 10–20000 Hz both before and after modulation, so 5 Hz becomes 10 Hz and 8000 Hz shifted four
    // octaves up stops at 20000 Hz.
    const CoefficientCase cases[] = {
        { "plain", makeInputs (1000.0f, 0.0f), 1000.0, 0.0, 0.0 },
        { "full resonance", makeInputs (1000.0f, 1.0f), 1000.0, 4.45, 0.1 },
        { "half resonance", makeInputs (1000.0f, 0.5f), 1000.0, 4.45 * std::pow (0.5, 1.35), 0.025 },
        { "resonance above 1", makeInputs (1000.0f, 3.0f), 1000.0, 4.45, 0.1 },
        { "NaN resonance", makeInputs (1000.0f, nan), 1000.0, 0.0, 0.0 },
        { "5 Hz raised to 10 Hz", makeInputs (5.0f, 0.0f), 10.0, 0.0, 0.0 },
        { "full envelope limited to 20 kHz", makeInputs (8000.0f, 0.0f, 0.0f, 69.0f, 4.0f, 1.0f), 20000.0, 0.0, 0.0 },
        { "key tracking doubles an octave up", makeInputs (1000.0f, 0.0f, 1.0f, 81.0f), 2000.0, 0.0, 0.0 },
        { "half key tracking", makeInputs (1000.0f, 0.0f, 0.5f, 81.0f), 1000.0 * std::sqrt (2.0), 0.0, 0.0 },
        { "key tracking below 69", makeInputs (1000.0f, 0.0f, 1.0f, 45.0f), 250.0, 0.0, 0.0 },
        { "negative key tracking ignored", makeInputs (1000.0f, 0.0f, -1.0f, 81.0f), 1000.0, 0.0, 0.0 },
        { "LFO and matrix offset", makeInputs (1000.0f, 0.0f, 0.0f, 69.0f, 0.0f, 0.0f, 2.0f, -0.5f, 0.5f), 500.0 * std::sqrt (2.0), 0.0, 0.0 },
        { "NaN cutoff", makeInputs (nan, 0.0f), 10.0, 0.0, 0.0 },
        { "infinite modulation", makeInputs (1000.0f, 0.0f, 0.0f, 69.0f, 4.0f, inf), 1.0, 0.0, 0.0 },
    };
    // Key tracking adds (note − 69)/12 octaves times its amount, so note 81 doubles 1000 Hz and
    // note 45 quarters it; a negative amount counts as zero. LFO depth 2 × −0.5 plus an offset of
    // 0.5 gives −0.5 octave, or 500√2 Hz. A NaN cutoff ends at 10 Hz and infinite modulation at 1
    // Hz.
    for (const auto& c : cases)
    {
        auto filter = preparedFilter();
        filter.setInputs (c.inputs);
        EXPECT_NEAR (filter.getConverterFrequency(), c.frequency, c.frequency * 1.0e-12) << c.name;
        EXPECT_NEAR (filter.getFeedbackGain(), c.feedbackGain, 1.0e-15) << c.name;
        EXPECT_NEAR (filter.getCompensation(), c.compensation, 1.0e-15) << c.name;
        // g is checked against tan(pi × f / filterRate), the same prewarping for whatever
        // frequency the case yields.
        EXPECT_NEAR (filter.getPole (2).getG(), std::tan (pi * c.frequency / filter.getFilterRate()), 1.0e-12) << c.name;
    }
}

TEST (NimbraFilter, InputRecordRecomputesOnlyOnChange)
{
    auto filter = preparedFilter();
    auto inputs = makeInputs (1234.0f, 0.3f);
    // setInputs returns true only when the record differs from the stored one, and it recomputes
    // only then.
    EXPECT_TRUE (filter.setInputs (inputs));
    EXPECT_FALSE (filter.setInputs (inputs));
    inputs.lfo = 0.25f;
    EXPECT_TRUE (filter.setInputs (inputs));
    inputs.note = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE (filter.setInputs (inputs));
    EXPECT_TRUE (filter.setInputs (inputs)); // NaN never equals itself
}

TEST (NimbraFilter, PassesDcAndRemovesToneFourOctavesAboveTheCutoff)
{
    auto filter = preparedFilter();
    // 500 Hz cutoff with no resonance; 20000 samples, about half a second, let the output settle
    // on the DC level.
    filter.setInputs (makeInputs (500.0f, 0.0f));
    float y = 0.0f;
    for (int n = 0; n < 20000; ++n)
        y = filter.process (0.25f);
    EXPECT_NEAR (y, 0.25f, 0.005f);

    // Four poles, four octaves above the cutoff: the tone is gone (only the
    // small shift of the operating point by the saturation remains).
    float lowest = 1.0f;
    float highest = -1.0f;
    for (int n = 0; n < 20000; ++n)
    {
        // 8 kHz is four octaves above 500 Hz, where a four-pole slope leaves almost no ripple.
        // Only samples after the first 10000 are checked, so the transient is excluded.
        const float out = filter.process (static_cast<float> (0.25 + 0.5 * std::sin (2.0 * pi * 8000.0 * n / internalRate)));
        if (n > 10000)
        {
            lowest = std::min (lowest, out);
            highest = std::max (highest, out);
        }
    }
    EXPECT_LT (highest - lowest, 1.0e-4f);
    EXPECT_NEAR (lowest, 0.25f, 0.005f);
}

TEST (NimbraFilter, ResonanceEmphasisesTheCutoff)
{
    // Measures the steady-state peak of a 0.1 sine at the cutoff frequency itself, after 10000
    // samples of settling.
    auto peakAt = [] (float resonance) {
        auto filter = preparedFilter();
        filter.setInputs (makeInputs (1000.0f, resonance));
        double peak = 0.0;
        for (int n = 0; n < 20000; ++n)
        {
            const double out = filter.process (static_cast<float> (0.1 * std::sin (2.0 * pi * 1000.0 * n / internalRate)));
            if (n > 10000)
                peak = std::max (peak, std::abs (out));
        }
        return peak;
    };
    EXPECT_GT (peakAt (0.9f), 3.0 * peakAt (0.0f));
}

TEST (NimbraFilter, ExtremeInputStaysFiniteAndBounded)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (auto quality : { FilterQuality::high, FilterQuality::normal, FilterQuality::eco })
    {
        auto filter = preparedFilter (quality);
        auto inputs = makeInputs (20000.0f, 1.0f);
        inputs.drive = 4.0f;
        filter.setInputs (inputs);
        // Every 97th sample is replaced in turn by NaN, the infinities, huge values or ±4; the
        // rest is a ±4 square wave. Drive 4 and full resonance at 20 kHz are the hardest settings,
        // and output and pole state must stay finite and within ±8 throughout.
        const float samples[] = { std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1.0e30f, -1.0e30f, 4.0f, -4.0f };
        for (int n = 0; n < 39216; ++n)
        {
            const float u = n % 97 == 0 ? samples[(n / 97) % 7] : (n % 40 < 20 ? 4.0f : -4.0f);
            const float y = filter.process (u);
            ASSERT_TRUE (std::isfinite (y)) << n;
            ASSERT_LE (std::abs (y), 8.0f) << n;
        }
        for (int p = 0; p < NimbraFilter::numPoles; ++p)
        {
            EXPECT_LE (std::abs (filter.getPole (p).getState().s), 8.0);
            EXPECT_LE (std::abs (filter.getPole (p).getState().y), 8.0);
        }
    }
}

TEST (NimbraFilter, FullResonanceRingsBoundedAndSilenceStaysSilent)
{
    auto filter = preparedFilter();
    filter.setInputs (makeInputs (2000.0f, 1.0f));
    // With zero state and zero input, even full resonance gives exactly zero output for a whole
    // second.
    for (int n = 0; n < 39216; ++n)
        EXPECT_EQ (filter.process (0.0f), 0.0f); // nothing to excite it

    // A single unit impulse then starts a ring, which must stay finite and within 8 for one
    // second.
    filter.process (1.0f);
    float peak = 0.0f;
    for (int n = 0; n < 39216; ++n)
    {
        const float y = filter.process (0.0f);
        ASSERT_TRUE (std::isfinite (y));
        peak = std::max (peak, std::abs (y));
    }
    EXPECT_LE (peak, 8.0f);
}

TEST (NimbraFilter, LongSilenceLeavesNoSubnormalsAndReachesExactZero)
{
    for (auto quality : { FilterQuality::high, FilterQuality::eco })
    {
        auto filter = preparedFilter (quality);
        // A 30 Hz cutoff with resonance decays slowly, so 20 seconds of silence take the decay
        // through the subnormal range. The state is sampled every 997 samples.
        filter.setInputs (makeInputs (30.0f, 0.5f));
        for (int n = 0; n < 4000; ++n)
            filter.process (n % 100 < 50 ? 1.0f : -1.0f);

        float y = 1.0f;
        for (int n = 0; n < 39216 * 20; ++n)
        {
            y = filter.process (0.0f);
            if (n % 997 == 0)
                for (int p = 0; p < NimbraFilter::numPoles; ++p)
                {
                    ASSERT_NE (std::fpclassify (filter.getPole (p).getState().s), FP_SUBNORMAL);
                    ASSERT_NE (std::fpclassify (filter.getPole (p).getState().y), FP_SUBNORMAL);
                }
        }
        // The decay must end at exact zero, not on a small residue.
        EXPECT_EQ (y, 0.0f);
        EXPECT_TRUE (stateIsClear (filter));
    }
}

TEST (NimbraFilter, ClearStateSilencesTheFilterAtOnce)
{
    auto filter = preparedFilter();
    filter.setInputs (makeInputs (5000.0f, 0.7f));
    for (int n = 0; n < 100; ++n)
        filter.process (0.9f);
    // clearState zeroes the state at once, so silent input gives zero output on the very next
    // sample.
    filter.clearState();
    EXPECT_TRUE (stateIsClear (filter));
    EXPECT_EQ (filter.process (0.0f), 0.0f);
}

} // namespace
} // namespace nimbra
