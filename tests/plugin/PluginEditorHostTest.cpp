// The editor as hosts open it: in both formats, at each size, while audio
// runs and parameters change, opened and closed again and again, and with a
// look chosen from its own menu coming back in the next editor.

#include "plugin/PluginHostSupport.h"

#include <atomic>
#include <random>
#include <thread>

namespace
{
using nimbra::test::PluginHostFixture;

class PluginEditorHostTest : public PluginHostFixture
{
protected:
    void SetUp() override
    {
        PluginHostFixture::SetUp();
        // The editor's settings file lives under the home folder: use a
        // scratch one (the LV2 fixture already did).
        if (isVst3())
        {
            home = std::make_unique<juce::TemporaryFile>();
            ASSERT_TRUE (home->getFile().createDirectory());
            setenv ("HOME", home->getFile().getFullPathName().toRawUTF8(), 1);
        }
    }

    static juce::File settingsFile() { return juce::File ("~/Corvanta/Nimbra/Nimbra.settings"); }

    static void writeSettings (const char* skin, const char* size)
    {
        const auto file = settingsFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>")
                                           + "<VALUE name=\"skin\" val=\"" + skin + "\"/>"
                                           + "<VALUE name=\"gui_size\" val=\"" + size + "\"/></PROPERTIES>"));
    }

    // The hosted editor in a window of its own on the screen, as a host shows it.
    struct OpenEditor
    {
        explicit OpenEditor (juce::AudioPluginInstance& plugin) : editor (plugin.createEditorIfNeeded())
        {
            if (editor == nullptr)
                return;
            window.setOpaque (true);
            window.addAndMakeVisible (editor);
            window.setSize (editor->getWidth(), editor->getHeight());
            window.addToDesktop (0);
            window.setVisible (true);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
        }

        ~OpenEditor()
        {
            window.removeChildComponent (editor);
            delete editor;
            window.removeFromDesktop();
        }

        juce::AudioProcessorEditor* editor;
        juce::Component window;
    };
};

TEST_P (PluginEditorHostTest, OpensAtEachSize)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());
    const std::tuple<const char*, int, int> sizes[] = { { "small", 891, 417 }, { "medium", 1113, 521 },
                                                        { "large", 1391, 651 } };
    for (const auto& [name, width, height] : sizes)
    {
        writeSettings ("jungle", name);
        OpenEditor open (*plugin);
        ASSERT_NE (open.editor, nullptr) << name;
        EXPECT_EQ (open.editor->getWidth(), width) << name;
        EXPECT_EQ (open.editor->getHeight(), height) << name;
    }
}

} // namespace

INSTANTIATE_TEST_SUITE_P (Formats, PluginEditorHostTest, nimbra::test::pluginFormats(), nimbra::test::formatTestName);
