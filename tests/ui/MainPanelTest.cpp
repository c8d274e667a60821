/*
 * Drives MainPanel attached to a real NimbraAudioProcessor and pins its behaviour: the exact
 * medium layout, control captions and item lists, the swap between mixer and sequencer views, how
 * mouse input becomes host gestures, how controls follow host-side parameter changes,
 * accessibility titles and values, and tab order in a full editor. The fixture sets the
 * look-and-feel, bounds and processor, then reflows, so each test starts from a laid-out panel.
 * Knobs and selectors are reached by index into panel.knobs and panel.selectors, an order the
 * captions test fixes. After host-side changes or clicks, test::pumpMessages lets queued updates
 * land before the checks.
 */
#include "processor/NimbraAudioProcessor.h"
#include "ui/MainPanel.h"
#include "ui/NimbraAudioProcessorEditor.h"
#include "ui/NimbraLookAndFeel.h"

#include "UiTestSupport.h"

namespace nimbra::ui
{
namespace
{

class MainPanelTest : public ::testing::Test
{
protected:
    MainPanelTest()
    {
        panel.setLookAndFeel (&lookAndFeel);
        panel.setBounds (0, 0, 1113, 521);
        panel.attach (processor);
        panel.reflow();
    }
    ~MainPanelTest() override { panel.setLookAndFeel (nullptr); }

    juce::AudioProcessorValueTreeState& state() { return processor.getParameterTree(); }

