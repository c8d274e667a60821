// A host's audio thread plays every factory program while the message thread
// automates parameters, changes programs, saves and restores states, edits
// the sequence and switches the filter quality. Nothing processBlock does on
// the audio thread may allocate, free or lock.
//
// NIMBRA_REALTIME_ROUNDS sets how many times every program is played
// (default 1, about 40 s of audio).

#include "AudioThreadMonitor.h"
#include "EnvironmentNumber.h"
#include "HostPlayHead.h"
#include "RandomAutomation.h"
#include "RandomMidi.h"

#include "processor/NimbraAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace
{
using nimbra::test::AudioThreadMonitor;

constexpr double sampleRate = 48000.0;
constexpr int maxBlockSize = 2048;

// Renders blocks of varying sizes as fast as it can, with a play head whose
// transport starts, stops and jumps now and then. It holds one note until
// random MIDI is switched on; then it plays random MIDI.
class AudioThread
{
public:
    AudioThread (NimbraAudioProcessor& p, std::uint32_t seed)
        : processor (p), random (seed), performer (seed + 1), thread ([this] { run(); })
    {
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        stopping.store (true);
        if (thread.joinable())
            thread.join();
    }

    std::int64_t samplesRendered() const noexcept { return samples.load(); }
    long nonFiniteSamples() const noexcept { return nonFinite.load(); }

    // Sleeps until `seconds` more audio has been rendered (or the thread
    // has stalled for ten seconds); false on a stall.
    bool waitForAudio (double seconds) const
    {
        const auto target = samples.load() + static_cast<std::int64_t> (seconds * sampleRate);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        while (samples.load() < target)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        return true;
    }

    // The largest magnitude rendered since the previous call.
    float takePeak() noexcept { return peak.exchange (0.0f); }

    // A fresh held note in the next block, and nothing else until random
    // MIDI is switched on again.
    void holdNewNote() noexcept
    {
        randomMidi.store (false);
        notePending.store (true);
    }

    void playRandomMidi() noexcept { randomMidi.store (true); }

private:
    void run()
    {
        static constexpr int blockSizes[] = { 1, 17, 64, 128, 256, 480, 512, 1024, 2048 };
        juce::AudioBuffer<float> buffer (2, maxBlockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (64 * 1024);
        nimbra::test::HostPlayHead playHead;
        processor.setPlayHead (&playHead);

        while (! stopping.load())
        {
            const int n = blockSizes[std::uniform_int_distribution<int> (0, std::size (blockSizes) - 1) (random)];

            midi.clear();
            if (notePending.exchange (false))
                performer.noteOn (midi, 0);
            if (randomMidi.load())
                performer.fill (midi, n, sampleRate);

            const auto transport = std::uniform_int_distribution<int> (0, 99) (random);
            if (transport == 0)
                playHead.playing = ! playHead.playing;
            else if (transport == 1)
                playHead.ppq = std::uniform_real_distribution<double> (0.0, 64.0) (random);

            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, n);
            {
                AudioThreadMonitor::Scope audioThread;
                processor.processBlock (block, midi);
            }

            float blockPeak = 0.0f;
            for (int c = 0; c < 2; ++c)
            {
                for (int i = 0; i < n; ++i)
                {
                    const float y = block.getSample (c, i);
                    if (! std::isfinite (y))
                        nonFinite.fetch_add (1);
                    else
                        blockPeak = std::max (blockPeak, std::abs (y));
                }
            }
            float previous = peak.load();
            while (blockPeak > previous && ! peak.compare_exchange_weak (previous, blockPeak))
            {
            }

            playHead.advance (n, sampleRate);
            samples.fetch_add (n);
        }

        processor.setPlayHead (nullptr);
    }

    NimbraAudioProcessor& processor;
    std::mt19937 random;
    nimbra::test::RandomMidi performer;
    std::atomic<bool> stopping { false };
    std::atomic<bool> notePending { false };
    std::atomic<bool> randomMidi { false };
    std::atomic<std::int64_t> samples { 0 };
    std::atomic<long> nonFinite { 0 };
    std::atomic<float> peak { 0.0f };
    std::thread thread; // last: starts once everything above exists
};

// What a host's message thread and the editor do while audio runs.
class MessageThreadActions
{
public:
    MessageThreadActions (NimbraAudioProcessor& p, std::uint32_t seed) : processor (p), random (seed)
    {
        // States of automated programs, for restoring later.
        for (int program : { 3, 20, 41, 70 })
        {
            processor.setCurrentProgram (program);
            nimbra::test::automateAllParameters (processor, random);
            states.emplace_back();
            processor.getStateInformation (states.back());
        }
    }

    void runOne()
    {
        const int action = uniform (0, 99);
        if (action < 60)
            nimbra::test::automateRandomParameter (processor, random);
        else if (action < 70)
            editSequence();
        else if (action < 76)
            processor.getEngine().setFilterQuality (nimbra::filterQualityFromInt (uniform (0, 2)));
        else if (action < 82)
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
        }
        else if (action < 88)
            restoreState();
        else if (action < 96)
            processor.setCurrentProgram (uniform (0, processor.getNumPrograms() - 1));
        else
            nimbra::test::automateAllParameters (processor, random);
    }

private:
    int uniform (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); }
    std::uint8_t byte() { return static_cast<std::uint8_t> (uniform (0, 255)); }

    void editSequence()
    {
        using Field = nimbra::SequenceState::Field;
        auto& sequence = processor.getSequenceState();
        switch (uniform (0, 2))
        {
            case 0: sequence.writeStep (uniform (0, 15), byte(), byte(), true); break;
            case 1:
            {
                static constexpr Field fields[] = { Field::length, Field::rotation, Field::grooveTemplate, Field::arpPattern };
                sequence.updateAtomic (fields[uniform (0, 3)], static_cast<std::uint8_t> (uniform (0, 16)), true);
                break;
            }
            default:
            {
                nimbra::SequenceSnapshot snapshot;
                snapshot.length = static_cast<std::uint8_t> (uniform (0, 20));
                snapshot.rotation = byte();
                snapshot.grooveTemplate = byte();
                snapshot.arpPattern = byte();
                for (auto& step : snapshot.steps)
                    step = nimbra::SequenceSnapshot::stepWord (byte(), byte());
                sequence.store (snapshot, true);
                break;
            }
        }
    }

    // As a host restores a session: the state, then its stored program
    // number (which the restored state wins over); the editor later clears
    // the guard.
    void restoreState()
    {
        const auto& state = states[static_cast<std::size_t> (uniform (0, static_cast<int> (states.size()) - 1))];
        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        processor.setCurrentProgram (uniform (0, processor.getNumPrograms() - 1));
        processor.clearRestoredStateGuard();
    }

    NimbraAudioProcessor& processor;
    std::mt19937 random;
    std::vector<juce::MemoryBlock> states;
};

