/*
 * Checks the processor's parameter list against the table from ExpectedParameters: ids, names,
 * types, ranges and defaults, in order. It also covers the exponential cutoff mapping and its text
 * conversion in both directions. Last, it checks the ParameterCache: its pointers must be the
 * tree's raw values, and its loadInt and loadFloat round values and guard against non-finite ones.
 * Each fixture test builds a fresh NimbraAudioProcessor, while the CutoffText tests call the free
 * functions in nimbra::cutoff directly.
 */
#include "common/ExpectedParameters.h"
#include "processor/CutoffMapping.h"
#include "processor/NimbraAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using nimbra::test::expectedLayout;

namespace
{
// A fresh processor per test, so every value read is the layout's default.
class ParameterLayoutTest : public ::testing::Test
{
protected:
    NimbraAudioProcessor processor;
};
} // namespace

// Each parameter must be ranged, with version hint 1 and an empty label, and exactly one of float
// or int as the table says. The default is compared in plain units after converting back from
// 0..1.
TEST_F (ParameterLayoutTest, MatchesTheTableInOrderWithRangesAndDefaults)
{
    const auto expected = expectedLayout();
    const auto& params = processor.getParameters();
    ASSERT_EQ (params.size(), 88);
    ASSERT_EQ (expected.size(), 88u);

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& e = expected[static_cast<std::size_t> (i)];
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr) << i;
        SCOPED_TRACE (e.id);
        EXPECT_EQ (ranged->paramID, juce::String (e.id.c_str()));
        EXPECT_EQ (ranged->getName (100), juce::String (e.name.c_str()));
        EXPECT_EQ (ranged->getVersionHint(), 1);
        EXPECT_EQ (ranged->getLabel(), juce::String());
        EXPECT_EQ (dynamic_cast<juce::AudioParameterFloat*> (ranged) != nullptr, e.isFloat);
        EXPECT_EQ (dynamic_cast<juce::AudioParameterInt*> (ranged) != nullptr, ! e.isFloat);
        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, e.minimum);
        EXPECT_FLOAT_EQ (range.end, e.maximum);
        EXPECT_NEAR (ranged->convertFrom0to1 (ranged->getDefaultValue()), e.defaultValue, 1e-3f);
    }

    // Index 75 is spot-checked by name and id as the amount of mod row 12.
    EXPECT_EQ (processor.getParameters()[75]->getName (100), "Mod Amount 12");
    EXPECT_EQ (dynamic_cast<juce::RangedAudioParameter*> (params[75])->paramID, "mod.row12.amount");
}

// master.level moves in steps of 0.001, while the five filter parameters have interval 0, so any
// value in their range can be set.
TEST_F (ParameterLayoutTest, FloatStepsAreThousandthsForMasterAndContinuousForTheFilter)
{
    auto interval = [this] (const char* id) {
        return processor.getParameterTree().getParameter (id)->getNormalisableRange().interval;
    };
    EXPECT_FLOAT_EQ (interval ("master.level"), 0.001f);
    for (auto* id : { "filter_cutoff", "filter_resonance", "filter_env_amount", "filter_key_tracking", "filter_mod_amount" })
        EXPECT_EQ (interval (id), 0.0f) << id;
}

// The expected values follow 10 × 2000^x: 0 gives 10 Hz, 0.5 gives 10 × √2000 ≈ 447 Hz and 1 gives
// 20000 Hz. The default, log 800 / log 2000 ≈ 0.879, maps to 10 × 800 = 8000 Hz. Out-of-range
// inputs such as 5 Hz and 1e6 Hz clamp to 0 and 1.
TEST_F (ParameterLayoutTest, CutoffMapsExponentiallyAndDefaultsNearPointEightEightNine)
{
    auto* cutoff = processor.getParameterTree().getParameter ("filter_cutoff");
    EXPECT_NEAR (cutoff->getDefaultValue(), std::log (800.0) / std::log (2000.0), 1e-5);
    EXPECT_NEAR (cutoff->convertFrom0to1 (0.0f), 10.0f, 1e-4f);
    EXPECT_NEAR (cutoff->convertFrom0to1 (0.5f), 10.0f * std::sqrt (2000.0f), 1e-2f);
    EXPECT_NEAR (cutoff->convertFrom0to1 (1.0f), 20000.0f, 1e-1f);
    EXPECT_FLOAT_EQ (cutoff->convertTo0to1 (5.0f), 0.0f);
    EXPECT_FLOAT_EQ (cutoff->convertTo0to1 (1.0e6f), 1.0f);
}

