#include "ProcessorTestSupport.h"

#include "processor/UserPresets.h"

#include <filesystem>

using namespace nimbra::test;
namespace UP = nimbra::UserPresets;

namespace
{
class UserPresetsTest : public ::testing::Test
{
protected:
    void TearDown() override { root.deleteRecursively(); }

    juce::File writeFile (const juce::String& name, const juce::MemoryBlock& content)
    {
        EXPECT_TRUE (directory.createDirectory().wasOk());
        auto file = directory.getChildFile (name);
        EXPECT_TRUE (file.create().wasOk()); // writing no bytes would delete the file
        if (! content.isEmpty())
        {
            EXPECT_TRUE (file.replaceWithData (content.getData(), content.getSize()));
        }
        return file;
    }

    juce::File root = juce::File::createTempFile ("nimbra-presets");
    juce::File directory = root.getChildFile ("Presets");
    NimbraAudioProcessor processor;
};

std::vector<juce::String> userNames (const std::vector<UP::PresetEntry>& entries)
{
    std::vector<juce::String> names;
    for (const auto& e : entries)
        if (! e.isFactory)
            names.push_back (e.name);
    return names;
}
} // namespace

TEST_F (UserPresetsTest, DefaultFolderIsUnderTheConfigurationFolder)
{
    const auto path = processor.userPresetDirectory().getFullPathName();
    EXPECT_TRUE (path.endsWith ("/Corvanta/Nimbra/Presets")) << path;
}

TEST_F (UserPresetsTest, ListingAMissingFolderGivesTheFactoryProgramsAndCreatesNothing)
{
    const auto entries = UP::buildList (processor, directory);
    ASSERT_EQ (entries.size(), 76u);
    EXPECT_EQ (entries[12].name, "Follow!");
    EXPECT_EQ (entries[12].programIndex, 12);
    EXPECT_TRUE (entries[12].isFactory);
    EXPECT_FALSE (directory.exists());
}

TEST_F (UserPresetsTest, UserFilesFollowTheFactoryProgramsInNaturalOrder)
{
    const auto blob = saveState (processor);
    for (auto* name : { "Pad 10.nimbrapreset", "pad 9.nimbrapreset", "Bass.nimbrapreset", "notes.txt" })
        writeFile (name, blob);
    ASSERT_TRUE (directory.getChildFile ("Sub").createDirectory().wasOk());
    writeFile ("Sub/Hidden.nimbrapreset", blob);

    const auto entries = UP::buildList (processor, directory);
    ASSERT_EQ (entries.size(), 79u);
    EXPECT_EQ (userNames (entries), (std::vector<juce::String> { "Bass", "pad 9", "Pad 10" }));
    EXPECT_EQ (entries[76].programIndex, -1);
    EXPECT_EQ (entries[76].path, directory.getChildFile ("Bass.nimbrapreset").getFullPathName());
}

TEST_F (UserPresetsTest, CurrentEntryMatchesNameAndKind)
{
    writeFile ("Saw Bass.nimbrapreset", saveState (processor));
    const auto entries = UP::buildList (processor, directory);
    EXPECT_EQ (UP::findCurrent (entries, "Saw Bass", false), 0);
    EXPECT_EQ (UP::findCurrent (entries, "Saw Bass", true), 76);
    EXPECT_EQ (UP::findCurrent (entries, "Nothing", true), -1);
}

TEST_F (UserPresetsTest, NamesAreValidatedAndTrimmed)
{
    const juce::String badNames[] = { "", " ", ".", "..", "a/b", "a\\b", "a:b", "what?", juce::String::repeatedString ("x", 129) };
    for (const auto& bad : badNames)
        EXPECT_EQ (UP::save (processor, directory, bad, false), UP::Messages::invalidName) << bad;
    EXPECT_FALSE (directory.exists());

    EXPECT_EQ (UP::save (processor, directory, "  Lead  ", false), "");
    EXPECT_TRUE (directory.getChildFile ("Lead.nimbrapreset").existsAsFile());
    EXPECT_EQ (processor.getUserPresetName(), "Lead");
    EXPECT_EQ (UP::validateName (juce::String::repeatedString ("x", 128)), "");
}

