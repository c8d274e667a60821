#pragma once

#include "processor/PresetWriter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class NimbraAudioProcessor;

// User presets: complete states saved as "<name>.nimbrapreset" files in the
// user's preset folder, listed behind the factory programs in the preset box.
namespace nimbra::UserPresets
{

inline const juce::String fileExtension { ".nimbrapreset" };

// Larger files are rejected without being read.
constexpr juce::int64 maximumFileSize = 16 * 1024 * 1024;

namespace Messages
{
    inline const juce::String couldNotRead { "Could not read the preset file." };
    inline const juce::String malformed { "The preset file is malformed or uses an unsupported schema." };
    inline const juce::String invalidName { "Choose a non-empty preset name without path or filename characters." };
    inline const juce::String couldNotCreateDirectory { "Could not create the user preset directory." };
    inline const juce::String alreadyExists { "A user preset with this name already exists." };
    inline const juce::String couldNotWrite { "Could not write the preset safely." };
} // namespace Messages

// One row of the preset box.
struct PresetEntry
{
    juce::String name;
    juce::String path;
    int programIndex = -1;
    bool isFactory = false;
};

// ~/.config/Corvanta/Nimbra/Presets (or under $XDG_CONFIG_HOME's folder);
// not created here.
juce::File defaultDirectory();

// The factory programs in program order, then the folder's preset files
// (not recursive) in natural, case-insensitive order. Listing never creates
// the folder.
std::vector<PresetEntry> buildList (NimbraAudioProcessor& processor, const juce::File& directory);

// The last entry named `currentName` of the matching kind (user entries in
// user mode, factory entries otherwise), or -1.
int findCurrent (const std::vector<PresetEntry>& entries, const juce::String& currentName, bool userMode);

// Whether a user file's bytes may be restored: a state envelope holding a
// "NIMBRA_STATE" document with an explicit version 1-3.
bool isAcceptableFile (const juce::MemoryBlock& content);

// Loads a user preset file into the processor; an empty string on success,
// otherwise the message to show (the processor is then unchanged).
juce::String loadFile (NimbraAudioProcessor& processor, const juce::File& file, const juce::String& entryName);

// Empty when `trimmedName` can name a preset file, else the message.
juce::String validateName (const juce::String& trimmedName);

// Saves the complete state as a user preset in `directory`, through `writer`
// (the disk's own unless a test hands in another). The target is either left
// as it was or replaced whole. An empty string on success, otherwise the
// message to show (and the processor's user preset name is unchanged).
juce::String save (NimbraAudioProcessor& processor, const juce::File& directory, const juce::String& name,
                   bool allowOverwrite, PresetWriter& writer = diskWriter());

} // namespace nimbra::UserPresets
