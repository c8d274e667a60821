#pragma once

#include "processor/UserPresets.h"

#include <vector>

class NimbraAudioProcessor;

// What the preset bar does, without its widgets: the list it shows, which
// row is selected, what choosing a row does, stepping with "<" and ">", and
// the outcome of saving. Message thread only.
namespace nimbra::PresetBrowsing
{

using UserPresets::PresetEntry;

struct Listing
{
    std::vector<PresetEntry> entries; // factory programs, then user files
    int selectedIndex = -1;           // the current preset's row, or -1
    juce::String currentName;         // shown as text when no row matches
    int firstUserIndex = -1;          // where the "USER" section starts, -1 for none
};

// The rows for the processor's current state, with the preset folder's files.
Listing list (NimbraAudioProcessor& processor, const juce::File& directory);

// The combo-box ids (1-based) that ">" and "<" select from `selectedId`
// (0 when nothing is selected) among `count` rows; 0 when there are none.
int nextId (int selectedId, int count) noexcept;
int previousId (int selectedId, int count) noexcept;

// Loads row `index` unless it is already the current preset (then nothing
// happens, not even a reload). Empty on success or when nothing was to do,
// otherwise the message to show; a failed load changes nothing.
juce::String choose (NimbraAudioProcessor& processor, const std::vector<PresetEntry>& entries, int index);

enum class SaveStep
{
    saved,         // written; the list is refreshed
    askToReplace,  // a preset of that name exists: confirm, then save again with overwrite
    failed         // show `message`
};

struct SaveOutcome
{
    SaveStep step;
    juce::String message;
};

SaveOutcome save (NimbraAudioProcessor& processor, const juce::File& directory, const juce::String& name,
                  bool allowOverwrite);

} // namespace nimbra::PresetBrowsing
