// The plug-in's state through the host: what a host saves comes back whole,
// in the same instance after everything was changed and in a fresh instance.

#include "plugin/PluginHostSupport.h"

namespace
{
using nimbra::test::HostedParameter;
using nimbra::test::PluginHostFixture;

class PluginStateHostTest : public PluginHostFixture
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> loadPrepared()
    {
        auto plugin = load();
        if (plugin != nullptr)
        {
            plugin->prepareToPlay (48000.0, 512);
            settle (*plugin);
        }
        return plugin;
    }

    // Sets every parameter, then lets the host show what the plug-in made of
    // the values (discrete parameters snap to their steps).
    static void setAll (juce::AudioPluginInstance& plugin, const std::vector<HostedParameter>& parameters,
                        const std::vector<float>& targets)
    {
        for (size_t i = 0; i < parameters.size(); ++i)
            parameters[i].parameter->setValueNotifyingHost (targets[i]);
        settle (plugin);
    }

    static void expectValues (const std::vector<HostedParameter>& parameters, const std::vector<float>& expected,
                              const char* when)
    {
        const auto actual = values (parameters);
        for (size_t i = 0; i < parameters.size(); ++i)
            EXPECT_NEAR (actual[i], expected[i], 1e-4f) << parameters[i].expected.id << " " << when;
    }
};
} // namespace

TEST_P (PluginStateHostTest, SavedStateRestoresAfterEverythingChangedAndInAFreshInstance)
{
    auto plugin = loadPrepared();
    ASSERT_NE (plugin, nullptr);
    const auto parameters = ourParameters (*plugin);
    ASSERT_EQ (parameters.size(), nimbra::test::expectedLayout().size());

    // A state far from any program: every parameter somewhere in its range,
    // integer parameters on one of their steps (the host shows the value it
    // set, not the step the plug-in rounds it to).
    plugin->setCurrentProgram (3);
    settle (*plugin);
    std::vector<float> spread;
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const auto& e = parameters[i].expected;
        const auto fraction = static_cast<float> ((i * 37 + 11) % 101) / 100.0f;
        const auto plain = e.isFloat ? e.minimum + fraction * (e.maximum - e.minimum)
                                     : e.minimum + std::round (fraction * (e.maximum - e.minimum));
        spread.push_back (normalised (e, plain));
    }
    setAll (*plugin, parameters, spread);
    const auto saved = values (parameters);
    const auto savedProgram = plugin->getCurrentProgram();
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    // Change the program and then every parameter to a value it did not have.
    const auto changeEverything = [&]
    {
        plugin->setCurrentProgram (savedProgram == 0 ? 1 : 0);
        settle (*plugin);
        std::vector<float> changed;
        for (const auto value : saved)
            changed.push_back (value < 0.5f ? 1.0f : 0.0f);
        setAll (*plugin, parameters, changed);
        const auto now = values (parameters);
        for (size_t i = 0; i < parameters.size(); ++i)
            ASSERT_GT (std::abs (now[i] - saved[i]), 1e-3f) << parameters[i].expected.id << " did not change";
    };
    changeEverything();
    plugin->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    settle (*plugin);
    expectValues (parameters, saved, "after restoring in the same instance");
    // An LV2 host reports the last preset it applied itself; the plug-in's
    // own program number travels in the state but is not shown to it.
    if (isVst3())
    {
        EXPECT_EQ (plugin->getCurrentProgram(), savedProgram);
    }

    auto fresh = loadPrepared();
    ASSERT_NE (fresh, nullptr);
    const auto freshParameters = ourParameters (*fresh);
    ASSERT_EQ (freshParameters.size(), parameters.size());
    fresh->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    settle (*fresh);
    expectValues (freshParameters, saved, "after restoring in a fresh instance");

    // The fresh instance saves what it restored.
    juce::MemoryBlock resaved;
    fresh->getStateInformation (resaved);
    changeEverything();
    plugin->setStateInformation (resaved.getData(), static_cast<int> (resaved.getSize()));
    settle (*plugin);
    expectValues (parameters, saved, "after a second round trip");
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginStateHostTest, nimbra::test::pluginFormats(),
                          nimbra::test::formatTestName);
