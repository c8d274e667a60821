/*
 * Builds the sequencer page's controls, binds the arpeggiator knobs and lists to host parameters,
 * and turns step-editor edits into bit edits of packed 16-bit step words. Controls change the
 * state through updateAtomic or writeStep; the state's change notice comes back asynchronously,
 * and refreshSequenceControls copies a fresh snapshot into every control. The updating flag is
 * raised while controls are set from the state or from the pattern parameter, so their callbacks
 * do not write the same values back. Nothing touches the state before attach stores its pointer.
 */
#include "ui/SeqPanel.h"

#include "processor/NimbraAudioProcessor.h"
#include "ui/ControlItems.h"
#include "ui/NimbraLookAndFeel.h"
#include "ui/RowLayout.h"

namespace nimbra::ui
{

namespace
{
// Step bits: dataA holds the note (bits 0-6) and the gate (bit 7); dataB the
// modulation value (bits 0-3), the velocity (bits 4-6) and the tie (bit 7).
constexpr std::uint8_t gateBit = 0x80;
// One mask serves both flags because each is the top bit of its own byte; in the combined 16-bit
// word the tie is bit 15.
constexpr std::uint8_t tieBit = 0x80;

// Drops the fraction toward zero, so a slider at 6.9 reads 6.
int truncated (const juce::Slider& slider)
{
    return static_cast<int> (slider.getValue());
}

// The order of arpeggiatorSelectors fixes the indices that clockSelector (1), patternSelector (3)
// and reflow's rows rely on.
struct SelectorSpec
{
    const char* caption;
    juce::StringArray items;
    const char* parameterId; // bound by a combo attachment; null for "PATTERN"
};

// Rebuilt on each call; attach relies on its order matching the selectors vector index for index.
std::vector<SelectorSpec> arpeggiatorSelectors()
{
    auto patterns = numberedNames ("Pattern", 15);
    patterns.add ("Sequence");
    return {
        { "MODE", { "Step", "Arp", "Sequence" }, "seq.mode" },
        { "CLOCK", { "Free", "Host sync" }, "seq.clockMode" },
        { "DIRECTION", { "Up", "Down", "Up/Down", "Random", "Played" }, "arp.direction" },
        { "PATTERN", patterns, nullptr },
        { "OCTAVES", numberedNames ("Octave", 4), "arp.octaves" },
        { "DIVISION",
          { "1/1", "1/2", "1/2T", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T", "1/32", "1/32T", "1/64" },
          "arp.gate" }, // the parameter holds the clock division
    };
}

// attach indexes this by knob position, so knobs[0] is TEMPO, the knob updateTempoAvailability
// disables.
const std::pair<const char*, const char*> arpeggiatorKnobs[] = {
    { "TEMPO", "seq.tempo" }, { "SWING", "seq.swing" }, { "GATE", "seq.gate" } };
} // namespace

SeqPanel::SeqPanel()
    : eventSelector ("EVENT", { "Rest", "Note", "Tie" }),
      grooveSelector ("GROOVE", { "Swing", "Shuffle", "Push", "Lag", "Human", "Monkey" })
{
    for (const auto& [caption, id] : arpeggiatorKnobs)
    {
        knobs.push_back (std::make_unique<NimbraKnob> (caption));
        knobs.back()->slider.setTitle (juce::String ("Sequencer ") + juce::String (caption).toLowerCase());
        addAndMakeVisible (*knobs.back());
    }
    for (const auto& spec : arpeggiatorSelectors())
    {
        selectors.push_back (std::make_unique<NimbraSelector> (spec.caption, spec.items));
        selectors.back()->box.setTitle (juce::String ("Sequencer ") + juce::String (spec.caption).toLowerCase());
        addAndMakeVisible (*selectors.back());
    }

    // CLOCK changes re-evaluate TEMPO; PATTERN changes go to the state and, for indices 0-7, to
    // the host parameter.
    clockSelector().box.onChange = [this] { updateTempoAvailability(); };
    patternSelector().box.onChange = [this] { patternChosen(); };

    for (auto* button : { &arpViewButton, &seqViewButton })
    {
        button->getProperties().set (StyleProperty::secondaryAction, true);
        button->setWantsKeyboardFocus (true);
        addAndMakeVisible (button);
    }
    arpViewButton.onClick = [this] { setEditorView (false); };
    seqViewButton.onClick = [this] { setEditorView (true); };

    // Buttons start hidden, and setEditorView at the end decides what is shown. Each click
    // captures its own index by value, selects that step and refreshes the editor from the state.
    for (int i = 0; i < 16; ++i)
    {
        auto& button = stepButtons[static_cast<std::size_t> (i)];
        button.getProperties().set (StyleProperty::secondaryAction, true);
        button.setTitle ("Step " + juce::String (i + 1));
        button.setWantsKeyboardFocus (true);
        button.onClick = [this, i] {
            selectedStep = i;
            refreshSequenceControls();
        };
        addChildComponent (button);
    }

    for (auto* control : std::initializer_list<juce::Component*> { &lengthKnob, &startKnob, &noteKnob, &eventSelector,
                                                                   &velocityKnob, &valueKnob, &grooveSelector })
        addChildComponent (control);

    // Whole-number ranges; a double-click returns the initial value, and values are set without
    // notification.
    auto setUp = [] (NimbraKnob& knob, double low, double high, double initial, const char* title) {
        knob.slider.setRange (low, high, 1.0);
        knob.slider.setValue (initial, juce::dontSendNotification);
        knob.slider.setDoubleClickReturnValue (true, initial);
        knob.slider.setTitle (title);
    };
    setUp (lengthKnob, 1, 16, 16, "Pattern length");
    setUp (startKnob, 0, 15, 0, "Pattern start");
    setUp (noteKnob, 0, 127, 48, "Step note");
    setUp (velocityKnob, 0, 7, 7, "Step velocity");
    setUp (valueKnob, 0, 15, 0, "Step value");
    eventSelector.box.setTitle ("Step event");
    grooveSelector.box.setTitle ("Pattern groove");

    // Each writer does nothing while updating is set or before attach, and clamps to the field's
    // range; a groove index of -1 (nothing selected) becomes 0.
    lengthKnob.slider.onValueChange = [this] {
        if (! updating && sequenceState != nullptr)
            sequenceState->updateAtomic (SequenceState::Field::length,
                                         static_cast<std::uint8_t> (juce::jlimit (1, 16, truncated (lengthKnob.slider))),
                                         true);
    };
    startKnob.slider.onValueChange = [this] {
        if (! updating && sequenceState != nullptr)
            sequenceState->updateAtomic (SequenceState::Field::rotation,
                                         static_cast<std::uint8_t> (juce::jlimit (0, 15, truncated (startKnob.slider))),
                                         true);
    };
    grooveSelector.box.onChange = [this] {
        if (! updating && sequenceState != nullptr)
            sequenceState->updateAtomic (
                SequenceState::Field::grooveTemplate,
                static_cast<std::uint8_t> (juce::jlimit (0, 5, grooveSelector.box.getSelectedItemIndex())), true);
    };
    // Keeps the gate bit and replaces the 7-bit note: note 60 with the gate on gives 0x80 | 0x3C =
    // 0xBC.
    noteKnob.slider.onValueChange = [this] {
        editSelectedStep ([this] (std::uint8_t& a, std::uint8_t&) {
            a = static_cast<std::uint8_t> ((a & gateBit) | (truncated (noteKnob.slider) & 0x7F));
        });
    };
    // Rest clears gate and tie, Note sets gate and clears tie, and Tie sets both, so a tie never
    // sits on a rest; index -1 changes neither byte, but the step is still rewritten.
    eventSelector.box.onChange = [this] {
        const auto index = eventSelector.box.getSelectedItemIndex();
        editSelectedStep ([index] (std::uint8_t& a, std::uint8_t& b) {
            if (index == 0)
            {
                a = static_cast<std::uint8_t> (a & ~gateBit);
                b = static_cast<std::uint8_t> (b & ~tieBit);
            }
            else if (index == 1)
            {
                a = static_cast<std::uint8_t> (a | gateBit);
                b = static_cast<std::uint8_t> (b & ~tieBit);
            }
            else if (index == 2)
            {
                a = static_cast<std::uint8_t> (a | gateBit);
                b = static_cast<std::uint8_t> (b | tieBit);
            }
        });
    };
    // Mask 0x8F keeps the tie and value bits: velocity 3 into dataB 0xF5 gives 0x85 | 0x30 = 0xB5.
    velocityKnob.slider.onValueChange = [this] {
        editSelectedStep ([this] (std::uint8_t&, std::uint8_t& b) {
            b = static_cast<std::uint8_t> ((b & 0x8F) | ((truncated (velocityKnob.slider) & 0x07) << 4));
        });
    };
    // Replaces the low nibble and keeps velocity and tie: value 9 into 0xB5 gives 0xB9.
    valueKnob.slider.onValueChange = [this] {
        editSelectedStep ([this] (std::uint8_t&, std::uint8_t& b) {
            b = static_cast<std::uint8_t> ((b & 0xF0) | (truncated (valueKnob.slider) & 0x0F));
        });
    };

    setEditorView (false);
}

// Unregistering and dropping any queued refresh keep the state's notices from running code in a
// destroyed panel.
SeqPanel::~SeqPanel()
{
    if (sequenceState != nullptr)
        sequenceState->removeListener (this);
    cancelPendingUpdate();
}

void SeqPanel::attach (NimbraAudioProcessor& processor)
{
    if (attached)
        return;
    sequenceState = &processor.getSequenceState();
    sequenceState->removeListener (this); // never twice
    sequenceState->addListener (this);

    auto& state = processor.getParameterTree();
    // knobs and arpeggiatorKnobs are built from the same table in the same order; a missing
    // parameter leaves its knob unbound.
    for (std::size_t i = 0; i < knobs.size(); ++i)
    {
        const auto* id = arpeggiatorKnobs[i].second;
        if (auto* parameter = state.getParameter (id))
        {
            setSliderDefault (state, id, knobs[i]->slider);
            sliderAttachments.push_back (std::make_unique<juce::SliderParameterAttachment> (*parameter, knobs[i]->slider));
        }
    }
    // specs and selectors come from the same list, so index i matches; PATTERN has no id and gets
    // the raw attachment below.
    const auto specs = arpeggiatorSelectors();
    for (std::size_t i = 0; i < selectors.size(); ++i)
        if (specs[i].parameterId != nullptr)
            if (auto* parameter = state.getParameter (specs[i].parameterId))
                comboAttachments.push_back (
                    std::make_unique<juce::ComboBoxParameterAttachment> (*parameter, selectors[i]->box));

    if (auto* pattern = state.getParameter ("arp.pattern"))
    {
        // Patterns 1-8 are also a host parameter: its automation shows here
        // without anything being written back.
        patternAttachment = std::make_unique<juce::ParameterAttachment> (
            *pattern,
            [this] (float value) {
                const juce::ScopedValueSetter<bool> guard (updating, true);
                // Rounds and keeps the host value within 0-7, so 5.6 selects item 6;
                // dontSendNotification keeps patternChosen from echoing it back.
                const auto index = juce::jlimit (0, 7, static_cast<int> (std::lround (value)));
                patternSelector().box.setSelectedItemIndex (index, juce::dontSendNotification);
            },
            state.undoManager);
        // refreshSequenceControls below then sets this list from the state's pattern, and that
        // value is what stays shown.
        patternAttachment->sendInitialUpdate();
    }

    // Runs after the combo attachments so TEMPO follows the clock value now shown; attached is set
    // last.
    updateTempoAvailability();
    refreshSequenceControls();
    attached = true;
}

void SeqPanel::updateTempoAvailability()
{
    // Index 1 is Host sync; any other index, including -1, enables TEMPO again.
    const bool hostSync = clockSelector().box.getSelectedItemIndex() == 1;
    knobs[0]->setEnabled (! hostSync);
    knobs[0]->setAlpha (hostSync ? 0.38f : 1.0f);
}

void SeqPanel::patternChosen()
{
    if (updating || sequenceState == nullptr)
        return;
    // The state takes the full 0-15 range, but only indices 0-7 reach the host parameter as one
    // gesture, so a higher choice leaves the parameter where it was.
    const auto index = patternSelector().box.getSelectedItemIndex();
    sequenceState->updateAtomic (SequenceState::Field::arpPattern,
                                 static_cast<std::uint8_t> (juce::jlimit (0, 15, index)), true);
    if (index >= 0 && index <= 7 && patternAttachment != nullptr)
        patternAttachment->setValueAsCompleteGesture (static_cast<float> (index));
}

std::uint16_t SeqPanel::readSelectedStep() const
{
    // Precondition: sequenceState is set, which the only caller checks; selectedStep stays 0-15
    // because only the step buttons change it.
    return sequenceState->readSnapshot().steps[static_cast<std::size_t> (selectedStep)];
}

void SeqPanel::editSelectedStep (const std::function<void (std::uint8_t&, std::uint8_t&)>& change)
{
    if (updating || sequenceState == nullptr)
        return;
    // The low byte is dataA and the high byte dataB: word 0xF5B0 splits into 0xB0 and 0xF5.
    const auto word = readSelectedStep();
    auto dataA = static_cast<std::uint8_t> (word & 0xFF);
    auto dataB = static_cast<std::uint8_t> (word >> 8);
    change (dataA, dataB);
    writeSelectedStep (dataA, dataB);
}

void SeqPanel::writeSelectedStep (std::uint8_t dataA, std::uint8_t dataB)
{
    if (sequenceState != nullptr)
        sequenceState->writeStep (selectedStep, dataA, dataB, true);
}

void SeqPanel::refreshSequenceControls()
{
    if (sequenceState == nullptr)
        return;
    // A single snapshot keeps all controls at one moment, and the guard keeps every write-back
    // callback idle until the function returns.
    const auto snapshot = sequenceState->readSnapshot();
    const juce::ScopedValueSetter<bool> guard (updating, true);

    lengthKnob.slider.setValue (snapshot.length, juce::dontSendNotification);
    startKnob.slider.setValue (snapshot.rotation, juce::dontSendNotification);
    grooveSelector.box.setSelectedItemIndex (snapshot.grooveTemplate, juce::dontSendNotification);
    patternSelector().box.setSelectedItemIndex (snapshot.arpPattern, juce::dontSendNotification);

    for (int i = 0; i < 16; ++i)
    {
        auto& button = stepButtons[static_cast<std::size_t> (i)];
        const auto dataB = snapshot.steps[static_cast<std::size_t> (i)] >> 8;
        // Shows the step number and the value nibble in hex: step 3 with dataB 0xB9 shows 03:9.
        // The text is set only when it differs.
        const auto text = juce::String::formatted ("%02d:%X", i + 1, dataB & 0x0F);
        if (button.getButtonText() != text)
            button.setButtonText (text);
        button.setToggleState (i == selectedStep, juce::dontSendNotification);
    }

    // Decodes the selected word: 0xF5B0 gives note 48, velocity 7, value 5 and, with the gate and
    // bit 15 set, event 2 (Tie); a cleared gate always gives Rest.
    const auto word = snapshot.steps[static_cast<std::size_t> (selectedStep)];
    noteKnob.slider.setValue (word & 0x7F, juce::dontSendNotification);
    velocityKnob.slider.setValue ((word >> 12) & 0x07, juce::dontSendNotification);
    valueKnob.slider.setValue ((word >> 8) & 0x0F, juce::dontSendNotification);
    eventSelector.box.setSelectedItemIndex ((word & 0x80) == 0 ? 0 : 1 + ((word >> 15) & 1), juce::dontSendNotification);
}

void SeqPanel::setEditorView (bool showStepEditor)
{
    // Shows either the arpeggiator controls or the step grid and editor controls, never a mix,
    // then lays out the visible set.
    editorView = showStepEditor;
    arpViewButton.setToggleState (! editorView, juce::dontSendNotification);
    seqViewButton.setToggleState (editorView, juce::dontSendNotification);
    for (auto& knob : knobs)
        knob->setVisible (! editorView);
    for (auto& selector : selectors)
        selector->setVisible (! editorView);
    for (auto& button : stepButtons)
        button.setVisible (editorView);
    for (auto* control : std::initializer_list<juce::Component*> { &lengthKnob, &startKnob, &noteKnob, &eventSelector,
                                                                   &velocityKnob, &valueKnob, &grooveSelector })
        control->setVisible (editorView);
    reflow();
}

void SeqPanel::reflow()
{
    const auto w = getWidth();
    const auto h = getHeight();

    const auto headerHeight = juce::jmin (h, 22);
    // Header: two 46-wide buttons with a 4-pixel gap, at most 22 high.
    layoutRow ({ &arpViewButton, &seqViewButton }, { 0, 0, w, headerHeight }, 46, 4);
    auto rest = juce::Rectangle<int> (0, headerHeight, w, h - headerHeight);

    if (! editorView)
    {
        // Three selector columns share the width less two 4-pixel gaps (97 at w = 300) in two rows
        // of up to 42 from the top; the three knobs share up to 72 pixels at the bottom.
        const auto cell = juce::jmax ((w - 8) / 3, 1);
        layoutRow ({ selectors[0].get(), selectors[1].get(), selectors[2].get() },
                   rest.removeFromTop (juce::jmin (rest.getHeight(), 42)), cell, 4);
        layoutRow ({ selectors[3].get(), selectors[4].get(), selectors[5].get() },
                   rest.removeFromTop (juce::jmin (rest.getHeight(), 42)), cell, 4);
        layoutRow ({ knobs[0].get(), knobs[1].get(), knobs[2].get() },
                   rest.removeFromBottom (juce::jmin (rest.getHeight(), 72)), 4);
        return;
    }

    // A grid up to 58 high holds two rows of eight step buttons, each row 27 high with 4 between;
    // seven 2-pixel gaps leave (300 - 14) / 8 = 35 per button at w = 300.
    auto grid = rest.removeFromTop (juce::jmin (rest.getHeight(), 58));
    const auto stepWidth = juce::jmax ((w - 14) / 8, 1);
    std::vector<juce::Component*> firstRow, secondRow;
    for (int i = 0; i < 8; ++i)
    {
        firstRow.push_back (&stepButtons[static_cast<std::size_t> (i)]);
        secondRow.push_back (&stepButtons[static_cast<std::size_t> (i + 8)]);
    }
    layoutRow (firstRow, grid.removeFromTop (juce::jmin (grid.getHeight(), 27)), stepWidth, 2);
    grid.removeFromTop (juce::jmin (grid.getHeight(), 4));
    layoutRow (secondRow, grid.removeFromTop (juce::jmin (grid.getHeight(), 27)), stepWidth, 2);

    // After a 3-pixel gap the height is halved: length, start and groove on top, the four step
    // controls below.
    rest.removeFromTop (juce::jmin (rest.getHeight(), 3));
    auto upper = rest.removeFromTop (rest.getHeight() / 2);
    layoutRow ({ &lengthKnob, &startKnob, &grooveSelector }, upper, juce::jmax ((w - 6) / 3, 1), 3);
    layoutRow ({ &noteKnob, &eventSelector, &velocityKnob, &valueKnob }, rest, juce::jmax ((w - 9) / 4, 1), 3);

    // The EVENT list lines up with the knob bodies beside it.
    auto& box = eventSelector.box;
    const auto selectorHeight = eventSelector.getHeight();
    // Moves only the list inside eventSelector and keeps its x; it must follow the layout above
    // because it uses the new height. A selector 60 high gives (32 - 23) / 2 + 12 = 16.
    box.setTopLeftPosition (box.getX(), (juce::jmax (selectorHeight - 28, 0) - 23) / 2 + 12);
}

} // namespace nimbra::ui
