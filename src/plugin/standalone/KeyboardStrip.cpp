/*
 * Draws and drives the standalone app's playable strip. StripKeyboard overrides JUCE's keyboard to
 * set velocity from the click position and to print each computer key's letter on its piano key.
 * KeyboardStrip owns one MidiKeyboardState that both the mouse keyboard and the ComputerKeyboard
 * play into, plus the octave panel with its Z and X buttons. A 4 Hz timer polls the active skin
 * and reapplies colours when it changes. Layout is in design units scaled by height over
 * stripDesignHeight.
 */
#include "plugin/standalone/KeyboardStrip.h"

#include "plugin/standalone/StandaloneLayout.h"
#include "plugin/standalone/StripMidi.h"
#include "ui/SkinRegistry.h"

namespace nimbra::standalone
{

namespace
{
// Design units of the strip (84 tall; see StandaloneLayout.h).
constexpr float octavePanelWidth = 104.0f;
// The gap above the keys in design units; paint draws the one-pixel outline rule inside it.
constexpr float topRule = 3.0f;
constexpr float keyWidth = 20.0f;
constexpr float scrollButtonWidth = 12.0f;

// The keys' own colours: ivory and near-black in every skin, so that the
// keys read as keys; pressed and hovered keys take the skin's accent.
const juce::Colour whiteKey { 0xfff3efe6 };
const juce::Colour blackKey { 0xff26262b };
const juce::Colour keyLine { 0x59000000 };
const juce::Colour keyLabel { 0xff6f6c66 };
const juce::Colour whiteKeyLetter { 0xff3d3b37 };
const juce::Colour blackKeyLetter { 0xffd8d4cb };

// How many semitones below the computer keyboard's C the keys start when
// the octave moves: three octaves, which keeps the nineteen played keys in
// view at every editor size.
constexpr int visibleBelowPlayedKeys = 36;
} // namespace

StripKeyboard::StripKeyboard (juce::MidiKeyboardState& stateToUse, const ComputerKeyboard& keys)
    : juce::MidiKeyboardComponent (stateToUse, horizontalKeyboard), computerKeys (keys)
{
    // The computer keys are read by the strip, not by JUCE's own mapping
    // (which loses a held note when the octave moves).
    clearKeyMappings();
    // This matches ComputerKeyboard's numbering (note 60 is C4), so JUCE's C labels agree with
    // octaveName.
    setOctaveForMiddleC (4);
    // Shorter black keys than JUCE's leave room for the letters below them.
    setBlackNoteLengthProportion (0.6f);
    // Key events reach the strip through the window's key listener, not through focus on this
    // component.
    setWantsKeyboardFocus (false);
    setScrollButtonsVisible (true);
}

juce::String StripKeyboard::letterFor (int midiNoteNumber) const
{
    // At octave 4, note 66 gives index 6 and letter "T"; note 79 gives index 19, which is past the
    // nineteen keys, so it gets no letter.
    const auto index = midiNoteNumber - ComputerKeyboard::lowestNoteAt (computerKeys.getOctave());
    if (index < 0 || index >= static_cast<int> (ComputerKeyboard::noteKeys.size()))
        return {};
    return juce::String::charToString (static_cast<juce::juce_wchar> (ComputerKeyboard::noteKeys[static_cast<size_t> (index)]))
        .toUpperCase();
}

bool StripKeyboard::mouseDownOnKey (int, const juce::MouseEvent& e)
{
    // Returning true lets JUCE play the key, using the velocity just set.
    takeVelocityFrom (e);
    return true;
}

bool StripKeyboard::mouseDraggedToKey (int, const juce::MouseEvent& e)
{
    takeVelocityFrom (e);
    return true;
}

void StripKeyboard::takeVelocityFrom (const juce::MouseEvent& e)
{
    // JUCE measures how far down the key the click is (0 at the far end, 1
    // at the front edge); the strip turns that into its velocity.
    const auto depth = getNoteAndVelocityAtPosition (e.getEventRelativeTo (this).position).velocity;
    // Passing false makes JUCE use this fixed velocity rather than derive its own from the mouse
    // position.
    setVelocity (clickVelocity (depth), false);
}

juce::Font StripKeyboard::letterFont() const
{
    // At design scale the key width is 20, so the letters are 12 points; they never exceed 13.
    return juce::Font (juce::jmin (13.0f, getKeyWidth() * 0.6f), juce::Font::bold);
}

void StripKeyboard::drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                   bool isOver, juce::Colour lineColour, juce::Colour textColour)
{
    juce::MidiKeyboardComponent::drawWhiteNote (midiNoteNumber, g, area, isDown, isOver, lineColour, textColour);
    const auto letter = letterFor (midiNoteNumber);
    if (letter.isEmpty())
        return;
    // Between the ends of the black keys and the octave's name at the bottom.
    const auto font = letterFont();
    const auto top = area.getY() + getBlackNoteLength();
    // This leaves room for JUCE's octave label at the key's bottom. jmax keeps the text area from
    // inverting when the keys are short.
    const auto bottom = area.getBottom() - juce::jmin (12.0f, getKeyWidth() * 0.9f) - 2.0f;
    g.setFont (font);
    g.setColour (whiteKeyLetter);
    g.drawText (letter, area.withY (top).withBottom (juce::jmax (top, bottom)), juce::Justification::centred, false);
}

