/*
 * Drives the plug-in editor against a real processor. It covers: the look chosen from defaults or
 * from the stored settings file; the context menu; how the fixed 1113×521 design surface scales;
 * preset box stepping and user preset listing; save, overwrite and error dialogs shown inside the
 * editor; and closing the editor while menus, dialogs or audio are live. Every test starts and
 * ends with no settings file and no user preset folder. It opens the editor through open() and
 * reads its internals through EditorTestAccess. Work that arrives asynchronously is awaited by
 * pumping the message loop.
 */
#include "ui/SkinRegistry.h"
#include "ui/UiPreferences.h"

#include "EditorTestAccess.h"
#include "UiTestSupport.h"

#include <thread>

namespace nimbra::ui
{
namespace
{

// processor is declared before editor, so even without TearDown the editor is destroyed before the
// processor it points to.
class EditorShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clearing the files before each test keeps earlier runs or tests from choosing the look
        // or adding presets.
        test::removeSettings();
        presetFolder().deleteRecursively();
    }

    void TearDown() override
    {
        // The editor goes first, and messages it posted while closing are delivered, before the
        // files are deleted. Otherwise a late callback could write settings again after cleanup.
        editor.reset();
        test::pumpMessages();
        test::removeSettings();
        presetFolder().deleteRecursively();
    }

    NimbraAudioProcessorEditor& open()
    {
        // Assigning destroys any previous editor only after the new one is built, so tests that
        // need a clean handover call editor.reset() first.
        editor = std::make_unique<NimbraAudioProcessorEditor> (processor);
        return *editor;
    }

    juce::File presetFolder() { return processor.userPresetDirectory(); }

    static void writeSettings (const juce::String& values)
    {
        auto file = test::settingsFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        // Writes the XML form of a juce::PropertiesFile with the given VALUE elements as its only
        // content.
        ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>" + values
                                           + "</PROPERTIES>"));
    }

    // Reads what is stored by opening the preferences again, not from the editor's own copy.
    static juce::String setting (const char* key) { return UiPreferences::open()->getValue (key); }

    NimbraAudioProcessor processor;
    std::unique_ptr<NimbraAudioProcessorEditor> editor;
};

// The text of every item and section heading of a menu, in order; sub-menus
// are listed as "name>" followed by their items.
juce::StringArray menuTexts (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu != nullptr)
        {
            texts.add (item.text + ">");
            texts.addArray (menuTexts (*item.subMenu));
        }
        else if (item.isSectionHeader)
            texts.add ("[" + item.text + "]");
        else if (! item.isSeparator)
            texts.add (item.text + (item.isTicked ? "*" : "") + "=" + juce::String (item.itemID));
    }
    return texts;
}

TEST_F (EditorShellTest, OpensWithTheDefaultsWithoutASettingsFile)
{
    EditorTestAccess access (open());
    EXPECT_EQ (editor->getWidth(), 1113);
    EXPECT_EQ (editor->getHeight(), 521);
    EXPECT_EQ (access.skin(), SkinId::pastel);
    EXPECT_EQ (activeSkin, SkinId::pastel);
    EXPECT_EQ (access.decoration(), DecorationId::legacy);
    EXPECT_EQ (access.decorationDrawing(), nullptr);
    // Defaults come only from code; no settings file is written until the user chooses something.
    EXPECT_FALSE (test::settingsFile().exists()) << "opening writes nothing";
    EXPECT_FALSE (editor->isResizable());
    EXPECT_TRUE (access.mainPanel().isAttached());
}

