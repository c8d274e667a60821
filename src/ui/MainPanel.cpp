/*
 * Builds the synth page: six module panels at fixed canvas places, holding knobs and selectors
 * created from two spec tables plus the oscillator panels, traces and the mod and sequencer pages.
 * `knobs[i]` and `selectors[i]` match row i of their tables. `attach` binds by those rows, and
 * `reflow` lays out by fixed indices, so reordering a table changes both. The constructor builds
 * and shows the controls, `attach` binds them to parameters once, and `setLocalViews` switches the
 * mixer area between the synth controls and the sequencer page, then reruns `reflow`.
 */
#include "ui/MainPanel.h"

#include "processor/NimbraAudioProcessor.h"
#include "ui/ControlItems.h"
#include "ui/NimbraLookAndFeel.h"
#include "ui/RowLayout.h"
#include "ui/SkinRegistry.h"

namespace nimbra::ui
{

namespace
{
// Chooses which panel's content area a control is added to.
enum class Module
{
    mixer,
    filter,
    envelope,
    lfo,
    global
};

// One row per knob: caption, host module, parameter id bound by `attach`, size, and accessible
// title. `reflow` refers to rows by number; rows 3-7 are the filter row.
struct KnobSpec
{
    const char* caption;
    Module module;
    const char* parameterId;
    KnobSize size;
    const char* accessibleTitle;
};

// The synth page's knobs, in list order.
const KnobSpec knobSpecs[] = {
    { "MIX", Module::mixer, "mix.balance", KnobSize::standard, "Mixer balance" },
    { "SUB", Module::mixer, "mix.sub", KnobSize::standard, "Mixer sub level" },
    { "NOISE", Module::mixer, "mix.noise", KnobSize::standard, "Mixer noise level" },
    { "CUTOFF", Module::filter, "filter_cutoff", KnobSize::large, "Filter cutoff" },
    { "RES", Module::filter, "filter_resonance", KnobSize::large, "Filter resonance" },
    { "ENV", Module::filter, "filter_env_amount", KnobSize::standard, "Filter envelope amount" },
    { "KEY TRACK", Module::filter, "filter_key_tracking", KnobSize::standard, "Filter key tracking" },
    { "MOD", Module::filter, "filter_mod_amount", KnobSize::standard, "Filter modulation amount" },
    { "A", Module::envelope, "env1.attack", KnobSize::standard, "Env 1 attack" },
    { "D", Module::envelope, "env1.decay", KnobSize::standard, "Env 1 decay" },
    { "S", Module::envelope, "env1.sustain", KnobSize::standard, "Env 1 sustain" },
    { "R", Module::envelope, "env1.release", KnobSize::standard, "Env 1 release" },
    { "A", Module::envelope, "env2.attack", KnobSize::standard, "Env 2 attack" },
    { "D", Module::envelope, "env2.decay", KnobSize::standard, "Env 2 decay" },
    { "S", Module::envelope, "env2.sustain", KnobSize::standard, "Env 2 sustain" },
    { "R", Module::envelope, "env2.release", KnobSize::standard, "Env 2 release" },
    { "RATE", Module::lfo, "lfo1.rate", KnobSize::standard, "LFO 1 rate" },
    { "FADE", Module::lfo, "lfo1.attack", KnobSize::standard, "LFO 1 fade" },
    { "RATE", Module::lfo, "lfo2.rate", KnobSize::standard, "LFO 2 rate" },
    { "FADE", Module::lfo, "lfo2.attack", KnobSize::standard, "LFO 2 fade" },
    { "GLIDE", Module::global, "perf.portamento", KnobSize::standard, "Global glide" },
    { "MASTER", Module::global, "master.level", KnobSize::standard, "Global master level" },
};

// `items` is called once in the constructor to build the selector's list; `emphasised` is passed
// to the selector.
struct SelectorSpec
{
    const char* caption;
    Module module;
    juce::StringArray (*items)();
    const char* parameterId;
    bool emphasised;
    const char* accessibleTitle;
};

// The synth page's selectors, in list order.
const SelectorSpec selectorSpecs[] = {
    { "OPERATOR", Module::mixer, ControlItems::mixerOperators, "osc1.option", true, "Mixer operator" },
    { "SHAPE", Module::mixer, ControlItems::subShapes, "mix.subShape", false, "Mixer sub shape" },
    { "LFO 1 WAVE", Module::lfo, ControlItems::lfoWaves, "lfo1.waveform", false, "LFO 1 wave" },
    { "RETRIGGER", Module::lfo, ControlItems::lfoRetrigger, "lfo1.retrigger", false, "LFO 1 retrigger" },
    { "TIMING", Module::lfo, ControlItems::lfoTiming, "lfo1.sync", false, "LFO 1 timing" },
    { "DIVISION", Module::lfo, ControlItems::lfoDivisions, "lfo1.division", false, "LFO 1 division" },
    { "LFO 2 WAVE", Module::lfo, ControlItems::lfoWaves, "lfo2.waveform", false, "LFO 2 wave" },
    { "RETRIGGER", Module::lfo, ControlItems::lfoRetrigger, "lfo2.retrigger", false, "LFO 2 retrigger" },
    { "TIMING", Module::lfo, ControlItems::lfoTiming, "lfo2.sync", false, "LFO 2 timing" },
    { "DIVISION", Module::lfo, ControlItems::lfoDivisions, "lfo2.division", false, "LFO 2 division" },
    { "VOICE", Module::global, ControlItems::voiceModes, "perf.legato", false, "Global voice mode" },
    { "MIDI", Module::global, ControlItems::midiChannels, "midi.channel", false, "Global MIDI channel" },
};

// Module panels at their fixed places on the canvas.
struct PanelPlace
{
    // A pointer to member lets the table name the panels without an instance; `reflow` applies it
    // to `this`.
    NimbraModulePanel MainPanel::*panel;
    juce::Rectangle<int> bounds;
};

// Canvas rectangles as x, y, width, height.
const PanelPlace panelPlaces[] = {
    { &MainPanel::oscillatorFrame, { 26, 22, 318, 184 } }, { &MainPanel::mixerPanel, { 383, 196, 347, 307 } },
    { &MainPanel::filterPanel, { 769, 22, 318, 132 } },    { &MainPanel::envelopePanel, { 769, 260, 318, 243 } },
    { &MainPanel::lfoPanel, { 26, 209, 318, 298 } },       { &MainPanel::globalPanel, { 769, 157, 318, 100 } },
};

// Tab visits the modules column by column, top to bottom.
const std::pair<NimbraModulePanel MainPanel::*, int> focusOrder[] = {
    { &MainPanel::oscillatorFrame, 1 }, { &MainPanel::lfoPanel, 2 },    { &MainPanel::mixerPanel, 3 },
    { &MainPanel::filterPanel, 4 },     { &MainPanel::globalPanel, 5 }, { &MainPanel::envelopePanel, 6 },
};
} // namespace

MainPanel::MainPanel()
{
    for (auto* panel : { &oscillatorFrame, &mixerPanel, &filterPanel, &envelopePanel, &lfoPanel, &globalPanel })
        addAndMakeVisible (panel);
    // Explicit focus orders 1-6 make Tab follow the column order instead of the order the children
    // were added.
    for (const auto& [panel, order] : focusOrder)
        (this->*panel).setExplicitFocusOrder (order);

    modPanel = std::make_unique<ModPanel>();
    seqPanel = std::make_unique<SeqPanel>();

    // Maps a module to its panel's content; `global` is also the fallback.
    auto contentOf = [this] (Module module) -> juce::Component& {
        switch (module)
        {
            case Module::mixer: return mixerPanel.content;
            case Module::filter: return filterPanel.content;
            case Module::envelope: return envelopePanel.content;
            case Module::lfo: return lfoPanel.content;
            case Module::global:
            default: return globalPanel.content;
        }
    };

    // Pushed in table order, which keeps `knobs[i]` matched to `knobSpecs[i]`.
    for (const auto& spec : knobSpecs)
    {
        auto knob = std::make_unique<NimbraKnob> (spec.caption, spec.size);
        knob->slider.setTitle (spec.accessibleTitle);
        contentOf (spec.module).addAndMakeVisible (*knob);
        knobs.push_back (std::move (knob));
    }
    for (const auto& spec : selectorSpecs)
    {
        auto selector = std::make_unique<NimbraSelector> (spec.caption, spec.items(), spec.emphasised);
        selector->box.setTitle (spec.accessibleTitle);
        contentOf (spec.module).addAndMakeVisible (*selector);
        selectors.push_back (std::move (selector));
    }

    oscillatorFrame.content.addAndMakeVisible (osc1Panel);
    oscillatorFrame.content.addAndMakeVisible (osc2Panel);
    envelopePanel.content.addAndMakeVisible (envelopeTrace1);
    envelopePanel.content.addAndMakeVisible (envelopeTrace2);
    lfoPanel.content.addAndMakeVisible (lfoTrace1);
    lfoPanel.content.addAndMakeVisible (lfoTrace2);

    // Added hidden; `setLocalViews` and `reflow` decide which page is visible.
    mixerPanel.content.addChildComponent (*modPanel);
    mixerPanel.content.addChildComponent (*seqPanel);
    mixerPanel.content.addAndMakeVisible (seqToggleButton);

    vcfLabel.setText ("VCF", juce::dontSendNotification);
    vcaLabel.setText ("VCA", juce::dontSendNotification);
    for (auto* caption : { &vcfLabel, &vcaLabel })
    {
        caption->setInterceptsMouseClicks (false, false);
        envelopePanel.content.addAndMakeVisible (*caption);
    }

    seqToggleButton.getProperties().set (StyleProperty::secondaryAction, true);
    seqToggleButton.setWantsKeyboardFocus (true);
    seqToggleButton.onClick = [this] { setLocalViews (! seqShown); };

    // Applies the skin colours now, then opens on the synth view, which runs the first `reflow`.
    lookAndFeelChanged();
    setLocalViews (false);
}

MainPanel::~MainPanel() = default;

void MainPanel::attach (NimbraAudioProcessor& processor)
{
    // A second call is ignored, so no control gets a second attachment.
    if (attached)
        return;
    auto& state = processor.getParameterTree();

    for (std::size_t i = 0; i < knobs.size(); ++i)
    {
        const auto* id = knobSpecs[i].parameterId;
        // A missing parameter leaves its knob unbound, and the attachment vectors are not indexed
        // alongside the controls.
        if (auto* parameter = state.getParameter (id))
        {
            setSliderDefault (state, id, knobs[i]->slider);
            sliderAttachments.push_back (std::make_unique<juce::SliderParameterAttachment> (*parameter, knobs[i]->slider));
        }
    }
    for (std::size_t i = 0; i < selectors.size(); ++i)
        if (auto* parameter = state.getParameter (selectorSpecs[i].parameterId))
            comboAttachments.push_back (std::make_unique<juce::ComboBoxParameterAttachment> (*parameter, selectors[i]->box));

    // Oscillator 1 has no option parameter, so null is passed for it.
    osc1Panel.attach (state, "osc1.shape", "osc1.range", "osc1.parameter", nullptr);
    osc2Panel.attach (state, "osc2.shape", "osc2.range", "osc2.parameter", "osc2.option");
    envelopeTrace1.attach (state, "env1.attack", "env1.decay", "env1.sustain", "env1.release");
    envelopeTrace2.attach (state, "env2.attack", "env2.decay", "env2.sustain", "env2.release");
    lfoTrace1.attach (state, "lfo1.waveform", "lfo1.rate");
    lfoTrace2.attach (state, "lfo2.waveform", "lfo2.rate");
    modPanel->attach (processor);
    seqPanel->attach (processor);
    attached = true;
}

void MainPanel::reflow()
{
    for (const auto& place : panelPlaces)
        (this->*place.panel).setBounds (place.bounds);

    // Oscillators: two panels one above the other.
    {
        auto r = oscillatorFrame.content.getLocalBounds();
        // Oscillator 1 gets (h - 7) / 2, then a 7-pixel gap, then oscillator 2 takes the rest: h =
        // 160 gives 76, 7 and 77.
        osc1Panel.setBounds (r.removeFromTop (juce::jmin (r.getHeight(), (r.getHeight() - 7) / 2)));
        r.removeFromTop (juce::jmin (r.getHeight(), 7));
        osc2Panel.setBounds (r);
    }

    // Mixer: knobs, operator and sub shape above the matrix; the sequencer
    // page covers all of it when shown.
    {
        const auto content = mixerPanel.content.getBounds();
        // The position is worked out in panel coordinates and moved into content coordinates by
        // subtracting the content's origin. For panel width 347, x is 447 / 2 + 10 = 233 in the
        // panel, at y 171, 58 by 18.
        seqToggleButton.setBounds ((mixerPanel.getWidth() + 100) / 2 - content.getX() + 10, 171 - content.getY(), 58, 18);
        // The button's bounds go back to panel coordinates for `setGapBounds`.
        mixerPanel.setGapBounds (seqToggleButton.getBounds() + content.getPosition());

        auto r = mixerPanel.content.getLocalBounds();
        // Below a 20-pixel strip, the sequencer page covers all the rest.
        r.removeFromTop (juce::jmin (r.getHeight(), 20));
        seqPanel->setBounds (r);
        const auto rest = r.getHeight();
        // The mod panel takes the bottom min(rest, 133) - min(rest, 22) pixels. With rest = 280 it
        // is 111 tall, with the upper area 147 tall and a 22-pixel gap between them.
        modPanel->setBounds (r.removeFromBottom (juce::jmin (rest, 133) - juce::jmin (rest, 22)));
        auto upper = juce::Rectangle<int> (r.getX(), r.getY(), r.getWidth(), rest - juce::jmin (rest, 133));
        // The upper area holds the three mixer knobs in 68 pixels, a 4-pixel gap, then the
        // operator and sub-shape selectors.
        layoutRow ({ knobs[0].get(), knobs[1].get(), knobs[2].get() },
                   upper.removeFromTop (juce::jmin (upper.getHeight(), 68)), 5);
        upper.removeFromTop (juce::jmin (upper.getHeight(), 4));
        layoutRow ({ selectors[0].get(), selectors[1].get() }, upper, 5);
        modPanel->reflow();
        seqPanel->reflow();
    }

    // Filter: five knobs in a row.
    knobs[6]->setVisible (true);
    // Table rows 3-7: cutoff, resonance, envelope amount, key tracking and modulation amount.
    layoutRow ({ knobs[3].get(), knobs[4].get(), knobs[5].get(), knobs[6].get(), knobs[7].get() },
               filterPanel.content.getLocalBounds(), 3);

    // Envelopes: caption, four knobs, caption, four knobs, the two traces.
    {
        auto r = envelopePanel.content.getLocalBounds();
        // A 12-pixel caption strip whose label is capped at 46 pixels wide; rows 8-11 are envelope
        // 1.
        auto caption = r.removeFromTop (juce::jmin (r.getHeight(), 12));
        vcfLabel.setBounds (caption.withWidth (juce::jmin (caption.getWidth(), 46)));
        layoutRow ({ knobs[8].get(), knobs[9].get(), knobs[10].get(), knobs[11].get() },
                   r.removeFromTop (juce::jmin (r.getHeight(), 65)), 4);
        // A 22-pixel gap, then the second caption and rows 12-15 for envelope 2; after a further 3
        // pixels the traces take what is left.
        r.removeFromTop (juce::jmin (r.getHeight(), 22));
        caption = r.removeFromTop (juce::jmin (r.getHeight(), 12));
        vcaLabel.setBounds (caption.withWidth (juce::jmin (caption.getWidth(), 46)));
        layoutRow ({ knobs[12].get(), knobs[13].get(), knobs[14].get(), knobs[15].get() },
                   r.removeFromTop (juce::jmin (r.getHeight(), 65)), 4);
        r.removeFromTop (juce::jmin (r.getHeight(), 3));
        layoutRow ({ &envelopeTrace1, &envelopeTrace2 }, r, 4);
    }

    // LFOs: two sections of four selectors and two knobs, the traces below.
    {
        auto r = lfoPanel.content.getLocalBounds();
        // The traces take the bottom 48 pixels.
        layoutRow ({ &lfoTrace1, &lfoTrace2 }, r.removeFromBottom (juce::jmin (r.getHeight(), 48)), 4);
        const auto k = r.getHeight();
        // The rest is split into two equal sections around a 22-pixel gap: 240 gives 109, 22 and
        // 109.
        const auto sectionHeight = juce::jmin (k, (k - 22) / 2);
        auto upper = r.removeFromTop (sectionHeight);
        r.removeFromTop (juce::jmin (r.getHeight(), 22));
        auto lower = r;

        auto layoutSection = [] (juce::Rectangle<int> s, std::size_t firstSelector, std::size_t firstKnob,
                                 const std::vector<std::unique_ptr<NimbraSelector>>& sels,
                                 const std::vector<std::unique_ptr<NimbraKnob>>& kns) {
            // A 188-pixel column holds the four selectors two by two, then a 4-pixel gap, and the
            // two knobs take the remaining width.
            auto left = s.removeFromLeft (juce::jmin (s.getWidth(), 188));
            const auto half = juce::jmin (left.getHeight(), left.getHeight() / 2);
            layoutRow ({ sels[firstSelector].get(), sels[firstSelector + 1].get() }, left.removeFromTop (half), 4);
            layoutRow ({ sels[firstSelector + 2].get(), sels[firstSelector + 3].get() }, left, 4);
            s.removeFromLeft (juce::jmin (s.getWidth(), 4));
            layoutRow ({ kns[firstKnob].get(), kns[firstKnob + 1].get() }, s, 4);
        };
        // The upper section uses selectors 2-5 and knobs 16-17 (LFO 1); the lower section uses
        // selectors 6-9 and knobs 18-19 (LFO 2).
        layoutSection (upper, 2, 16, selectors, knobs);
        layoutSection (lower, 6, 18, selectors, knobs);
    }

    // Global: master, glide, voice mode, MIDI channel.
    layoutRow ({ knobs[21].get(), knobs[20].get(), selectors[10].get(), selectors[11].get() },
               globalPanel.content.getLocalBounds(), 4);

    // Layout does not change visibility, so the mixer knobs, selectors and mod panel are hidden
    // here while the sequencer page is shown.
    for (std::size_t i : { 0u, 1u, 2u })
        knobs[i]->setVisible (! seqShown);
    selectors[0]->setVisible (! seqShown);
    selectors[1]->setVisible (! seqShown);
    modPanel->setVisible (! seqShown);
    seqPanel->setVisible (seqShown);
}

void MainPanel::setLocalViews (bool showSequencer)
{
    seqShown = showSequencer;
    // Hidden first; the following `reflow` shows the mod panel again only in the synth view.
    modPanel->setVisible (false);
    seqPanel->setVisible (seqShown);

    seqToggleButton.setToggleState (seqShown, juce::dontSendNotification);
    const juce::String text = seqShown ? "SYNTH" : "SEQ/ARP";
    if (seqToggleButton.getButtonText() != text)
        seqToggleButton.setButtonText (text);

    mixerPanel.setSplit (! seqShown);
    // Brought to the front without taking focus, keeping the toggle above the pages that share its
    // content area.
    seqToggleButton.toFront (false);
    reflow();
}

void MainPanel::setTraceFrame (const juce::Drawable* frame)
{
    // All four traces share one drawing and store the raw pointer, so it must outlive them.
    envelopeTrace1.setFrame (frame);
    envelopeTrace2.setFrame (frame);
    lfoTrace1.setFrame (frame);
    lfoTrace2.setFrame (frame);
}

void MainPanel::lookAndFeelChanged()
{
    // Colours come from the active skin's palette and are applied again on each look-and-feel
    // change.
    const auto& p = SkinRegistry::active().palette;
    vcfLabel.setColour (juce::Label::textColourId, p.textSecondary);
    vcaLabel.setColour (juce::Label::textColourId, p.textSecondary);
    seqToggleButton.setColour (juce::TextButton::textColourOffId, p.textSecondary);
    seqToggleButton.setColour (juce::TextButton::textColourOnId, p.textPrimary);
}

} // namespace nimbra::ui
