#include "processor/CutoffMapping.h"
#include "processor/NimbraAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
struct Expected
{
    const char* id;
    const char* name;
    bool isFloat;
    float minimum;
    float maximum;
    float defaultValue;
};

// Host index order; modulation rows are checked separately.
const Expected head[] = {
    { "master.level", "Master", true, 0, 1, 0.85f },
    { "filter_cutoff", "Filter Cutoff", true, 10, 20000, 8000 },
    { "filter_resonance", "Filter Resonance", true, 0, 1, 0.15f },
    { "filter_env_amount", "Filter Env Amount", true, 0, 1, 0.35f },
    { "filter_key_tracking", "Filter Key Track", true, 0, 1, 0.5f },
    { "filter_mod_amount", "Filter Mod Amount", true, 0, 1, 0.0f },
    { "filter.ostra_env", "Filter Env Depth", false, -128, 127, 32 },
    { "filter.ostra_lfo", "Filter LFO Depth", false, -128, 127, 0 },
    { "osc1.shape", "Osc 1 Shape", false, 0, 34, 1 },
    { "osc1.parameter", "Osc 1 Parameter", false, 0, 127, 0 },
    { "osc1.range", "Osc 1 Range", false, -48, 48, 0 },
    { "osc1.option", "Mixer Operator", false, 0, 13, 0 },
    { "osc2.shape", "Osc 2 Shape", false, 0, 34, 1 },
    { "osc2.parameter", "Osc 2 Parameter", false, 0, 127, 16 },
    { "osc2.range", "Osc 2 Range", false, -48, 48, -12 },
    { "osc2.option", "Osc 2 Detune", false, 0, 127, 12 },
    { "mix.balance", "Mix Balance", false, 0, 127, 32 },
    { "mix.sub", "Sub Osc", false, 0, 127, 0 },
    { "mix.noise", "Noise", false, 0, 127, 0 },
    { "mix.subShape", "Sub Shape", false, 0, 10, 0 },
    { "env1.attack", "Env1 Attack", false, 0, 127, 0 },
    { "env1.decay", "Env1 Decay", false, 0, 127, 50 },
    { "env1.sustain", "Env1 Sustain", false, 0, 127, 20 },
    { "env1.release", "Env1 Release", false, 0, 127, 60 },
    { "env2.attack", "Env2 Attack", false, 0, 127, 0 },
    { "env2.decay", "Env2 Decay", false, 0, 127, 40 },
    { "env2.sustain", "Env2 Sustain", false, 0, 127, 90 },
    { "env2.release", "Env2 Release", false, 0, 127, 30 },
    { "lfo1.waveform", "LFO1 Wave", false, 0, 20, 1 },
    { "lfo1.rate", "LFO1 Rate", false, 0, 127, 80 },
    { "lfo1.attack", "LFO1 Attack", false, 0, 127, 0 },
    { "lfo1.retrigger", "LFO1 Retrigger", false, 0, 3, 0 },
    { "lfo1.sync", "LFO1 Timing", false, 0, 1, 0 },
    { "lfo1.division", "LFO1 Beat Division", false, 0, 7, 3 },
    { "lfo2.waveform", "LFO2 Wave", false, 0, 20, 1 },
    { "lfo2.rate", "LFO2 Rate", false, 0, 127, 3 },
    { "lfo2.attack", "LFO2 Attack", false, 0, 127, 0 },
    { "lfo2.retrigger", "LFO2 Retrigger", false, 0, 3, 0 },
    { "lfo2.sync", "LFO2 Timing", false, 0, 1, 0 },
    { "lfo2.division", "LFO2 Beat Division", false, 0, 7, 3 },
};

const Expected tail[] = {
    { "perf.portamento", "Portamento", false, 0, 127, 0 },
    { "perf.legato", "Legato", false, 0, 1, 0 },
    { "midi.channel", "MIDI Channel", false, 0, 16, 0 },
    { "seq.mode", "Sequencer Mode", false, 0, 2, 0 },
    { "seq.tempo", "Sequencer Tempo", false, 40, 240, 120 },
    { "seq.swing", "Sequencer Swing", false, 0, 127, 0 },
    { "seq.clockMode", "Sequencer Clock", false, 0, 1, 0 },
    { "seq.gate", "Sequencer Gate", false, 5, 100, 50 },
    { "arp.direction", "Arp Direction", false, 0, 4, 0 },
    { "arp.pattern", "Arp Pattern", false, 0, 7, 1 },
    { "arp.octaves", "Arp Octaves", false, 1, 4, 1 },
    { "arp.gate", "Sequencer Division", false, 0, 11, 7 },
};