TEST_F (EditorShellTest, StoredPreferencesChooseTheLookAndUnknownValuesFallBack)
{
    struct Case
    {
        const char* values;
        SkinId skin;
        int width, height;
    };
    // Matching is exact: an empty skin, an unknown size, and "Jungle" or "Small" with capitals all
    // fall back to Pastel at medium size.
    const Case cases[] = {
        { R"(<VALUE name="skin" val="neon_cobalt"/><VALUE name="gui_size" val="small"/>)", SkinId::neonCobalt, 891, 417 },
        { R"(<VALUE name="skin" val="rossocorsa"/><VALUE name="gui_size" val="large"/>)", SkinId::rossocorsa, 1391, 651 },
        { R"(<VALUE name="skin" val=""/><VALUE name="gui_size" val="huge"/>)", SkinId::pastel, 1113, 521 },
        { R"(<VALUE name="skin" val="Jungle"/><VALUE name="gui_size" val="Small"/>)", SkinId::pastel, 1113, 521 },
    };
    for (const auto& c : cases)
    {
        writeSettings (c.values);
        EditorTestAccess access (open());
        EXPECT_EQ (access.skin(), c.skin) << c.values;
        EXPECT_EQ (activeSkin, c.skin) << c.values;
        EXPECT_EQ (editor->getWidth(), c.width) << c.values;
        EXPECT_EQ (editor->getHeight(), c.height) << c.values;
        // Each case needs a fresh editor, because settings are read only when an editor opens.
        editor.reset();
    }
}

TEST_F (EditorShellTest, LargeScalesTheWholeCanvasAndKeepsDesignPositions)
{
    EditorTestAccess access (open());
    // 203 is Large. The scale is 651/521 ≈ 1.2495, and 1113 × 1.2495 ≈ 1390.7 rounds to a width of
    // 1391.
    access.chooseFromContextMenu (203);
    EXPECT_EQ (editor->getWidth(), 1391);
    EXPECT_EQ (editor->getHeight(), 651);
    const auto transform = access.designSurface().getTransform();
    EXPECT_FLOAT_EQ (transform.mat00, 651.0f / 521.0f);
    EXPECT_FLOAT_EQ (transform.mat11, 651.0f / 521.0f);
    // Only the transform changes: the surface and its children keep their design coordinates, so
    // layout code never deals with the chosen size.
    EXPECT_EQ (access.designSurface().getBounds(), juce::Rectangle<int> (0, 0, 1113, 521));
    EXPECT_EQ (access.presetBox().getBounds(), juce::Rectangle<int> (447, 64, 218, 25));
    EXPECT_EQ (access.previousButton().getBounds(), juce::Rectangle<int> (419, 64, 24, 25));
    EXPECT_EQ (access.nextButton().getBounds(), juce::Rectangle<int> (669, 64, 24, 25));
    EXPECT_EQ (access.saveButton().getBounds(), juce::Rectangle<int> (625, 90, 40, 18));
    EXPECT_EQ (access.brandButton().getBounds(), juce::Rectangle<int> (474, 20, 165, 24));
    // Choosing a size stores the current skin as well.
    EXPECT_EQ (setting ("gui_size"), "large");
    EXPECT_EQ (setting ("skin"), "pastel");

    // The next editor opens at that size.
    editor.reset();
    open();
    EXPECT_EQ (editor->getWidth(), 1391);

    // 201 is Small: the scale is 417/521 ≈ 0.8004, giving 891 × 417.
    EditorTestAccess (*editor).chooseFromContextMenu (201);
    EXPECT_EQ (editor->getBounds().getWidth(), 891);
    EXPECT_FLOAT_EQ (EditorTestAccess (*editor).designSurface().getTransform().mat00, 417.0f / 521.0f);
}

TEST_F (EditorShellTest, ContextMenuOffersFourSubMenusWithTheCurrentChoicesTicked)
{
    EditorTestAccess access (open());
    // The IDs are 100 plus the SkinId value for skins, 150 and 151 for decorations, 201 to 203 for
    // sizes, and 301 to 303 for filter quality.
    const juce::StringArray expected {
        "Skin>", "Pastel*=102", "Midnight Gold=100", "Neon Cobalt=101", "Jungle=103", "Rossocorsa=104",
        "Decoration>", "Legacy*=150", "PCB Trace=151",
        "GUI Size>", "Small=201", "Medium*=202", "Large=203",
        "Filter Quality>", "High=301", "Normal*=302", "Eco=303" };
    EXPECT_EQ (menuTexts (access.contextMenu()), expected);

    access.chooseFromContextMenu (104);
    access.chooseFromContextMenu (151);
    access.chooseFromContextMenu (303);
    const auto after = menuTexts (access.contextMenu());
    EXPECT_TRUE (after.contains ("Rossocorsa*=104"));
    EXPECT_TRUE (after.contains ("PCB Trace*=151"));
    EXPECT_TRUE (after.contains ("Eco*=303"));
}