TEST_F (UserPresetsTest, SavingOverAnExistingPresetNeedsPermission)
{
    ASSERT_EQ (UP::save (processor, directory, "Lead", false), "");
    const auto file = directory.getChildFile ("Lead.nimbrapreset");
    const auto first = file.loadFileAsString();

    processor.setUserPresetName ("Other");
    setPlainValue (processor, "seq.tempo", 99);
    EXPECT_EQ (UP::save (processor, directory, "Lead", false), UP::Messages::alreadyExists);
    EXPECT_EQ (file.loadFileAsString(), first);
    EXPECT_EQ (processor.getUserPresetName(), "Other");

    EXPECT_EQ (UP::save (processor, directory, "Lead", true), "");
    EXPECT_NE (file.loadFileAsString(), first);
    EXPECT_EQ (directory.findChildFiles (juce::File::findFiles, false).size(), 1) << "no temporary file is left";
}

TEST_F (UserPresetsTest, FailedWriteKeepsTheNameAndReportsIt)
{
    // A non-empty folder where the file should go makes the final move fail.
    ASSERT_TRUE (directory.getChildFile ("Busy.nimbrapreset").getChildFile ("inside").create().wasOk());
    processor.setUserPresetName ("Before");
    EXPECT_EQ (UP::save (processor, directory, "Busy", true), UP::Messages::couldNotWrite);
    EXPECT_EQ (processor.getUserPresetName(), "Before");

    // A file where the folder should be.
    const auto blocked = root.getChildFile ("File");
    ASSERT_TRUE (root.createDirectory().wasOk());
    ASSERT_TRUE (blocked.replaceWithText ("x"));
    EXPECT_EQ (UP::save (processor, blocked.getChildFile ("Presets"), "Lead", false), UP::Messages::couldNotCreateDirectory);
}

TEST_F (UserPresetsTest, LoadingTakesTheFileNameAndRejectsBadFiles)
{
    setPlainValue (processor, "mix.noise", 55);
    processor.setUserPresetName ("Stored Name");
    const auto blob = saveState (processor);
    const auto good = writeFile ("Night.nimbrapreset", blob);

    NimbraAudioProcessor other;
    EXPECT_EQ (UP::loadFile (other, good, "Night"), "");
    EXPECT_EQ (other.currentPresetName(), "Night");
    EXPECT_EQ (plainValue (other, "mix.noise"), 55.0f);

    // The same document without a version: a host restore takes it, the box does not.
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
    ASSERT_NE (xml, nullptr);
    xml->removeAttribute ("stateVersion");
    juce::MemoryBlock unversioned;
    juce::AudioProcessor::copyXmlToBinary (*xml, unversioned);

    // A huge file (sparse, so it costs no disk) is refused unread.
    const auto huge = writeFile ("Huge.nimbrapreset", blob);
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), 1ull << 32);

    NimbraAudioProcessor fresh;
    const auto before = saveState (fresh);
    const std::pair<juce::File, juce::String> failures[] = {
        { writeFile ("Empty.nimbrapreset", {}), UP::Messages::malformed },
        { writeFile ("Old.nimbrapreset", unversioned), UP::Messages::malformed },
        { writeFile ("Text.nimbrapreset", juce::MemoryBlock ("hello", 5)), UP::Messages::malformed },
        { directory.getChildFile ("Missing.nimbrapreset"), UP::Messages::couldNotRead },
        { huge, UP::Messages::malformed },
    };
    for (const auto& [file, message] : failures)
    {
        EXPECT_EQ (UP::loadFile (fresh, file, "X"), message) << file.getFileName();
        EXPECT_EQ (saveState (fresh), before);
    }

    fresh.setStateInformation (unversioned.getData(), static_cast<int> (unversioned.getSize()));
    EXPECT_EQ (plainValue (fresh, "mix.noise"), 55.0f);
}
