#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <functional>

namespace nimbra::standalone
{

// The letter keys that play notes in the standalone app, and the notes they
// hold. The keys sit where a piano's would: the home row from A plays the
// white keys and the row above it the black keys, A W S E D F T G Y H U J K
// for C to C and on along the same rows (O L P ; ' ]) up to the F sharp
// above: nineteen notes from the octave's C. Z and X move the octave down
// and up. Message thread only.
class ComputerKeyboard
{
public:
    // The keys in order of pitch, one semitone apart, from the octave's C.
    static constexpr std::array<char, 19> noteKeys { 'a', 'w', 's', 'e', 'd', 'f', 't', 'g', 'y', 'h',
                                                     'u', 'j', 'k', 'o', 'l', 'p', ';', '\'', ']' };
    static constexpr char octaveDownKey = 'z';
    static constexpr char octaveUpKey = 'x';

    // Octaves are numbered with middle C (note 60) as C4. At the lowest,
    // A plays note 0; at the highest, ] plays 126 (one octave more would
    // put the top keys beyond 127).
    static constexpr int lowestOctave = -1;
    static constexpr int highestOctave = 8;
    static constexpr int defaultOctave = 4;

    // The velocity of every key (MIDI 100).
    static constexpr float keyVelocity = 100.0f / 127.0f;

    // The note that `key` (a character, either case) plays at `octave`, or
    // -1 when it plays none.
    static int noteFor (int key, int octave) noexcept;

    // The note of the octave's C: what A plays.
    static int lowestNoteAt (int octave) noexcept { return 12 * (octave + 1); }

    // "C4" for octave 4.
    static juce::String octaveName (int octave);

    explicit ComputerKeyboard (juce::MidiKeyboardState& stateToPlay) : state (stateToPlay) { sounding.fill (-1); }
    ~ComputerKeyboard() { releaseAll(); }

    // Whether a key (by its character) is held down now.
    using KeyProbe = std::function<bool (int key)>;

    // Plays the keys that went down and releases those that came up, on
    // `midiChannel`. Each key releases the note it started, even when the
    // octave has moved since. Without `allowNewNotes` keys only release.
    // Returns whether any note started or ended.
    bool update (const KeyProbe& isKeyDown, int midiChannel, bool allowNewNotes = true);

    // Ends every note that a key holds.
    void releaseAll();

    bool isHoldingNotes() const noexcept;

    int getOctave() const noexcept { return octave; }
    // Moves the octave by `delta` within the limits; held notes keep
    // sounding until their keys come up. Returns whether it moved.
    bool shiftOctave (int delta) noexcept;
    void setOctave (int newOctave) noexcept;

private:
    juce::MidiKeyboardState& state;
    int octave = defaultOctave;
    std::array<int, noteKeys.size()> sounding {}; // note each key holds, or -1
    std::array<int, noteKeys.size()> soundingChannel {};

    JUCE_DECLARE_NON_COPYABLE (ComputerKeyboard)
};

} // namespace nimbra::standalone
