/*
 * Sets up the inner horizontal slider for the depth control: whole steps from -63 to 63, a
 * read-only value box on the right, and slow Shift-drag.
 */
#include "ui/NimbraDepthSlider.h"

namespace nimbra::ui
{

NimbraDepthSlider::NimbraDepthSlider()
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setRange (-63.0, 63.0, 1.0);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, true, 31, 18);
    slider.setTextValueSuffix ({});
    slider.setVelocityModeParameters (0.12, 1, 0.0, true, juce::ModifierKeys::shiftModifier);
    slider.setWantsKeyboardFocus (true);
    addAndMakeVisible (slider);
}

} // namespace nimbra::ui