std::vector<Expected> expectedLayout()
{
    static std::vector<std::string> storage;
    std::vector<Expected> all (std::begin (head), std::end (head));
    const int sources[] = { 0, 19, 19, 0, 1, 2, 21, 21, 20, 21, 8, 0 };
    const int destinations[] = { 4, 5, 2, 3, 8, 8, 2, 3, 1, 1, 6, 6 };
    const int amounts[] = { 0, 0, 0, 0, 0, 0, 0, 0, 63, 16, 32, 16 };
    storage.clear();
    storage.reserve (72);
    for (int k = 1; k <= 12; ++k)
    {
        const auto n = std::to_string (k);
        const char* parts[3][2] = { { "source", "Mod Source " }, { "destination", "Mod Dest " }, { "amount", "Mod Amount " } };
        const float lo[3] = { 0, 0, -63 }, hi[3] = { 31, 26, 63 };
        const float def[3] = { float (sources[k - 1]), float (destinations[k - 1]), float (amounts[k - 1]) };
        for (int p = 0; p < 3; ++p)
        {
            storage.push_back ("mod.row" + n + "." + parts[p][0]);
            const char* id = storage.back().c_str();
            storage.push_back (parts[p][1] + n);
            all.push_back ({ id, storage.back().c_str(), false, lo[p], hi[p], def[p] });
        }
    }
    all.insert (all.end(), std::begin (tail), std::end (tail));
    return all;
}

class ParameterLayoutTest : public ::testing::Test
{
protected:
    NimbraAudioProcessor processor;
};
} // namespace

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
        EXPECT_EQ (ranged->paramID, juce::String (e.id));
        EXPECT_EQ (ranged->getName (100), juce::String (e.name));
        EXPECT_EQ (ranged->getVersionHint(), 1);
        EXPECT_EQ (ranged->getLabel(), juce::String());
        EXPECT_EQ (dynamic_cast<juce::AudioParameterFloat*> (ranged) != nullptr, e.isFloat);
        EXPECT_EQ (dynamic_cast<juce::AudioParameterInt*> (ranged) != nullptr, ! e.isFloat);
        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, e.minimum);
        EXPECT_FLOAT_EQ (range.end, e.maximum);
        EXPECT_NEAR (ranged->convertFrom0to1 (ranged->getDefaultValue()), e.defaultValue, 1e-3f);
    }

    EXPECT_EQ (processor.getParameters()[75]->getName (100), "Mod Amount 12");
    EXPECT_EQ (dynamic_cast<juce::RangedAudioParameter*> (params[75])->paramID, "mod.row12.amount");
}

TEST_F (ParameterLayoutTest, FloatStepsAreThousandthsForMasterAndContinuousForTheFilter)
{
    auto interval = [this] (const char* id) {
        return processor.getParameterTree().getParameter (id)->getNormalisableRange().interval;
    };
    EXPECT_FLOAT_EQ (interval ("master.level"), 0.001f);
    for (auto* id : { "filter_cutoff", "filter_resonance", "filter_env_amount", "filter_key_tracking", "filter_mod_amount" })
        EXPECT_EQ (interval (id), 0.0f) << id;
}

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

TEST (CutoffText, ParsesLenientlyAndClamps)
{
    const std::pair<const char*, float> cases[] = {
        { "2.5 kHz", 2500.0f }, { " 2.5khz ", 2500.0f }, { "  2.5 KHZ", 2500.0f }, { "500 Hz", 500.0f },
        { "500", 500.0f },      { "5", 10.0f },          { "50000", 20000.0f },    { "30 kHz", 20000.0f },
        { "cutoff", 10.0f },    { "", 10.0f },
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

    for (int row = 1; row <= 12; ++row)
    {
        const auto i = static_cast<std::size_t> (row - 1);
        const auto n = juce::String (row);
        EXPECT_EQ (cache.modSource[i], tree.getRawParameterValue ("mod.row" + n + ".source"));
        EXPECT_EQ (cache.modDestination[i], tree.getRawParameterValue ("mod.row" + n + ".destination"));
        EXPECT_EQ (cache.modAmount[i], tree.getRawParameterValue ("mod.row" + n + ".amount"));
    }
}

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
    value = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ (nimbra::ParameterCache::loadInt (&value), 0);
    EXPECT_EQ (nimbra::ParameterCache::loadFloat (&value), 0.0f);
    value = std::numeric_limits<float>::infinity();
    EXPECT_EQ (nimbra::ParameterCache::loadFloat (&value), 0.0f);
}
