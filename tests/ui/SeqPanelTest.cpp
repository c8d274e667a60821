/*
 * Exercises the arpeggiator and step-sequencer panel against a live processor. Step buttons select
 * a step. The note, event, velocity and value controls edit that step's packed word in the
 * processor's sequence state, and length, start and groove edit the pattern. These edits land in
 * the sequence snapshot at once, while button texts refresh only after messages are pumped.
 * Arpeggiator selectors and knobs are bound to host parameters, which can also drive the panel
 * back. The fixture sizes the panel to 337 by 255, lays it out and attaches it; a separate test
 * shows the controls writing nothing before attach.
 */
#include "processor/NimbraAudioProcessor.h"
#include "ui/NimbraLookAndFeel.h"
#include "ui/SeqPanel.h"

#include "UiTestSupport.h"

namespace nimbra::ui
{
namespace
{

class SeqPanelTest : public ::testing::Test
{
protected:
    SeqPanelTest()
    {
        panel.setLookAndFeel (&lookAndFeel);
        panel.setBounds (0, 0, 337, 255);
        panel.reflow();
        panel.attach (processor);
    }
    ~SeqPanelTest() override { panel.setLookAndFeel (nullptr); }

    juce::AudioProcessorValueTreeState& state() { return processor.getParameterTree(); }
    // Returns the processor's pattern as a snapshot value; call it again after each edit to see
    // the change.
    SequenceSnapshot pattern() { return processor.getSequenceState().readSnapshot(); }
    // Plain value of a parameter, converted from its normalised 0-1 value.
    float plain (const char* id)
    {
        auto* p = state().getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }
    // Sets a parameter the way the host would, then pumps messages so the panel can follow before
    // the test checks it.
    void setPlain (const char* id, float value)
    {
        auto* p = state().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
        test::pumpMessages();
    }
    // Clicking a step button selects that step; the pump lets the panel load that step into its
    // controls.
    void selectStep (int index)
    {
        panel.stepButtons[static_cast<std::size_t> (index)].triggerClick();
        test::pumpMessages();
    }