TEST (RealtimeSafety, AudioThreadNeverAllocatesFreesOrLocks)
{
    NimbraAudioProcessor processor;
    MessageThreadActions actions (processor, 7);
    processor.prepareToPlay (sampleRate, maxBlockSize);

    AudioThreadMonitor::reset();
    AudioThread audio (processor, 11);

    const int rounds = static_cast<int> (nimbra::test::environmentNumber ("NIMBRA_REALTIME_ROUNDS", 1.0));
    for (int turn = 0; turn < rounds * processor.getNumPrograms(); ++turn)
    {
        const int program = turn % processor.getNumPrograms();
        const auto name = processor.getProgramName (program);

        // The program as it is, with one held note.
        if (processor.getCurrentProgram() == program)
            processor.loadFactoryPreset (program);
        else
            processor.setCurrentProgram (program);
        audio.holdNewNote();
        ASSERT_TRUE (audio.waitForAudio (0.05)) << "audio thread stalled";
        audio.takePeak();
        ASSERT_TRUE (audio.waitForAudio (0.15)) << "audio thread stalled";
        EXPECT_GT (audio.takePeak(), 0.0f) << name << " made no sound with a held note";

        // The same program under random MIDI and everything the message
        // thread may do.
        audio.playRandomMidi();
        const auto until = audio.samplesRendered() + static_cast<std::int64_t> (0.2 * sampleRate);
        while (audio.samplesRendered() < until)
        {
            actions.runOne();
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    }

    audio.stop();
    const auto counts = AudioThreadMonitor::counts();
    std::printf ("[ figures  ] %.1f s of audio rendered on the audio thread\n",
                 static_cast<double> (audio.samplesRendered()) / sampleRate);

    EXPECT_EQ (audio.nonFiniteSamples(), 0);
    EXPECT_EQ (counts.total(), 0) << counts.allocations << " allocations, " << counts.frees << " frees, "
                                  << counts.locks << " lock acquisitions on the audio thread; the first:\n"
                                  << AudioThreadMonitor::firstOffence();
}

} // namespace
