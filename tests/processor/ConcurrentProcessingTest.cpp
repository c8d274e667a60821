#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using nimbra::SequenceState;

namespace
{
constexpr int blockSize = 128;

// Renders blocks with a few notes on its own thread until stopped, as a
// host's audio thread would, and notes any non-finite sample.
class AudioThread
{
public:
    explicit AudioThread (NimbraAudioProcessor& p) : processor (p), thread ([this] { run(); }) {}

    ~AudioThread() { stop(); }

    void stop()
    {
        stopping.store (true);
        if (thread.joinable())
            thread.join();
    }

    // Waits until the audio thread has finished one more block than now;
    // false if it did not within a few seconds.
    bool waitForNextBlock() const
    {
        const auto target = blocks.load() + 1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        while (blocks.load() < target)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

    bool sawNonFiniteSample() const { return nonFinite.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int n = 0; ! stopping.load(); ++n)
        {
            midi.clear();
            const int note = 40 + (n / 6) % 30;
            if (n % 6 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), n % blockSize);
            else if (n % 6 == 4)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);

            processor.processBlock (buffer, midi);
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        nonFinite.store (true);
            blocks.fetch_add (1);
        }
    }

    NimbraAudioProcessor& processor;
    std::atomic<bool> stopping { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> nonFinite { false };
    std::thread thread;
};
} // namespace

// While the audio thread renders, the message thread does what an editor and
// a host do to a running instance: automates parameters, edits the pattern,
// loads factory programs, restores a saved state and switches the filter
// quality. The audio must stay finite and the message thread's last writes
// must be what the processor holds afterwards. Built with ThreadSanitizer,
// this also proves that no access between the two threads races.
TEST (ConcurrentProcessing, MessageThreadWritesWhileAudioThreadRenders)
{
    using nimbra::test::plainValue;
    using nimbra::test::setPlainValue;

    NimbraAudioProcessor processor;
    processor.loadFactoryPreset (8); // a sequenced program, so the pattern is read
    processor.prepareToPlay (48000.0, blockSize);
    const auto saved = nimbra::test::saveState (processor);

    AudioThread audio (processor);
    auto& sequence = processor.getSequenceState();
    constexpr int rounds = 240;
    for (int round = 0; round < rounds; ++round)
    {
        setPlainValue (processor, "filter_cutoff", 200.0f + 40.0f * static_cast<float> (round % 100));
        setPlainValue (processor, "filter_resonance", static_cast<float> (round % 11) / 10.0f);
        setPlainValue (processor, "osc1.shape", static_cast<float> (round % 35));
        setPlainValue (processor, "arp.pattern", static_cast<float> (round % 8));
        sequence.writeStep (round % 16, static_cast<std::uint8_t> (round), 0x40, true);
        sequence.updateAtomic (SequenceState::Field::rotation, static_cast<std::uint8_t> (round % 16), true);
        processor.getEngine().setFilterQuality (nimbra::filterQualityFromInt (round % 3));

        if (round % 40 == 10)
            processor.loadFactoryPreset (round % processor.getNumPrograms());
        if (round % 40 == 30)
            processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

        ASSERT_TRUE (audio.waitForNextBlock()) << "the audio thread stalled in round " << round;
    }

    constexpr int last = rounds - 1;
    setPlainValue (processor, "filter_cutoff", 1234.0f);
    sequence.writeStep (3, 0x21, 0x43, true);
    ASSERT_TRUE (audio.waitForNextBlock());
    ASSERT_TRUE (audio.waitForNextBlock());
    audio.stop();

    EXPECT_FALSE (audio.sawNonFiniteSample());
    EXPECT_FALSE (processor.isEngineResetPending());
    EXPECT_NEAR (plainValue (processor, "filter_cutoff"), 1234.0f, 0.5f);
    EXPECT_EQ (plainValue (processor, "osc1.shape"), static_cast<float> (last % 35));
    const auto snapshot = sequence.readSnapshot();
    EXPECT_EQ (snapshot.steps[3], nimbra::SequenceSnapshot::stepWord (0x21, 0x43));
    EXPECT_EQ (snapshot.rotation, last % 16);
    EXPECT_EQ (snapshot.arpPattern, last % 8);
}
