// The factory preset data: list formats, the stored images, the rows whose
// values are fixed, and what a load tells the host.

#include "ProcessorTestSupport.h"

#include "processor/ApvtsFactoryPresets.h"
#include "processor/FactoryCatalogues.h"

#include <cstring>
#include <set>
#include <vector>

using namespace nimbra::test;

namespace
{
// The two filter depths are kept apart from the other ids: the parameter-list programs never carry
// them, and the override lists append them after the sorted ids.
constexpr const char* envDepth = "filter.ostra_env";
constexpr const char* lfoDepth = "filter.ostra_lfo";

class FactoryPresetData : public ::testing::Test
{
protected:
    NimbraAudioProcessor processor;

    // Sorting with strcmp compares raw bytes, so "mix.sub" precedes "mix.subShape" as a prefix,
    // and '.' (0x2E) sorts before '_' (0x5F); the lists must match this order exactly, position by
    // position.
    std::vector<juce::String> sortedIdsWithoutDepths()
    {
        std::vector<juce::String> ids;
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                if (ranged->paramID != envDepth && ranged->paramID != lfoDepth)
                    ids.push_back (ranged->paramID);
        std::sort (ids.begin(), ids.end(), [] (const juce::String& a, const juce::String& b) {
            return std::strcmp (a.toRawUTF8(), b.toRawUTF8()) < 0;
        });
        return ids;
    }

    // After loading, every pair of the list holds (integers as rounded).
    void expectListLoaded (const nimbra::FactoryParamPreset& preset)
    {
        // An AudioParameterInt stores rounded values, so a list value of 63.6 is expected back as
        // 64. The tolerance is 1e-3 of the value but never below 1e-3, so 20000 may be off by 20
        // and 0.5 by 0.001.
        for (std::size_t i = 0; i < preset.count; ++i)
        {
            const auto& pair = preset.params[i];
            const float expected = dynamic_cast<juce::AudioParameterInt*> (processor.getParameterTree().getParameter (pair.id)) != nullptr
                                       ? std::round (pair.value)
                                       : pair.value;
            EXPECT_NEAR (plainValue (processor, pair.id), expected, 1e-3f * std::max (1.0f, std::abs (expected)))
                << preset.name << " " << pair.id;
        }
    }

