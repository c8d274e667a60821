// Host transport sync: LFO increments from the host tempo, relocation of the
// step clock, jumps, swung host ticks on the nearest sample and the stop.

#include "EngineTestSupport.h"
#include "HostParameters.h"

#include "engine/HostClock.h"
#include "voice/resources/Resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{

using nimbra::NimbraEngine;
using nimbra::MidiInput;
using nimbra::ParameterCache;
using nimbra::test::HostParameters;
using nimbra::test::MidiList;

constexpr double rate = 48000.0;
constexpr double bpm = 120.0;
constexpr double samplesPerTick = rate * 60.0 / (bpm * 24.0);  // 1000

// An engine driven by a fake host whose transport runs along with the
// blocks it renders, at 120 BPM and 48 kHz.
class TransportHost
{
public:
    TransportHost()
        : engine (std::make_unique<NimbraEngine>())
    {
        host.set (&ParameterCache::seqClockMode, 1.0f);
        engine->setParameterCache (&host.cache);
        engine->prepareToPlay (rate, true);
    }

    // Renders n samples; the reported position is where the host stands,
    // moved by `offsetSamples`, unless the host reports none.
    void play (int n, MidiInput* midi = nullptr, double offsetSamples = 0.0)
    {
        render (n, true, true, (static_cast<double> (sample) + offsetSamples) * bpm / (60.0 * rate), midi);
    }

    void playWithoutPosition (int n) { render (n, true, false, 0.0, nullptr); }
    void stop (int n, MidiInput* midi = nullptr) { render (n, false, true, static_cast<double> (sample) * bpm / (60.0 * rate), midi); }

    // Renders one block reported at `ppq`.
    void render (int n, bool playing, bool hasPosition, double ppq, MidiInput* midi)
    {
        left.assign (static_cast<std::size_t> (n), 0.0f);
        right.assign (static_cast<std::size_t> (n), 0.0f);
        float* channels[] = { left.data(), right.data() };

        nimbra::EngineBlock block;
        block.channels = channels;
        block.numChannels = 2;
        block.numSamples = n;
        block.midi = midi;
        block.transport.playing = playing;
        block.transport.bpm = bpm;
        block.transport.hasPpqPosition = hasPosition;
        block.transport.ppqPosition = ppq;
        engine->processBlock (block);
        sample += n;
    }

    ostra::Part& part() { return engine->getPart(); }
    const std::vector<float>& output() const { return left; }

    HostParameters host;
    std::unique_ptr<NimbraEngine> engine;
    std::int64_t sample = 0;

private:
    std::vector<float> left, right;
};

TEST (HostClock, SwungTickTimes)
{
    using nimbra::swungTickTime;

    // Straight ticks every 1/24 quarter note, whatever the division.
    for (int d : { 1, 6, 96 })
        for (std::uint64_t t : { 0ull, 1ull, 5ull, 6ull, 191ull, 1000001ull })
            EXPECT_DOUBLE_EQ (swungTickTime (t, d, 0), static_cast<double> (t) / 24.0) << d << " " << t;

    // Full swing, one tick per step.
    EXPECT_DOUBLE_EQ (swungTickTime (1, 1, 127), 1.45 / 24.0);
    EXPECT_DOUBLE_EQ (swungTickTime (2, 1, 127), 2.0 / 24.0);
    EXPECT_DOUBLE_EQ (swungTickTime (3, 1, 127), 3.45 / 24.0);

    // Six ticks per step: the first step's ticks stretch, the second's shrink,
    // the pair keeps its straight half a quarter note.
    const double a = 64.0 / 127.0 * 0.45;
    EXPECT_DOUBLE_EQ (swungTickTime (3, 6, 64), 3.0 * (1.0 + a) / 24.0);
    EXPECT_DOUBLE_EQ (swungTickTime (9, 6, 64), 6.0 * (1.0 + a) / 24.0 + 3.0 * (1.0 - a) / 24.0);
    EXPECT_DOUBLE_EQ (swungTickTime (12, 6, 64), 0.5);
    for (std::uint64_t t = 0; t < 48; ++t)
        EXPECT_LT (swungTickTime (t, 6, 127), swungTickTime (t + 1, 6, 127));
}

