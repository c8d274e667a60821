#pragma once

#include "state/SequenceState.h"
#include "ui/NimbraKnob.h"
#include "ui/NimbraSelector.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class NimbraAudioProcessor;

namespace nimbra::ui
{

// The sequencer page: the arpeggiator view (host parameters) and the step
// editor (the processor's sequence state, written one field or one step at
// a time). The page owns no pattern: it shows the sequence state and
// refreshes asynchronously whenever the state announces a change.
class SeqPanel : public juce::Component,
                 private nimbra::SequenceState::Listener,
                 private juce::AsyncUpdater
{
public:
    SeqPanel();
    ~SeqPanel() override;

    // Binds the page to the processor; done once.
    void attach (NimbraAudioProcessor& processor);

    void reflow();
    void setEditorView (bool showStepEditor);
    bool isEditorView() const noexcept { return editorView; }

    // Copies the sequence state into the controls (nothing before attach).
    void refreshSequenceControls();

    // Writes the selected step (locked write, then every listener hears it).
    void writeSelectedStep (std::uint8_t dataA, std::uint8_t dataB);

    int getSelectedStep() const noexcept { return selectedStep; }

    std::vector<std::unique_ptr<NimbraKnob>> knobs;         // TEMPO, SWING, GATE
    std::vector<std::unique_ptr<NimbraSelector>> selectors; // MODE, CLOCK, DIRECTION, PATTERN, OCTAVES, DIVISION
    juce::TextButton arpViewButton { "ARP" };
    juce::TextButton seqViewButton { "SEQ" };
    std::array<juce::TextButton, 16> stepButtons;
    NimbraKnob lengthKnob { "LENGTH" };
    NimbraKnob startKnob { "START" };
    NimbraKnob noteKnob { "NOTE" };
    NimbraSelector eventSelector;
    NimbraKnob velocityKnob { "VELOCITY" };
    NimbraKnob valueKnob { "VALUE" };
    NimbraSelector grooveSelector;

private:
    void sequenceStateChanged() override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override { refreshSequenceControls(); }

    NimbraSelector& clockSelector() { return *selectors[1]; }
    NimbraSelector& patternSelector() { return *selectors[3]; }
    void updateTempoAvailability();
    void patternChosen();
    std::uint16_t readSelectedStep() const;
    // Reads the selected step, lets `change` edit its two bytes and writes it.
    void editSelectedStep (const std::function<void (std::uint8_t& dataA, std::uint8_t& dataB)>& change);

    std::vector<std::unique_ptr<juce::SliderParameterAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::ComboBoxParameterAttachment>> comboAttachments;
    std::unique_ptr<juce::ParameterAttachment> patternAttachment;
    nimbra::SequenceState* sequenceState = nullptr;
    int selectedStep = 0;
    bool editorView = false;
    bool updating = false;
    bool attached = false;
};

} // namespace nimbra::ui
