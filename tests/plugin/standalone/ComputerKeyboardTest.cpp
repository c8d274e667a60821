/*
 * Tests ComputerKeyboard in three parts. The first is the static noteFor table, which turns a key
 * and an octave into a MIDI note. The second is the octave limits that shiftOctave keeps. The
 * third is update, which compares the keys a probe reports as held with the notes it already plays
 * and sends note starts and ends to a MidiKeyboardState. The playing tests watch that state
 * through NoteRecorder and hold keys through HeldKeys, so each step sets held.down, calls update,
 * then reads the recorded events.
 */
#include "StandaloneTestSupport.h"

#include "plugin/standalone/ComputerKeyboard.h"

namespace nimbra::standalone
{
namespace
{

TEST (ComputerKeyboard, KeyTable)
{
    struct Case
    {
        int key;
        int octave;
        int note; // -1: the key plays nothing
    };
    // The note is 12 × (octave + 1) plus the key's offset from 'a'. So 'a' at octave 4 gives 60,
    // and ']' (offset 18) at octave 8 gives 126. Upper case plays as lower case, so 'K' at octave
    // 3 gives 48 + 12 = 60. Octaves 9 and -2 give -1 for every key, even 'a' at 9, which would be
    // 120.
    const Case cases[] = {
        { 'a', 4, 60 },  { 'A', 4, 60 },  { 'w', 4, 61 },  { 's', 4, 62 },  { 'e', 4, 63 },  { 'd', 4, 64 },
        { 'f', 4, 65 },  { 't', 4, 66 },  { 'g', 4, 67 },  { 'y', 4, 68 },  { 'h', 4, 69 },  { 'u', 4, 70 },
        { 'j', 4, 71 },  { 'k', 4, 72 },  { 'o', 4, 73 },  { 'l', 4, 74 },  { 'p', 4, 75 },  { ';', 4, 76 },
        { '\'', 4, 77 }, { ']', 4, 78 },  { 'K', 3, 60 },  { 'a', 0, 12 },  { 'a', -1, 0 },  { ']', -1, 18 },
        { 'a', 8, 108 }, { ']', 8, 126 },
        // Keys that are not on the keyboard, or not between two black keys.
        { 'z', 4, -1 },  { 'x', 4, -1 },  { 'q', 4, -1 },  { 'r', 4, -1 },  { 'i', 4, -1 },  { '[', 4, -1 },
        { '1', 4, -1 },  { ' ', 4, -1 },
        // Octaves beyond the limits.
        { 'a', 9, -1 },  { 'a', -2, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "key '" << static_cast<char> (c.key) << "' at octave " << c.octave);
        EXPECT_EQ (ComputerKeyboard::noteFor (c.key, c.octave), c.note);
    }
}

// The keys sit where a piano's do: the home row plays white keys, the row
// above it black ones, at every octave.
TEST (ComputerKeyboard, HomeRowPlaysWhiteKeysAndTheRowAboveBlackKeys)
{
    const std::string homeRow ("asdfghjkl;'");
    const std::string upperRow ("wetyuop]");
    for (int octave = ComputerKeyboard::lowestOctave; octave <= ComputerKeyboard::highestOctave; ++octave)
    {
        for (auto key : homeRow)
            EXPECT_FALSE (juce::MidiMessage::isMidiNoteBlack (ComputerKeyboard::noteFor (key, octave))) << key;
        for (auto key : upperRow)
            EXPECT_TRUE (juce::MidiMessage::isMidiNoteBlack (ComputerKeyboard::noteFor (key, octave))) << key;
    }
}

TEST (ComputerKeyboard, OctaveStopsWhereNotesWouldLeaveTheMidiRange)
{
    juce::MidiKeyboardState state;
    ComputerKeyboard keys (state);
    EXPECT_EQ (keys.getOctave(), 4);
    EXPECT_EQ (ComputerKeyboard::octaveName (keys.getOctave()), "C4");

    int moves = 0;
    // At a limit, shiftOctave returns false and leaves the octave unchanged, which ends the loop.
    // From 4 down to -1 takes 5 moves; from -1 up to 8 takes 9.
    while (keys.shiftOctave (-1))
        ++moves;
    EXPECT_EQ (moves, 5);
    EXPECT_EQ (keys.getOctave(), -1);
    EXPECT_EQ (ComputerKeyboard::octaveName (keys.getOctave()), "C-1");
    EXPECT_FALSE (keys.shiftOctave (-1));
    EXPECT_EQ (keys.getOctave(), -1);

    moves = 0;
    while (keys.shiftOctave (1))
        ++moves;
    EXPECT_EQ (moves, 9);
    EXPECT_EQ (keys.getOctave(), 8);

    // Every key plays a note inside 0 to 127 at every reachable octave.
    for (int octave = ComputerKeyboard::lowestOctave; octave <= ComputerKeyboard::highestOctave; ++octave)
        for (auto key : ComputerKeyboard::noteKeys)
        {
            const auto note = ComputerKeyboard::noteFor (key, octave);
            EXPECT_GE (note, 0);
            EXPECT_LE (note, 127);
        }
}

class ComputerKeyboardPlaying : public ::testing::Test
{
protected:
    // Passes a probe of held.down, with channel 1 and new notes allowed by default. The result
    // tells whether the call sent anything.
    bool update (int channel = 1, bool allowNewNotes = true)
    {
        return keys.update (held.probe(), channel, allowNewNotes);
    }

