/*
 * Builds a captioned rotary knob in two size classes and leaves its drawing to the look-and-feel.
 * The size is stored as a string property on the slider, which drawRotarySlider reads to pick the
 * diameter and stroke widths. The caption colour follows the active skin and is set again on each
 * look-and-feel change.
 */
#include "ui/NimbraKnob.h"

#include "ui/NimbraLookAndFeel.h"
#include "ui/SkinRegistry.h"

namespace nimbra::ui
{

namespace
{
// The sweep spans three quarters of a turn, from 1.25π to 2.75π.
constexpr float rotaryStart = juce::MathConstants<float>::pi * 1.25f;
constexpr float rotaryEnd = juce::MathConstants<float>::pi * 2.75f;
} // namespace

NimbraKnob::NimbraKnob (const juce::String& caption, KnobSize knobSize) : size (knobSize)
{
    const bool large = size == KnobSize::large;
    label.setText (caption, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setRotaryParameters (rotaryStart, rotaryEnd, true);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, true, large ? 54 : 44, 16);
    // Shift-drag turns slowly for fine adjustment.
    slider.setVelocityModeParameters (0.12, 1, 0.0, true, juce::ModifierKeys::shiftModifier);
    slider.setWantsKeyboardFocus (true);
    slider.getProperties().set (StyleProperty::knobSize, large ? "large" : "standard");
    addAndMakeVisible (slider);

    setSize (large ? 66 : 56, large ? 102 : 92);
    // Called once here so the caption has its skin colour before any skin change arrives.
    lookAndFeelChanged();
}

void NimbraKnob::resized()
{
    // The caption takes at most 12 px and the slider gets the rest, so a 92 px standard knob
    // leaves 80 px for the slider and its value box.
    const auto captionHeight = juce::jmin (getHeight(), 12);
    label.setBounds (0, 0, getWidth(), captionHeight);
    slider.setBounds (0, captionHeight, getWidth(), getHeight() - captionHeight);
}

void NimbraKnob::lookAndFeelChanged()
{
    const auto& p = SkinRegistry::active().palette;
    label.setColour (juce::Label::textColourId, size == KnobSize::large ? p.textPrimary : p.textMuted);
}

void setSliderDefault (juce::AudioProcessorValueTreeState& state, const juce::String& id, juce::Slider& slider)
{
    // The default is stored normalised, so convertFrom0to1 turns it back into the parameter's own
    // units before it becomes the double-click value.
    if (auto* parameter = state.getParameter (id))
        slider.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()));
}

} // namespace nimbra::ui
