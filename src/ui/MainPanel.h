#pragma once

#include "ui/EnvelopeTrace.h"
#include "ui/LfoTrace.h"
#include "ui/ModPanel.h"
#include "ui/NimbraKnob.h"
#include "ui/NimbraModulePanel.h"
#include "ui/NimbraSelector.h"
#include "ui/OscillatorPanel.h"
#include "ui/SeqPanel.h"

#include <memory>
#include <vector>

class NimbraAudioProcessor;

namespace nimbra::ui
{

// The synthesis front panel on the editor's 1113 x 521 design canvas: six
// framed modules in three columns with their knobs and selectors, the two
// oscillators, the four traces, the modulation matrix and, in place of the
// mixer, the sequencer page.
class MainPanel : public juce::Component
{
public:
    MainPanel();
    ~MainPanel() override;

    // Binds every control to the processor's parameters and sequence state,
    // and starts the traces; done once.
    void attach (NimbraAudioProcessor& processor);
    bool isAttached() const noexcept { return attached; }

    // Lays out every module and control for the current bounds.
    void reflow();

    // Shows the sequencer page (true) or the synthesis view of the mixer.
    void setLocalViews (bool showSequencer);
    bool isSequencerShown() const noexcept { return seqShown; }

    // The frame artwork drawn over the four traces (may be null).
    void setTraceFrame (const juce::Drawable* frame);

    void lookAndFeelChanged() override;

    NimbraModulePanel oscillatorFrame { "", "", 0 };
    NimbraModulePanel mixerPanel { "MIXER", "MOD MATRIX", 180 };
    NimbraModulePanel filterPanel { "FILTER", "", 0 };
    NimbraModulePanel envelopePanel { "ENV 1", "ENV 2", 117 };
    NimbraModulePanel lfoPanel { "LFO 1", "LFO 2", 136 };
    NimbraModulePanel globalPanel { "GLOBAL", "", 0 };
    OscillatorPanel osc1Panel { "OSC 1", false };
    OscillatorPanel osc2Panel { "OSC 2", true };
    EnvelopeTrace envelopeTrace1, envelopeTrace2;
    LfoTrace lfoTrace1, lfoTrace2;
    juce::TextButton seqToggleButton { "SEQ/ARP" };
    juce::Label vcfLabel, vcaLabel;
    std::unique_ptr<ModPanel> modPanel;
    std::unique_ptr<SeqPanel> seqPanel;
    std::vector<std::unique_ptr<NimbraKnob>> knobs;         // 22, in the order of their table
    std::vector<std::unique_ptr<NimbraSelector>> selectors; // 12, in the order of their table

private:
    std::vector<std::unique_ptr<juce::SliderParameterAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::ComboBoxParameterAttachment>> comboAttachments;
    bool attached = false;
    bool seqShown = false;
};

} // namespace nimbra::ui
