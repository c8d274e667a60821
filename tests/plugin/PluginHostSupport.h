#pragma once

// Loads the built VST3 and LV2 bundles through JUCE's own plug-in hosting, as
// a host would, and finds our parameters among what the host reports.

#include "common/ExpectedParameters.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace nimbra::test
{
struct Format
{
    const char* name;
    const char* bundle;
};

inline void PrintTo (const Format& format, std::ostream* os) { *os << format.name; }

inline auto pluginFormats()
{
    return ::testing::Values (Format { "VST3", NIMBRA_VST3_BUNDLE }, Format { "LV2", NIMBRA_LV2_BUNDLE });
}

inline std::string formatTestName (const ::testing::TestParamInfo<Format>& info) { return info.param.name; }

// One of our parameters as the host sees it.
struct HostedParameter
{
    Expected expected;
    juce::AudioProcessorParameter* parameter;
};

class PluginHostFixture : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        // The LV2 host scans ~/.lv2 among its fixed places: point the home
        // folder at a scratch one holding only the bundle under test.
        const juce::File bundle (GetParam().bundle);
        ASSERT_TRUE (bundle.isDirectory()) << GetParam().bundle;
        if (! isVst3())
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

    bool isVst3() const { return juce::String (GetParam().name) == "VST3"; }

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

    // Our parameters in layout order. Hosts may add parameters of their own
    // (a bypass, VST3's program selector); ours keep their IDs, as each
    // format carries them: VST3 as a hash of the ID, LV2 as the ID (with dots
    // made underscores) at the end of the parameter's IRI. A parameter the
    // host does not show is a test failure and is left out.
    std::vector<HostedParameter> ourParameters (juce::AudioPluginInstance& plugin) const
    {
        std::map<juce::String, juce::AudioProcessorParameter*> byId;
        for (auto* p : plugin.getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
                byId[hosted->getParameterID()] = p;

        std::vector<HostedParameter> result;
        for (const auto& e : expectedLayout())
        {
            const juce::String id (e.id.c_str());
            auto it = byId.end();
            if (isVst3())
                it = byId.find (juce::String (static_cast<juce::uint32> (id.hashCode()) & 0x7fffffffu));
            else
            {
                const auto suffix = juce::String (NIMBRA_LV2_URI) + ":" + id.replaceCharacter ('.', '_');
                it = std::find_if (byId.begin(), byId.end(), [&suffix] (const auto& entry) {
                    return entry.first.endsWith (suffix);
                });
            }
            if (it == byId.end())
                ADD_FAILURE() << "missing parameter " << e.id;
            else
                result.push_back ({ e, it->second });
        }
        return result;
    }

    // The normalised value a host shows for a plain value. VST3 carries the
    // plug-in's own normalisation (the cutoff is logarithmic); LV2 parameters
    // carry plain ranges, which the host normalises linearly.
    float normalised (const Expected& e, float plain) const
    {
        if (isVst3() && e.id == "filter_cutoff")
            return static_cast<float> (std::log (plain / 10.0) / std::log (2000.0));
        return (plain - e.minimum) / (e.maximum - e.minimum);
    }

    // Lets changes travel between host and plug-in: the LV2 plug-in reports
    // its parameter changes (after a program change or a restore) as events
    // of the next blocks it runs, and the VST3 host hands edits over with them.
    static void settle (juce::AudioPluginInstance& plugin)
    {
        juce::AudioBuffer<float> buffer (plugin.getTotalNumOutputChannels(), 32);
        juce::MidiBuffer midi;
        for (int round = 0; round < 3; ++round)
        {
            plugin.processBlock (buffer, midi);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
        }
    }

    static std::vector<float> values (const std::vector<HostedParameter>& parameters)
    {
        std::vector<float> result;
        for (const auto& p : parameters)
            result.push_back (p.parameter->getValue());
        return result;
    }

    std::unique_ptr<juce::TemporaryFile> home;
};

} // namespace nimbra::test
