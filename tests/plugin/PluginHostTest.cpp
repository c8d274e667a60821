// Loads the built VST3 and LV2 bundles through JUCE's own plug-in hosting and
// checks what a host sees: the parameters with their IDs and defaults, the
// programs, the buses, and that blocks of audio can be processed.

#include "common/ExpectedProgramNames.h"
#include "plugin/PluginHostSupport.h"

namespace
{
using nimbra::test::PluginHostFixture;

class PluginHostTest : public PluginHostFixture
{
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

    const auto parameters = ourParameters (*plugin);
    EXPECT_EQ (parameters.size(), nimbra::test::expectedLayout().size());
    for (const auto& p : parameters)
    {
        EXPECT_EQ (p.parameter->getName (100), juce::String (p.expected.name.c_str())) << p.expected.id;
        EXPECT_NEAR (p.parameter->getDefaultValue(), normalised (p.expected, p.expected.defaultValue), 1e-4f)
            << p.expected.id;
    }

    // VST3 keeps the program order; LV2 hosts list the presets in their own order.
    ASSERT_EQ (plugin->getNumPrograms(), 76);
    juce::StringArray names, expectedNames (nimbra::test::expectedProgramNames, 76);
    for (int i = 0; i < 76; ++i)
        names.add (plugin->getProgramName (i));
    if (! isVst3())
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

INSTANTIATE_TEST_SUITE_P (Formats, PluginHostTest, nimbra::test::pluginFormats(), nimbra::test::formatTestName);
