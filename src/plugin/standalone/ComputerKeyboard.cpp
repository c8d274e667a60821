/*
 * Maps letter keys to MIDI notes and turns polled key states into note-ons and note-offs on a
 * shared MidiKeyboardState. update compares each key's current state with the note it remembers in
 * `sounding`, and `soundingChannel` holds the channel it started on. A release therefore uses the
 * note and channel the key started with, even after the octave or channel has moved. The octave is
 * clamped on every change, so noteFor always yields a note for a note key.
 */
#include "plugin/standalone/ComputerKeyboard.h"

namespace nimbra::standalone
{

int ComputerKeyboard::noteFor (int key, int atOctave) noexcept
{
    // For example, 'T' at octave 4 is index 6 in noteKeys, so it plays 60 + 6 = 66.
    if (atOctave < lowestOctave || atOctave > highestOctave)
        return -1;
    const auto lower = static_cast<int> (juce::CharacterFunctions::toLowerCase (static_cast<juce::juce_wchar> (key)));
    for (size_t i = 0; i < noteKeys.size(); ++i)
        if (noteKeys[i] == lower)
            return lowestNoteAt (atOctave) + static_cast<int> (i);
    return -1;
}

juce::String ComputerKeyboard::octaveName (int atOctave)
{
    return "C" + juce::String (atOctave);
}

bool ComputerKeyboard::update (const KeyProbe& isKeyDown, int midiChannel, bool allowNewNotes)
{
    bool changed = false;
    for (size_t i = 0; i < noteKeys.size(); ++i)
    {
        const bool down = isKeyDown (noteKeys[i]);
        // A key that already holds a note is not restarted, and without allowNewNotes a key that
        // goes down stays silent until it comes up and goes down again.
        if (down && sounding[i] < 0 && allowNewNotes)
        {
            sounding[i] = noteFor (noteKeys[i], octave);
            soundingChannel[i] = midiChannel;
            state.noteOn (midiChannel, sounding[i], keyVelocity);
            changed = true;
        }
        else if (! down && sounding[i] >= 0)
        {
            state.noteOff (soundingChannel[i], sounding[i], 0.0f);
            sounding[i] = -1;
            changed = true;
        }
    }
    return changed;
}

void ComputerKeyboard::releaseAll()
{
    for (size_t i = 0; i < noteKeys.size(); ++i)
    {
        if (sounding[i] >= 0)
            state.noteOff (soundingChannel[i], sounding[i], 0.0f);
        sounding[i] = -1;
    }
}

bool ComputerKeyboard::isHoldingNotes() const noexcept
{
    for (auto note : sounding)
        if (note >= 0)
            return true;
    return false;
}

bool ComputerKeyboard::shiftOctave (int delta) noexcept
{
    const auto before = octave;
    setOctave (octave + delta);
    // At a limit the clamp leaves the octave as it was: at octave 8 with delta 1 this returns
    // false.
    return octave != before;
}

void ComputerKeyboard::setOctave (int newOctave) noexcept
{
    octave = juce::jlimit (lowestOctave, highestOctave, newOctave);
}

} // namespace nimbra::standalone
