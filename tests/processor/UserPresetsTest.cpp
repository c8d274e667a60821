#include "ProcessorTestSupport.h"

#include "processor/UserPresets.h"

#include <csignal>
#include <filesystem>

#include <sys/resource.h>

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

// Lowers this process's file size limit while it lives: writes past the limit
// fail (the signal they raise is ignored), as on a full disk or an exhausted
// quota, whoever runs the test.
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &previous);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit lowered = previous;
        lowered.rlim_cur = bytes;
        EXPECT_EQ (setrlimit (RLIMIT_FSIZE, &lowered), 0);
    }

    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};

std::string bytesOf (const juce::MemoryBlock& block)
{
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

std::string contentOf (const juce::File& file)
{
    juce::MemoryBlock content;
    EXPECT_TRUE (file.loadFileAsData (content)) << file.getFullPathName();
    return bytesOf (content);
}

// Writes through the disk writer, logs every call and fails the chosen step
// the way a full disk or a failing device would.
class ScriptedWriter final : public UP::PresetWriter
{
public:
    enum class Fault
    {
        none,
        writeFailsPartWay,      // reported, half the bytes on disk
        writeShortUnreported,   // half the bytes on disk, reported as written
        writeAlteredUnreported, // one byte differs, reported as written
        syncFileFails,
        moveFails,
        syncFolderFails,
    };

    explicit ScriptedWriter (Fault f) : fault (f) {}

    bool writeNewFile (const juce::File& file, const juce::MemoryBlock& data) override
    {
        log.push_back ("write " + file.getFileName());
        temporary = file;
        juce::MemoryBlock written (data);
        if (fault == Fault::writeFailsPartWay || fault == Fault::writeShortUnreported)
            written.setSize (data.getSize() / 2);
        if (fault == Fault::writeAlteredUnreported)
            written[data.getSize() / 2] ^= 1;
        const bool ok = UP::diskWriter().writeNewFile (file, written);
        return ok && fault != Fault::writeFailsPartWay;
    }

    bool sync (const juce::File& fileOrFolder) override
    {
        const bool folder = fileOrFolder.isDirectory();
        log.push_back (folder ? "sync folder " + fileOrFolder.getFileName() : "sync " + fileOrFolder.getFileName());
        return fault != (folder ? Fault::syncFolderFails : Fault::syncFileFails) && UP::diskWriter().sync (fileOrFolder);
    }

    bool moveOver (const juce::File& source, const juce::File& target) override
    {
        log.push_back ("move " + source.getFileName() + " over " + target.getFileName());
        return fault != Fault::moveFails && UP::diskWriter().moveOver (source, target);
    }

    const Fault fault;
    std::vector<juce::String> log;
    juce::File temporary;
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

// The disk refuses the preset's bytes: at once, or after the first kilobyte
// (the stream then writes short without reporting it). The old preset stays,
// the failure is reported, and no temporary file is left.
TEST_F (UserPresetsTest, AWriteTheDiskRefusesKeepsTheOldPreset)
{
    ASSERT_EQ (UP::save (processor, directory, "Lead", false), "");
    const auto file = directory.getChildFile ("Lead.nimbrapreset");
    const auto old = contentOf (file);
    ASSERT_GT (old.size(), 1000u);

    setPlainValue (processor, "seq.tempo", 99);
    processor.setUserPresetName ("Before");

    for (const rlim_t limit : { rlim_t { 0 }, rlim_t { 1000 } })
    {
        SCOPED_TRACE (::testing::Message() << "file size limit " << limit);
        juce::String message;
        {
            FileSizeLimit full (limit);
            message = UP::save (processor, directory, "Lead", true);
        }
        EXPECT_EQ (message, UP::Messages::couldNotWrite);
        EXPECT_EQ (contentOf (file), old);
        EXPECT_EQ (processor.getUserPresetName(), "Before");
        EXPECT_EQ (directory.findChildFiles (juce::File::findFiles, false).size(), 1) << "no temporary file is left";
    }
}

// Any step of the write that fails, reported or not, keeps the old preset and
// the name, reports the failure and leaves no temporary file; a new preset
// whose write fails leaves nothing at all.
TEST_F (UserPresetsTest, AFailedStepOfTheWriteKeepsTheOldPreset)
{
    const auto file = directory.getChildFile ("Lead.nimbrapreset");

    using Fault = ScriptedWriter::Fault;
    for (const auto fault : { Fault::writeFailsPartWay, Fault::writeShortUnreported, Fault::writeAlteredUnreported,
                              Fault::syncFileFails, Fault::moveFails })
    {
        SCOPED_TRACE (::testing::Message() << "fault " << static_cast<int> (fault));
        directory.deleteRecursively();
        setPlainValue (processor, "seq.tempo", 120);
        ASSERT_EQ (UP::save (processor, directory, "Lead", false), "");
        const auto old = contentOf (file);
        setPlainValue (processor, "seq.tempo", 99);
        processor.setUserPresetName ("Before");

        for (const juce::String name : { "Lead", "New" })
        {
            ScriptedWriter writer (fault);
            EXPECT_EQ (UP::save (processor, directory, name, true, writer), UP::Messages::couldNotWrite) << name;
            EXPECT_EQ (contentOf (file), old);
            EXPECT_EQ (processor.getUserPresetName(), "Before");
            EXPECT_FALSE (writer.temporary.exists()) << name;
            EXPECT_EQ (directory.findChildFiles (juce::File::findFiles, false).size(), 1) << name;
        }
    }
}

// The whole file is written and synced before it replaces the preset in one
// move, and the folder is synced afterwards to keep the move. The preset is
// complete by then, so a folder that cannot be synced fails nothing.
TEST_F (UserPresetsTest, ASaveWritesSyncsThenMovesTheWholeFile)
{
    using Fault = ScriptedWriter::Fault;
    for (const auto fault : { Fault::none, Fault::syncFolderFails })
    {
        SCOPED_TRACE (::testing::Message() << "fault " << static_cast<int> (fault));
        ScriptedWriter writer (fault);
        processor.setUserPresetName ("Other");
        ASSERT_EQ (UP::save (processor, directory, "Lead", true, writer), "");

        const auto temporary = writer.temporary.getFileName();
        EXPECT_EQ (writer.log, (std::vector<juce::String> { "write " + temporary, "sync " + temporary,
                                                            "move " + temporary + " over Lead.nimbrapreset",
                                                            "sync folder Presets" }));
        EXPECT_EQ (contentOf (directory.getChildFile ("Lead.nimbrapreset")), bytesOf (saveState (processor)));
        EXPECT_EQ (processor.getUserPresetName(), "Lead");
        EXPECT_EQ (directory.findChildFiles (juce::File::findFiles, false).size(), 1);
    }
}

// A save cut off by a crash leaves its temporary file behind. It is hidden
// and has another extension, so the list never shows it as a preset.
TEST_F (UserPresetsTest, LeftoverTemporaryFilesAreNotListed)
{
    ScriptedWriter writer (ScriptedWriter::Fault::none);
    ASSERT_EQ (UP::save (processor, directory, "Lead", false, writer), "");
    const auto temporary = writer.temporary;
    EXPECT_EQ (temporary.getParentDirectory(), directory);
    EXPECT_TRUE (temporary.isHidden()) << temporary.getFileName();

    // As a crash between the write and the move would have left it.
    const auto blob = saveState (processor);
    ASSERT_TRUE (temporary.replaceWithData (blob.getData(), blob.getSize()));
    EXPECT_EQ (userNames (UP::buildList (processor, directory)), std::vector<juce::String> { "Lead" });
}
