// Program changes through the host: selecting a program sets every parameter
// as the program says, whichever program came before, and the host reports
// the program by its name.

#include "plugin/PluginHostSupport.h"

#include "common/ExpectedProgramNames.h"

#include <cmath>
#include <map>
#include <string>

namespace
{
using nimbra::test::PluginHostFixture;

class PluginProgramHostTest : public PluginHostFixture
{
protected:
    // VST3 keeps the program order; an LV2 host lists the presets in its own
    // order, so programs are found by name.
    int hostIndex (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        for (int i = 0; i < plugin.getNumPrograms(); ++i)
            if (plugin.getProgramName (i) == name)
                return i;
        ADD_FAILURE() << "no program named " << name;
        return -1;
    }

    // JUCE's VST3 host takes parameter values from the plug-in's edit
    // controller only when it restores a state or the plug-in asks for a
    // restart. Parameter changes the plug-in makes while loading a program
    // outside its own message thread (as here, where the plug-in runs its own
    // message thread) reach the controller but not the host's view. Saving
    // and restoring the state makes the host read what the plug-in holds.
    static void showHostWhatThePluginHolds (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        plugin.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        settle (plugin);
    }
};

struct ProgramCase
{
    int program;
    // Plain values the program sets; with allOthersDefault, every other
    // parameter must be at its default.
    std::map<std::string, float> values;
    bool allOthersDefault;
};

// One program of each kind: a built-in program, a stored patch image that is
// converted, and parameter lists, including the first and the last program.
const ProgramCase programCases[] = {
    { 0,
      { { "osc1.shape", 1 }, { "osc2.shape", 1 }, { "osc2.range", -12 }, { "mix.sub", 64 }, { "env2.attack", 0 },
        { "env2.decay", 40 }, { "env2.sustain", 100 }, { "env2.release", 40 }, { "filter_cutoff", 600 },
        { "filter_resonance", 0.35f }, { "filter_env_amount", 0.55f }, { "filter_key_tracking", 0.4f } },
      true },
    { 12,
      { { "osc1.shape", 9 }, { "osc1.parameter", 18 }, { "osc1.range", 0 }, { "osc1.option", 4 }, { "osc2.shape", 4 },
        { "osc2.parameter", 16 }, { "osc2.range", -12 }, { "osc2.option", 12 }, { "mix.balance", 96 }, { "mix.sub", 18 },
        { "filter_cutoff", 20000.0f * std::pow (2.0f, (50 - 127) / 12.0f) }, { "filter_resonance", 51.0f / 63.0f }, { "filter.ostra_env", 32 },
        { "env1.attack", 111 }, { "env1.decay", 106 }, { "env1.sustain", 20 }, { "env1.release", 127 },
        { "env2.decay", 127 }, { "env2.sustain", 104 }, { "env2.release", 99 }, { "lfo1.rate", 86 }, { "lfo2.rate", 3 },
        { "mod.row9.source", 20 }, { "mod.row9.destination", 1 }, { "mod.row9.amount", 63 },
        { "filter_env_amount", 0 }, { "filter_key_tracking", 0.5f }, { "master.level", 0.85f } },
      false },
    { 56,
      { { "env1.decay", 30 }, { "env1.release", 0 }, { "env1.sustain", 0 }, { "filter_cutoff", 2009.62f },
        { "filter_env_amount", 0.381097f }, { "filter_key_tracking", 0 }, { "filter_resonance", 0.710396f },
        { "mix.sub", 80 } },
      true },
    { 75,
      { { "filter_cutoff", 206.634f }, { "filter_resonance", 0.464f }, { "mix.balance", 0 }, { "osc1.parameter", 64 },
        { "osc1.shape", 24 }, { "osc2.shape", 0 } },
      true },
};
} // namespace

TEST_P (PluginProgramHostTest, SelectingAProgramSetsItsParameters)
{
    for (const auto& c : programCases)
    {
        const juce::String name (nimbra::test::expectedProgramNames[c.program]);
        SCOPED_TRACE (name);
        auto plugin = load();
        ASSERT_NE (plugin, nullptr);
        // Audio runs before a program is picked, as in a host (JUCE's LV2 host
        // restores the plug-in's state after every activation).
        plugin->prepareToPlay (48000.0, 512);
        settle (*plugin);
        const auto parameters = ourParameters (*plugin);
        const auto target = hostIndex (*plugin, name);
        ASSERT_GE (target, 0);
        if (isVst3())
        {
            EXPECT_EQ (target, c.program);
        }

        // Come from another program: whatever it leaves behind shows.
        plugin->setCurrentProgram (hostIndex (*plugin, c.program == 10 ? "Pulse Lead" : "Self-Osc Filter"));
        settle (*plugin);

        plugin->setCurrentProgram (target);
        settle (*plugin);
        EXPECT_EQ (plugin->getCurrentProgram(), target);
        EXPECT_EQ (plugin->getProgramName (plugin->getCurrentProgram()), name);
        if (isVst3())
            showHostWhatThePluginHolds (*plugin);

        for (size_t i = 0; i < parameters.size(); ++i)
        {
            const auto& e = parameters[i].expected;
            const auto value = parameters[i].parameter->getValue();
            const auto it = c.values.find (e.id);
            if (it != c.values.end())
            {
                EXPECT_NEAR (value, normalised (e, it->second), 1e-4f) << e.id;
            }
            else if (c.allOthersDefault)
            {
                EXPECT_NEAR (value, normalised (e, e.defaultValue), 1e-4f) << e.id << " not at its default";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginProgramHostTest, nimbra::test::pluginFormats(),
                          nimbra::test::formatTestName);