TEST (HostClock, LfoSyncIncrements)
{
    using nimbra::lfoSyncIncrement;

    EXPECT_EQ (lfoSyncIncrement (120.0, 3), 134);
    EXPECT_EQ (lfoSyncIncrement (120.0, 0), 1070);   // 1069.5...
    EXPECT_EQ (lfoSyncIncrement (120.0, 7), 8);      // 8.35...
    EXPECT_EQ (lfoSyncIncrement (20.0, 7), 1);       // 1.39...
    EXPECT_EQ (lfoSyncIncrement (400.0, 0), 3565);
    EXPECT_EQ (lfoSyncIncrement (1000.0, 3), 134);   // out of range: 120 BPM
    EXPECT_EQ (lfoSyncIncrement (std::numeric_limits<double>::quiet_NaN(), 3), 134);
}

TEST (HostTransportSync, SyncedLfosTakeTheHostTempo)
{
    TransportHost host;
    host.host.set (&ParameterCache::lfo1Sync, 1.0f);
    host.play (64);

    EXPECT_EQ (host.part().lfo (0).increment, 134);
    EXPECT_EQ (host.part().lfo (0).hostSync, 1);
    EXPECT_EQ (host.part().lfo (1).hostSync, 0);

    // Unsynced again, the LFO goes back to its own rate.
    host.host.set (&ParameterCache::lfo1Sync, 0.0f);
    host.play (64);
    EXPECT_EQ (host.part().lfo (0).hostSync, 0);
    EXPECT_EQ (host.part().lfo (0).increment, ostra::lut_res_lfo_increments[80]);
}

TEST (HostTransportSync, RelocatesTheStepClockToTheHostPosition)
{
    // Six ticks per step (division index 7): tick 48 at 2.0 quarter notes
    // opens step 8.
    struct Case { double ppq; int samples; int position, tickCounter; };
    const Case cases[] = {
        { 0.0, 1, 0, 1 },                           // tick 0 opens step 0 on the first sample
        { 0.0, 1000, 0, 1 },                        // tick 1 is due at sample 1000
        { 0.0, 1001, 0, 2 },
        { 2.0, 1, 8, 1 },
        { 50.0 / 24.0, 1, 8, 3 },                   // inside step 8
        { 4.0, 1, 0, 1 },                           // tick 96 wraps the 16 steps
        { 2.0 - 1.3 / 24000.0, 1, 7, 0 },           // tick 48 is nearest to the second sample
        { 2.0 - 1.3 / 24000.0, 2, 8, 1 },
        { 2.0 + 1.5 / 24000.0, 1, 8, 1 },           // a tick just before the block still fires
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "ppq " << c.ppq << ", " << c.samples << " samples");
        TransportHost host;
        host.render (c.samples, true, true, c.ppq, nullptr);
        EXPECT_TRUE (host.part().running());
        EXPECT_EQ (host.part().position(), c.position);
        EXPECT_EQ (host.part().tick_counter(), c.tickCounter);
    }
}

TEST (HostTransportSync, RelocatesOnJumpsButNotOnSmallDrift)
{
    TransportHost host;
    host.host.set (&ParameterCache::seqMode, 1.0f);
    host.play (4800);

    // In "Arp" mode the sustain pedal's latch is cleared by every relocation.
    MidiList pedal;
    pedal.add (0, { 0xB0, 64, 127 });
    host.play (480, &pedal);
    ASSERT_TRUE (host.part().latched());

    host.play (480, nullptr, 1.5);   // 1.5 samples off: followed as it is
    host.play (480, nullptr, 1.5);
    EXPECT_TRUE (host.part().latched());

    host.play (480, nullptr, -1.5);  // 3 samples back from the expectation
    EXPECT_FALSE (host.part().latched());

    // A jump to 3.0 quarter notes: tick 72 opens step 12.
    host.render (1, true, true, 3.0, nullptr);
    EXPECT_EQ (host.part().position(), 12);
    EXPECT_EQ (host.part().tick_counter(), 1);
}

