/*
 * Stacks the front panel over the keyboard strip for the standalone app and sizes itself from the
 * panel, following the panel's resizes through a component listener. The strip's keyboard state
 * feeds a MidiMessageCollector chosen with setMidiDestination, and a key listener on the top-level
 * window drives the computer keys. Held notes are released whenever focus leaves the window, the
 * strip hides, the channel changes or the destination changes. The strip's visibility is kept in a
 * PropertySet given through useSettings.
 */
#include "plugin/standalone/StandaloneEditor.h"

#include "plugin/standalone/StandaloneLayout.h"
#include "plugin/standalone/StripMidi.h"
#include "ui/SkinRegistry.h"

namespace nimbra::standalone
{

StandaloneEditor::StandaloneEditor (NimbraAudioProcessor& p)
    : juce::AudioProcessorEditor (p), panel (p)
{
    setOpaque (true);
    addAndMakeVisible (panel);
    addAndMakeVisible (strip);
    panel.addComponentListener (this);

    // The probe reads the live key state, so update sees keys that went up while their events were
    // not delivered here.
    keyProbe = [] (int key) { return juce::KeyPress::isKeyCurrentlyDown (key); };

    if (auto* channel = p.getParameterTree().getParameter ("midi.channel"))
    {
        channelAttachment = std::make_unique<juce::ParameterAttachment> (*channel, [this] (float value) {
            strip.setMidiChannel (stripChannelFor (juce::roundToInt (value)));
        });
        // This applies the current parameter value at once, before the first change.
        channelAttachment->sendInitialUpdate();
    }

    juce::Desktop::getInstance().addFocusChangeListener (this);
    fitToPanel();
}

StandaloneEditor::~StandaloneEditor()
{
    // Key input and the channel link are detached before releasing, so nothing restarts or moves
    // notes afterwards. Notes end while the destination still listens, and only then is it
    // detached.
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    listenToKeysOf (nullptr);
    channelAttachment.reset();
    strip.releaseHeldNotes();
    setMidiDestination (nullptr);
    panel.removeComponentListener (this);
}

void StandaloneEditor::setMidiDestination (juce::MidiMessageCollector* newDestination)
{
    if (newDestination == destination)
        return;
    if (destination != nullptr)
    {
        // Whatever the old destination heard start, it hears end.
        strip.releaseHeldNotes();
        strip.getState().removeListener (destination);
    }
    destination = newDestination;
    if (destination != nullptr)
        strip.getState().addListener (destination);
}

void StandaloneEditor::useSettings (juce::PropertySet* newSettings)
{
    // Settings stay null while the stored value is applied, so setStripShown does not write it
    // straight back.
    settings = nullptr;
    if (newSettings != nullptr)
        setStripShown (newSettings->getBoolValue (stripShownSetting, true));
    settings = newSettings;
}

void StandaloneEditor::setStripShown (bool shown)
{
    // Notes are released before the strip hides so none are left hanging. The setting is saved
    // even when the visibility does not change.
    if (! shown)
        strip.releaseHeldNotes();
    if (settings != nullptr)
        settings->setValue (stripShownSetting, shown);
    if (shown == stripShown)
        return;
    stripShown = shown;
    strip.setVisible (shown);
    fitToPanel();
}

void StandaloneEditor::fitToPanel()
{
    const auto panelHeight = panel.getHeight();
    setSize (panel.getWidth(), panelHeight + (stripShown ? stripHeightFor (panelHeight) : 0));
    resized(); // the strip's scale follows the panel even when the size stays
}

void StandaloneEditor::paint (juce::Graphics& g)
{
    g.fillAll (nimbra::ui::SkinRegistry::active().palette.background);
}

void StandaloneEditor::resized()
{
    panel.setTopLeftPosition (0, 0);
    strip.setBounds (0, panel.getBottom(), panel.getWidth(), stripHeightFor (panel.getHeight()));
}

void StandaloneEditor::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (wasResized)
        fitToPanel();
}

void StandaloneEditor::globalFocusChanged (juce::Component* focusedComponent)
{
    // The focus went to another window, or to none when the window lost it.
    if (focusedComponent == nullptr || focusedComponent->getTopLevelComponent() != getTopLevelComponent())
        strip.releaseHeldNotes();
}

void StandaloneEditor::parentHierarchyChanged()
{
    // The key listener moves to whichever window now holds the editor, or detaches when there is
    // none.
    listenToKeysOf (getTopLevelComponent());
}

void StandaloneEditor::listenToKeysOf (juce::Component* window)
{
    if (window == keySource.getComponent())
        return;
    if (auto* old = keySource.getComponent())
        old->removeKeyListener (&windowKeys);
    keySource = window;
    if (window != nullptr)
        window->addKeyListener (&windowKeys);
}

bool StandaloneEditor::WindowKeys::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // While the strip is hidden, keys go unused and pass on to other handlers.
    return editor.stripShown && editor.strip.keyPressedOnComputer (key);
}

bool StandaloneEditor::WindowKeys::keyStateChanged (bool, juce::Component*)
{
    if (! editor.stripShown)
        return false;
    // Letters typed into a text field (a preset name) play nothing; their
    // keys coming up still end the notes they held before.
    const bool typing = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr;
    return editor.strip.updateComputerKeys (editor.keyProbe, ! typing);
}

} // namespace nimbra::standalone
