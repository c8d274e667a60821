#pragma once

#include "plugin/standalone/ComputerKeyboard.h"
#include "ui/NimbraLookAndFeel.h"
#include "ui/SkinTypes.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace nimbra::standalone
{

// The keys of the strip: a click plays its note with a velocity from how far
// down the key it lands, and the keys the computer keyboard covers carry
// their letters.
class StripKeyboard final : public juce::MidiKeyboardComponent
{
public:
    StripKeyboard (juce::MidiKeyboardState&, const ComputerKeyboard&);

    // The key's letter when the computer keyboard plays it, else "".
    juce::String letterFor (int midiNoteNumber) const;

private:
    bool mouseDownOnKey (int midiNoteNumber, const juce::MouseEvent&) override;
    bool mouseDraggedToKey (int midiNoteNumber, const juce::MouseEvent&) override;
    void drawWhiteNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour noteFillColour) override;

    void takeVelocityFrom (const juce::MouseEvent&);
    juce::Font letterFont() const;

    const ComputerKeyboard& computerKeys;
};

// The playable strip under the front panel in the standalone app: the
// octave that the computer keyboard plays (with buttons for Z and X) and a
// keyboard over the whole MIDI range. Its notes go into its keyboard state,
// whose listeners carry them on. Message thread only.
class KeyboardStrip final : public juce::Component, private juce::Timer
{
public:
    KeyboardStrip();
    ~KeyboardStrip() override;

    juce::MidiKeyboardState& getState() noexcept { return state; }
    StripKeyboard& getKeyboard() noexcept { return keyboard; }
    const ComputerKeyboard& getComputerKeyboard() const noexcept { return computerKeys; }

    // The channel (1 to 16) the strip plays on. A change releases the notes
    // the strip holds first.
    void setMidiChannel (int channel);
    int getMidiChannel() const noexcept { return midiChannel; }

    // Follows the computer keys after a key went down or up; see
    // ComputerKeyboard::update. Returns whether a note started or ended.
    bool updateComputerKeys (const ComputerKeyboard::KeyProbe&, bool allowNewNotes);
    // Z and X move the octave; the note keys are taken too (their notes
    // start in updateComputerKeys). Returns whether the key was used.
    bool keyPressedOnComputer (const juce::KeyPress&);

    // Moves the computer keyboard's octave and scrolls the keys to show it.
    void shiftOctave (int delta);
    int getOctave() const noexcept { return computerKeys.getOctave(); }
    juce::String getOctaveText() const { return octaveValue.getText(); }

    // Ends every note the strip holds, whether from the mouse or the keys.
    void releaseHeldNotes();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;
    void applySkin();
    void showOctave();

    nimbra::ui::NimbraLookAndFeel lookAndFeel;
    nimbra::ui::SkinId shownSkin {};
    juce::MidiKeyboardState state;
    ComputerKeyboard computerKeys { state };
    StripKeyboard keyboard { state, computerKeys };
    juce::Label octaveCaption { {}, "OCTAVE" };
    juce::Label octaveValue;
    juce::TextButton octaveDownButton { "Z" };
    juce::TextButton octaveUpButton { "X" };
    int midiChannel = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardStrip)
};

} // namespace nimbra::standalone
