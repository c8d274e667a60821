/*
 * Tests the preset browsing layer that sits between a preset list and the processor. It covers
 * stepping ids with wrap-around and a listing of the 76 factory entries followed by user files. It
 * also covers choosing an entry and saving under a name, including the ask-to-replace step. Each
 * fixture test writes user presets, as saved processor state, into a Presets folder under a
 * temporary path that TearDown deletes, so no test sees another's files. choose returns an empty
 * string when it loads or does nothing, and a UserPresets message when it fails.
 */
#include "ProcessorTestSupport.h"

#include "processor/PresetBrowsing.h"

using namespace nimbra::test;
namespace PB = nimbra::PresetBrowsing;

namespace
{
class PresetBrowsingTest : public ::testing::Test
{
protected:
    // Deleting the root removes the Presets folder and every file the test wrote.
    void TearDown() override { root.deleteRecursively(); }

    // Every preset written holds the processor's current state, so the files differ only in name.
    void writePreset (const juce::String& name)
    {
        ASSERT_TRUE (directory.createDirectory().wasOk());
        const auto blob = saveState (processor);
        ASSERT_TRUE (directory.getChildFile (name + ".nimbrapreset").replaceWithData (blob.getData(), blob.getSize()));
    }

    // A fresh path in the temporary folder; the Presets folder inside it is created only when a
    // test writes into it.
    juce::File root = juce::File::createTempFile ("nimbra-browsing");
    juce::File directory = root.getChildFile ("Presets");
    NimbraAudioProcessor processor;
};

// Counts parameter changes the host would be told about.
struct ParameterChangeCounter final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    int changes = 0;
};
} // namespace

// Ids run from 1 to count. With 76 entries, next wraps from 76 to 1 and previous from 1 to 76.
// With 5 entries and nothing selected (0), next gives 1 and previous gives 4. An empty list gives
// 0 both ways.
TEST (PresetStepping, WrapsBothWaysAndIgnoresAnEmptyList)
{
    struct Case
    {
        int selected, count, next, previous;
    };
    for (const auto& c : { Case { 0, 0, 0, 0 }, Case { 1, 1, 1, 1 }, Case { 0, 1, 1, 1 }, Case { 1, 76, 2, 76 },
                           Case { 76, 76, 1, 75 }, Case { 40, 76, 41, 39 }, Case { 0, 5, 1, 4 } })
    {
        EXPECT_EQ (PB::nextId (c.selected, c.count), c.next) << c.selected << " of " << c.count;
        EXPECT_EQ (PB::previousId (c.selected, c.count), c.previous) << c.selected << " of " << c.count;
    }
}

// The 76 factory entries fill indices 0..75, and firstUserIndex stays -1 until a user file exists.
// User files follow sorted without regard to case and with numbers in natural order: Bass, pad 9,
// Pad 10. A user name with no matching file leaves selectedIndex at -1, but currentName still
// reports it.
TEST_F (PresetBrowsingTest, ListingMarksTheUserSectionAndTheCurrentRow)
{
    auto listing = PB::list (processor, directory);
    EXPECT_EQ (listing.entries.size(), 76u);
    EXPECT_EQ (listing.firstUserIndex, -1);
    EXPECT_EQ (listing.selectedIndex, 0);

    writePreset ("Pad 10");
    writePreset ("pad 9");
    writePreset ("Bass");
    processor.setUserPresetName ("pad 9");
    listing = PB::list (processor, directory);
    ASSERT_EQ (listing.entries.size(), 79u);
    EXPECT_EQ (listing.firstUserIndex, 76);
    EXPECT_EQ (listing.entries[76].name, "Bass");
    EXPECT_EQ (listing.entries[77].name, "pad 9");
    EXPECT_EQ (listing.entries[78].name, "Pad 10");
    EXPECT_EQ (listing.selectedIndex, 77);

    processor.setUserPresetName ("Gone");
    listing = PB::list (processor, directory);
    EXPECT_EQ (listing.selectedIndex, -1);
    EXPECT_EQ (listing.currentName, "Gone");
}

// Program 3 is already current, so choosing index 3 sends no parameter change, and the edit to
// mix.noise survives. Index -1 and index 76, which is past the end with no user files, also do
// nothing.
TEST_F (PresetBrowsingTest, ChoosingTheCurrentEntryDoesNothing)
{
    const auto entries = PB::list (processor, directory).entries;
    processor.loadFactoryPreset (3);
    setPlainValue (processor, "mix.noise", 99);

    ParameterChangeCounter counter;
    processor.addListener (&counter);
    EXPECT_EQ (PB::choose (processor, entries, 3), "");
    processor.removeListener (&counter);

    EXPECT_EQ (counter.changes, 0);
    EXPECT_EQ (plainValue (processor, "mix.noise"), 99.0f) << "not reloaded";
    EXPECT_EQ (PB::choose (processor, entries, -1), "");
    EXPECT_EQ (PB::choose (processor, entries, 76), "");
}

// With false, findCurrent looks up the factory row named Saw Bass. Choosing it clears the user
// name, sets that program and leaves an engine reset pending.
TEST_F (PresetBrowsingTest, ChoosingAFactoryRowLeavesUserModeAndLoadsIt)
{
    writePreset ("Saw Bass");
    auto entries = PB::list (processor, directory).entries;
    processor.setUserPresetName ("Saw Bass");

    // In user mode the factory row of the same name is not current.
    const auto factoryIndex = nimbra::UserPresets::findCurrent (entries, "Saw Bass", false);
    ASSERT_GE (factoryIndex, 0);
    EXPECT_EQ (PB::choose (processor, entries, factoryIndex), "");
    EXPECT_EQ (processor.getUserPresetName(), "");
    EXPECT_EQ (processor.getCurrentProgram(), factoryIndex);
    EXPECT_TRUE (processor.isEngineResetPending());

    // And the user row is not current in factory mode.
    EXPECT_EQ (PB::choose (processor, entries, 76), "");
    EXPECT_EQ (processor.getUserPresetName(), "Saw Bass");
}

// A file that does not hold a state yields the malformed message, and the processor's saved state
// stays byte for byte the same as before.
TEST_F (PresetBrowsingTest, ChoosingABadUserFileReportsAndChangesNothing)
{
    ASSERT_TRUE (directory.createDirectory().wasOk());
    ASSERT_TRUE (directory.getChildFile ("Broken.nimbrapreset").replaceWithText ("not a state"));
    const auto entries = PB::list (processor, directory).entries;
    const auto before = saveState (processor);
    EXPECT_EQ (PB::choose (processor, entries, 76), nimbra::UserPresets::Messages::malformed);
    EXPECT_EQ (saveState (processor), before);
}

// A second save under an existing name stops at askToReplace and does not write, unless replace is
// true. A name containing a slash fails with invalidName.
TEST_F (PresetBrowsingTest, SavingAnExistingNameAsksFirst)
{
    EXPECT_EQ (PB::save (processor, directory, "Lead", false).step, PB::SaveStep::saved);
    const auto again = PB::save (processor, directory, "Lead", false);
    EXPECT_EQ (again.step, PB::SaveStep::askToReplace);
    EXPECT_EQ (again.message, nimbra::UserPresets::Messages::alreadyExists);
    EXPECT_EQ (PB::save (processor, directory, "Lead", true).step, PB::SaveStep::saved);

    const auto bad = PB::save (processor, directory, "a/b", false);
    EXPECT_EQ (bad.step, PB::SaveStep::failed);
    EXPECT_EQ (bad.message, nimbra::UserPresets::Messages::invalidName);
}