    NimbraAudioProcessor processor;
    NimbraLookAndFeel lookAndFeel;
    SeqPanel panel;
};

TEST_F (SeqPanelTest, StepButtonsShowTheDefaultPattern)
{
    // Each button shows the step number from 1 and the step's value as one hex digit. The default
    // pattern holds 0, F, C and 4 in groups of four steps, and only step 0 starts selected.
    const char* texts[] = { "01:0", "02:0", "03:0", "04:0", "05:F", "06:F", "07:F", "08:F",
                            "09:C", "10:C", "11:C", "12:C", "13:4", "14:4", "15:4", "16:4" };
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (panel.stepButtons[static_cast<std::size_t> (i)].getButtonText(), texts[i]);
        EXPECT_EQ (panel.stepButtons[static_cast<std::size_t> (i)].getToggleState(), i == 0);
    }
}

TEST_F (SeqPanelTest, StepReadouts)
{
    struct Case
    {
        int step;
        double note;
        const char* event;
        double velocity, value;
    };
    // Step 7 is a rest with note 60, velocity 5 and value 15, and 15 is the F on its button.
    for (const auto& c : { Case { 0, 48, "Note", 7, 0 }, Case { 1, 48, "Tie", 5, 0 }, Case { 7, 60, "Rest", 5, 15 } })
    {
        selectStep (c.step);
        EXPECT_EQ (panel.getSelectedStep(), c.step);
        EXPECT_EQ (panel.noteKnob.slider.getValue(), c.note) << c.step;
        EXPECT_EQ (panel.eventSelector.box.getText(), c.event) << c.step;
        EXPECT_EQ (panel.velocityKnob.slider.getValue(), c.velocity) << c.step;
        EXPECT_EQ (panel.valueKnob.slider.getValue(), c.value) << c.step;
        EXPECT_TRUE (panel.stepButtons[static_cast<std::size_t> (c.step)].getToggleState());
    }
    // Selecting later steps clears the toggle on step 0.
    EXPECT_FALSE (panel.stepButtons[0].getToggleState());
}

TEST_F (SeqPanelTest, EventKindsSetTheGateAndTieBits)
{
    selectStep (1); // tied: (176, 208)
    panel.eventSelector.box.setSelectedItemIndex (0, juce::sendNotificationSync); // "Rest"
    // Rest and Note differ by 128 in the first argument, which is the 0x80 gate bit; Note and Tie
    // differ by 128 in the second, so a tie sets both bits.
    EXPECT_EQ (pattern().steps[1], SequenceSnapshot::stepWord (48, 80));
    test::pumpMessages();
    panel.eventSelector.box.setSelectedItemIndex (1, juce::sendNotificationSync); // "Note"
    EXPECT_EQ (pattern().steps[1], SequenceSnapshot::stepWord (176, 80));
    test::pumpMessages();
    panel.eventSelector.box.setSelectedItemIndex (2, juce::sendNotificationSync); // "Tie"
    EXPECT_EQ (pattern().steps[1], SequenceSnapshot::stepWord (176, 208));
}

TEST_F (SeqPanelTest, EditsRefreshTheStepTextAsynchronously)
{
    selectStep (2);
    // The value lands in bits 8 to 11 of the word at once, but the button text waits for the
    // message pump.
    panel.valueKnob.slider.setValue (10.0, juce::sendNotificationSync);
    EXPECT_EQ (pattern().steps[2] >> 8 & 0x0F, 10);
    EXPECT_EQ (panel.stepButtons[2].getButtonText(), "03:0") << "not yet refreshed";
    test::pumpMessages();
    // 10 shows as the hex digit A.
    EXPECT_EQ (panel.stepButtons[2].getButtonText(), "03:A");

    panel.velocityKnob.slider.setValue (3.0, juce::sendNotificationSync);
    panel.noteKnob.slider.setValue (72.0, juce::sendNotificationSync);
    test::pumpMessages();
    // Word layout: note in bits 0-6, gate in bit 7, value in bits 8-11 and velocity in bits 12-14.
    // Changing the note and velocity leaves the other fields alone.
    const auto word = pattern().steps[2];
    EXPECT_EQ (word & 0x7F, 72);
    EXPECT_EQ ((word >> 12) & 0x07, 3);
    EXPECT_EQ ((word >> 8) & 0x0F, 10);
    EXPECT_EQ (word & 0x80, 0x80) << "the gate bit is kept";

    // Start writes the pattern's rotation field, and groove item index 4 becomes groove template
    // 4; no pump is needed for either.
    panel.lengthKnob.slider.setValue (9.0, juce::sendNotificationSync);
    panel.startKnob.slider.setValue (4.0, juce::sendNotificationSync);
    panel.grooveSelector.box.setSelectedItemIndex (4, juce::sendNotificationSync);
    EXPECT_EQ (pattern().length, 9);
    EXPECT_EQ (pattern().rotation, 4);
    EXPECT_EQ (pattern().grooveTemplate, 4);
}

TEST_F (SeqPanelTest, HostSyncGreysTheTempo)
{
    // knobs[0] is the tempo knob and selectors[1] is the clock selector, as the layout test places
    // them.
    auto& tempo = *panel.knobs[0];
    EXPECT_TRUE (tempo.isEnabled());
    // Clock item 1 sets seq.clockMode to 1, which disables the tempo knob and fades it to about
    // 0.38 alpha.
    panel.selectors[1]->box.setSelectedItemIndex (1, juce::sendNotificationSync); // the user
    EXPECT_FALSE (tempo.isEnabled());
    EXPECT_NEAR (tempo.getAlpha(), 0.38f, 0.003f);
    EXPECT_EQ (plain ("seq.clockMode"), 1.0f);

    // The same change made from the host side re-enables the knob or fades it again, so the
    // greying follows the parameter and not only the selector.
    setPlain ("seq.clockMode", 0.0f); // the host
    EXPECT_TRUE (tempo.isEnabled());
    EXPECT_FLOAT_EQ (tempo.getAlpha(), 1.0f);
    setPlain ("seq.clockMode", 1.0f);
    EXPECT_NEAR (tempo.getAlpha(), 0.38f, 0.003f);
}

TEST_F (SeqPanelTest, PatternsAndTheirHostParameter)
{
    // selectors[3] is the pattern selector, with 16 items and the last one named Sequence.
    auto& box = panel.selectors[3]->box;
    EXPECT_EQ (box.getNumItems(), 16);
    EXPECT_EQ (box.getItemText (15), "Sequence");

    box.setSelectedItemIndex (8, juce::sendNotificationSync); // "Pattern 9": not a host value
    test::pumpMessages();
    // Index 8 is kept in the sequence state only; the host parameter stays at 1.
    EXPECT_EQ (pattern().arpPattern, 8);
    EXPECT_EQ (plain ("arp.pattern"), 1.0f);

    // Recording starts after the first choice, so the gesture check covers only Pattern 3, which
    // both stores 2 in the pattern and sets arp.pattern to 2.
    test::HostRecorder host (processor);
    box.setSelectedItemIndex (2, juce::sendNotificationSync); // "Pattern 3"
    test::pumpMessages();
    EXPECT_EQ (pattern().arpPattern, 2);
    EXPECT_EQ (plain ("arp.pattern"), 2.0f);
    EXPECT_TRUE (host.isOneGesture (test::parameterIndex (state(), "arp.pattern")));

    // Automation shows without the page writing the pattern back.
    const auto version = processor.getSequenceState().getVersion();
    setPlain ("arp.pattern", 5.0f);
    // Host value 5 is item index 5, which reads Pattern 6.
    EXPECT_EQ (box.getText(), "Pattern 6");
    EXPECT_EQ (processor.getSequenceState().getVersion(), version);
}

TEST_F (SeqPanelTest, OctavesStartAtOne)
{
    // Octave items are offset by one from the parameter: index 0 writes 1, index 3 writes 4, and
    // host value 2 shows Octave 2.
    auto& box = panel.selectors[4]->box;
    box.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (plain ("arp.octaves"), 1.0f);
    box.setSelectedItemIndex (3, juce::sendNotificationSync);
    EXPECT_EQ (plain ("arp.octaves"), 4.0f);
    setPlain ("arp.octaves", 2.0f);
    EXPECT_EQ (box.getText(), "Octave 2");
}

TEST_F (SeqPanelTest, DesignSizeLayoutOfBothViews)
{
    struct Place
    {
        const char* name;
        juce::Component* component;
        juce::Rectangle<int> bounds;
    };
    // Arp view at design size: two 46-pixel view buttons 4 pixels apart on top, then a
    // three-column grid of 109-pixel cells at x 0, 113 and 226. Selectors sit in rows at y 22 and
    // 64, and knobs fill the bottom from 183 to 255.
    EXPECT_EQ (panel.arpViewButton.getBounds(), juce::Rectangle<int> (0, 0, 46, 22));
    EXPECT_EQ (panel.seqViewButton.getBounds(), juce::Rectangle<int> (50, 0, 46, 22));
    const Place arp[] = {
        { "MODE", panel.selectors[0].get(), { 0, 22, 109, 42 } },
        { "CLOCK", panel.selectors[1].get(), { 113, 22, 109, 42 } },
        { "DIRECTION", panel.selectors[2].get(), { 226, 22, 109, 42 } },
        { "PATTERN", panel.selectors[3].get(), { 0, 64, 109, 42 } },
        { "OCTAVES", panel.selectors[4].get(), { 113, 64, 109, 42 } },
        { "DIVISION", panel.selectors[5].get(), { 226, 64, 109, 42 } },
        { "TEMPO", panel.knobs[0].get(), { 0, 183, 109, 72 } },
        { "SWING", panel.knobs[1].get(), { 113, 183, 109, 72 } },
        { "GATE", panel.knobs[2].get(), { 226, 183, 109, 72 } },
    };
    for (const auto& place : arp)
    {
        EXPECT_EQ (place.component->getBounds(), place.bounds) << place.name;
        EXPECT_TRUE (place.component->isVisible()) << place.name;
    }
    // Step buttons stay hidden until the sequencer view is chosen.
    EXPECT_FALSE (panel.stepButtons[0].isVisible());

    // Clicking the sequencer view button switches to the editor view and flips both toggles.
    panel.seqViewButton.triggerClick();
    test::pumpMessages();
    EXPECT_TRUE (panel.isEditorView());
    EXPECT_TRUE (panel.seqViewButton.getToggleState());
    EXPECT_FALSE (panel.arpViewButton.getToggleState());
    // Step buttons sit in two rows of eight, each 40 wide on a 42-pixel pitch; for example step i
    // = 9 is at x 42, y 53.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (panel.stepButtons[static_cast<std::size_t> (i)].getBounds(),
                   juce::Rectangle<int> (42 * (i % 8), i < 8 ? 22 : 53, 40, 27))
            << i;
    // Step controls fill two 86-pixel bands, from y 83 to 169 and from 169 to 255: three wide
    // cells, then four narrow cells 85 pixels apart.
    const Place steps[] = {
        { "LENGTH", &panel.lengthKnob, { 0, 83, 110, 86 } },      { "START", &panel.startKnob, { 113, 83, 110, 86 } },
        { "GROOVE", &panel.grooveSelector, { 226, 83, 110, 86 } }, { "NOTE", &panel.noteKnob, { 0, 169, 82, 86 } },
        { "EVENT", &panel.eventSelector, { 85, 169, 82, 86 } },    { "VELOCITY", &panel.velocityKnob, { 170, 169, 82, 86 } },
        { "VALUE", &panel.valueKnob, { 255, 169, 82, 86 } },
    };
    for (const auto& place : steps)
    {
        EXPECT_EQ (place.component->getBounds(), place.bounds) << place.name;
        EXPECT_TRUE (place.component->isVisible()) << place.name;
    }
    // The event selector's box sits 29 pixels down inside its own component.
    EXPECT_EQ (panel.eventSelector.box.getY(), 29);
    // The arp-view controls are hidden while the editor view is shown.
    EXPECT_FALSE (panel.knobs[0]->isVisible());
    EXPECT_FALSE (panel.selectors[3]->isVisible());
}

