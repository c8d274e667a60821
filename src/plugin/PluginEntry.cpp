#include "processor/NimbraAudioProcessor.h"
#include "ui/NimbraAudioProcessorEditor.h"

namespace
{
// The processor as the plug-in formats and the standalone app create it: the
// same synthesizer, with the designed front panel as its editor.
class NimbraPlugin final : public NimbraAudioProcessor
{
public:
    juce::AudioProcessorEditor* createEditor() override { return new NimbraAudioProcessorEditor (*this); }
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new NimbraPlugin();
}