    NimbraAudioProcessor processor;
    NimbraLookAndFeel lookAndFeel;
    MainPanel panel;
};

TEST_F (MainPanelTest, MediumLayoutMatchesTheDesign)
{
    struct Place
    {
        const char* name;
        juce::Component* component;
        juce::Rectangle<int> bounds; // in its parent (modules: in the panel, controls: in their module's content)
    };
    // k and s alias the panel's control lists, whose index order is not always screen order:
    // MASTER is k[21] yet sits left of GLIDE at k[20].
    auto& k = panel.knobs;
    auto& s = panel.selectors;
    // Content areas sit 5 px in from each side of their module and 27 px from the top when titled:
    // the mixer's 347x307 leaves 337x275 at (5, 27), and the untitled oscillator frame leaves
    // 308x174 at (5, 5). The sequencer takes the mixer content's space below the 20 px title row,
    // over the knobs, selectors and matrix it replaces.
    const Place places[] = {
        { "oscillator frame", &panel.oscillatorFrame, { 26, 22, 318, 184 } },
        { "mixer", &panel.mixerPanel, { 383, 196, 347, 307 } },
        { "filter", &panel.filterPanel, { 769, 22, 318, 132 } },
        { "envelope", &panel.envelopePanel, { 769, 260, 318, 243 } },
        { "lfo", &panel.lfoPanel, { 26, 209, 318, 298 } },
        { "global", &panel.globalPanel, { 769, 157, 318, 100 } },
        { "oscillator content", &panel.oscillatorFrame.content, { 5, 5, 308, 174 } },
        { "mixer content", &panel.mixerPanel.content, { 5, 27, 337, 275 } },
        { "filter content", &panel.filterPanel.content, { 5, 27, 308, 100 } },
        { "envelope content", &panel.envelopePanel.content, { 5, 27, 308, 211 } },
        { "lfo content", &panel.lfoPanel.content, { 5, 27, 308, 266 } },
        { "global content", &panel.globalPanel.content, { 5, 27, 308, 68 } },
        { "osc 1", &panel.osc1Panel, { 0, 0, 308, 83 } },
        { "osc 2", &panel.osc2Panel, { 0, 90, 308, 84 } },
        { "osc 1 title", &panel.osc1Panel.titleLabel, { 122, 1, 64, 20 } },
        { "osc 1 model", &panel.osc1Panel.model, { 0, 24, 88, 59 } },
        { "osc 1 pitch", &panel.osc1Panel.pitch, { 92, 24, 106, 59 } },
        { "osc 1 timbre", &panel.osc1Panel.timbre, { 202, 24, 106, 59 } },
        { "osc 2 model", &panel.osc2Panel.model, { 0, 24, 88, 60 } },
        { "osc 2 pitch", &panel.osc2Panel.pitch, { 92, 24, 70, 60 } },
        { "osc 2 timbre", &panel.osc2Panel.timbre, { 165, 24, 70, 60 } },
        { "osc 2 detune", &panel.osc2Panel.detune, { 238, 24, 70, 60 } },
        { "MIX", k[0].get(), { 0, 20, 109, 68 } },
        { "SUB", k[1].get(), { 114, 20, 109, 68 } },
        { "NOISE", k[2].get(), { 228, 20, 109, 68 } },
        { "OPERATOR", s[0].get(), { 0, 92, 166, 50 } },
        { "SHAPE", s[1].get(), { 171, 92, 166, 50 } },
        { "matrix", panel.modPanel.get(), { 0, 164, 337, 111 } },
        { "sequencer", panel.seqPanel.get(), { 0, 20, 337, 255 } },
        { "SEQ/ARP", &panel.seqToggleButton, { 228, 144, 58, 18 } },
        { "CUTOFF", k[3].get(), { 0, 0, 59, 100 } },
        { "RES", k[4].get(), { 62, 0, 59, 100 } },
        { "ENV", k[5].get(), { 124, 0, 59, 100 } },
        { "KEY TRACK", k[6].get(), { 186, 0, 59, 100 } },
        { "MOD", k[7].get(), { 248, 0, 59, 100 } },
        { "VCF", &panel.vcfLabel, { 0, 0, 46, 12 } },
        { "env 1 A", k[8].get(), { 0, 12, 74, 65 } },
        { "env 1 D", k[9].get(), { 78, 12, 74, 65 } },
        { "env 1 S", k[10].get(), { 156, 12, 74, 65 } },
        { "env 1 R", k[11].get(), { 234, 12, 74, 65 } },
        { "VCA", &panel.vcaLabel, { 0, 99, 46, 12 } },
        { "env 2 A", k[12].get(), { 0, 111, 74, 65 } },
        { "env 2 R", k[15].get(), { 234, 111, 74, 65 } },
        { "envelope trace 1", &panel.envelopeTrace1, { 0, 179, 152, 32 } },
        { "envelope trace 2", &panel.envelopeTrace2, { 156, 179, 152, 32 } },
        { "LFO 1 WAVE", s[2].get(), { 0, 0, 92, 49 } },
        { "LFO 1 RETRIGGER", s[3].get(), { 96, 0, 92, 49 } },
        { "LFO 1 TIMING", s[4].get(), { 0, 49, 92, 49 } },
        { "LFO 1 DIVISION", s[5].get(), { 96, 49, 92, 49 } },
        { "LFO 1 RATE", k[16].get(), { 192, 0, 56, 98 } },
        { "LFO 1 FADE", k[17].get(), { 252, 0, 56, 98 } },
        { "LFO 2 WAVE", s[6].get(), { 0, 120, 92, 49 } },
        { "LFO 2 RETRIGGER", s[7].get(), { 96, 120, 92, 49 } },
        { "LFO 2 TIMING", s[8].get(), { 0, 169, 92, 49 } },
        { "LFO 2 DIVISION", s[9].get(), { 96, 169, 92, 49 } },
        { "LFO 2 RATE", k[18].get(), { 192, 120, 56, 98 } },
        { "LFO 2 FADE", k[19].get(), { 252, 120, 56, 98 } },
        { "lfo trace 1", &panel.lfoTrace1, { 0, 218, 152, 48 } },
        { "lfo trace 2", &panel.lfoTrace2, { 156, 218, 152, 48 } },
        { "MASTER", k[21].get(), { 0, 0, 74, 68 } },
        { "GLIDE", k[20].get(), { 78, 0, 74, 68 } },
        { "VOICE", s[10].get(), { 156, 0, 74, 68 } },
        { "MIDI", s[11].get(), { 234, 0, 74, 68 } },
    };
    for (const auto& place : places)
        EXPECT_EQ (place.component->getBounds(), place.bounds) << place.name;

    // The gap is the SEQ/ARP toggle in mixer-panel coordinates: its (228, 144) in the content plus
    // the content's (5, 27) gives (233, 171).
    EXPECT_EQ (panel.mixerPanel.getGapBounds(), juce::Rectangle<int> (233, 171, 58, 18));
}

TEST_F (MainPanelTest, ControlsCarryTheirCaptionsAndItems)
{
    // Index order: 0-2 mixer, 3-7 filter, 8-15 the two envelopes, 16-19 the two LFOs, 20 GLIDE, 21
    // MASTER.
    const char* captions[] = { "MIX", "SUB", "NOISE", "CUTOFF", "RES", "ENV", "KEY TRACK", "MOD", "A", "D", "S",
                               "R", "A", "D", "S", "R", "RATE", "FADE", "RATE", "FADE", "GLIDE", "MASTER" };
    // ASSERT rather than EXPECT, since the loop below indexes the 22-entry captions array by knob
    // position.
    ASSERT_EQ (panel.knobs.size(), 22u);
    for (std::size_t i = 0; i < panel.knobs.size(); ++i)
        EXPECT_EQ (panel.knobs[i]->label.getText(), captions[i]) << i;
    EXPECT_EQ (panel.knobs[3]->size, KnobSize::large);
    EXPECT_EQ (panel.knobs[4]->size, KnobSize::large);
    EXPECT_EQ (panel.knobs[5]->size, KnobSize::standard);

    struct Box
    {
        std::size_t index;
        const char* caption;
        int items;
        const char* last;
    };
    ASSERT_EQ (panel.selectors.size(), 12u);
    // Selectors 7 to 9, LFO 2's retrigger, timing and division, are left out of this list.
    for (const auto& b : { Box { 0, "OPERATOR", 14, "Ping Seq" }, Box { 1, "SHAPE", 11, "Pop" },
                           Box { 2, "LFO 1 WAVE", 21, "Wave 16" }, Box { 3, "RETRIGGER", 4, "One-shot" },
                           Box { 4, "TIMING", 2, "Sync" }, Box { 5, "DIVISION", 8, "4/1" },
                           Box { 6, "LFO 2 WAVE", 21, "Wave 16" }, Box { 10, "VOICE", 2, "Legato" },
                           Box { 11, "MIDI", 17, "Channel 16" } })
    {
        const auto& selector = *panel.selectors[b.index];
        EXPECT_EQ (selector.label.getText(), b.caption);
        EXPECT_EQ (selector.box.getNumItems(), b.items) << b.caption;
        EXPECT_EQ (selector.box.getItemText (b.items - 1), b.last) << b.caption;
        // Item ids start at 1, since a JUCE ComboBox treats id 0 as no selection.
        EXPECT_EQ (selector.box.getItemId (0), 1);
    }
    EXPECT_TRUE (panel.selectors[0]->emphasised);
    // The model list holds 35 entries ending in wavetables; in oscillator 2's list index 19 is the
    // user wavetable.
    EXPECT_EQ (panel.osc1Panel.model.box.getNumItems(), 35);
    EXPECT_EQ (panel.osc1Panel.model.box.getItemText (34), "Wavetable 18");
    EXPECT_EQ (panel.osc2Panel.model.box.getItemText (19), "User Wavetable");
    // Both oscillator panels own a detune control, but only oscillator 2 shows it.
    EXPECT_FALSE (panel.osc1Panel.detune.isVisible());
    EXPECT_TRUE (panel.osc2Panel.detune.isVisible());
}

TEST (NimbraModulePanel, PlateWidthFollowsTheTitle)
{
    // Widths are not proportional to title length: three letters give 64 and six give 68. Each
    // plate is centred, e.g. MOD MATRIX at (300 - 100) / 2 = 100.
    for (auto [title, width] : { std::pair { "MIX", 64 }, std::pair { "FILTER", 68 }, std::pair { "MOD MATRIX", 100 },
                                 std::pair { "TWELVE CHARS", 116 } })
    {
        NimbraModulePanel module (title, "", 0);
        module.setBounds (0, 0, 300, 100);
        EXPECT_EQ (module.titleLabel.getWidth(), width) << title;
        EXPECT_EQ (module.titleLabel.getX(), (300 - width) / 2) << title;
    }

    // Without a title the plate is empty and the content drops to a 5 px inset on every side, the
    // same 308x174 the oscillator frame gets.
    NimbraModulePanel untitled ("", "", 0);
    untitled.setBounds (0, 0, 318, 184);
    EXPECT_TRUE (untitled.titleLabel.getBounds().isEmpty());
    EXPECT_EQ (untitled.content.getBounds(), juce::Rectangle<int> (5, 5, 308, 174));
}

TEST (NimbraModulePanel, DividerLeavesRoomForThePlateAndTheGap)
{
    // The mixer's lower divider: 7 units beside "MOD MATRIX", 5 beside the toggle.
    const auto pieces = dividerPieces (347.0f, { 123, 170, 100, 20 }, { 233, 171, 58, 18 });
    // Trace: the plate spans 123..223 and the gap 233..291, so pieces run 0..116, 230..228 and
    // 296..347; the middle one is empty and dropped, leaving two.
    ASSERT_EQ (pieces.size(), 2u);
    EXPECT_EQ (pieces[0], juce::Range<float> (0.0f, 116.0f));
    EXPECT_EQ (pieces[1], juce::Range<float> (296.0f, 347.0f));

    // With an empty gap rectangle only the plate cuts the line, so the second piece starts 7 past
    // its right edge, at 230.
    const auto noGap = dividerPieces (347.0f, { 123, 170, 100, 20 }, {});
    ASSERT_EQ (noGap.size(), 2u);
    EXPECT_EQ (noGap[1], juce::Range<float> (230.0f, 347.0f));

    // Pieces are clipped to the panel; empty ones are dropped.
    EXPECT_TRUE (dividerPieces (60.0f, { 0, 0, 64, 20 }, {}).empty());
}

TEST_F (MainPanelTest, TogglingTheViewsSwapsTheMixerForTheSequencer)
{
    auto mixerVisible = [this] {
        return panel.knobs[0]->isVisible() && panel.knobs[1]->isVisible() && panel.knobs[2]->isVisible()
               && panel.selectors[0]->isVisible() && panel.selectors[1]->isVisible() && panel.modPanel->isVisible();
    };
    EXPECT_TRUE (mixerVisible());
    EXPECT_FALSE (panel.seqPanel->isVisible());
    EXPECT_EQ (panel.seqToggleButton.getButtonText(), "SEQ/ARP");
    // The second title plate has bounds only while the mixer shows its split section.
    EXPECT_FALSE (panel.mixerPanel.secondTitleLabel.getBounds().isEmpty());

    // triggerClick posts the click as a message, so pumpMessages must run before the view has
    // changed.
    panel.seqToggleButton.triggerClick();
    test::pumpMessages();
    EXPECT_TRUE (panel.isSequencerShown());
    EXPECT_TRUE (panel.seqPanel->isVisible());
    EXPECT_FALSE (panel.knobs[0]->isVisible());
    EXPECT_FALSE (panel.selectors[1]->isVisible());
    EXPECT_FALSE (panel.modPanel->isVisible());
    EXPECT_EQ (panel.seqToggleButton.getButtonText(), "SYNTH");
    EXPECT_TRUE (panel.seqToggleButton.getToggleState());
    // With the sequencer shown the mixer loses its split section and its second title together.
    EXPECT_FALSE (panel.mixerPanel.hasSplitSection());
    EXPECT_TRUE (panel.mixerPanel.secondTitleLabel.getBounds().isEmpty()) << "only the MIXER title is left";
    // The traces and the LFO controls stay.
    EXPECT_TRUE (panel.lfoTrace1.isVisible() && panel.knobs[16]->isVisible() && panel.selectors[2]->isVisible());

    panel.seqToggleButton.triggerClick();
    test::pumpMessages();
    EXPECT_TRUE (mixerVisible());
    EXPECT_FALSE (panel.seqPanel->isVisible());
    EXPECT_EQ (panel.seqToggleButton.getButtonText(), "SEQ/ARP");
    EXPECT_TRUE (panel.mixerPanel.hasSplitSection());
    // Switching back restores the second title to the same plate position the divider test uses.
    EXPECT_EQ (panel.mixerPanel.secondTitleLabel.getBounds(), juce::Rectangle<int> (123, 170, 100, 20));
}

TEST_F (MainPanelTest, DoubleClickReturnsCutoffToItsDefaultInOneGesture)
{
    auto& cutoff = panel.knobs[3]->slider;
    auto* parameter = state().getParameter ("filter_cutoff");
    // The value is moved off its default first; otherwise the reset would pass without doing
    // anything.
    parameter->setValueNotifyingHost (0.1f);
    test::pumpMessages();
    ASSERT_NE (parameter->getValue(), parameter->getDefaultValue());

    // Created after the setup change, so it records only what the double-click sends.
    test::HostRecorder host (processor);
    cutoff.mouseDoubleClick (test::mouseEvent (cutoff, { 20.0f, 20.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue());
    EXPECT_TRUE (host.isOneGesture (parameter->getParameterIndex()));

    // Alt-click does the same.
    parameter->setValueNotifyingHost (0.9f);
    test::pumpMessages();
    cutoff.mouseDown (test::mouseEvent (cutoff, { 20.0f, 20.0f },
                                        juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier
                                                            | juce::ModifierKeys::altModifier)));
    EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue());
}

TEST_F (MainPanelTest, DragsAndWheelStepsAreOneGestureEach)
{
    auto& knob = *panel.knobs[21]; // MASTER
    auto& slider = knob.slider;
    // The index is what the recorder's isOneGesture check is keyed on.
    const auto index = test::parameterIndex (state(), "master.level");
    const auto before = state().getParameter ("master.level")->getValue();

    test::HostRecorder host (processor);
    const juce::Point<float> start { 30.0f, 20.0f };
    slider.mouseDown (test::mouseEvent (slider, start, juce::ModifierKeys::leftButtonModifier, 1, start));
    // Eight moves of 5 px each, ending 40 px above the press point; upward movement raises the
    // value.
    for (float dy = 5.0f; dy <= 40.0f; dy += 5.0f)
        slider.mouseDrag (test::mouseEvent (slider, start.translated (0.0f, -dy), juce::ModifierKeys::leftButtonModifier,
                                            1, start));
    slider.mouseUp (test::mouseEvent (slider, start.translated (0.0f, -40.0f), {}, 1, start));
    EXPECT_TRUE (host.isOneGesture (index));
    // More than one change inside the single gesture shows values are sent during the drag, not
    // only at release.
    EXPECT_GT (host.changed.size(), 1);
    EXPECT_GT (state().getParameter ("master.level")->getValue(), before) << "dragging up turns it up";

    host.clear();
    const auto beforeWheel = slider.getValue();
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -0.2f;
    // A negative deltaY turns the knob down, and the single wheel step is wrapped in its own
    // gesture.
    slider.mouseWheelMove (test::mouseEvent (slider, start, {}), wheel);
    EXPECT_TRUE (host.isOneGesture (index));
    EXPECT_LT (slider.getValue(), beforeWheel);

    // A right-click belongs to the editor's menu: no gesture, no change.
    host.clear();
    const auto value = slider.getValue();
    slider.mouseDown (test::mouseEvent (slider, start, juce::ModifierKeys::rightButtonModifier));
    slider.mouseDrag (test::mouseEvent (slider, start.translated (0.0f, -30.0f), juce::ModifierKeys::rightButtonModifier));
    slider.mouseUp (test::mouseEvent (slider, start.translated (0.0f, -30.0f), {}));
    EXPECT_TRUE (host.begins.isEmpty());
    EXPECT_EQ (slider.getValue(), value);
}

TEST_F (MainPanelTest, ControlsFollowTheHostAndShowTheParameterText)
{
    auto* cutoff = state().getParameter ("filter_cutoff");
    // convertTo0to1 maps 2500 Hz into the parameter's normalised range, which the slider then
    // shows as 2.50 kHz.
    cutoff->setValueNotifyingHost (cutoff->convertTo0to1 (2500.0f));
    test::pumpMessages();
    auto& slider = panel.knobs[3]->slider;
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), "2.50 kHz");
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), cutoff->getCurrentValueAsText());

    auto* wave = state().getParameter ("lfo2.waveform");
    // Choice value 7 is the eighth item in the 21-item list, shown as Wave 3.
    wave->setValueNotifyingHost (wave->convertTo0to1 (7.0f));
    test::pumpMessages();
    EXPECT_EQ (panel.selectors[6]->box.getText(), "Wave 3");

    auto* model = state().getParameter ("osc2.shape");
    // Value 24 is the 25th model item, Vowel.
    model->setValueNotifyingHost (model->convertTo0to1 (24.0f));
    test::pumpMessages();
    EXPECT_EQ (panel.osc2Panel.model.box.getText(), "Vowel");
}

