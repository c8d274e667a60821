/*
 * Builds one oscillator's panel: a centred title plate over a model list on the left and a row of
 * knobs on the right. The constructor creates and names every control, attach binds them to host
 * parameters, and resized splits the width between the list and the knobs. DETUNE exists in both
 * panels but is shown, bound and laid out only when isSecond is set.
 */
#include "ui/OscillatorPanel.h"

#include "ui/ControlItems.h"
#include "ui/NimbraModulePanel.h"
#include "ui/RowLayout.h"
#include "ui/SkinRegistry.h"

namespace nimbra::ui
{

OscillatorPanel::OscillatorPanel (const juce::String& panelTitle, bool second)
    : title (panelTitle), model ("MODEL", ControlItems::oscillatorModels(), true), isSecond (second)
{
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (model);
    addAndMakeVisible (pitch);
    addAndMakeVisible (timbre);
    addChildComponent (detune);
    detune.setVisible (isSecond);

    // Keeps the first character and lowercases the rest, so a title VCO 2 gives accessible names
    // such as Vco 2 pitch.
    const auto name = title.substring (0, 1) + title.substring (1).toLowerCase();
    model.box.setTitle (name + " model");
    pitch.slider.setTitle (name + " pitch");
    timbre.slider.setTitle (name + " timbre");
    detune.slider.setTitle (name + " detune");
    // Applies the skin's header text colour now, before any look-and-feel change arrives.
    lookAndFeelChanged();
}

void OscillatorPanel::attach (juce::AudioProcessorValueTreeState& state, const char* shapeId, const char* rangeId,
                              const char* parameterId, const char* optionId)
{
    if (auto* shape = state.getParameter (shapeId))
        modelAttachment = std::make_unique<juce::ComboBoxParameterAttachment> (*shape, model.box);

    // A null id, or an id the state has no parameter for, leaves that knob unbound.
    auto bind = [&] (NimbraKnob& knob, const char* id) {
        if (id == nullptr)
            return;
        if (auto* parameter = state.getParameter (id))
        {
            setSliderDefault (state, id, knob.slider);
            sliderAttachments.push_back (std::make_unique<juce::SliderParameterAttachment> (*parameter, knob.slider));
        }
    };
    bind (pitch, rangeId);
    bind (timbre, parameterId);
    if (isSecond)
        bind (detune, optionId);
}

void OscillatorPanel::resized()
{
    const auto w = getWidth();
    const auto h = juce::jmax (getHeight() - 24, 0);
    titleLabel.setBounds ((w - 64) / 2, 1, 64, 20);
    const auto modelWidth = juce::jmin (w, 88);
    model.setBounds (0, 24, modelWidth, h);
    // Example w = 300: the list is 88 wide, the gap 4, and the knobs get 208; two knobs with gap 4
    // take 102 each, three with gap 3 take 67.
    const auto gap = juce::jmin (w - modelWidth, 4);
    const juce::Rectangle<int> knobs (modelWidth + gap, 24, w - modelWidth - gap, h);
    if (isSecond)
        layoutRow ({ &pitch, &timbre, &detune }, knobs, 3);
    else
        layoutRow ({ &pitch, &timbre }, knobs, 4);
}

void OscillatorPanel::paint (juce::Graphics& g)
{
    paintSplitDivider (g, static_cast<float> (getWidth()), titleLabel.getBounds(), {});
}

void OscillatorPanel::lookAndFeelChanged()
{
    titleLabel.setColour (juce::Label::textColourId, SkinRegistry::active().palette.headerText);
}

} // namespace nimbra::ui
