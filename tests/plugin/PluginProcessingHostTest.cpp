// A note played through the host at several sample rates and block sizes:
// the output is finite, the same on both channels, sounds while the note is
// held, stays within bounds and falls silent after the release.

#include "plugin/PluginHostSupport.h"

#include <algorithm>

namespace
{
using nimbra::test::PluginHostFixture;

class PluginProcessingHostTest : public PluginHostFixture
{
};

// Level of one stretch of the output.
struct Level
{
    float peak = 0.0f;
    double sumOfSquares = 0.0;
    long samples = 0;

    void add (float x)
    {
        peak = std::max (peak, std::abs (x));
        sumOfSquares += double (x) * x;
        ++samples;
    }

    double rms() const { return samples > 0 ? std::sqrt (sumOfSquares / double (samples)) : 0.0; }
};

struct Rendering
{
    Level held;    // from 50 ms after the note-on to the note-off
    Level tailEnd; // the last 100 ms of the rendering
    long nonFinite = 0;
    long channelMismatches = 0;
};

// Plays middle C for 0.5 s, starting 10 ms in, then renders a release tail
// of tailSeconds, in blocks of the given size.
Rendering playNote (juce::AudioPluginInstance& plugin, double rate, int blockSize, double tailSeconds)
{
    const auto noteOn = static_cast<long> (0.01 * rate);
    const auto noteOff = noteOn + static_cast<long> (0.5 * rate);
    const auto heldFrom = noteOn + static_cast<long> (0.05 * rate);
    const auto total = noteOff + static_cast<long> (tailSeconds * rate);
    const auto tailEndFrom = total - static_cast<long> (0.1 * rate);

    Rendering result;
    juce::AudioBuffer<float> buffer (plugin.getTotalNumOutputChannels(), blockSize);
    juce::MidiBuffer midi;
    for (long start = 0; start < total; start += blockSize)
    {
        midi.clear();
        for (const auto& [position, message] : { std::pair { noteOn, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
                                                 std::pair { noteOff, juce::MidiMessage::noteOff (1, 60) } })
            if (position >= start && position < start + blockSize)
                midi.addEvent (message, static_cast<int> (position - start));

        buffer.clear();
        plugin.processBlock (buffer, midi);

        for (int i = 0; i < blockSize; ++i)
        {
            const auto at = start + i;
            const auto left = buffer.getSample (0, i), right = buffer.getSample (1, i);
            if (! std::isfinite (left) || ! std::isfinite (right))
            {
                ++result.nonFinite;
                continue;
            }
            if (left != right)
                ++result.channelMismatches;
            if (at >= heldFrom && at < noteOff)
                result.held.add (left);
            if (at >= tailEndFrom)
                result.tailEnd.add (left);
        }
    }
    return result;
}
} // namespace

TEST_P (PluginProcessingHostTest, NoteSoundsAndEndsAtEveryRateAndBlockSize)
{
    struct Setting
    {
        double rate;
        int block;
    };
    // Every rate and every block size at least once, from a single sample to
    // a large host buffer.
    const Setting settings[] = {
        { 22050.0, 4096 }, { 44100.0, 1 }, { 48000.0, 480 }, { 96000.0, 64 }, { 192000.0, 4096 }, { 192000.0, 64 },
    };

    for (const auto& s : settings)
    {
        SCOPED_TRACE (testing::Message() << s.rate << " Hz, blocks of " << s.block);
        auto plugin = load();
        ASSERT_NE (plugin, nullptr);
        ASSERT_EQ (plugin->getTotalNumOutputChannels(), 2);
        plugin->prepareToPlay (s.rate, s.block);

        // Program 0 releases within a second; the rest of the tail must be silent.
        const auto r = playNote (*plugin, s.rate, s.block, 2.0);
        plugin->releaseResources();

        EXPECT_EQ (r.nonFinite, 0);
        EXPECT_EQ (r.channelMismatches, 0);
        EXPECT_GT (r.held.rms(), 0.05);
        EXPECT_LT (r.held.peak, 1.0f);
        EXPECT_LT (r.tailEnd.peak, 1.0e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginProcessingHostTest, nimbra::test::pluginFormats(),
                          nimbra::test::formatTestName);
