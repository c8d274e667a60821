/*
 * Pairs JUCE's device selector with a status label and keeps both in step with the device manager.
 * The constructor subscribes to the manager's change broadcasts, so every device change reruns
 * showDeviceState, which rewrites the label and repaints the warning band. The dialog's height
 * follows the selector's. resized lays out both components while the laying flag is set.
 * childBoundsChanged resizes the dialog only when the selector changed size outside that layout.
 */
#include "plugin/standalone/app/AudioSetupPrompt.h"

namespace nimbra::standalone
{

namespace
{
// Pixels kept for the message above the selector; the selector gets the rest of the height.
constexpr int messageHeight = 78;
constexpr int width = 520;
} // namespace

AudioSetupPrompt::AudioSetupPrompt (juce::AudioDeviceManager& manager, int maxOutputChannels)
    : deviceManager (manager),
      // The same choices as the app's "Audio/MIDI Settings...": outputs
      // only, MIDI inputs, channels in stereo pairs.
      selector (manager, 0, 0, 0, maxOutputChannels, true, false, true, false)
{
    setOpaque (true);
    message.setJustificationType (juce::Justification::centredLeft);
    message.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (message);
    addAndMakeVisible (selector);
    deviceManager.addChangeListener (this);
    showDeviceState();
    // The first, generous size gives the selector room to lay out its rows; the second fits the
    // dialog to the height the selector has after that.
    setSize (width, messageHeight + 420);
    setSize (width, messageHeight + selector.getHeight());
}

AudioSetupPrompt::~AudioSetupPrompt()
{
    // Unsubscribes so that the manager cannot call back into a destroyed prompt.
    deviceManager.removeChangeListener (this);
}

void AudioSetupPrompt::launch (juce::AudioDeviceManager& manager, int maxOutputChannels)
{
    juce::DialogWindow::LaunchOptions options;
    auto prompt = std::make_unique<AudioSetupPrompt> (manager, maxOutputChannels);
    options.dialogBackgroundColour = prompt->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    // The dialog window takes ownership of the prompt; launchAsync returns at once rather than
    // waiting for the dialog to close.
    options.content.setOwned (prompt.release());
    options.dialogTitle = "Nimbra: no audio output";
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.launchAsync();
}

void AudioSetupPrompt::showDeviceState()
{
    if (auto* device = deviceManager.getCurrentAudioDevice())
    {
        message.setText ("Nimbra plays through \"" + device->getName() + "\" (" + device->getTypeName()
                             + "). You can close this window.",
                         juce::dontSendNotification);
        // Goes back to the look-and-feel text colour, since the light band is no longer painted
        // once a device runs.
        message.setColour (juce::Label::textColourId, findColour (juce::Label::textColourId));
    }
    else
    {
        message.setText ("No audio output could be opened, so Nimbra cannot make a sound.\n"
                         "Choose an output device below. For JACK, start the JACK server first "
                         "(under PipeWire, start the app with pw-jack).",
                         juce::dontSendNotification);
        // Black keeps the warning readable on the light band that paint draws behind the label.
        message.setColour (juce::Label::textColourId, juce::Colours::black);
    }
    repaint();
}

void AudioSetupPrompt::changeListenerCallback (juce::ChangeBroadcaster*)
{
    showDeviceState();
}

void AudioSetupPrompt::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    if (deviceManager.getCurrentAudioDevice() == nullptr)
    {
        // The warning stands out on a light band, whatever the colours around it.
        g.setColour (juce::Colour (0xfff6d98a));
        g.fillRect (message.getBounds().expanded (8, 6));
    }
}

void AudioSetupPrompt::resized()
{
    // While this is set, childBoundsChanged ignores the selector's new bounds, so this layout
    // cannot resize the dialog again from inside itself.
    const juce::ScopedValueSetter<bool> layout (laying, true);
    auto area = getLocalBounds();
    message.setBounds (area.removeFromTop (messageHeight).reduced (14, 10));
    selector.setBounds (area);
}

void AudioSetupPrompt::childBoundsChanged (juce::Component* child)
{
    // The device settings take the height their rows need (more once a
    // device is chosen); the dialog grows with them.
    if (child == &selector && ! laying)
        setSize (getWidth(), messageHeight + selector.getHeight());
}

} // namespace nimbra::standalone

