/*
 * Checks that MIDI bytes built by the test support are read into a Performance whose event times
 * in seconds follow the file's tempo map, for both type-one and type-zero files, and that the
 * Performance's tempo map gives the same answers. It also checks that setFixedTempo retimes events
 * from their beat positions, that a file with no notes fails with a message, and that the demo
 * phrase is time-ordered with every note released.
 */
#include "Performance.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

namespace nimbra::render
{
namespace
{

// Collects the seconds of each note-on in event order, so the tests can index notes in the order
// they were written.
std::vector<double> noteOnTimes (const Performance& p)
{
    std::vector<double> times;
    for (const auto& e : p.events)
        if (e.message.isNoteOn())
            times.push_back (e.seconds);
    return times;
}

TEST (MidiReading, TempoMapOfTypeOneFileIsHonoured)
{
    // 120 BPM for four beats (2 s), then 60 BPM.
    const auto bytes = test::makeMidiFile ({ { 0.0, 0.5, 60 }, { 3.0, 0.5, 62 }, { 4.0, 0.5, 64 }, { 6.0, 1.0, 65 } },
                                           { { 0.0, 120.0 }, { 4.0, 60.0 } });
    juce::String error;
    const auto p = parseMidiData (bytes.getData(), bytes.getSize(), error);
    ASSERT_TRUE (p) << error;

    const auto times = noteOnTimes (*p);
    ASSERT_EQ (times.size(), 4u);
    EXPECT_NEAR (times[0], 0.0, 1e-9);
    // Beat 3 at 120 BPM (0.5 s per beat) falls at 1.5 s. Beat 6 is 2 s plus two beats at 60 BPM,
    // so 4 s, and the last note ends on beat 7, at 5 s.
    EXPECT_NEAR (times[1], 1.5, 1e-9);
    EXPECT_NEAR (times[2], 2.0, 1e-9);
    EXPECT_NEAR (times[3], 4.0, 1e-9);
    EXPECT_NEAR (p->endSeconds(), 5.0, 1e-9);

    // The transport follows the same map.
    EXPECT_DOUBLE_EQ (p->tempoMap.bpmAtSeconds (1.9), 120.0);
    EXPECT_DOUBLE_EQ (p->tempoMap.bpmAtSeconds (2.0), 60.0);
    EXPECT_NEAR (p->tempoMap.ppqAtSeconds (3.0), 5.0, 1e-9);
}

TEST (MidiReading, TypeZeroFileGivesTheSameTimes)
{
    const auto bytes = test::makeMidiFile ({ { 1.0, 1.0, 60 }, { 5.0, 1.0, 62 } }, { { 0.0, 100.0 }, { 2.0, 200.0 } }, 0);
    juce::String error;
    const auto p = parseMidiData (bytes.getData(), bytes.getSize(), error);
    ASSERT_TRUE (p) << error;

    const auto times = noteOnTimes (*p);
    ASSERT_EQ (times.size(), 2u);
    // Beats before beat 2 last 0.6 s at 100 BPM and later ones 0.3 s at 200 BPM, so beat 1 falls
    // at 0.6 s and beat 5 at 1.2 s plus three short beats.
    EXPECT_NEAR (times[0], 0.6, 1e-9);
    EXPECT_NEAR (times[1], 1.2 + 3 * 0.3, 1e-9);
}

TEST (MidiReading, FixedTempoMovesMusicalEvents)
{
    const auto bytes = test::makeMidiFile ({ { 2.0, 1.0, 60 } }, { { 0.0, 120.0 } });
    juce::String error;
    auto p = parseMidiData (bytes.getData(), bytes.getSize(), error);
    ASSERT_TRUE (p) << error;

    // The note sits on beat 2, which is 1 s at 120 BPM; at 60 BPM it moves to 2 s and its end on
    // beat 3 moves to 3 s.
    setFixedTempo (*p, 60.0);
    EXPECT_NEAR (noteOnTimes (*p).at (0), 2.0, 1e-9);
    EXPECT_NEAR (p->endSeconds(), 3.0, 1e-9);
    EXPECT_DOUBLE_EQ (p->tempoMap.bpmAtSeconds (10.0), 60.0);
}

TEST (MidiReading, FileWithoutNotesIsRejected)
{
    const auto bytes = test::makeMidiFile ({}, { { 0.0, 120.0 } });
    juce::String error;
    EXPECT_FALSE (parseMidiData (bytes.getData(), bytes.getSize(), error));
    EXPECT_TRUE (error.contains ("no notes")) << error;
}

TEST (MidiReading, DemoPhraseIsOrderedAndBalanced)
{
    const auto p = makeDemoPhrase (120.0);
    int held = 0;
    double previous = 0.0;
    for (const auto& e : p.events)
    {
        EXPECT_GE (e.seconds, previous);
        previous = e.seconds;
        // Any other event counts as a release, so a negative count means an off came before its
        // on.
        held += e.message.isNoteOn() ? 1 : -1;
        EXPECT_GE (held, 0);
    }
    EXPECT_EQ (held, 0);
    // The phrase ends on beat 7.75, at 0.5 s per beat for 120 BPM.
    EXPECT_NEAR (p.endSeconds(), 7.75 * 0.5, 1e-9);
}

} // namespace
} // namespace nimbra::render