    // Every parameter must equal its default unless it is named in changes, in which case it must
    // hold the given value; this catches a load that writes more than its list.
    void expectOnlyDiffersIn (const std::map<juce::String, float>& changes)
    {
        const auto defaults = defaultValues (processor);
        for (const auto& [id, value] : allValues (processor))
        {
            const auto it = changes.find (id);
            const float expected = it != changes.end() ? it->second : defaults.at (id);
            EXPECT_NEAR (value, expected, 1e-3f * std::max (1.0f, std::abs (expected))) << id;
        }
    }
};

// Records the index of every parameter change notification in arrival order, so a test can check
// both which parameters were reported and in what sequence; structural change callbacks are
// ignored.
class NotificationLog : public juce::AudioProcessorListener
{
public:
    std::vector<int> indices;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { indices.push_back (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};
} // namespace

// 86 is the 88 parameters less the two depths, and each user list must hold exactly those, once
// each.
TEST_F (FactoryPresetData, ParameterListsHoldEveryParameterOnceInByteOrder)
{
    const auto ids = sortedIdsWithoutDepths();
    ASSERT_EQ (ids.size(), 86u);

    // Each pair must sit at the same position as in the expected ids and must resolve in the
    // parameter tree, so a misspelt id fails here as well as a misplaced one.
    auto expectFormat = [&] (const nimbra::FactoryParamPreset& preset, std::vector<juce::String> expectedIds) {
        ASSERT_NE (preset.params, nullptr) << preset.name;
        ASSERT_EQ (preset.count, expectedIds.size()) << preset.name;
        for (std::size_t i = 0; i < preset.count; ++i)
        {
            EXPECT_EQ (juce::String (preset.params[i].id), expectedIds[i]) << preset.name << " pair " << i;
            EXPECT_NE (processor.getParameterTree().getParameter (preset.params[i].id), nullptr) << preset.params[i].id;
        }
    };

    for (const auto& preset : nimbra::kUserFactoryPresets)
        expectFormat (preset, ids);

    // Every override carries the env depth after the sorted ids; all but the one named ElectroB
    // also carry the lfo depth, last.
    for (const auto& preset : nimbra::kHaldenFactoryOverrides)
    {
        auto expected = ids;
        expected.push_back (envDepth);
        if (std::strcmp (preset.name, "ElectroB") != 0)
            expected.push_back (lfoDepth);
        expectFormat (preset, expected);
    }
}

// Each stored image must pass isValidRawPatch; then the Follow! image is compared byte by byte
// with a copy held here, so any edit to that entry fails.
TEST_F (FactoryPresetData, StoredImagesAreValidAndFollowKeepsItsBytes)
{
    for (const auto& preset : nimbra::kOstraFactoryPresets)
        EXPECT_TRUE (nimbra::ApvtsFactoryPresets::isValidRawPatch (preset.patch)) << preset.name;

    const std::uint8_t follow[nimbra::kRawPatchSize] = {
        9, 18, 0, 4, 4, 16, 244, 12, 48, 18, 0, 0, 50, 51, 32, 0, 111, 106, 20, 127, 0, 127, 104, 99,
        0, 86, 0, 0, 0, 3, 0, 0, 0, 4, 0, 19, 5, 0, 19, 2, 0, 0, 3, 0, 1, 8, 0, 10, 2, 0, 11, 3, 0,
        23, 0, 0, 20, 1, 63, 21, 0, 16, 8, 6, 32, 0, 6, 16, '$', 'N', 'A', 'M', 'E', '_', '_', '_',
        1, 0, 12, 0, 13, 0, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0x21,
    };
    // Follow! is expected at index 1 of the raw image table; the name check guards the comparison
    // against a reordered table.
    const auto& stored = nimbra::kOstraFactoryPresets[1];
    ASSERT_STREQ (stored.name, "Follow!");
    for (std::size_t i = 0; i < nimbra::kRawPatchSize; ++i)
        EXPECT_EQ (stored.patch[i], follow[i]) << "byte " << i;
}

TEST_F (FactoryPresetData, EveryCatalogueProgramLoadsItsOwnSound)
{
    // A raw image that fails validation or an empty list would load as the
    // defaults; so would two programs sharing one sound by mistake.
    const auto defaults = defaultValues (processor);
    // Each program's full value map goes into a set; an insert that returns false means an earlier
    // program produced exactly the same values.
    std::set<std::map<juce::String, float>> sounds;
    for (int program = nimbra::kFirstOstraProgram; program < nimbra::kNumFactoryPrograms; ++program)
    {
        processor.loadFactoryPreset (program);
        EXPECT_EQ (processor.getCurrentProgram(), program);
        const auto values = allValues (processor);
        EXPECT_NE (values, defaults) << program;
        EXPECT_TRUE (sounds.insert (values).second) << program << " sounds like an earlier program";
    }
}

// Each override finds its program by name: kFirstOstraProgram plus the index of the image with the
// same name. The lfo depth is set to 9 before each load, so a value left from before cannot pass
// for the list's value.
TEST_F (FactoryPresetData, OverridesWinOverTheirImagesAndKeepTheirDepths)
{
    for (const auto& override : nimbra::kHaldenFactoryOverrides)
    {
        int program = -1;
        for (int k = 0; k < nimbra::kNumOstraFactoryPresets; ++k)
            if (std::strcmp (nimbra::kOstraFactoryPresets[k].name, override.name) == 0)
                program = nimbra::kFirstOstraProgram + k;
        ASSERT_GE (program, 0) << override.name;

        setPlainValue (processor, lfoDepth, 9);
        processor.loadFactoryPreset (program);
        expectListLoaded (override);
    }

    // ElectroB's list has no lfo depth, yet after lfo depth was set to 9 it reads 0 once program
    // 13 loads, so the load resets that depth rather than keeping the earlier value.
    processor.loadFactoryPreset (11);
    EXPECT_EQ (processor.currentPresetName(), "Mud bass");
    EXPECT_EQ (plainValue (processor, envDepth), 47.0f);

    setPlainValue (processor, lfoDepth, 9);
    processor.loadFactoryPreset (13);
    EXPECT_EQ (processor.currentPresetName(), "ElectroB");
    EXPECT_EQ (plainValue (processor, lfoDepth), 0.0f);
}

// These lists never name the depths, yet after each load env depth reads 32 and lfo depth 0,
// whatever -20 and 20 were set before, so the load sets both.
TEST_F (FactoryPresetData, ParameterListProgramsLoadTheirListsAndLeaveTheDepths)
{
    for (int k = 0; k < nimbra::kNumUserFactoryPresets; ++k)
    {
        setPlainValue (processor, envDepth, -20);
        setPlainValue (processor, lfoDepth, 20);
        processor.loadFactoryPreset (nimbra::kFirstUserFactoryProgram + k);
        expectListLoaded (nimbra::kUserFactoryPresets[k]);
        EXPECT_EQ (plainValue (processor, envDepth), 32.0f) << k;
        EXPECT_EQ (plainValue (processor, lfoDepth), 0.0f) << k;
    }
}

// Programs 75 and 56 are compared with the defaults parameter by parameter: only the ids listed
// may differ, each with the given value.
TEST_F (FactoryPresetData, VowelDroneAndAcidDifferFromTheDefaultsOnlyWhereTheySay)
{
    processor.loadFactoryPreset (75);
    EXPECT_EQ (processor.currentPresetName(), "Vowel drone");
    expectOnlyDiffersIn ({ { "filter_cutoff", 206.634f }, { "filter_resonance", 0.464f }, { "mix.balance", 0.0f },
                           { "osc1.parameter", 64.0f }, { "osc1.shape", 24.0f }, { "osc2.shape", 0.0f } });

    processor.loadFactoryPreset (56);
    EXPECT_EQ (processor.currentPresetName(), "Acid");
    expectOnlyDiffersIn ({ { "env1.decay", 30.0f }, { "env1.release", 0.0f }, { "env1.sustain", 0.0f },
                           { "filter_cutoff", 2009.62f }, { "filter_env_amount", 0.381097f },
                           { "filter_key_tracking", 0.0f }, { "filter_resonance", 0.710396f }, { "mix.sub", 80.0f } });
}

// A load first reports all 88 parameters in index order. It then reports each parameter whose
// value ends up away from its default exactly once more. Loading a different program first (1
// before 0, otherwise program - 1) makes every load start from another sound.
TEST_F (FactoryPresetData, LoadNotifiesEveryParameterThenOnlyTheChangedOnes)
{
    NotificationLog log;
    processor.addListener (&log);
    const auto parameters = processor.getParameters();
    const int count = parameters.size();
    ASSERT_EQ (count, 88);

    for (int program = 0; program < nimbra::kNumFactoryPrograms; ++program)
    {
        processor.loadFactoryPreset (program == 0 ? 1 : program - 1); // start from another sound
        log.indices.clear();
        processor.loadFactoryPreset (program);

        ASSERT_GE (static_cast<int> (log.indices.size()), count) << program;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ (log.indices[static_cast<std::size_t> (i)], i) << program;

        // The entries after the first count form the second pass; a set smaller than that vector
        // means some parameter was reported twice.
        const std::vector<int> afterReset (log.indices.begin() + count, log.indices.end());
        const std::set<int> notified (afterReset.begin(), afterReset.end());
        EXPECT_EQ (notified.size(), afterReset.size()) << program << ": a parameter was notified twice";

        std::set<int> changed;
        for (int i = 0; i < count; ++i)
            if (parameters[i]->getValue() != parameters[i]->getDefaultValue())
                changed.insert (i);
        EXPECT_EQ (notified, changed) << program;
    }
    processor.removeListener (&log);
}
