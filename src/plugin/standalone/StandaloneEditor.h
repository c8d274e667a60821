#pragma once

#include "plugin/standalone/KeyboardStrip.h"
#include "ui/NimbraAudioProcessorEditor.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace nimbra::standalone
{

// The standalone app's editor: the front panel with the keyboard strip under
// it. It takes the panel's size and follows it when the panel's own menu
// changes the size. The strip plays on the channel the synth listens to and
// hands its notes to a MIDI destination: in the app, the collector that the
// audio callback also reads the MIDI devices from, so the notes reach the
// processor exactly as a MIDI keyboard's would. The computer's keys play
// wherever the keyboard focus is in the window (text fields excepted). Every
// note the strip holds ends when the focus leaves the window, when the strip
// is hidden and when the editor closes. Message thread only.
class StandaloneEditor final : public juce::AudioProcessorEditor,
                               private juce::ComponentListener,
                               private juce::FocusChangeListener
{
public:
    // The setting that remembers whether the strip is shown.
    static constexpr const char* stripShownSetting = "keyboardStripShown";

    explicit StandaloneEditor (NimbraAudioProcessor&);
    ~StandaloneEditor() override;

    // Where the strip's notes go (null: nowhere). The collector must outlive
    // this editor or be replaced first.
    void setMidiDestination (juce::MidiMessageCollector*);

    // Reads whether the strip is shown from `settings` (shown when the
    // setting is missing) and writes every later change there. Null forgets
    // the settings.
    void useSettings (juce::PropertySet* settings);

    // Shows or hides the strip and resizes to fit; hiding releases its notes.
    void setStripShown (bool shown);
    bool isStripShown() const noexcept { return stripShown; }

    // Ends every note the strip holds.
    void releaseHeldNotes() { strip.releaseHeldNotes(); }

    // Where the computer keys' state is read; JUCE's own by default.
    void setKeyProbe (ComputerKeyboard::KeyProbe probe) { keyProbe = std::move (probe); }

    NimbraAudioProcessorEditor& getPanel() noexcept { return panel; }
    KeyboardStrip& getStrip() noexcept { return strip; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void globalFocusChanged (juce::Component* focusedComponent) override;
    void parentHierarchyChanged() override;

    // Hears the keys of the whole window: a listener on its top-level
    // component gets every key that no component inside has used.
    struct WindowKeys final : juce::KeyListener
    {
        explicit WindowKeys (StandaloneEditor& e) : editor (e) {}
        bool keyPressed (const juce::KeyPress&, juce::Component*) override;
        bool keyStateChanged (bool isKeyDown, juce::Component*) override;
        StandaloneEditor& editor;
    };

    void fitToPanel();
    void listenToKeysOf (juce::Component* window);

    NimbraAudioProcessorEditor panel;
    KeyboardStrip strip;
    bool stripShown = true;
    juce::MidiMessageCollector* destination = nullptr;
    juce::PropertySet* settings = nullptr;
    ComputerKeyboard::KeyProbe keyProbe;
    WindowKeys windowKeys { *this };
    juce::Component::SafePointer<juce::Component> keySource;
    std::unique_ptr<juce::ParameterAttachment> channelAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneEditor)
};

} // namespace nimbra::standalone