// Precision follows the size of the value before rounding. 9999 Hz is below 10 kHz, so it gets two
// decimals and prints 10.00 kHz, while 10000 Hz prints 10.0 kHz. Between 100 and 1000 Hz a whole
// number has no decimals (440 Hz), but 999.5 keeps one.
TEST (CutoffText, PrintsHzBelowAKilohertzAndKilohertzAbove)
{
    const std::pair<float, const char*> cases[] = {
        { 55.0f, "55.0 Hz" },   { 99.0f, "99.0 Hz" },      { 100.0f, "100 Hz" },      { 440.0f, "440 Hz" },
        { 999.5f, "999.5 Hz" }, { 1000.0f, "1.00 kHz" },   { 8000.0f, "8.00 kHz" },   { 9999.0f, "10.00 kHz" },
        { 10000.0f, "10.0 kHz" }, { 12000.0f, "12.0 kHz" }, { 20000.0f, "20.0 kHz" },
    };
    for (const auto& [hz, text] : cases)
        EXPECT_EQ (nimbra::cutoff::toText (hz), juce::String (text)) << hz;
}

// Parsing ignores surrounding spaces and the case of the unit, and reads a bare number as Hz.
// Results clamp to 10..20000 Hz, so "5" gives 10 and "30 kHz" gives 20000; text with no number,
// even an empty string, gives the bottom, 10 Hz. Exponents with leading zeros are read normally:
// "1.5e0003" is 1500.
TEST (CutoffText, ParsesLenientlyAndClamps)
{
    const std::pair<const char*, float> cases[] = {
        { "2.5 kHz", 2500.0f }, { " 2.5khz ", 2500.0f }, { "  2.5 KHZ", 2500.0f }, { "500 Hz", 500.0f },
        { "500", 500.0f },      { "5", 10.0f },          { "50000", 20000.0f },    { "30 kHz", 20000.0f },
        { "cutoff", 10.0f },    { "", 10.0f },
        // Exponents too long for an int saturate instead of wrapping around.
        { "2e4294967299", 20000.0f }, { "4e-4294967295", 10.0f }, { "5E6000007550 Hz", 20000.0f },
        { "1.5e0003 Hz", 1500.0f },   { "2e000000000003", 2000.0f },
    };
    for (const auto& [text, hz] : cases)
        EXPECT_FLOAT_EQ (nimbra::cutoff::fromText (text), hz) << text;
}

TEST_F (ParameterLayoutTest, CutoffParameterUsesItsOwnTextFunctions)
{
    auto* cutoff = processor.getParameterTree().getParameter ("filter_cutoff");
    EXPECT_EQ (cutoff->getText (cutoff->convertTo0to1 (440.0f), 0), "440 Hz");
    EXPECT_NEAR (cutoff->convertFrom0to1 (cutoff->getValueForText ("2.5 kHz")), 2500.0f, 0.05f);
}

