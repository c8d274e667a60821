/*
 * Extends JUCE's standalone window. The editor it hosts gets the player's MIDI collector as the
 * strip's destination, along with the holder's settings. The Options menu is rebuilt with a strip
 * toggle. A device prompt opens when no audio device is running. connectEditor must run again
 * whenever the processor's editor is replaced, as after a reset. Menu results arrive
 * asynchronously in handleOptionsResult, which passes JUCE's own items back to handleMenuResult.
 */
#include "plugin/standalone/app/StandaloneWindow.h"

#include "plugin/standalone/app/AudioSetupPrompt.h"

namespace nimbra::standalone
{

namespace
{
// JUCE's own menu ids (StandaloneFilterWindow::handleMenuResult) and ours.
enum OptionsItem
{
    // These four must equal JUCE's own ids, since handleOptionsResult passes them on to
    // handleMenuResult unchanged.
    audioSettingsItem = 1,
    saveStateItem = 2,
    loadStateItem = 3,
    resetItem = 4,
    // Kept outside the range of JUCE's items above, so handleOptionsResult handles it itself.
    stripItem = 100
};

juce::Colour windowColour()
{
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
}
} // namespace

StandaloneWindow::StandaloneWindow (const juce::String& title, juce::PropertySet* settings)
    : juce::StandaloneFilterWindow (title, windowColour(), settings, false)
{
    connectEditor();

    // After the window is on screen, so that the prompt opens over it.
    juce::Component::SafePointer<StandaloneWindow> safeThis (this);
    // Through the SafePointer, the queued call does nothing if the window is deleted before it
    // runs.
    juce::MessageManager::callAsync ([safeThis] {
        if (auto* window = safeThis.getComponent())
            window->promptForAudioDeviceIfSilent();
    });
}

StandaloneWindow::~StandaloneWindow()
{
    // Clears the strip's destination before the collector, held by the plug-in holder, goes away.
    if (auto* editor = getEditor())
        editor->setMidiDestination (nullptr);
}

StandaloneEditor* StandaloneWindow::getEditor() const
{
    // Null when there is no processor or no editor, or when the editor is not a StandaloneEditor.
    if (auto* processor = getAudioProcessor())
        return dynamic_cast<StandaloneEditor*> (processor->getActiveEditor());
    return nullptr;
}

void StandaloneWindow::connectEditor()
{
    if (auto* editor = getEditor())
    {
        editor->setMidiDestination (&pluginHolder->player.getMidiMessageCollector());
        editor->useSettings (pluginHolder->settings.get());
    }
}

void StandaloneWindow::promptForAudioDeviceIfSilent()
{
    auto& devices = getDeviceManager();
    if (devices.getCurrentAudioDevice() != nullptr)
        return;
    // Two outputs unless the processor's main output bus gives its default channel count, taken as
    // at least one.
    int outputs = 2;
    if (auto* processor = getAudioProcessor())
        if (auto* bus = processor->getBus (false, 0))
            outputs = juce::jmax (1, bus->getDefaultLayout().size());
    AudioSetupPrompt::launch (devices, outputs);
}

void StandaloneWindow::buttonClicked (juce::Button*)
{
    const auto* editor = getEditor();

    juce::PopupMenu menu;
    menu.addItem (audioSettingsItem, "Audio/MIDI Settings...");
    menu.addSeparator();
    // Greyed out and unticked when there is no StandaloneEditor.
    menu.addItem (stripItem, "Show keyboard strip", editor != nullptr, editor != nullptr && editor->isStripShown());
    menu.addSeparator();
    menu.addItem (saveStateItem, "Save current state...");
    menu.addItem (loadStateItem, "Load a saved state...");
    menu.addSeparator();
    menu.addItem (resetItem, "Reset to default state");

    juce::Component::SafePointer<StandaloneWindow> safeThis (this);
    // Runs once the menu closes; a dismissed menu gives 0, which falls to the default case and
    // does nothing.
    menu.showMenuAsync (juce::PopupMenu::Options(), [safeThis] (int result) {
        if (auto* window = safeThis.getComponent())
            window->handleOptionsResult (result);
    });
}

void StandaloneWindow::handleOptionsResult (int result)
{
    switch (result)
    {
        case stripItem:
            if (auto* editor = getEditor())
                editor->setStripShown (! editor->isStripShown());
            break;
        case resetItem:
            // JUCE makes a new processor and with it a new editor.
            resetToDefaultState();
            // Hooks up the new editor; without this its strip would send to no MIDI destination
            // and would not read or store the strip setting.
            connectEditor();
            break;
        case audioSettingsItem:
        case saveStateItem:
        case loadStateItem:
            handleMenuResult (result);
            break;
        default:
            break;
    }
}

} // namespace nimbra::standalone
