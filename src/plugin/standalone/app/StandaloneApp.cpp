/*
 * Runs the standalone application. It first installs a factory that gives the processor a
 * StandaloneEditor, then creates the StandaloneWindow on the user settings file. On shutdown the
 * window goes first and the settings are saved after it. On a quit request the plug-in state is
 * saved, and the quit waits until every modal dialog has closed.
 */
#include "plugin/EditorFactory.h"
#include "plugin/standalone/StandaloneEditor.h"
#include "plugin/standalone/app/StandaloneWindow.h"

namespace nimbra::standalone
{

namespace
{
juce::AudioProcessorEditor* createEditor (NimbraAudioProcessor& processor)
{
    return new StandaloneEditor (processor);
}
} // namespace

// The standalone app: JUCE's standalone application with the app's own
// window and editor. Its settings (devices, window position, the synth's
// state, whether the strip is shown) stay in ~/.config/Nimbra.settings.
class StandaloneApp final : public juce::JUCEApplication
{
public:
    StandaloneApp()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
        options.folderName = "~/.config";
        properties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        // Must come before the window is made: the window's constructor runs connectEditor, which
        // only finds the editor when it is a StandaloneEditor.
        nimbra::setEditorFactory (createEditor);
        window = std::make_unique<StandaloneWindow> (getApplicationName(), properties.getUserSettings());
        window->setVisible (true);
    }

    void shutdown() override
    {
        // Destroying the window also clears the strip's MIDI destination; the settings are saved
        // after that.
        window = nullptr;
        properties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->pluginHolder->savePluginState();

        // cancelAllModalComponents returns true when it had dialogs to dismiss; the quit is then
        // retried after 100 ms instead of quitting with them still open.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            // Asynchronous dialogs close first; ask again once they have.
            juce::Timer::callAfterDelay (100, [] {
                // Looks the app up again, since it may be gone by the time the timer fires.
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
        else
        {
            quit();
        }
    }

private:
    juce::ApplicationProperties properties;
    std::unique_ptr<StandaloneWindow> window;
};

} // namespace nimbra::standalone

START_JUCE_APPLICATION (nimbra::standalone::StandaloneApp)
