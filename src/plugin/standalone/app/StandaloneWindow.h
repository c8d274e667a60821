#pragma once

#include "plugin/standalone/StandaloneEditor.h"
#include "plugin/standalone/app/JuceStandaloneWindow.h"

namespace nimbra::standalone
{

// JUCE's standalone window (devices, settings, state files and the
// "Options" menu) around the app's editor: its menu gains an item that
// shows or hides the keyboard strip, the strip's notes join the MIDI
// devices' on their way into the processor, and when no audio output could
// be opened the device settings come up with a message saying so.
class StandaloneWindow final : public juce::StandaloneFilterWindow
{
public:
    StandaloneWindow (const juce::String& title, juce::PropertySet* settings);
    ~StandaloneWindow() override;

    StandaloneEditor* getEditor() const;

private:
    void buttonClicked (juce::Button*) override;
    void handleOptionsResult (int result);
    void connectEditor();
    void promptForAudioDeviceIfSilent();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneWindow)
};

} // namespace nimbra::standalone