TEST (SeqPanelBeforeAttach, ControlsDoNothing)
{
    // This panel is never attached, so the knob edits, event choice, step click, refresh and
    // writeSelectedStep must all leave the pattern equal to the earlier snapshot.
    NimbraAudioProcessor processor;
    const auto before = processor.getSequenceState().readSnapshot();
    SeqPanel panel;
    panel.setBounds (0, 0, 337, 255);
    panel.setEditorView (true);
    panel.valueKnob.slider.setValue (9.0, juce::sendNotificationSync);
    panel.lengthKnob.slider.setValue (3.0, juce::sendNotificationSync);
    panel.eventSelector.box.setSelectedItemIndex (0, juce::sendNotificationSync);
    panel.stepButtons[4].triggerClick();
    panel.refreshSequenceControls();
    panel.writeSelectedStep (1, 2);
    test::pumpMessages();
    EXPECT_EQ (processor.getSequenceState().readSnapshot(), before);
    // With no sequence state to read, the step buttons keep empty text.
    EXPECT_EQ (panel.stepButtons[0].getButtonText(), "") << "nothing to show yet";
}

TEST_F (SeqPanelTest, StepEditsSurviveAStateRoundTrip)
{
    // The edits to step 5 and the new length together form the state that gets saved.
    selectStep (5);
    panel.valueKnob.slider.setValue (2.0, juce::sendNotificationSync);
    panel.eventSelector.box.setSelectedItemIndex (0, juce::sendNotificationSync);
    panel.lengthKnob.slider.setValue (12.0, juce::sendNotificationSync);
    const auto edited = pattern();

    juce::MemoryBlock blob;
    // The saved blob carries the sequence pattern, so a fresh processor restores an equal
    // snapshot.
    processor.getStateInformation (blob);

    NimbraAudioProcessor fresh;
    fresh.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    EXPECT_EQ (fresh.getSequenceState().readSnapshot(), edited);

    // And into the same instance after another edit, with the page following.
    panel.valueKnob.slider.setValue (7.0, juce::sendNotificationSync);
    // Restoring over a later edit brings back value 2, and after a pump the attached panel shows
    // 06:2 and length 12.
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    test::pumpMessages();
    EXPECT_EQ (pattern(), edited);
    EXPECT_EQ (panel.stepButtons[5].getButtonText(), "06:2");
    EXPECT_EQ (panel.lengthKnob.slider.getValue(), 12.0);
}

} // namespace
} // namespace nimbra::ui