// The whole black key is drawn here instead of in the base class, applying the pressed and hover
// overlays itself. Because of this, the skin's accent shows on black keys.
void StripKeyboard::drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                   bool isOver, juce::Colour noteFillColour)
{
    auto fill = noteFillColour;
    if (isDown)
        fill = fill.overlaidWith (findColour (keyDownOverlayColourId));
    if (isOver)
        fill = fill.overlaidWith (findColour (mouseOverKeyOverlayColourId));
    g.setColour (fill);
    g.fillRect (area);
    // A pressed key gets no lighter top face, so it looks flat.
    if (! isDown)
    {
        // The key's top face, a shade lighter than its sides and front.
        g.setColour (fill.brighter (0.18f));
        g.fillRect (area.reduced (area.getWidth() * 0.14f, 0.0f).withTrimmedBottom (area.getHeight() * 0.1f));
    }

    const auto letter = letterFor (midiNoteNumber);
    if (letter.isEmpty())
        return;
    const auto font = letterFont();
    g.setFont (font);
    g.setColour (blackKeyLetter);
    // The letter sits in a band one font-height tall, just above the key's front tenth.
    g.drawText (letter, area.withTrimmedBottom (area.getHeight() * 0.1f + 1.0f).removeFromBottom (font.getHeight() + 2.0f),
                juce::Justification::centred, false);
}

KeyboardStrip::KeyboardStrip()
{
    // The strip uses its own look-and-feel instance, which the destructor detaches before that
    // member is destroyed.
    setLookAndFeel (&lookAndFeel);
    setOpaque (true);

    addAndMakeVisible (keyboard);
    // The full MIDI range is playable; showOctave chooses which part is scrolled into view.
    keyboard.setAvailableRange (0, 127);
    keyboard.setMidiChannel (midiChannel);
    keyboard.setTitle ("Keyboard");

    for (auto* label : { &octaveCaption, &octaveValue })
    {
        label->setJustificationType (juce::Justification::centred);
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (label);
    }
    octaveValue.setTitle ("Octave of the computer keyboard");

    octaveDownButton.setTooltip ("Computer keyboard one octave down (Z)");
    octaveUpButton.setTooltip ("Computer keyboard one octave up (X)");
    octaveDownButton.onClick = [this] { shiftOctave (-1); };
    octaveUpButton.onClick = [this] { shiftOctave (1); };
    for (auto* button : { &octaveDownButton, &octaveUpButton })
    {
        // Clicking these buttons leaves the keyboard focus where it was.
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (button);
    }

    // The skin must be applied before the timer can compare shownSkin with activeSkin.
    applySkin();
    showOctave();
    startTimerHz (4);
}

KeyboardStrip::~KeyboardStrip()
{
    // The timer stops first so no skin change runs during teardown. Notes are released while the
    // state's listeners are still attached.
    stopTimer();
    releaseHeldNotes();
    setLookAndFeel (nullptr);
}

void KeyboardStrip::setMidiChannel (int channel)
{
    // Releasing before the switch sends note-offs for anything held, so no note keeps sounding
    // under the old channel.
    channel = juce::jlimit (1, 16, channel);
    if (channel == midiChannel)
        return;
    releaseHeldNotes();
    midiChannel = channel;
    keyboard.setMidiChannel (channel);
}

bool KeyboardStrip::updateComputerKeys (const ComputerKeyboard::KeyProbe& isKeyDown, bool allowNewNotes)
{
    return computerKeys.update (isKeyDown, midiChannel, allowNewNotes);
}

