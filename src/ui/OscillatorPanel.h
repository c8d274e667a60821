#pragma once

#include "ui/NimbraKnob.h"
#include "ui/NimbraSelector.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace nimbra::ui
{

// One oscillator: its title plate, the model list and the PITCH and TIMBRE
// knobs; the second oscillator also has DETUNE.
class OscillatorPanel : public juce::Component
{
public:
    OscillatorPanel (const juce::String& title, bool isSecond);

    // Binds the controls; `optionId` (DETUNE) may be null.
    void attach (juce::AudioProcessorValueTreeState& state, const char* shapeId, const char* rangeId,
                 const char* parameterId, const char* optionId);

    const juce::String title;
    juce::Label titleLabel;
    NimbraSelector model;
    NimbraKnob pitch { "PITCH" };
    NimbraKnob timbre { "TIMBRE" };
    NimbraKnob detune { "DETUNE" };
    const bool isSecond;

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

private:
    std::unique_ptr<juce::ComboBoxParameterAttachment> modelAttachment;
    std::vector<std::unique_ptr<juce::SliderParameterAttachment>> sliderAttachments;
};

} // namespace nimbra::ui