TEST (HostTransportSync, HostWithoutPositionRunsOnAtItsTempo)
{
    TransportHost host;
    host.play (1);
    for (int i = 0; i < 11; ++i)
        host.playWithoutPosition (500);  // up to sample 5501

    EXPECT_EQ (host.part().position(), 0);
    EXPECT_EQ (host.part().tick_counter(), 0);  // ticks 0-5 fired
    host.playWithoutPosition (500);
    EXPECT_EQ (host.part().position(), 1);
}

// Far out on the time line a double no longer resolves single samples, so
// every block looked like a jump, and past 2^52 ticks the tick index stood
// still while the clock caught up at its per-sample limit. Such positions
// (and non-finite ones) count as missing: the step clock runs on from its
// last position at the host tempo. Ticks are counted per block.
TEST (HostTransportSync, PositionsFarOutCountAsMissing)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double ppqPerSample = bpm / (60.0 * rate);
    struct Case { double origin; bool followed; };
    const Case cases[] = {
        { 1.0e6, true }, { nimbra::maxHostPpqPosition - 1.0, true },
        { 2.0 * nimbra::maxHostPpqPosition, false }, { 1.0e12, false }, { 1.0e14, false }, { 1.0e15, false },
        { 1.0e300, false }, { inf, false }, { std::numeric_limits<double>::quiet_NaN(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "origin " << c.origin);
        TransportHost host;
        host.host.set (&ParameterCache::seqMode, 1.0f); // in "Arp" mode every relocation clears the latch
        MidiList pedal;
        pedal.add (0, { 0xB0, 64, 127 });
        host.play (5000, &pedal);  // ticks 0-4
        ASSERT_TRUE (host.part().latched());

        // 20 blocks of 480 samples reported from `origin` on. A position that
        // is followed is a jump on its first block, and only there.
        std::uint64_t ticks = 0;
        for (int b = 0; b < 20; ++b)
        {
            const auto before = host.engine->getHostTicksFired();
            pedal.rewind();
            host.render (480, true, true, c.origin + 480.0 * b * ppqPerSample, b == 1 ? &pedal : nullptr);
            const auto fired = host.engine->getHostTicksFired() - before;
            EXPECT_LE (fired, 1u) << "block " << b;  // one tick per 1000 samples
            if (b >= 2)
                ticks += fired;
            if (b == 0)
                EXPECT_EQ (host.part().latched(), ! c.followed);
            else
                EXPECT_TRUE (host.part().latched()) << "relocated on block " << b;
        }
        // Both time lines hold ticks every 1000 samples: 9 of them in the
        // last 18 blocks.
        EXPECT_EQ (ticks, 9u);
    }
}

TEST (HostTransportSync, SwungTicksFireOnTheNearestSample)
{
    // Full swing, one tick per step: tick 1 at 1450 samples, tick 2 at 2000,
    // tick 3 at 3450.
    struct Case { int samples, position; };
    const Case cases[] = { { 1450, 0 }, { 1451, 1 }, { 2000, 1 }, { 2001, 2 }, { 3450, 2 }, { 3451, 3 } };
    for (const auto& c : cases)
    {
        TransportHost host;
        host.host.set (&ParameterCache::seqSwing, 127.0f);
        host.host.set (&ParameterCache::arpGate, 11.0f);
        host.play (c.samples);
        EXPECT_EQ (host.part().position(), c.position) << c.samples << " samples";
    }
}

TEST (HostTransportSync, StopReleasesArpeggiatedNotesButNotStepModeKeys)
{
    for (int mode : { 0, 1 })
    {
        SCOPED_TRACE (mode == 0 ? "Step" : "Arp");
        TransportHost host;
        host.host.set (&ParameterCache::seqMode, static_cast<float> (mode));

        MidiList chord;
        chord.noteOn (0, 60).noteOn (0, 64).noteOn (0, 67);
        host.stop (64, &chord);
        EXPECT_FALSE (host.part().running());
        EXPECT_EQ (host.part().held_stack().size(), 3);

        // The transport starts from the top, where a step opens.
        host.sample = 0;
        host.play (500);
        MidiList pedal;
        pedal.add (0, { 0xB0, 64, 127 });
        host.play (500, &pedal);
        ASSERT_TRUE (host.part().running());
        ASSERT_TRUE (host.part().latched());
        if (mode == 1)
        {
            ASSERT_FALSE (host.part().sequencer_stack().empty());
        }

        host.stop (64);
        EXPECT_FALSE (host.part().running());
        EXPECT_FALSE (host.part().latched());
        EXPECT_EQ (host.part().held_stack().size(), mode == 0 ? 3 : 0);
        EXPECT_TRUE (host.part().sequencer_stack().empty());

        // A stopped transport does not move the clock, and the next start
        // relocates.
        host.stop (2000);
        EXPECT_FALSE (host.part().running());
        host.play (1);
        EXPECT_TRUE (host.part().running());
    }
}

