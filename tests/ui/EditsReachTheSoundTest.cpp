// Edits made on the pages reach the sound: a modulation routed in the matrix
// and a step programmed on the sequencer page change what the synth plays.

#include "processor/NimbraAudioProcessor.h"
#include "ui/MainPanel.h"
#include "ui/NimbraLookAndFeel.h"

#include "UiTestSupport.h"

namespace nimbra::ui
{
namespace
{

// One key held for a second at 48 kHz; the rendered left channel.
std::vector<float> renderHeldKey (NimbraAudioProcessor& processor)
{
    processor.prepareToPlay (48000.0, 480);
    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, 480);
    juce::MidiBuffer midi;
    for (int block = 0; block < 100; ++block)
    {
        midi.clear();
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
        processor.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 480);
    }
    processor.releaseResources();
    return out;
}

double difference (const std::vector<float>& a, const std::vector<float>& b)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs (a[i] - b[i]);
    return sum / static_cast<double> (a.size());
}

class EditsReachTheSound : public ::testing::Test
{
protected:
    EditsReachTheSound()
    {
        panel.setLookAndFeel (&lookAndFeel);
        panel.setBounds (0, 0, 1113, 521);
        panel.attach (edited);
        panel.reflow();
    }
    ~EditsReachTheSound() override { panel.setLookAndFeel (nullptr); }

    NimbraAudioProcessor plain, edited;
    NimbraLookAndFeel lookAndFeel;
    MainPanel panel;
};

TEST_F (EditsReachTheSound, BothProcessorsPlayAlikeUntilEdited)
{
    EXPECT_EQ (difference (renderHeldKey (plain), renderHeldKey (edited)), 0.0);
}

TEST_F (EditsReachTheSound, AModulationRoutedInTheMatrix)
{
    // Row 1: LFO 1 on oscillator 1's pitch, full depth.
    auto& row = *panel.modPanel->rows[0];
    row.sourceBox.setSelectedId (1, juce::sendNotificationSync);      // "LFO 1"
    row.destinationBox.setSelectedId (5, juce::sendNotificationSync); // "VCO 1"
    row.depth->slider.setValue (63.0, juce::sendNotificationSync);
    EXPECT_GT (difference (renderHeldKey (plain), renderHeldKey (edited)), 1e-5); // alike, they match exactly
}

TEST_F (EditsReachTheSound, AStepProgrammedOnTheSequencerPage)
{
    auto& page = *panel.seqPanel;
    page.selectors[0]->box.setSelectedItemIndex (2, juce::sendNotificationSync); // MODE "Sequence"
    plain.getParameterTree().getParameter ("seq.mode")->setValueNotifyingHost (1.0f);
    const auto before = difference (renderHeldKey (plain), renderHeldKey (edited));
    EXPECT_EQ (before, 0.0) << "both play the default sequence";

    page.setEditorView (true);
    page.stepButtons[0].triggerClick();
    test::pumpMessages();
    page.noteKnob.slider.setValue (84.0, juce::sendNotificationSync); // step 1 two octaves up
    EXPECT_GT (difference (renderHeldKey (plain), renderHeldKey (edited)), 1e-5); // alike, they match exactly
}

} // namespace
} // namespace nimbra::ui
