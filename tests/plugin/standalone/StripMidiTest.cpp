#include "plugin/standalone/StripMidi.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>

namespace nimbra::standalone
{
namespace
{

TEST (StripMidi, ChannelFollowsTheSynthsMidiChannel)
{
    struct Case
    {
        int parameter;
        int channel;
    };
    // 0 is Omni: any channel reaches the synth, the strip takes the first.
    const Case cases[] = { { 0, 1 }, { 1, 1 }, { 2, 2 }, { 7, 7 }, { 16, 16 }, { -3, 1 }, { 40, 16 } };
    for (const auto& c : cases)
        EXPECT_EQ (stripChannelFor (c.parameter), c.channel) << "parameter " << c.parameter;
}

// A click's velocity grows from the key's far end to its front edge, and no
// click sends velocity 0 (a note-on with velocity 0 is a note-off).
TEST (StripMidi, ClickVelocityFromDepthOnTheKey)
{
    auto midiVelocity = [] (float depth) {
        return juce::MidiMessage::noteOn (1, 60, clickVelocity (depth)).getVelocity();
    };
    EXPECT_EQ (midiVelocity (0.0f), 24);
    EXPECT_EQ (midiVelocity (1.0f), 127);
    EXPECT_EQ (midiVelocity (-0.5f), 24);
    EXPECT_EQ (midiVelocity (3.0f), 127);
    EXPECT_EQ (midiVelocity (std::numeric_limits<float>::quiet_NaN()), 24);

    int previous = 0;
    for (int step = 0; step <= 100; ++step)
    {
        const auto velocity = midiVelocity (static_cast<float> (step) / 100.0f);
        EXPECT_GE (velocity, previous) << "depth " << step << " %";
        EXPECT_GE (velocity, 1);
        previous = velocity;
    }
    EXPECT_GT (midiVelocity (0.75f), midiVelocity (0.25f) + 30);
}

} // namespace
} // namespace nimbra::standalone