TEST (HostTransportSync, AStepWakesTheDormantEngine)
{
    // Two seconds per step: the first arpeggio note dies away and the engine
    // sleeps before the second step.
    TransportHost host;
    host.host.set (&ParameterCache::seqMode, 1.0f);
    host.host.set (&ParameterCache::arpGate, 0.0f);
    host.host.set (&ParameterCache::seqGate, 5.0f);

    MidiList chord;
    chord.noteOn (0, 60).noteOn (0, 64);
    host.render (64, false, true, 0.0, &chord);
    host.sample = 0;

    while (host.sample < 95000)
        host.play (1000);
    ASSERT_TRUE (host.engine->isDormant());
    const int count = host.part().voice().note_counter();

    host.play (1000);  // up to sample 95999
    EXPECT_TRUE (host.engine->isDormant());
    EXPECT_EQ (host.part().voice().note_counter(), count);

    host.play (1000);  // the step at sample 96000
    EXPECT_FALSE (host.engine->isDormant());
    EXPECT_EQ (host.part().voice().note_counter(), count + 1);
    EXPECT_EQ (host.part().voice().target_pitch() >> 7, 64);

    float peak = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        host.play (1000);
        for (float y : host.output())
            peak = std::max (peak, std::abs (y));
    }
    EXPECT_GT (peak, 0.01f);
}

