/*
 * Covers the engine's dormant state through its lifecycle. It starts dormant and stays silent, and
 * a note wakes it exactly on its own sample offset. After a release it passes through draining and
 * a tail, then returns to dormant with exact zeros. A note during the tail cancels the tail
 * without resetting the resampler, and re-preparation keeps both a dormant engine and a held note.
 * Control blocks advance at the same real-time rate whatever block sizes the host uses.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using nimbra::test::EngineRunner;
using nimbra::test::MidiList;

// With no MIDI, 20 blocks of 480 samples must be exact zeros on both channels, and the engine must
// still be dormant afterwards.
TEST (EngineDormancy, SilentWhileDormantOnBothChannels)
{
    EngineRunner runner;
    ASSERT_TRUE (runner.engine->isDormant());

    for (int block = 0; block < 20; ++block)
    {
        runner.run (480);
        for (int c = 0; c < 2; ++c)
            for (float y : runner.channel (c))
                ASSERT_EQ (y, 0.0f);
    }
    EXPECT_TRUE (runner.engine->isDormant());
}

// The note-on sits at offset 100 of a 101-sample block, so indices 0 to 99 must be exact zeros and
// index 100 is the waking sample.
TEST (EngineDormancy, ANoteWakesTheEngineOnItsOwnSample)
{
    EngineRunner runner;
    runner.run (1000);

    MidiList midi;
    midi.noteOn (100, 69);
    const auto& out = runner.run (101, &midi);

    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (out[static_cast<std::size_t> (i)], 0.0f) << i;
    EXPECT_FALSE (runner.engine->isDormant());
    // The waking sample is already converted from the first rendered block.
    EXPECT_GE (runner.engine->getResampleRing().getFill(), nimbra::NimbraEngine::minimumBuffered - 1);
    EXPECT_GT (runner.engine->getResampleRing().getReadPhase(), 0.0);

    // A tenth of a second more at the default rate must reach a clearly audible peak.
    const auto more = runner.runFor (4800);
    float peak = 0.0f;
    for (float y : more)
        peak = std::max (peak, std::abs (y));
    EXPECT_GT (peak, 0.05f);
}

TEST (EngineDormancy, AfterTheReleaseTheTailEndsInExactSilence)
{
    EngineRunner runner (44100.0);
    // The tail limit is 25 seconds of host samples: 25 × 44100 = 1102500.
    ASSERT_EQ (runner.engine->getTailSampleLimit(), 1102500u);

    MidiList on;
    on.noteOn (0, 57);
    runner.run (512, &on);
    // The note is held for half a second before the release.
    runner.runFor (22050);

    MidiList off;
    off.noteOff (0, 57);
    runner.run (512, &off);

    bool sawDrain = false;
    bool sawTail = false;
    int samples = 0;
    // Rendering runs in 64-sample blocks for at most 30 seconds, recording whether draining and
    // the tail were each seen at some point on the way to dormancy.
    while (! runner.engine->isDormant() && samples < 44100 * 30)
    {
        runner.run (64);
        samples += 64;
        sawDrain = sawDrain || runner.engine->isDraining();
        sawTail = sawTail || runner.engine->isTailActive();
    }
    ASSERT_TRUE (runner.engine->isDormant());
    EXPECT_TRUE (sawDrain);
    EXPECT_TRUE (sawTail);
    // The tail must have ended on its own, not merely be cut off by the loop cap.
    EXPECT_FALSE (runner.engine->isTailActive());

    // A further second after dormancy must hold exact zeros.
    for (float y : runner.runFor (44100))
        ASSERT_EQ (y, 0.0f);
}

TEST (EngineDormancy, ANoteDuringTheTailCancelsItWithoutRestartingTheConverter)
{
    EngineRunner runner (48000.0);
    MidiList on;
    on.noteOn (0, 60);
    runner.run (512, &on);
    runner.runFor (4800);
    MidiList off;
    off.noteOff (0, 60);
    runner.run (512, &off);

    int guard = 0;
    // Rendering one sample at a time stops on the first sample where the tail is active, capped at
    // 10000 steps.
    while (! runner.engine->isTailActive() && guard++ < 10000)
        runner.run (1);
    ASSERT_TRUE (runner.engine->isTailActive());
    ASSERT_FALSE (runner.engine->isDormant());

    // The read index from before the new note is the baseline for showing that the converter
    // carried on.
    const auto readIndex = runner.engine->getResampleRing().getReadIndex();
    MidiList again;
    again.noteOn (0, 60);
    runner.run (1, &again);

    EXPECT_FALSE (runner.engine->isTailActive());
    EXPECT_FALSE (runner.engine->isDormant());
    EXPECT_EQ (runner.engine->getTailSampleCount(), 0u);
    // No resampler reset: the read position carries on from where it was.
    EXPECT_NE (runner.engine->getResampleRing().getReadIndex(), 0);
    EXPECT_GE (runner.engine->getResampleRing().getReadIndex(), readIndex);
}

// While dormant, a new rate rebuilds the ring's fill and read step for 96000 Hz. With a note held,
// a new rate keeps the voice awake and its note on the held stack.
TEST (EngineDormancy, RePreparationKeepsADormantVoiceAsleepAndTheVoiceCore)
{
    EngineRunner runner (48000.0);
    runner.run (256);
    runner.engine->prepareToPlay (96000.0, false);
    EXPECT_TRUE (runner.engine->isDormant());
    EXPECT_EQ (runner.engine->getResampleRing().getFill(), 31);
    EXPECT_DOUBLE_EQ (runner.engine->getResampleRing().getReadStep(), 39215.686274509804 / 96000.0);

    MidiList on;
    on.noteOn (0, 60);
    runner.run (256, &on);
    runner.engine->prepareToPlay (44100.0, false);
    EXPECT_FALSE (runner.engine->isDormant());
    EXPECT_EQ (runner.engine->getPart().held_stack().size(), 1);
}


// While dormant the control blocks keep their real-time rate whatever the
// host's block size: a run in one-sample blocks and a run in long blocks
// advance the LFOs by the same number of control blocks.
TEST (EngineDormancy, ControlBlocksKeepTheirRateInAnyBlockSize)
{
    for (const double rate : { 8000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        EngineRunner single (rate), longBlocks (rate), oddBlocks (rate);
        // 1.5 seconds of samples at each rate, for example 12000 at 8000 Hz, rendered in 1-, 4096-
        // and 333-sample blocks; the LFO phases must match exactly.
        const int total = static_cast<int> (rate * 1.5);

        for (int i = 0; i < total; ++i)
            single.run (1);
        longBlocks.runFor (total, 4096);
        oddBlocks.runFor (total, 333);

        const auto& lfo = single.engine->getPart().lfo (0);
        EXPECT_NE (lfo.phase, 0) << rate;
        EXPECT_EQ (longBlocks.engine->getPart().lfo (0).phase, lfo.phase) << rate;
        EXPECT_EQ (oddBlocks.engine->getPart().lfo (0).phase, lfo.phase) << rate;
        EXPECT_TRUE (longBlocks.engine->isDormant());
    }
}

} // namespace
