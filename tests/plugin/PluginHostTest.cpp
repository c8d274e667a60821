// Loads the built VST3 and LV2 bundles through JUCE's own plug-in hosting and
// checks what a host sees: the parameters with their IDs and defaults, the
// programs, the buses, and that blocks of audio can be processed.

#include "common/ExpectedParameters.h"
#include "common/ExpectedProgramNames.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdlib>

namespace
{
struct Format
{
    const char* name;
    const char* bundle;
};

void PrintTo (const Format& format, std::ostream* os) { *os << format.name; }

// VST3 carries the plug-in's own normalisation; LV2 ports carry plain
// ranges, which the host normalises linearly.
float normalisedDefault (const nimbra::test::Expected& e, bool pluginNormalisation)
{
    if (pluginNormalisation && e.id == "filter_cutoff")
        return static_cast<float> (std::log (e.defaultValue / 10.0) / std::log (2000.0));
    return (e.defaultValue - e.minimum) / (e.maximum - e.minimum);
}

class PluginHostTest : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        // The LV2 host scans ~/.lv2 among its fixed places: point the home
        // folder at a scratch one holding only the bundle under test.
        const juce::File bundle (GetParam().bundle);
        ASSERT_TRUE (bundle.isDirectory()) << GetParam().bundle;
        if (juce::String (GetParam().name) == "LV2")
        {
            home = std::make_unique<juce::TemporaryFile>();
            const auto lv2 = home->getFile().getChildFile (".lv2");
            ASSERT_TRUE (lv2.createDirectory());
            ASSERT_TRUE (bundle.createSymbolicLink (lv2.getChildFile (bundle.getFileName()), true));
            setenv ("HOME", home->getFile().getFullPathName().toRawUTF8(), 1);
        }
    }

    void TearDown() override
    {
        if (home != nullptr)
            home->getFile().deleteRecursively();
    }

    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::AudioPluginFormatManager manager;
        manager.addDefaultFormats();
        const juce::String formatName (GetParam().name);
        for (auto* format : manager.getFormats())
        {
            if (format->getName() != formatName)
                continue;

            const juce::String identifier = formatName == "LV2" ? juce::String (NIMBRA_LV2_URI)
                                                               : juce::String (GetParam().bundle);
            juce::OwnedArray<juce::PluginDescription> found;
            format->findAllTypesForFile (found, identifier);
            if (found.size() != 1)
            {
                ADD_FAILURE() << "found " << found.size() << " plug-ins for " << identifier;
                return {};
            }

            juce::String error;
            auto instance = manager.createPluginInstance (*found[0], 48000.0, 512, error);
            EXPECT_NE (instance, nullptr) << error;
            return instance;
        }
        ADD_FAILURE() << "no " << formatName << " hosting";
        return {};
    }

    std::unique_ptr<juce::TemporaryFile> home;
};
} // namespace

TEST_P (PluginHostTest, HostSeesParametersProgramsAndBuses)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), "Nimbra");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);

    // Hosts may add parameters of their own (a bypass); ours keep their IDs,
    // as each format carries them: VST3 as a hash of the ID, LV2 as the ID
    // (with dots made underscores) at the end of the parameter's IRI.
    const bool isVst3 = juce::String (GetParam().name) == "VST3";
    std::map<juce::String, juce::AudioProcessorParameter*> byId;
    for (auto* p : plugin->getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            byId[hosted->getParameterID()] = p;

    for (const auto& e : nimbra::test::expectedLayout())
    {
        const juce::String id (e.id.c_str());
        auto it = byId.end();
        if (isVst3)
            it = byId.find (juce::String (static_cast<juce::uint32> (id.hashCode()) & 0x7fffffffu));
        else
        {
            const auto suffix = juce::String (NIMBRA_LV2_URI) + ":" + id.replaceCharacter ('.', '_');
            it = std::find_if (byId.begin(), byId.end(), [&suffix] (const auto& entry) {
                return entry.first.endsWith (suffix);
            });
        }
        if (it == byId.end())
        {
            ADD_FAILURE() << "missing parameter " << e.id;
            continue;
        }
        EXPECT_EQ (it->second->getName (100), juce::String (e.name.c_str())) << e.id;
        EXPECT_NEAR (it->second->getDefaultValue(), normalisedDefault (e, isVst3), 1e-4f) << e.id;
    }

    // VST3 keeps the program order; LV2 hosts list the presets in their own order.
    ASSERT_EQ (plugin->getNumPrograms(), 76);
    juce::StringArray names, expectedNames (nimbra::test::expectedProgramNames, 76);
    for (int i = 0; i < 76; ++i)
        names.add (plugin->getProgramName (i));
    if (! isVst3)
    {
        names.sort (false);
        expectedNames.sort (false);
    }
    EXPECT_EQ (names, expectedNames);

    plugin->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
    for (int block = 0; block < 8; ++block)
    {
        plugin->processBlock (buffer, midi);
        midi.clear();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
    }
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginHostTest,
                          ::testing::Values (Format { "VST3", NIMBRA_VST3_BUNDLE }, Format { "LV2", NIMBRA_LV2_BUNDLE }),
                          [] (const auto& param) { return std::string (param.param.name); });

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
