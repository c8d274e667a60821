#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class NimbraAudioProcessor;

namespace nimbra
{

// What the processor's createEditor() makes. By default the front panel; the
// standalone app sets its own editor (the panel over a keyboard strip)
// before it creates the processor. The plug-in formats never set one.
using EditorFactory = juce::AudioProcessorEditor* (*) (NimbraAudioProcessor&);
void setEditorFactory (EditorFactory) noexcept;

} // namespace nimbra