// Starting or relocating the step clock releases the envelopes. From
// silence there is nothing to release, and the step that the relocation
// lines up must sound on its own sample like any note that wakes the engine:
// the output is exactly 0 before it and already the interpolation of the
// first rendered block on it.
TEST (HostTransportSync, ARelocatedStepFromSilenceSoundsOnItsOwnSample)
{
    struct Case
    {
        const char* name;
        bool startTogether;  // transport and chord start in the same block; else a jump while playing
        double stepSample;   // where step 0 (transport start) or step 2 (the jump's target) lies
        int stepOffset;      // the step's sample within the block
    };

    const Case cases[] = {
        { "transport start with the chord", true, 0.0, 0 },
        { "jump while asleep", false, 192000.0, 10 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TransportHost host;
        host.host.set (&ParameterCache::seqMode, 1.0f);
        host.host.set (&ParameterCache::arpGate, 0.0f);  // 96 ticks, two seconds per step
        host.host.set (&ParameterCache::seqGate, 5.0f);

        MidiList chord;
        chord.noteOn (0, 60).noteOn (0, 64);

        if (c.startTogether)
        {
            host.stop (512);
            host.stop (512);
        }
        else
        {
            host.play (1000, &chord);
            while (host.sample < 95000)
                host.play (1000);
        }
        ASSERT_TRUE (host.engine->isDormant());

        const auto blockStart = c.stepSample - c.stepOffset;
        host.play (256, c.startTogether ? &chord : nullptr, blockStart - static_cast<double> (host.sample));

        const auto& out = host.output();
        for (int i = 0; i < c.stepOffset; ++i)
            ASSERT_EQ (out[static_cast<std::size_t> (i)], 0.0f) << "sample " << i;
        EXPECT_NE (out[static_cast<std::size_t> (c.stepOffset)], 0.0f);

        float peak = 0.0f;
        for (int i = c.stepOffset; i < c.stepOffset + 60; ++i)
            peak = std::max (peak, std::abs (out[static_cast<std::size_t> (i)]));
        EXPECT_GT (peak, 0.01f) << "the step sounds within its first control block";
    }
}

TEST (HostTransportSync, FreeClockLeavesTheStepClockAlone)
{
    TransportHost host;
    host.host.set (&ParameterCache::seqClockMode, 0.0f);
    host.play (2000);
    EXPECT_FALSE (host.part().running());
    host.stop (64);
    EXPECT_FALSE (host.part().running());
}

// The arpeggiator in host sync follows the host transport sample-accurately:
// note-ons fall on the steps' exact samples whatever the host block sizes.
class ArpeggiatorFollowsHost : public ::testing::Test
{
protected:
    static constexpr int steps = 8;
    static constexpr int samplesPerStep = 6 * static_cast<int> (samplesPerTick);

    // Plays C, E and G held in "Arp" mode from the transport start, in blocks
    // of the given sizes (the last size repeats), and returns the note
    // counter after every block.
    struct Run
    {
        std::vector<std::int64_t> blockEnds;
        std::vector<int> noteCounts;
        std::vector<std::int64_t> noteOnSamples;
        std::vector<int> notes;
        std::uint16_t pattern = 0;
    };

    static Run run (const std::vector<int>& sizes)
    {
        TransportHost host;
        host.host.set (&ParameterCache::seqMode, 1.0f);

        MidiList chord;
        chord.noteOn (0, 60).noteOn (0, 64).noteOn (0, 67);
        host.render (64, false, true, 0.0, &chord);
        host.sample = 0;

        Run result;
        const auto patternIndex = host.part().GetParameter (106);
        if (patternIndex < ostra::kNumArpeggiatorPatterns)
            result.pattern = ostra::lut_res_arpeggiator_patterns[patternIndex];
        const int startCount = host.part().voice().note_counter();
        std::size_t next = 0;

        while (host.sample < steps * samplesPerStep)
        {
            const int n = sizes[std::min (next++, sizes.size() - 1)];
            const int before = host.part().voice().note_counter();
            host.play (n);
            const int after = host.part().voice().note_counter();

            result.blockEnds.push_back (host.sample);
            result.noteCounts.push_back (static_cast<std::uint8_t> (after - startCount));
            if (n == 1 && after != before)
            {
                result.noteOnSamples.push_back (host.sample - 1);
                result.notes.push_back (host.part().voice().target_pitch() >> 7);
            }
        }
        return result;
    }

    // Note-ons expected at or before sample `end` - 1.
    static int expectedCount (std::uint16_t pattern, std::int64_t end)
    {
        int count = 0;
        for (int step = 0; step < 16; ++step)
            if ((pattern >> step) & 1)
                count += static_cast<std::int64_t> (step) * samplesPerStep < end ? 1 : 0;
        return count;
    }
};

TEST_F (ArpeggiatorFollowsHost, NoteOnsFallOnTheStepSamples)
{
    const auto single = run ({ 1 });
    ASSERT_NE (single.pattern, 0);

    std::vector<std::int64_t> expectedSamples;
    std::vector<int> expectedNotes;
    const int chord[] = { 60, 64, 67 };
    for (int step = 0; step < steps; ++step)
    {
        if ((single.pattern >> step) & 1)
        {
            expectedNotes.push_back (chord[expectedSamples.size() % 3]);
            expectedSamples.push_back (static_cast<std::int64_t> (step) * samplesPerStep);
        }
    }
    EXPECT_EQ (single.noteOnSamples, expectedSamples);
    EXPECT_EQ (single.notes, expectedNotes);

    // Blocks that end exactly on a step, or one sample after it: the note
    // falls on the block's last sample or just after the block.
    for (const auto& sizes : { std::vector<int> { 1000 }, std::vector<int> { 1, 1000 }, std::vector<int> { 3000, 1 },
                               std::vector<int> { 511, 480, 13, 2999, 6001, 4096 } })
    {
        const auto blocks = run (sizes);
        for (std::size_t b = 0; b < blocks.blockEnds.size(); ++b)
            ASSERT_EQ (blocks.noteCounts[b], expectedCount (single.pattern, blocks.blockEnds[b]))
                << "block " << b << " ending at " << blocks.blockEnds[b] << ", first size " << sizes.front();
    }
}

} // namespace
