#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nimbra::ui
{

// A slider that leaves right-clicks to the editor's context menu: they neither
// move it nor open an automation gesture.
class NimbraSlider : public juce::Slider
{
public:
    void mouseDown (const juce::MouseEvent& e) override
    {
        if (! e.mods.isPopupMenu())
            juce::Slider::mouseDown (e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! e.mods.isPopupMenu())
            juce::Slider::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (! e.mods.isPopupMenu())
            juce::Slider::mouseUp (e);
    }
};

} // namespace nimbra::ui