// Fields are compared as pointers, not values, so a cache entry wired to the wrong id fails even
// when both parameters happen to hold the same number.
TEST_F (ParameterLayoutTest, ParameterCachePointsAtTheNamedParameters)
{
    using C = nimbra::ParameterCache;
    const auto& cache = processor.getParameterCache();
    ASSERT_TRUE (cache.initialised);

    const std::pair<C::Value C::*, const char*> fields[] = {
        { &C::masterLevel, "master.level" },      { &C::osc1Shape, "osc1.shape" },
        { &C::osc1Parameter, "osc1.parameter" },  { &C::osc1Range, "osc1.range" },
        { &C::osc1Option, "osc1.option" },        { &C::osc2Shape, "osc2.shape" },
        { &C::osc2Parameter, "osc2.parameter" },  { &C::osc2Range, "osc2.range" },
        { &C::osc2Option, "osc2.option" },        { &C::mixBalance, "mix.balance" },
        { &C::mixSub, "mix.sub" },                { &C::mixNoise, "mix.noise" },
        { &C::mixSubShape, "mix.subShape" },      { &C::env1Attack, "env1.attack" },
        { &C::env1Decay, "env1.decay" },          { &C::env1Sustain, "env1.sustain" },
        { &C::env1Release, "env1.release" },      { &C::env2Attack, "env2.attack" },
        { &C::env2Decay, "env2.decay" },          { &C::env2Sustain, "env2.sustain" },
        { &C::env2Release, "env2.release" },      { &C::lfo1Waveform, "lfo1.waveform" },
        { &C::lfo1Rate, "lfo1.rate" },            { &C::lfo1Attack, "lfo1.attack" },
        { &C::lfo1Retrigger, "lfo1.retrigger" },  { &C::lfo1Sync, "lfo1.sync" },
        { &C::lfo1Division, "lfo1.division" },    { &C::lfo2Waveform, "lfo2.waveform" },
        { &C::lfo2Rate, "lfo2.rate" },            { &C::lfo2Attack, "lfo2.attack" },
        { &C::lfo2Retrigger, "lfo2.retrigger" },  { &C::lfo2Sync, "lfo2.sync" },
        { &C::lfo2Division, "lfo2.division" },    { &C::portamento, "perf.portamento" },
        { &C::legato, "perf.legato" },            { &C::midiChannel, "midi.channel" },
        { &C::seqMode, "seq.mode" },              { &C::seqTempo, "seq.tempo" },
        { &C::seqSwing, "seq.swing" },            { &C::seqClockMode, "seq.clockMode" },
        { &C::seqGate, "seq.gate" },              { &C::arpDirection, "arp.direction" },
        { &C::arpPattern, "arp.pattern" },        { &C::arpOctaves, "arp.octaves" },
        { &C::arpGate, "arp.gate" },              { &C::filterCutoff, "filter_cutoff" },
        { &C::filterResonance, "filter_resonance" }, { &C::filterEnvAmount, "filter_env_amount" },
        { &C::filterKeyTracking, "filter_key_tracking" }, { &C::filterModAmount, "filter_mod_amount" },
        { &C::filterOstraEnv, "filter.ostra_env" }, { &C::filterOstraLfo, "filter.ostra_lfo" },
    };
    auto& tree = processor.getParameterTree();
    for (const auto& [field, id] : fields)
        EXPECT_EQ (cache.*field, tree.getRawParameterValue (id)) << id;

    // Rows are numbered 1..12 in the ids but indexed 0..11 in the cache arrays.
    for (int row = 1; row <= 12; ++row)
    {
        const auto i = static_cast<std::size_t> (row - 1);
        const auto n = juce::String (row);
        EXPECT_EQ (cache.modSource[i], tree.getRawParameterValue ("mod.row" + n + ".source"));
        EXPECT_EQ (cache.modDestination[i], tree.getRawParameterValue ("mod.row" + n + ".destination"));
        EXPECT_EQ (cache.modAmount[i], tree.getRawParameterValue ("mod.row" + n + ".amount"));
    }
}

// The default tempo reads 120, row 9's amount (index 8) reads 63, and a null pointer reads 0.
// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
TEST_F (ParameterLayoutTest, ParameterCacheRoundsIntegersAndHidesNonFiniteValues)
{
    const auto& cache = processor.getParameterCache();
    EXPECT_EQ (nimbra::ParameterCache::loadInt (cache.seqTempo), 120);
    EXPECT_EQ (nimbra::ParameterCache::loadInt (cache.modAmount[8]), 63);
    EXPECT_EQ (nimbra::ParameterCache::loadInt (nullptr), 0);

    std::atomic<float> value { 2.5f };
    EXPECT_EQ (nimbra::ParameterCache::loadInt (&value), 3);
    value = -2.5f;
    EXPECT_EQ (nimbra::ParameterCache::loadInt (&value), -3);
    // Halves away from zero like lround, including the values where adding
    // 0.5 and truncating would go wrong.
    for (const float v : { 0.49999997f, -0.49999997f, 0.5f, -0.5f, 126.5f, -127.49999f, 8388607.5f,
                           16777217.0f, -16777216.0f, 1.0e9f, -2.1e9f })
    {
        // In float, 0.49999997f + 0.5 rounds to exactly 1.0f, so truncating would give 1 where
        // lround gives 0.
        value = v;
        EXPECT_EQ (nimbra::ParameterCache::loadInt (&value), std::lround (v)) << v;
    }
    // 3.0e9 is beyond the int range (about ±2.147e9), so loadInt saturates to the limit on each
    // side. NaN reads as 0, and loadFloat returns 0 for both NaN and infinity.
    value = 3.0e9f;
    EXPECT_EQ (nimbra::ParameterCache::loadInt (&value), std::numeric_limits<int>::max());
    value = -3.0e9f;
    EXPECT_EQ (nimbra::ParameterCache::loadInt (&value), std::numeric_limits<int>::min());
    value = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ (nimbra::ParameterCache::loadInt (&value), 0);
    EXPECT_EQ (nimbra::ParameterCache::loadFloat (&value), 0.0f);
    value = std::numeric_limits<float>::infinity();
    EXPECT_EQ (nimbra::ParameterCache::loadFloat (&value), 0.0f);
}
