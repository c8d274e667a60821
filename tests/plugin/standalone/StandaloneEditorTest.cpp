#include "StandaloneTestSupport.h"

#include "plugin/standalone/StandaloneLayout.h"

namespace nimbra::standalone
{
namespace
{

using nimbra::ui::GuiSize;

class StandaloneEditorTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        window.reset();
        editor.reset();
        nimbra::test::pumpMessages();
        nimbra::test::removeSettings();
    }

    StandaloneEditor& open()
    {
        editor = std::make_unique<StandaloneEditor> (processor);
        recorder = std::make_unique<test::NoteRecorder> (editor->getStrip().getState());
        editor->setKeyProbe (held.probe());
        return *editor;
    }

    // The editor as the app's window holds it, on the display.
    juce::ComponentPeer& openInWindow()
    {
        open();
        window = std::make_unique<juce::DocumentWindow> ("Nimbra test", juce::Colours::black, 0);
        window->setContentNonOwned (editor.get(), true);
        window->setVisible (true);
        nimbra::test::pumpMessages (50);
        return *window->getPeer();
    }

    StripKeyboard& keyboard() { return editor->getStrip().getKeyboard(); }

    // Asks the display for the keyboard focus of `window`. Other test
    // programs on the same display may hold or take it, so it asks again a
    // few times.
    static bool takeFocus (juce::Component& window)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            window.grabKeyboardFocus();
            if (window.hasKeyboardFocus (true))
                return true;
            nimbra::test::pumpMessages (10);
        }
        return false;
    }

    void setMidiChannelParameter (int channel)
    {
        auto* parameter = processor.getParameterTree().getParameter ("midi.channel");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (channel)));
    }

    NimbraAudioProcessor processor;
    std::unique_ptr<StandaloneEditor> editor;
    std::unique_ptr<test::NoteRecorder> recorder;
    std::unique_ptr<juce::DocumentWindow> window;
    test::HeldKeys held;
};

// The window's content is the front panel with the strip under it, at each
// of the three sizes the panel's own menu offers, and it follows when the
// panel changes size.
TEST_F (StandaloneEditorTest, SizeAtEachEditorSize)
{
    struct Case
    {
        GuiSize size;
        int width;
        int panelHeight;
        int stripHeight;
    };
    const Case cases[] = {
        { GuiSize::small, 891, 417, 67 },
        { GuiSize::medium, 1113, 521, 84 },
        { GuiSize::large, 1391, 651, 105 },
    };

    auto& e = open();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "size " << static_cast<int> (c.size));
        EXPECT_EQ (standaloneEditorBounds (c.size, true), juce::Rectangle<int> (c.width, c.panelHeight + c.stripHeight));
        EXPECT_EQ (standaloneEditorBounds (c.size, false), juce::Rectangle<int> (c.width, c.panelHeight));

        e.getPanel().applyGuiSize (c.size, false);
        EXPECT_EQ (e.getBounds(), standaloneEditorBounds (c.size, true));
        EXPECT_EQ (e.getPanel().getBounds(), juce::Rectangle<int> (c.width, c.panelHeight));
        EXPECT_EQ (e.getStrip().getBounds(), juce::Rectangle<int> (0, c.panelHeight, c.width, c.stripHeight));
        // The keys fill the strip beside the octave panel, down to its bottom.
        EXPECT_EQ (keyboard().getBottom(), c.stripHeight);
        EXPECT_EQ (keyboard().getRight(), c.width);
        EXPECT_GT (keyboard().getWidth(), c.width * 8 / 10);

        e.setStripShown (false);
        EXPECT_EQ (e.getBounds(), standaloneEditorBounds (c.size, false));
        EXPECT_FALSE (e.getStrip().isVisible());
        e.setStripShown (true);
        EXPECT_EQ (e.getBounds(), standaloneEditorBounds (c.size, true));
    }

    // A size change while the strip is hidden, then showing it again.
    e.setStripShown (false);
    e.getPanel().applyGuiSize (GuiSize::small, false);
    EXPECT_EQ (e.getBounds(), standaloneEditorBounds (GuiSize::small, false));
    e.setStripShown (true);
    EXPECT_EQ (e.getBounds(), standaloneEditorBounds (GuiSize::small, true));
}

// The window follows the content when the panel's menu changes its size.
TEST_F (StandaloneEditorTest, WindowFollowsThePanelsSize)
{
    openInWindow();
    for (auto size : { GuiSize::large, GuiSize::small, GuiSize::medium })
    {
        editor->getPanel().applyGuiSize (size, false);
        EXPECT_EQ (window->getContentComponent()->getLocalBounds(), standaloneEditorBounds (size, true));
        const auto border = window->getContentComponentBorder();
        EXPECT_EQ (window->getWidth(), standaloneEditorBounds (size, true).getWidth() + border.getLeftAndRight());
        EXPECT_EQ (window->getHeight(), standaloneEditorBounds (size, true).getHeight() + border.getTopAndBottom());
    }
}

