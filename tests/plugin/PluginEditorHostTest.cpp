// The editor as hosts open it: in both formats, at each size, while audio
// runs and parameters change, opened and closed again and again, and with a
// look chosen from its own menu coming back in the next editor.

#include "plugin/PluginHostSupport.h"
#include "plugin/ScreenRobot.h"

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

        // Until the editor has painted over the host's window (and over the
        // black of a new X window) at `at`. A plug-in window that missed its
        // first exposure (it happens on a busy machine with the LV2 UI) is
        // shown again, as a window manager would on the next exposure.
        bool waitForPaint (nimbra::test::ScreenRobot& robot, juce::Point<int> at)
        {
            auto unpainted = [&] {
                const auto pixel = robot.pixelAt (at.x, at.y);
                return pixel == hostColour || pixel == juce::Colours::black;
            };
            for (int round = 0; round < 2; ++round)
            {
                for (int i = 0; i < 100 && unpainted(); ++i)
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
                if (! unpainted())
                {
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
                    return true;
                }
                window.setVisible (false);
                juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
                window.setVisible (true);
            }
            return false;
        }

        // The host's window, in a colour no editor shows, until the editor covers it.
        struct Window final : juce::Component
        {
            void paint (juce::Graphics& g) override { g.fillAll (hostColour); }
        };

        juce::AudioProcessorEditor* editor;
        Window window;
    };

    static inline const juce::Colour hostColour { 0xffff00ff };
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

TEST_P (PluginEditorHostTest, StaysOpenWhileAudioRunsAndParametersMove)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 480);
    OpenEditor open (*plugin);
    ASSERT_NE (open.editor, nullptr);

    // The audio thread plays notes and moves random parameters every 10 ms
    // (a block of 480 samples), as a host's automation does.
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<long> nonFinite { 0 };
    std::thread audio ([&] {
        std::mt19937 random (7);
        const auto parameters = plugin->getParameters();
        juce::AudioBuffer<float> buffer (plugin->getTotalNumOutputChannels(), 480);
        juce::MidiBuffer midi;
        for (int block = 0; running; ++block)
        {
            auto* parameter = parameters[static_cast<int> (random() % static_cast<unsigned> (parameters.size()))];
            parameter->setValue (std::uniform_real_distribution<float> (0.0f, 1.0f) (random));
            midi.clear();
            if (block % 25 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 24, (juce::uint8) 100), 0);
            if (block % 25 == 20)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
            buffer.clear();
            plugin->processBlock (buffer, midi);
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        ++nonFinite;
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    });
    juce::MessageManager::getInstance()->runDispatchLoopUntil (5000);
    running = false;
    audio.join();

    EXPECT_GT (blocks.load(), 200);
    EXPECT_EQ (nonFinite.load(), 0);
    EXPECT_EQ (open.editor->getWidth(), 1113);
}

TEST_P (PluginEditorHostTest, OpensAndClosesTwentyTimesInARow)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    for (int i = 0; i < 20; ++i)
    {
        OpenEditor open (*plugin);
        ASSERT_NE (open.editor, nullptr) << i;
        EXPECT_EQ (open.editor->getHeight(), 521) << i;
    }
}

// A look chosen with the mouse from the editor's own menu, as a user does:
// right-click, a sub-menu, an item.
class MenuUser
{
public:
    explicit MenuUser (nimbra::test::ScreenRobot& r) : robot (r) {}

    // Chooses item `subItem` (of `subCount`) in sub-menu `rootItem` of the
    // context menu opened by a right-click at (x, y). A gesture that went
    // astray (the plug-in's window sees the pointer only when its host lets
    // it run, so a click can land before a menu has caught up) is tried once
    // more, from a closed menu.
    bool choose (int x, int y, int rootItem, int subItem, int subCount)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            if (tryChoose (x, y, rootItem, subItem, subCount))
                return true;
            robot.click (x + 300, y - 80); // a click beside any menu closes it
            waitForPopups (0);
        }
        return false;
    }

private:
    bool tryChoose (int x, int y, int rootItem, int subItem, int subCount)
    {
        robot.click (x, y, true);
        const auto root = waitForPopups (1);
        if (root.empty())
            return false;
        clickItem (root.back(), rootItem, 4);
        const auto withSub = waitForPopups (2);
        if (withSub.size() < 2)
            return false;
        clickItem (withSub.back(), subItem, subCount);
        const auto closed = waitForPopups (0).empty();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (400); // the editor repaints
        return closed;
    }

    std::vector<juce::Rectangle<int>> waitForPopups (std::size_t count)
    {
        for (int i = 0; i < 40; ++i)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            const auto popups = robot.popupWindows();
            if (popups.size() == count)
                return popups;
        }
        return robot.popupWindows();
    }

    // Menu items share the window's height inside a 2-pixel border. The
    // pointer rests on the item first, so that the menu highlights it.
    void clickItem (juce::Rectangle<int> menu, int item, int count)
    {
        const auto itemHeight = static_cast<float> (menu.getHeight() - 4) / static_cast<float> (count);
        const auto x = menu.getCentreX();
        const auto y = menu.getY() + 2 + juce::roundToInt (itemHeight * (static_cast<float> (item) + 0.5f));
        robot.moveTo (x, y);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (250);
        robot.click (x, y);
    }

    nimbra::test::ScreenRobot& robot;
};

TEST_P (PluginEditorHostTest, ALookChosenFromItsMenuComesBackInTheNextEditor)
{
    nimbra::test::ScreenRobot robot;
    ASSERT_TRUE (robot.isAvailable()) << "needs an X server with the XTest extension";
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    settingsFile().deleteFile();

    // A blank spot of the panel, between the preset bar and the logo.
    const juce::Point<int> blank { 560, 125 };
    {
        OpenEditor open (*plugin);
        ASSERT_NE (open.editor, nullptr);
        ASSERT_TRUE (open.waitForPaint (robot, blank));
        EXPECT_GT (robot.pixelAt (blank.x, blank.y).getBrightness(), 0.7f) << "pastel, the default";

        MenuUser user (robot);
        ASSERT_TRUE (user.choose (blank.x, blank.y, 0, 3, 5)) << "Skin > Jungle";
        EXPECT_LT (robot.pixelAt (blank.x, blank.y).getBrightness(), 0.15f) << "jungle at once";
        ASSERT_TRUE (user.choose (blank.x, blank.y, 2, 2, 3)) << "GUI Size > Large";
        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
        EXPECT_EQ (open.editor->getWidth(), 1391) << "the plug-in asked its host for the room";
        EXPECT_EQ (open.editor->getHeight(), 651);
    }

    const auto text = settingsFile().loadFileAsString();
    EXPECT_TRUE (text.contains ("\"skin\" val=\"jungle\"")) << text;
    EXPECT_TRUE (text.contains ("\"gui_size\" val=\"large\"")) << text;

    OpenEditor again (*plugin);
    ASSERT_NE (again.editor, nullptr);
    EXPECT_EQ (again.editor->getWidth(), 1391);
    EXPECT_EQ (again.editor->getHeight(), 651);
    const auto scaled = (blank.toFloat() * (651.0f / 521.0f)).toInt();
    ASSERT_TRUE (again.waitForPaint (robot, scaled));
    EXPECT_LT (robot.pixelAt (scaled.x, scaled.y).getBrightness(), 0.15f) << "still jungle";
}

} // namespace

INSTANTIATE_TEST_SUITE_P (Formats, PluginEditorHostTest, nimbra::test::pluginFormats(), nimbra::test::formatTestName);