TEST_F (MainPanelTest, EveryControlIsNamedForScreenReaders)
{
    // Keying by title collapses duplicates, so the final count only matches if every title is
    // distinct.
    std::map<juce::String, juce::Component*> byTitle;
    for (auto& knob : panel.knobs)
        byTitle[knob->slider.getTitle()] = &knob->slider;
    for (auto& selector : panel.selectors)
        byTitle[selector->box.getTitle()] = &selector->box;
    for (auto* osc : { &panel.osc1Panel, &panel.osc2Panel })
    {
        byTitle[osc->model.box.getTitle()] = &osc->model.box;
        byTitle[osc->pitch.slider.getTitle()] = &osc->pitch.slider;
    }
    // 22 knobs, 12 selectors, and each oscillator's model box and pitch slider.
    EXPECT_EQ (byTitle.size(), 22u + 12u + 4u) << "titles are unique";
    for (auto* title : { "Filter cutoff", "Env 2 release", "LFO 1 wave", "Mixer operator", "Global MIDI channel",
                         "Osc 2 model", "Osc 1 pitch" })
        EXPECT_EQ (byTitle.count (title), 1u) << title;

    // The accessible value is the parameter's own text (handlers exist for
    // components on screen).
    panel.addToDesktop (0);
    auto& cutoff = panel.knobs[3]->slider;
    auto* handler = cutoff.getAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    ASSERT_NE (handler->getValueInterface(), nullptr);
    EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(),
               state().getParameter ("filter_cutoff")->getCurrentValueAsText());
}