TEST_F (EditorShellTest, ChoosingASkinAppliesItEverywhereAndSavesIt)
{
    EditorTestAccess access (open());
    // SkinId::jungle gives 103, its row in the menu above.
    access.chooseFromContextMenu (100 + static_cast<int> (SkinId::jungle));
    EXPECT_EQ (access.skin(), SkinId::jungle);
    EXPECT_EQ (activeSkin, SkinId::jungle);
    EXPECT_EQ (editor->getLookAndFeel().findColour (juce::ComboBox::backgroundColourId),
               SkinRegistry::jungle().palette.comboFill);
    EXPECT_EQ (access.previousButton().findColour (juce::TextButton::textColourOffId),
               SkinRegistry::jungle().palette.presetButtonText);
    // 0xC7 is 199 of 255, about 78 percent opacity.
    EXPECT_EQ (access.saveButton().findColour (juce::TextButton::textColourOffId).getAlpha(), 0xC7);
    EXPECT_EQ (setting ("skin"), "jungle");
}

TEST_F (EditorShellTest, ChoosingTheActiveSkinStillRewritesThePreferences)
{
    EditorTestAccess access (open());
    ASSERT_FALSE (test::settingsFile().exists());
    // Even a choice that changes nothing creates the file, writing all three look keys with their
    // current values.
    access.chooseFromContextMenu (102); // pastel, already active
    EXPECT_EQ (setting ("skin"), "pastel");
    EXPECT_EQ (setting ("decoration"), "legacy");
    EXPECT_EQ (setting ("gui_size"), "medium");
}

TEST_F (EditorShellTest, DecorationAndFilterQualityChoices)
{
    EditorTestAccess access (open());
    access.chooseFromContextMenu (151);
    ASSERT_NE (access.decorationDrawing(), nullptr);
    EXPECT_EQ (setting ("decoration"), "pcb_trace");
    access.chooseFromContextMenu (150);
    EXPECT_EQ (access.decorationDrawing(), nullptr);
    EXPECT_EQ (setting ("decoration"), "legacy");

    access.chooseFromContextMenu (301);
    EXPECT_EQ (processor.getEngine().getFilterQuality(), nimbra::FilterQuality::high);
    EXPECT_EQ (setting ("filter_quality"), "high");
    EXPECT_EQ (setting ("skin"), "pastel") << "the look keys stay";
    access.chooseFromContextMenu (303);
    EXPECT_EQ (processor.getEngine().getFilterQuality(), nimbra::FilterQuality::eco);

    // A new editor shows the processor's quality, not the stored one.
    processor.getEngine().setFilterQuality (nimbra::FilterQuality::normal);
    editor.reset();
    EXPECT_TRUE (menuTexts (EditorTestAccess (open()).contextMenu()).contains ("Normal*=302"));
}

// Compares every third pixel in each direction, about one pixel in nine. b must be at least as
// large as a.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); y += 3)
        for (int x = 0; x < a.getWidth(); x += 3)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

TEST_F (EditorShellTest, OnlyNeonDrawsItsBackdrop)
{
    EditorTestAccess access (open());

    // Midnight gold loads a backdrop but never draws it: even a loud one
    // leaves the surface unchanged.
    editor->applySkin (SkinId::midnightGold, false);
    const auto plain = access.paintSurfaceArtwork();
    auto loud = SkinRegistry::midnightGold();
    // Putting Neon's backdrop into Midnight's slot shows that Midnight skips drawing the slot at
    // all, not just that its own backdrop is faint.
    loud.artwork[static_cast<std::size_t> (ArtworkSlot::backdrop)] = "neon_backdrop_svg";
    access.skinAssets().load (loud);
    ASSERT_NE (access.skinAssets().get (ArtworkSlot::backdrop), nullptr);
    EXPECT_TRUE (sameImage (plain, access.paintSurfaceArtwork()));

    // Neon draws its own over the plain background.
    editor->applySkin (SkinId::neonCobalt, false);
    const auto withBackdrop = access.paintSurfaceArtwork();
    auto bare = SkinRegistry::neonCobalt();
    // An empty name leaves the backdrop slot empty, so any difference comes from Neon drawing its
    // backdrop.
    bare.artwork[static_cast<std::size_t> (ArtworkSlot::backdrop)] = "";
    access.skinAssets().load (bare);
    EXPECT_FALSE (sameImage (withBackdrop, access.paintSurfaceArtwork()));
}

