#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nimbra::ui
{

// A drop-down list with its caption above; items have the ids 1 to n.
class NimbraSelector : public juce::Component
{
public:
    NimbraSelector (const juce::String& caption, const juce::StringArray& items, bool emphasised = false);

    juce::Label label;
    juce::ComboBox box;
    const bool emphasised;

    void resized() override;
    void lookAndFeelChanged() override;
};

} // namespace nimbra::ui