    // state is declared first because recorder and keys bind to it when constructed, and members
    // are built in declaration order.
    juce::MidiKeyboardState state;
    test::NoteRecorder recorder { state };
    test::HeldKeys held;
    ComputerKeyboard keys { state };
};

TEST_F (ComputerKeyboardPlaying, KeysStartAndEndTheirNotes)
{
    held.down = { 'a', 'k' };
    EXPECT_TRUE (update());
    EXPECT_EQ (recorder.sounding(), (std::multiset<juce::String> { "1:60", "1:72" }));
    // Every key plays at a fixed velocity of 100 on the 0 to 127 scale.
    for (const auto& e : recorder.events)
        EXPECT_FLOAT_EQ (e.velocity, 100.0f / 127.0f);

    // Nothing changed: nothing is sent again.
    EXPECT_FALSE (update());
    EXPECT_EQ (recorder.events.size(), 2u);

    held.down = { 'k' };
    EXPECT_TRUE (update());
    EXPECT_EQ (recorder.sounding(), (std::multiset<juce::String> { "1:72" }));
    EXPECT_TRUE (keys.isHoldingNotes());

    held.down.clear();
    EXPECT_TRUE (update());
    EXPECT_TRUE (recorder.sounding().empty());
    EXPECT_FALSE (keys.isHoldingNotes());
}

// A key held while the octave moves ends the note it started, not the one
// it would start now (which would leave the first one sounding for ever).
TEST_F (ComputerKeyboardPlaying, HeldKeyEndsItsOwnNoteAfterTheOctaveMoves)
{
    held.down = { 'a' };
    update();
    EXPECT_TRUE (keys.shiftOctave (1));
    held.down = { 'a', 's' };
    // 'a' keeps the note 60 it started at octave 4, while 's' starts at octave 5: 62 + 12 = 74.
    update();
    EXPECT_EQ (recorder.sounding(), (std::multiset<juce::String> { "1:60", "1:74" }));

    held.down.clear();
    update();
    EXPECT_TRUE (recorder.sounding().empty());
    // The mask 0xffff covers all 16 channels, so the state holds neither note on any channel.
    EXPECT_FALSE (state.isNoteOnForChannels (0xffff, 60));
    EXPECT_FALSE (state.isNoteOnForChannels (0xffff, 74));

    held.down = { 'a' };
    update();
    // Pressed again, 'a' starts at the new octave: 60 + 12 = 72.
    EXPECT_EQ (recorder.sounding(), (std::multiset<juce::String> { "1:72" }));
}

// Likewise a held note ends on the channel it started on.
TEST_F (ComputerKeyboardPlaying, HeldKeyEndsOnItsOwnChannel)
{
    held.down = { 'd' };
    update (3);
    held.down.clear();
    update (5);
    ASSERT_EQ (recorder.events.size(), 2u);
    EXPECT_FALSE (recorder.events[1].on);
    // The note-off goes to channel 3, where the note started, even though this update asked for
    // channel 5.
    EXPECT_EQ (recorder.events[1].channel, 3);
    EXPECT_TRUE (recorder.sounding().empty());
}

TEST_F (ComputerKeyboardPlaying, WithoutNewNotesKeysOnlyRelease)
{
    held.down = { 'a' };
    update();
    held.down = { 's' };
    // The release of 'a' is sent but the new 's' is not, so the call returns true while nothing
    // sounds. The next call then has nothing to send.
    EXPECT_TRUE (update (1, false));
    EXPECT_TRUE (recorder.sounding().empty());
    EXPECT_FALSE (keys.isHoldingNotes());
    EXPECT_FALSE (update (1, false));
}

TEST_F (ComputerKeyboardPlaying, ReleaseAllEndsEveryHeldNote)
{
    held.down = { 'a', 'w', ']' };
    update (2);
    keys.releaseAll();
    EXPECT_TRUE (recorder.sounding().empty());
    EXPECT_FALSE (keys.isHoldingNotes());
    // Three notes (60, 61 and 78 on channel 2) give three starts and three ends.
    EXPECT_EQ (recorder.events.size(), 6u);
}

} // namespace
} // namespace nimbra::standalone