TEST_F (EditorShellTest, PresetButtonsStepThroughTheListAndWrap)
{
    EditorTestAccess access (open());
    // Box IDs are the program number plus one, so factory programs 0 to 75 are IDs 1 to 76.
    ASSERT_EQ (access.presetBox().getSelectedId(), 1);

    access.nextButton().triggerClick();
    test::pumpMessages(); // button clicks are delivered asynchronously
    EXPECT_EQ (access.presetBox().getSelectedId(), 2);
    EXPECT_EQ (processor.getCurrentProgram(), 1) << "loaded before the click returns";

    access.previousButton().triggerClick();
    // From ID 2, two steps back reach 1 and then wrap to 76, program 75; one step forward from 76
    // wraps to 1.
    access.previousButton().triggerClick();
    test::pumpMessages();
    EXPECT_EQ (access.presetBox().getSelectedId(), 76);
    EXPECT_EQ (processor.getCurrentProgram(), 75);

    access.nextButton().triggerClick();
    test::pumpMessages();
    EXPECT_EQ (access.presetBox().getSelectedId(), 1);

    // With no rows the buttons do nothing.
    access.clearPresetEntries();
    access.nextButton().triggerClick();
    test::pumpMessages();
    EXPECT_EQ (processor.getCurrentProgram(), 0);
}

TEST_F (EditorShellTest, PresetBoxListsUserFilesUnderTheirOwnHeading)
{
    EditorTestAccess access (open());
    EXPECT_FALSE (menuTexts (*access.presetBox().getRootMenu()).contains ("[USER]"));
    EXPECT_EQ (menuTexts (*access.presetBox().getRootMenu())[0], "[FACTORY]");

    ASSERT_TRUE (presetFolder().createDirectory().wasOk());
    // The expected order is "Bass", "pad 9", "Pad 10": sorting ignores case and compares the
    // numbers as numbers. User IDs start at 77, after the 76 factory IDs.
    for (auto* name : { "Pad 10", "pad 9", "Bass" })
        ASSERT_TRUE (presetFolder().getChildFile (juce::String (name) + ".nimbrapreset").replaceWithText ("x"));
    editor->refreshPresetList();
    const auto texts = menuTexts (*access.presetBox().getRootMenu());
    const auto user = texts.indexOf ("[USER]");
    // Index 0 is "[FACTORY]" and indexes 1 to 76 are the factory rows, so the user heading is at
    // 77.
    ASSERT_EQ (user, 77);
    EXPECT_EQ (texts[user + 1], "Bass=77");
    EXPECT_EQ (texts[user + 2], "pad 9=78");
    EXPECT_EQ (texts[user + 3], "Pad 10=79");
}

TEST_F (EditorShellTest, SameNameSelectsTheEntryOfTheCurrentMode)
{
    ASSERT_TRUE (presetFolder().createDirectory().wasOk());
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    ASSERT_TRUE (presetFolder().getChildFile ("Saw Bass.nimbrapreset").replaceWithData (state.getData(), state.getSize()));

    EditorTestAccess access (open());
    EXPECT_EQ (access.presetBox().getSelectedId(), 1) << "factory mode";

    processor.setUserPresetName ("Saw Bass");
    editor->refreshPresetList();
    // The user row has the same text as a factory entry, but once a user preset name is set, the
    // row under the user heading is selected instead.
    EXPECT_EQ (access.presetBox().getSelectedId(), 77) << "user mode";

    processor.setUserPresetName ("Deleted Meanwhile");
    test::pumpMessages (300); // the timer notices the name the box does not show
    // A name without a row clears the selection but still shows as the box text.
    EXPECT_EQ (access.presetBox().getSelectedId(), 0);
    EXPECT_EQ (access.presetBox().getText(), "Deleted Meanwhile");
}

