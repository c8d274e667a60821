/*
 * Tests UiPreferences, which keeps the look settings (skin, decoration, GUI size) and a filter
 * quality in one settings file under the test's temporary home. SetUp and TearDown delete the
 * whole settings tree, so each test sees only the file it writes itself. The reads turn stored
 * texts into enum values by exact, case-sensitive match and fall back to pastel, legacy and
 * medium. A save rewrites the look keys and keeps keys it does not know. Files the reader cannot
 * parse give the defaults and are moved to a sibling ".unreadable" file.
 */
#include "ui/UiPreferences.h"

#include "UiTestSupport.h"

namespace nimbra::ui
{
namespace
{

class UiPreferencesTest : public ::testing::Test
{
protected:
    // Removing the whole "~/Corvanta" tree, not just the file, also clears any ".unreadable" copy
    // left by an earlier test.
    void SetUp() override { test::removeSettings(); }
    void TearDown() override { test::removeSettings(); }

    static void writeSettings (const juce::String& text)
    {
        auto file = test::settingsFile();
        // The parent folder must exist before replaceWithText can create the file.
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText (text));
    }

    static juce::String settingsText() { return test::settingsFile().loadFileAsString(); }
};

TEST_F (UiPreferencesTest, MissingFileReadsAsDefaultsAndIsNotCreated)
{
    EXPECT_EQ (UiPreferences::readSkin(), SkinId::pastel);
    EXPECT_EQ (UiPreferences::readDecoration(), DecorationId::legacy);
    EXPECT_EQ (UiPreferences::readGuiSize(), GuiSize::medium);
    // A read with no file must not create one: the defaults come from the code, not from a written
    // file.
    EXPECT_FALSE (test::settingsFile().exists());
    // The options point at the same path the helpers use, so the tests touch the file that
    // UiPreferences reads.
    EXPECT_EQ (UiPreferences::options().getDefaultFile(), test::settingsFile());
}

TEST_F (UiPreferencesTest, StoredTextsMapExactlyAndCaseSensitively)
{
    EXPECT_EQ (UiPreferences::skinFromKey ("midnight_gold"), SkinId::midnightGold);
    EXPECT_EQ (UiPreferences::skinFromKey ("neon_cobalt"), SkinId::neonCobalt);
    EXPECT_EQ (UiPreferences::skinFromKey ("jungle"), SkinId::jungle);
    EXPECT_EQ (UiPreferences::skinFromKey ("rossocorsa"), SkinId::rossocorsa);
    // A trailing space, wrong case, a dash for the underscore, an empty text or a digit all fall
    // back to pastel; streaming `other` names the failing case.
    for (auto* other : { "Jungle", "", "pastel ", "midnight-gold", "4" })
        EXPECT_EQ (UiPreferences::skinFromKey (other), SkinId::pastel) << other;

    EXPECT_EQ (UiPreferences::decorationFromKey ("pcb_trace"), DecorationId::pcbTrace);
    EXPECT_EQ (UiPreferences::decorationFromKey ("PCB_TRACE"), DecorationId::legacy);
    EXPECT_EQ (UiPreferences::guiSizeFromKey ("small"), GuiSize::small);
    EXPECT_EQ (UiPreferences::guiSizeFromKey ("large"), GuiSize::large);
    EXPECT_EQ (UiPreferences::guiSizeFromKey ("Large"), GuiSize::medium);
    EXPECT_EQ (UiPreferences::guiSizeFromKey ("huge"), GuiSize::medium);
}

TEST_F (UiPreferencesTest, KeysAreCaseSensitive)
{
    // The key "Skin" is ignored because of its case, and "skin" holds "Jungle", which is also not
    // an exact match, so both reads give their defaults.
    writeSettings (R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES><VALUE name="Skin" val="jungle"/><VALUE name="skin" val="Jungle"/><VALUE name="GUI_SIZE" val="large"/></PROPERTIES>)");
    EXPECT_EQ (UiPreferences::readSkin(), SkinId::pastel);
    EXPECT_EQ (UiPreferences::readGuiSize(), GuiSize::medium);
}

TEST_F (UiPreferencesTest, SaveWritesTheLookAndKeepsUnknownKeys)
{
    writeSettings (R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES><VALUE name="window_hint" val="left"/><VALUE name="skin" val="neon_cobalt"/></PROPERTIES>)");
    // This writes over a file that already has a skin and an unknown key "window_hint"; the checks
    // below show the skin is replaced and the unknown key is kept.
    UiPreferences::save (SkinId::rossocorsa, DecorationId::pcbTrace, GuiSize::large);

    EXPECT_EQ (UiPreferences::readSkin(), SkinId::rossocorsa);
    EXPECT_EQ (UiPreferences::readDecoration(), DecorationId::pcbTrace);
    EXPECT_EQ (UiPreferences::readGuiSize(), GuiSize::large);
    const auto text = settingsText();
    EXPECT_TRUE (text.contains (R"(name="window_hint" val="left")")) << text;
    EXPECT_TRUE (text.contains (R"(name="gui_size" val="large")")) << text;
    EXPECT_TRUE (text.contains (R"(name="decoration" val="pcb_trace")")) << text;
}

TEST_F (UiPreferencesTest, FilterQualityIsWrittenAloneAndNeverRead)
{
    UiPreferences::save (SkinId::jungle, DecorationId::legacy, GuiSize::small);
    // Qualities 2, 1 and 0 map to "eco", "normal" and "high", and 7, outside that range, also
    // gives "high".
    for (auto [quality, text] : { std::pair { 2, "eco" }, std::pair { 1, "normal" }, std::pair { 0, "high" },
                                  std::pair { 7, "high" } })
    {
        UiPreferences::saveFilterQuality (quality);
        EXPECT_EQ (UiPreferences::open()->getValue ("filter_quality"), text);
    }
    // Saving the filter quality alone leaves the earlier look keys as they were.
    EXPECT_EQ (UiPreferences::readSkin(), SkinId::jungle);
    EXPECT_EQ (UiPreferences::readGuiSize(), GuiSize::small);
}

TEST_F (UiPreferencesTest, UnreadableFilesGiveDefaultsAndAreKeptAside)
{
    const char* bad[] = {
        "not xml at all",
        R"(<PROPERTIES><VALUE name="skin" val="jungle")",                         // cut short
        "<PROPERTIES><VALUE name=\"skin\" val=\"jungle\"/><?x?>b</PROPERTIES>",    // never finishes in JUCE's reader
        "<PROPERTIES><VALUE name=\"skin\" val=\"jung\xF0\x9F\"/></PROPERTIES>",    // malformed UTF-8
        "PROP\x01\x00\x00\x00",                                                   // JUCE's binary form
    };
    for (const auto* text : bad)
    {
        auto file = test::settingsFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        // replaceWithData writes the bytes with no text encoding or line-ending change, so the
        // reader sees each broken form as it is.
        ASSERT_TRUE (file.replaceWithData (text, std::strlen (text))); // the exact bytes
        EXPECT_EQ (UiPreferences::readSkin(), SkinId::pastel) << text;
        EXPECT_EQ (UiPreferences::readGuiSize(), GuiSize::medium) << text;

        // The next save writes a good file again.
        UiPreferences::save (SkinId::jungle, DecorationId::legacy, GuiSize::large);
        EXPECT_EQ (UiPreferences::readSkin(), SkinId::jungle) << text;
        // Clearing the settings before the next entry keeps the entries from affecting one
        // another.
        test::removeSettings();
    }
}

TEST_F (UiPreferencesTest, AnUnsafeFileIsMovedAsideNotLost)
{
    const juce::String text ("<PROPERTIES><VALUE name=\"skin\" val=\"jungle\"/><?x?>b</PROPERTIES>");
    writeSettings (text);
    EXPECT_EQ (UiPreferences::readSkin(), SkinId::pastel);
    // The original file is moved to this sibling name with its text unchanged, so a file the
    // reader rejects can still be recovered by hand.
    const auto aside = test::settingsFile().getSiblingFile ("Nimbra.settings.unreadable");
    EXPECT_EQ (aside.loadFileAsString(), text);
}

} // namespace
} // namespace nimbra::ui
