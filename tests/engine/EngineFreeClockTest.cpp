// The step clock on its own tempo ("Free", the default clock) driven
// through the engine: the sustain pedal across the clock's start and stop,
// ties in "Sequence" mode, and the control blocks that keep time while the
// voice is silent.

#include "EngineTestSupport.h"
#include "HostParameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

using nimbra::ParameterCache;
using nimbra::test::EngineRunner;
using nimbra::test::HostParameters;
using nimbra::test::MidiList;

constexpr double rate = 48000.0;

int samples (double seconds) { return static_cast<int> (std::lround (seconds * rate)); }

// An engine on the default parameters (Free clock at 120 BPM, division 1/16,
// gate 50 %), played by a list of timed MIDI messages.
class FreeClock : public ::testing::Test
{
protected:
    FreeClock() { runner.engine->setParameterCache (&host.cache); }

    ostra::Part& part() { return runner.engine->getPart(); }
    const ostra::Envelope& envelope2() { return part().voice().envelope (1); }

    // Sends `message` on the next sample to be rendered.
    void send (std::vector<std::uint8_t> message) { pending.add (0, std::move (message)); }

    // Renders up to `seconds` from the start in blocks of at most 256
    // samples, the messages sent meanwhile first; returns the peak.
    float playUntil (double seconds)
    {
        float peak = 0.0f;
        while (now < samples (seconds))
        {
            const int n = std::min (256, samples (seconds) - now);
            for (float y : runner.run (n, &pending))
                peak = std::max (peak, std::abs (y));
            pending = MidiList {};
            now += n;
        }
        return peak;
    }

    HostParameters host;
    EngineRunner runner { rate };
    MidiList pending;
    int now = 0;
};

const std::vector<std::uint8_t> pedalDown { 0xB0, 64, 127 }, pedalUp { 0xB0, 64, 0 };
std::vector<std::uint8_t> noteOn (int key) { return { 0x90, static_cast<std::uint8_t> (key), 100 }; }
std::vector<std::uint8_t> noteOff (int key) { return { 0x80, static_cast<std::uint8_t> (key), 0 }; }

// In "Step" mode every phrase starts the internal clock afresh with its first
// key, and the clock stops a quarter of a second after the last key is let
// go. Neither may make the pedal forget that it is down.
TEST_F (FreeClock, ThePedalHoldsNotesPlayedUnderItInStepMode)
{
    struct Phrase
    {
        const char* name;
        bool firstPhrase;  // a phrase without the pedal comes first
    };
    for (const Phrase phrase : { Phrase { "pedal down, then the first note", false },
                                 Phrase { "pedal down between two phrases", true } })
    {
        SCOPED_TRACE (phrase.name);
        runner.engine->reset();
        now = 0;

        if (phrase.firstPhrase)
        {
            send (noteOn (55));
            playUntil (0.3);
            send (noteOff (55));
            playUntil (0.35);
            ASSERT_EQ (envelope2().stage, ostra::kStageRelease);
            ASSERT_TRUE (part().running()) << "the clock still runs after the phrase";
        }
        send (pedalDown);
        playUntil (2.0);
        ASSERT_FALSE (part().running()) << "the clock has stopped: the next key starts it";

        send (noteOn (60));
        playUntil (2.3);
        send (noteOff (60));
        playUntil (2.31);
        EXPECT_TRUE (part().latched());
        const float held = playUntil (3.0);
        EXPECT_EQ (envelope2().stage, ostra::kStageSustain);
        EXPECT_GT (held, 0.05f);

        send (pedalUp);
        playUntil (3.01);
        EXPECT_EQ (envelope2().stage, ostra::kStageRelease);
        EXPECT_TRUE (part().held_stack().empty());
    }
}

// The default pattern ties five of its steps to the note before (the same
// pitch again). At ordinary gate lengths the note must still sound when its
// tied step arrives, and the tied step must not start it anew.
TEST_F (FreeClock, TiesInTheDefaultSequenceHoldTheirNotes)
{
    for (const float gate : { 50.0f, 5.0f })
    {
        SCOPED_TRACE (gate);
        runner.engine->reset();
        now = 0;
        host.set (&ParameterCache::seqMode, 2.0f);
        host.set (&ParameterCache::seqGate, gate);

        const auto& steps = part().sequencer_settings().steps;
        int ties = 0;
        for (const auto& s : steps)
            ties += s.tie() ? 1 : 0;
        ASSERT_EQ (ties, 5) << "the default pattern";

        // Per block of 16 samples, over two passes of the pattern: the step,
        // the notes started, the gate.
        MidiList key;
        key.noteOn (0, 60);
        runner.run (16, &key);
        std::vector<int> position { part().position() }, started { part().voice().note_counter() },
            gateSource { part().voice().source (ostra::kSourceGate) };
        int stepChanges = 0;
        for (int block = 0; block < samples (20.0) / 16 && stepChanges < 32; ++block)
        {
            runner.run (16);
            stepChanges += part().position() != position.back() ? 1 : 0;
            position.push_back (part().position());
            started.push_back (part().voice().note_counter());
            gateSource.push_back (part().voice().source (ostra::kSourceGate));
        }

        int stepsSeen = 0;
        for (std::size_t b = 1; b < position.size(); ++b)
        {
            if (position[b] == position[b - 1])
                continue;
            ++stepsSeen;
            const auto& step = steps[static_cast<std::size_t> (position[b])];
            const bool newNote = static_cast<std::uint8_t> (started[b] - started[b - 1]) != 0;
            EXPECT_EQ (newNote, step.gate() && ! step.tie()) << "step " << position[b];
            if (step.tie())
            {
                EXPECT_EQ (gateSource[b - 1], 255) << "the note before tied step " << position[b] << " has stopped";
            }
        }
        EXPECT_EQ (stepsSeen, 32);
    }
}

// Control blocks keep their real-time rate while the voice is silent: while
// the engine drains and plays its tail, they run on the very samples on
// which rendering would have run them, so the LFOs of a voice that fell
// silent are exactly where those of a voice that still sounds are, on every
// sample. Both keys are released together (so both step clocks stop on the
// same tick); one voice has a short release, the other a very long one.
// LFO 1 runs free; LFO 2 is synced to the step clock, so it also follows the
// tempo generator.
TEST_F (FreeClock, LfosKeepTheirPhaseThroughASilentStretch)
{
    HostParameters ringingHost;
    ringingHost.set (&ParameterCache::env2Release, 127.0f);
    EngineRunner ringing { rate };
    ringing.engine->setParameterCache (&ringingHost.cache);

    MidiList key;
    key.noteOn (0, 60);
    runner.run (256, &key);
    key.rewind();
    ringing.run (256, &key);
    MidiList release;
    release.noteOff (0, 60);
    runner.run (256, &release);
    release.rewind();
    ringing.run (256, &release);

    int silentSamples = 0;
    bool sawTail = false;
    for (int sample = 0; sample < samples (1.0); ++sample)
    {
        runner.run (1);
        ringing.run (1);
        ASSERT_FALSE (ringing.engine->isDraining());
        if (! runner.engine->isDraining())
            continue;
        ++silentSamples;
        sawTail = sawTail || runner.engine->isTailActive();
        for (int lfo = 0; lfo < 2; ++lfo)
            ASSERT_EQ (runner.engine->getPart().lfo (lfo).phase, ringing.engine->getPart().lfo (lfo).phase)
                << "LFO " << lfo + 1 << ", sample " << sample;
    }
    EXPECT_GT (silentSamples, samples (0.2));
    EXPECT_TRUE (sawTail);
}

} // namespace