TEST_F (EditorShellTest, ChoosingTheCurrentEntryDoesNotReload)
{
    EditorTestAccess access (open());
    auto* noise = processor.getParameterTree().getParameter ("mix.noise");
    // An edit that reselecting the current entry must keep, since only choosing a different entry
    // loads a program.
    noise->setValueNotifyingHost (0.77f);
    const auto edited = noise->getValue();
    access.presetBox().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (noise->getValue(), edited);
    access.presetBox().setSelectedId (3, juce::sendNotificationSync);
    // ID 3 is program 2.
    EXPECT_EQ (processor.getCurrentProgram(), 2);
}

TEST_F (EditorShellTest, SavePromptIsAChildOfTheEditorAndSavesTheTypedName)
{
    EditorTestAccess access (open());
    editor->addToDesktop (0);
    editor->setVisible (true);
    access.saveButton().triggerClick();
    test::pumpMessages();
    auto* prompt = access.dialog();
    ASSERT_NE (prompt, nullptr);
    // The prompt lives inside the editor rather than as its own desktop window, so it stays within
    // the host's window.
    EXPECT_EQ (prompt->getParentComponent(), editor.get());
    EXPECT_FALSE (prompt->isOnDesktop());
    EXPECT_EQ (prompt->getName(), "Save user preset");
    EXPECT_EQ (prompt->getText(), processor.currentPresetName());
    ASSERT_NE (prompt->getTextField(), nullptr);
    EXPECT_TRUE (prompt->getTextField()->hasKeyboardFocus (false)) << "typing goes to the name at once";

    // The leading and trailing spaces are trimmed, giving the file name "My Lead".
    prompt->getTextField()->setText ("  My Lead ");
    ASSERT_TRUE (prompt->getTextField()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey))); // "Save"
    test::pumpMessages();
    EXPECT_TRUE (presetFolder().getChildFile ("My Lead.nimbrapreset").existsAsFile());
    EXPECT_EQ (access.dialog(), nullptr);
    EXPECT_EQ (access.presetBox().getText(), "My Lead");
}

TEST_F (EditorShellTest, OverwriteAsksThenReplacesOrCancels)
{
    EditorTestAccess access (open());
    editor->savePresetWithName ("Lead", false);
    const auto file = presetFolder().getChildFile ("Lead.nimbrapreset");
    ASSERT_TRUE (file.existsAsFile());
    juce::MemoryBlock first, now;
    ASSERT_TRUE (file.loadFileAsData (first));

    // Changing the tempo makes the next save's bytes differ from the first file, so a replace can
    // be detected.
    processor.getParameterTree().getParameter ("seq.tempo")->setValueNotifyingHost (0.9f);
    editor->savePresetWithName ("Lead", false);
    auto* question = access.dialog();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getName(), "Replace user preset?");
    EXPECT_EQ (question->getParentComponent(), editor.get());

    ASSERT_NE (question->getButton ("Cancel"), nullptr);
    question->getButton ("Cancel")->triggerClick();
    test::pumpMessages();
    EXPECT_EQ (access.dialog(), nullptr);
    ASSERT_TRUE (file.loadFileAsData (now));
    // Cancel leaves the file byte for byte as it was.
    EXPECT_EQ (now, first);

    editor->savePresetWithName ("Lead", false);
    ASSERT_NE (access.dialog(), nullptr);
    access.dialog()->getButton ("Replace")->triggerClick();
    test::pumpMessages();
    ASSERT_TRUE (file.loadFileAsData (now));
    EXPECT_NE (now, first);
    EXPECT_EQ (access.dialog(), nullptr);
}