TEST_F (StandaloneEditorTest, StripChoiceIsRemembered)
{
    juce::PropertySet settings;
    {
        auto& e = open();
        e.useSettings (&settings);
        EXPECT_TRUE (e.isStripShown());
        e.setStripShown (false);
        EXPECT_FALSE (settings.getBoolValue (StandaloneEditor::stripShownSetting, true));
    }
    {
        auto& e = open();
        e.useSettings (&settings);
        EXPECT_FALSE (e.isStripShown());
        EXPECT_EQ (e.getHeight(), e.getPanel().getHeight());
        e.setStripShown (true);
        EXPECT_TRUE (settings.getBoolValue (StandaloneEditor::stripShownSetting, false));
    }
}

// The click's height on the key sets the velocity: the front edge plays
// louder than the far end, on white and black keys alike.
TEST_F (StandaloneEditorTest, ClickPlaysWithVelocityFromItsHeight)
{
    openInWindow(); // clicks land only on components on the screen
    for (int note : { 60, 61, 35 })
    {
        SCOPED_TRACE (note);
        recorder->events.clear();
        test::pressKey (keyboard(), note, 0.05f);
        test::releaseKey (keyboard(), note, 0.05f);
        test::pressKey (keyboard(), note, 0.95f);
        test::releaseKey (keyboard(), note, 0.95f);

        const auto ons = recorder->ons();
        ASSERT_EQ (ons.size(), 2u);
        EXPECT_EQ (ons[0].note, note);
        EXPECT_EQ (ons[1].note, note);
        EXPECT_EQ (ons[0].channel, 1);
        EXPECT_GE (ons[0].velocity, 20.0f / 127.0f);
        EXPECT_LT (ons[0].velocity, 40.0f / 127.0f);
        EXPECT_GT (ons[1].velocity, 115.0f / 127.0f);
        EXPECT_TRUE (recorder->sounding().empty());
    }
}

// The strip plays on the channel the synth listens to; a change of channel
// ends what was held on the old one.
TEST_F (StandaloneEditorTest, StripPlaysOnTheSynthsChannel)
{
    setMidiChannelParameter (7);
    openInWindow(); // clicks land only on components on the screen
    EXPECT_EQ (editor->getStrip().getMidiChannel(), 7);
    test::pressKey (keyboard(), 60, 0.8f);
    held.down = { 'f' };
    editor->getStrip().updateComputerKeys (held.probe(), true);
    EXPECT_EQ (recorder->sounding(), (std::multiset<juce::String> { "7:60", "7:65" }));

    setMidiChannelParameter (0); // Omni
    EXPECT_EQ (editor->getStrip().getMidiChannel(), 1);
    EXPECT_TRUE (recorder->sounding().empty());
    test::releaseKey (keyboard(), 60, 0.8f);

    test::pressKey (keyboard(), 62, 0.8f);
    EXPECT_EQ (recorder->sounding(), (std::multiset<juce::String> { "1:62" }));

    setMidiChannelParameter (16);
    EXPECT_EQ (editor->getStrip().getMidiChannel(), 16);
}

TEST_F (StandaloneEditorTest, HidingTheStripReleasesItsNotes)
{
    openInWindow(); // clicks land only on components on the screen
    test::pressKey (keyboard(), 48, 0.5f);
    held.down = { 'a', 'e' };
    editor->getStrip().updateComputerKeys (held.probe(), true);
    ASSERT_EQ (recorder->sounding().size(), 3u);

    editor->setStripShown (false);
    EXPECT_TRUE (recorder->sounding().empty());
    for (int note = 0; note < 128; ++note)
        EXPECT_FALSE (editor->getStrip().getState().isNoteOnForChannels (0xffff, note)) << note;
}

