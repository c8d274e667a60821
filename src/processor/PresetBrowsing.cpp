/*
 * Connects the preset box to the processor: list gathers the entries and the current selection,
 * nextId and previousId step through 1-based IDs, choose applies an entry, and save reports an
 * outcome the caller can act on.
 */
#include "processor/PresetBrowsing.h"

#include "processor/NimbraAudioProcessor.h"

namespace nimbra::PresetBrowsing
{

Listing list (NimbraAudioProcessor& processor, const juce::File& directory)
{
    Listing listing;
    listing.currentName = processor.currentPresetName();
    listing.entries = UserPresets::buildList (processor, directory);
    listing.selectedIndex = UserPresets::findCurrent (listing.entries, listing.currentName,
                                                      processor.getUserPresetName().isNotEmpty());
    // firstUserIndex is the first non-factory entry and is left unchanged when every entry is a
    // factory one.
    for (std::size_t i = 0; i < listing.entries.size(); ++i)
        if (! listing.entries[i].isFactory)
        {
            listing.firstUserIndex = static_cast<int> (i);
            break;
        }
    return listing;
}

int nextId (int selectedId, int count) noexcept
{
    // IDs run from 1 to count and wrap: with 5 entries, next of 5 is 1 and previous of 1 is
    // (1+5-2)%5+1 = 5.
    return count <= 0 ? 0 : selectedId % count + 1;
}

int previousId (int selectedId, int count) noexcept
{
    return count <= 0 ? 0 : (selectedId + count - 2) % count + 1;
}

juce::String choose (NimbraAudioProcessor& processor, const std::vector<PresetEntry>& entries, int index)
{
    if (index < 0 || index >= static_cast<int> (entries.size()))
        return {};

    const auto& entry = entries[static_cast<std::size_t> (index)];
    const bool userMode = processor.getUserPresetName().isNotEmpty();
    // Re-choosing the current item does nothing; a name match counts only when the entry's kind
    // fits the mode.
    if (entry.name == processor.currentPresetName() && entry.isFactory != userMode)
        return {};

    if (entry.isFactory)
    {
        // Picking a factory entry ends the restored-state guard and user mode, so
        // currentPresetName reports the factory name.
        processor.clearRestoredStateGuard();
        processor.setUserPresetName ({});
        processor.loadFactoryPreset (entry.programIndex);
        return {};
    }
    return UserPresets::loadFile (processor, juce::File (entry.path), entry.name);
}

SaveOutcome save (NimbraAudioProcessor& processor, const juce::File& directory, const juce::String& name,
                  bool allowOverwrite)
{
    const auto message = UserPresets::save (processor, directory, name, allowOverwrite);
    if (message.isEmpty())
        return { SaveStep::saved, {} };
    // Only a refused overwrite whose message contains "already exists", in any case, asks to
    // replace, so the caller can retry with allowOverwrite.
    if (! allowOverwrite && message.containsIgnoreCase ("already exists"))
        return { SaveStep::askToReplace, message };
    return { SaveStep::failed, message };
}

} // namespace nimbra::PresetBrowsing
