#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace nimbra::ui
{

// Binds a combo box whose item ids are engine ids + 1 to an integer
// parameter. A value the box does not offer is shown as its name with no
// item selected; a choice reaches the host as one complete gesture.
class EngineIdComboAttachment : private juce::ComboBox::Listener
{
public:
    using NameFunction = std::function<juce::String (int)>;

    EngineIdComboAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                             juce::ComboBox& box, NameFunction name);
    ~EngineIdComboAttachment() override;

private:
    void parameterChanged (float engineId);
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox& box;
    NameFunction name;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    bool ignoreCallbacks = false;
};

} // namespace nimbra::ui