// The computer's keys play through the window: keys go to its top-level
// component when nothing inside uses them. Z and X move the octave, shown on
// the strip; a held key ends its own note.
TEST_F (StandaloneEditorTest, ComputerKeysPlayThroughTheWindow)
{
    auto& peer = openInWindow();
    auto& strip = editor->getStrip();
    EXPECT_EQ (strip.getOctaveText(), "C4");
    EXPECT_EQ (keyboard().letterFor (60), "A");
    EXPECT_EQ (keyboard().letterFor (78), "]");
    EXPECT_EQ (keyboard().letterFor (79), "");

    held.down = { 'a' };
    EXPECT_TRUE (peer.handleKeyUpOrDown (true));
    EXPECT_EQ (recorder->sounding(), (std::multiset<juce::String> { "1:60" }));

    EXPECT_TRUE (peer.handleKeyPress (juce::KeyPress ('x')));
    EXPECT_EQ (strip.getOctave(), 5);
    EXPECT_EQ (strip.getOctaveText(), "C5");
    EXPECT_EQ (keyboard().letterFor (72), "A");
    // The played keys stay in view.
    EXPECT_LE (keyboard().getLowestVisibleKey(), 72);
    EXPECT_GT (keyboard().getRectangleForKey (90).getRight(), 0.0f);
    EXPECT_LT (keyboard().getRectangleForKey (90).getRight(), static_cast<float> (keyboard().getWidth()));

    held.down = { 'a', 'j' };
    EXPECT_TRUE (peer.handleKeyUpOrDown (true));
    held.down.clear();
    EXPECT_TRUE (peer.handleKeyUpOrDown (false));
    EXPECT_TRUE (recorder->sounding().empty());
    ASSERT_EQ (recorder->ons().size(), 2u);
    EXPECT_EQ (recorder->ons()[1].note, 83);

    for (int i = 0; i < 12; ++i)
        peer.handleKeyPress (juce::KeyPress ('Z', juce::ModifierKeys::shiftModifier, 'Z'));
    EXPECT_EQ (strip.getOctave(), -1);
    EXPECT_EQ (strip.getOctaveText(), "C-1");

    // Keys that play nothing are left to the window; so is Ctrl+Z.
    EXPECT_FALSE (peer.handleKeyPress (juce::KeyPress ('q')));
    EXPECT_FALSE (peer.handleKeyPress (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 'z')));
    EXPECT_EQ (strip.getOctave(), -1);

    // A hidden strip plays nothing.
    editor->setStripShown (false);
    held.down = { 'a' };
    EXPECT_FALSE (peer.handleKeyUpOrDown (true));
    EXPECT_FALSE (peer.handleKeyPress (juce::KeyPress ('x')));
    EXPECT_TRUE (recorder->sounding().empty());
}

// When the window loses the keyboard focus, every note the strip holds
// ends: those of the mouse and those of the computer's keys.
TEST_F (StandaloneEditorTest, FocusLossReleasesEveryHeldNote)
{
    auto& peer = openInWindow();
    ASSERT_TRUE (takeFocus (*window)) << "the display gave the window no focus";

    test::pressKey (keyboard(), 55, 0.7f);
    held.down = { 'a', 'w', 'k' };
    peer.handleKeyUpOrDown (true);
    ASSERT_EQ (recorder->sounding().size(), 4u);

    // What the window does when the display takes the focus away.
    peer.handleFocusLoss();
    nimbra::test::pumpMessages (20);
    EXPECT_TRUE (recorder->sounding().empty());
    for (int note = 0; note < 128; ++note)
        EXPECT_FALSE (editor->getStrip().getState().isNoteOnForChannels (0xffff, note)) << note;

    // The mouse coming up afterwards sends nothing more.
    const auto count = recorder->events.size();
    test::releaseKey (keyboard(), 55, 0.7f);
    EXPECT_EQ (recorder->events.size(), count);
}

// Focus that moves inside the window (to a control of the panel) leaves the
// notes alone; focus that moves to another of the app's windows (the device
// settings) ends them.
TEST_F (StandaloneEditorTest, FocusMovingToAnotherWindowReleasesNotes)
{
    auto& peer = openInWindow();
    auto& control = editor->getPanel().getMainPanel();
    control.setWantsKeyboardFocus (true);

    // Other test programs on the display may take its focus at any moment;
    // an attempt that lost it to them is made again.
    bool undisturbed = false;
    size_t soundingAfterMove = 0;
    for (int attempt = 0; attempt < 5 && ! undisturbed; ++attempt)
    {
        held.down.clear();
        peer.handleKeyUpOrDown (false);
        ASSERT_TRUE (takeFocus (*window)) << "the display gave the window no focus";
        held.down = { 'g' };
        peer.handleKeyUpOrDown (true);
        ASSERT_EQ (recorder->sounding().size(), 1u);

        control.grabKeyboardFocus();
        nimbra::test::pumpMessages();
        soundingAfterMove = recorder->sounding().size();
        undisturbed = control.hasKeyboardFocus (false);
    }
    ASSERT_TRUE (undisturbed) << "the window kept losing the focus";
    EXPECT_EQ (soundingAfterMove, 1u);

    juce::DocumentWindow other ("Other", juce::Colours::grey, 0);
    other.setSize (200, 100);
    other.setVisible (true);
    nimbra::test::pumpMessages (50);
    ASSERT_TRUE (takeFocus (other));
    nimbra::test::pumpMessages (20);
    EXPECT_TRUE (recorder->sounding().empty());
}

} // namespace
} // namespace nimbra::standalone