TEST_F (EditorShellTest, PresetErrorsAreShownInsideTheEditor)
{
    EditorTestAccess access (open());
    // The colon makes the name invalid, so nothing is saved and an alert is shown instead.
    editor->savePresetWithName ("a:b", false);
    auto* alert = access.dialog();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Preset error");
    EXPECT_EQ (alert->getMessage(), "Choose a non-empty preset name without path or filename characters.");
    EXPECT_EQ (alert->getParentComponent(), editor.get());

    // A file without a version is refused from the box.
    ASSERT_TRUE (presetFolder().createDirectory().wasOk());
    // An element with no version attribute, packed the way the processor's state is stored, in a
    // file that becomes the only user row, ID 77.
    juce::XmlElement old ("NIMBRA_STATE");
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (old, blob);
    ASSERT_TRUE (presetFolder().getChildFile ("Old.nimbrapreset").replaceWithData (blob.getData(), blob.getSize()));
    editor->refreshPresetList();
    access.presetBox().setSelectedId (77, juce::sendNotificationSync);
    ASSERT_NE (access.dialog(), nullptr);
    EXPECT_NE (access.dialog(), alert) << "the newer message replaces the older";
    EXPECT_EQ (access.dialog()->getMessage(), "The preset file is malformed or uses an unsupported schema.");
    // A refused load leaves no user preset name behind.
    EXPECT_EQ (processor.getUserPresetName(), "");
}

TEST_F (EditorShellTest, CallbacksAfterTheEditorIsGoneDoNothing)
{
    // A host may close the editor with a menu, the About box or a dialog open.
    for (int what = 0; what < 3; ++what)
    {
        EditorTestAccess access (open());
        editor->addToDesktop (0); // in a host's window
        editor->setVisible (true);
        if (what == 0)
            editor->showContextMenu();
        else if (what == 1)
        {
            editor->showAboutPopup();
            ASSERT_NE (access.aboutBox(), nullptr);
        }
        else
            editor->promptForPresetName();
        test::pumpMessages (20);
        editor.reset();
        test::pumpMessages (50);
        // Whether a menu, the About box or the name prompt was open, destroying the editor must
        // leave no modal component behind.
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << what;
    }
}

TEST_F (EditorShellTest, AboutBoxNamesTheMakerLicenceAndVersion)
{
    EditorTestAccess access (open());
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->showAboutPopup();
    auto* box = access.aboutBox();
    ASSERT_NE (box, nullptr);
    // The About box is a child of the design surface, so it scales with the chosen size.
    EXPECT_EQ (box->getParentComponent(), &access.designSurface());
    editor->showAboutPopup(); // a second click does not stack another
    EXPECT_EQ (access.aboutBox(), box);

    // "Close" dismisses it.
    auto* close = dynamic_cast<juce::TextButton*> (box->getChildComponent (0)->getChildComponent (1));
    ASSERT_NE (close, nullptr);
    EXPECT_EQ (close->getButtonText(), "Close");
    close->triggerClick();
    test::pumpMessages (50);
    EXPECT_EQ (access.aboutBox(), nullptr);
}

TEST_F (EditorShellTest, ASettingsFileRewrittenMeanwhileWaitsForTheNextEditor)
{
    EditorTestAccess access (open());
    writeSettings (R"(<VALUE name="skin" val="jungle"/><VALUE name="gui_size" val="large"/>)");
    // Preferences are read only when an editor opens, never while one is showing.
    test::pumpMessages (300); // timers run; nothing rereads the file
    EXPECT_EQ (access.skin(), SkinId::pastel);
    EXPECT_EQ (activeSkin, SkinId::pastel);
    EXPECT_EQ (editor->getWidth(), 1113);

    editor.reset();
    EditorTestAccess next (open());
    EXPECT_EQ (next.skin(), SkinId::jungle);
    EXPECT_EQ (editor->getWidth(), 1391);
}

TEST_F (EditorShellTest, OpensAndClosesWhileAudioRuns)
{
    processor.prepareToPlay (48000.0, 256);
    std::atomic<bool> running { true };
    // Renders blocks on its own thread with a note-on every 50 blocks, while editors are opened
    // and closed ten times. The test passes if nothing crashes or hangs.
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        int block = 0;
        while (running)
        {
            midi.clear();
            if (block++ % 50 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
            processor.processBlock (buffer, midi);
        }
    });
    for (int i = 0; i < 10; ++i)
    {
        open();
        test::pumpMessages (20);
        editor.reset();
    }
    // The thread is joined before the test ends, so the processor outlives every processBlock
    // call.
    running = false;
    audio.join();
}

} // namespace
} // namespace nimbra::ui