bool KeyboardStrip::keyPressedOnComputer (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Shortcut combinations return false so they pass on to the window's other handlers.
    if (mods.isCommandDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;
    // Lowercasing lets Shift+Z and Shift+X move the octave too.
    const auto code = static_cast<int> (juce::CharacterFunctions::toLowerCase (static_cast<juce::juce_wchar> (key.getKeyCode())));
    if (code == ComputerKeyboard::octaveDownKey || code == ComputerKeyboard::octaveUpKey)
    {
        shiftOctave (code == ComputerKeyboard::octaveUpKey ? 1 : -1);
        return true;
    }
    return ComputerKeyboard::noteFor (code, computerKeys.getOctave()) >= 0;
}

void KeyboardStrip::shiftOctave (int delta)
{
    if (computerKeys.shiftOctave (delta))
        showOctave();
}

void KeyboardStrip::releaseHeldNotes()
{
    computerKeys.releaseAll();
    // The state holds nothing but the strip's notes: the mouse's ones end here.
    state.allNotesOff (0);
}

void KeyboardStrip::showOctave()
{
    octaveValue.setText (ComputerKeyboard::octaveName (computerKeys.getOctave()), juce::dontSendNotification);
    // At octave 4 the computer keys start at 60, so the view starts at key 24.
    keyboard.setLowestVisibleKey (ComputerKeyboard::lowestNoteAt (computerKeys.getOctave()) - visibleBelowPlayedKeys);
    keyboard.repaint();
}

void KeyboardStrip::timerCallback()
{
    // Polling here picks up a skin chosen anywhere else without needing a listener.
    if (nimbra::ui::activeSkin != shownSkin)
        applySkin();
}

void KeyboardStrip::applySkin()
{
    shownSkin = nimbra::ui::activeSkin;
    lookAndFeel.applySkin();
    const auto& p = nimbra::ui::SkinRegistry::active().palette;

    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, whiteKey);
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, blackKey);
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, keyLine);
    keyboard.setColour (juce::MidiKeyboardComponent::textLabelColourId, keyLabel);
    // The shadow and overlay colours follow the skin; the key faces stay fixed.
    keyboard.setColour (juce::MidiKeyboardComponent::shadowColourId, p.background.withAlpha (0.55f));
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, p.accent.withAlpha (0.22f));
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, p.accent.withAlpha (0.8f));
    keyboard.setColour (juce::KeyboardComponentBase::upDownButtonBackgroundColourId, p.buttonFill);
    keyboard.setColour (juce::KeyboardComponentBase::upDownButtonArrowColourId, p.textPrimary);

    octaveCaption.setColour (juce::Label::textColourId, p.textMuted);
    octaveValue.setColour (juce::Label::textColourId, nimbra::ui::readableText (p.textPrimary, p.insetFill, p));
    sendLookAndFeelChange();
    repaint();
}

void KeyboardStrip::paint (juce::Graphics& g)
{
    const auto& p = nimbra::ui::SkinRegistry::active().palette;
    g.fillAll (p.background);
    g.setColour (p.outline);
    g.fillRect (0, 0, getWidth(), 1);
    // At a height of 126 the scale is 1.5, so the inset is widened by 3 pixels on each side.
    const auto scale = static_cast<float> (getHeight()) / stripDesignHeight;
    nimbra::ui::paintInset (g, octaveValue.getBounds().toFloat().expanded (2.0f * scale, 0.0f));
}

void KeyboardStrip::resized()
{
    const auto scale = static_cast<float> (getHeight()) / stripDesignHeight;
    auto at = [scale] (float x, float y, float w, float h) {
        return juce::Rectangle<float> (x, y, w, h).transformedBy (juce::AffineTransform::scale (scale)).toNearestInt();
    };

    // At scale 1.5 the panel is 156 wide and each key 30 wide; the keys take the rest of the width
    // below the rule.
    const auto panelWidth = juce::roundToInt (octavePanelWidth * scale);
    const auto rule = juce::roundToInt (topRule * scale);
    keyboard.setBounds (panelWidth, rule, juce::jmax (0, getWidth() - panelWidth), juce::jmax (0, getHeight() - rule));
    keyboard.setKeyWidth (keyWidth * scale);
    keyboard.setScrollButtonWidth (juce::jmax (1, juce::roundToInt (scrollButtonWidth * scale)));

    octaveCaption.setBounds (at (6.0f, 12.0f, 92.0f, 16.0f));
    octaveCaption.setFont (lookAndFeel.regularFont (12.0f * scale));
    octaveDownButton.setBounds (at (10.0f, 34.0f, 22.0f, 26.0f));
    octaveValue.setBounds (at (36.0f, 34.0f, 32.0f, 26.0f));
    octaveValue.setFont (lookAndFeel.regularFont (17.0f * scale));
    octaveUpButton.setBounds (at (72.0f, 34.0f, 22.0f, 26.0f));
    // The scroll position is set again, now with the new key width.
    showOctave();
}

} // namespace nimbra::standalone
