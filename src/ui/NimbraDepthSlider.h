#pragma once

#include "ui/NimbraSlider.h"

namespace nimbra::ui
{

// A horizontal bipolar depth from -63 to 63, drawn as a bar from its centre.
class NimbraDepthSlider : public juce::Component
{
public:
    NimbraDepthSlider();

    NimbraSlider slider;

    void resized() override { slider.setBounds (getLocalBounds()); }
};

} // namespace nimbra::ui