TEST (EditorFocus, TabVisitsTheControlsModuleByModule)
{
    NimbraAudioProcessor processor;
    // A full editor is built so the traverser sees the panel as the editor sets it up.
    NimbraAudioProcessorEditor editor (processor);
    auto& panel = editor.getMainPanel();
    auto traverser = panel.createKeyboardFocusTraverser();
    const auto order = traverser->getAllComponents (&panel);
    // Guards against an empty or near-empty order passing the run check trivially.
    ASSERT_GT (order.size(), 30u);

    // The module each focusable control sits in, in tab order: each module
    // appears as one run.
    const juce::Component* modules[] = { &panel.oscillatorFrame, &panel.lfoPanel, &panel.mixerPanel,
                                         &panel.filterPanel, &panel.globalPanel, &panel.envelopePanel };
    std::vector<int> runs;
    for (auto* component : order)
    {
        int module = -1;
        // The loop keeps the last module that contains the component; -1 means it lies outside all
        // six and fails the assert.
        for (int m = 0; m < 6; ++m)
            if (modules[m]->isParentOf (component))
                module = m;
        ASSERT_GE (module, 0) << component->getTitle();
        // A new run starts only when the module changes, so a module that is visited, left and
        // revisited shows up twice and breaks the expected sequence.
        if (runs.empty() || runs.back() != module)
            runs.push_back (module);
    }
    // The expected runs follow the modules array: oscillators, LFOs, mixer, filter, global,
    // envelopes.
    EXPECT_EQ (runs, (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
}

} // namespace
} // namespace nimbra::ui
