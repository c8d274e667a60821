#pragma once

#include "ui/NimbraSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace nimbra::ui
{

enum class KnobSize
{
    standard = 0,
    large = 1
};

// A rotary knob with its caption above and the parameter's value text below.
// Drag up/down or left/right to turn it, Shift-drag for fine steps, the wheel
// steps it, and a double-click or Alt-click returns it to its default.
class NimbraKnob : public juce::Component
{
public:
    NimbraKnob (const juce::String& caption, KnobSize size = KnobSize::standard);

    juce::Label label;
    NimbraSlider slider;
    const KnobSize size;

    void resized() override;
    void lookAndFeelChanged() override;
};

// A double-click (or Alt-click) on `slider` returns parameter `id` to its
// default value; nothing when the tree has no such parameter.
void setSliderDefault (juce::AudioProcessorValueTreeState& state, const juce::String& id, juce::Slider& slider);

} // namespace nimbra::ui
