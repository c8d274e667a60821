#include "plugin/EditorFactory.h"
#include "processor/NimbraAudioProcessor.h"
#include "ui/NimbraAudioProcessorEditor.h"

namespace
{
nimbra::EditorFactory editorFactory = nullptr;

// The processor as the plug-in formats and the standalone app create it: the
// same synthesizer, with the designed front panel as its editor.
class NimbraPlugin final : public NimbraAudioProcessor
{
public:
    juce::AudioProcessorEditor* createEditor() override
    {
        if (editorFactory != nullptr)
            return editorFactory (*this);
        return new NimbraAudioProcessorEditor (*this);
    }
};
} // namespace

void nimbra::setEditorFactory (EditorFactory factory) noexcept
{
    editorFactory = factory;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new NimbraPlugin();
}
