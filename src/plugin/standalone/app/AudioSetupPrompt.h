#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

namespace nimbra::standalone
{

// JUCE's audio and MIDI device settings under a message that says why they
// are shown: no audio output could be opened, so nothing can sound. The
// message turns into a confirmation once a device runs.
class AudioSetupPrompt final : public juce::Component, private juce::ChangeListener
{
public:
    AudioSetupPrompt (juce::AudioDeviceManager&, int maxOutputChannels);
    ~AudioSetupPrompt() override;

    // Opens the prompt in a dialog window of its own.
    static void launch (juce::AudioDeviceManager&, int maxOutputChannels);

    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void showDeviceState();

    juce::AudioDeviceManager& deviceManager;
    juce::Label message;
    juce::AudioDeviceSelectorComponent selector;
    bool laying = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSetupPrompt)
};

} // namespace nimbra::standalone
