#include "processor/UserPresets.h"

#include "processor/NimbraAudioProcessor.h"
#include "processor/StateFormat.h"

#include <algorithm>

namespace nimbra::UserPresets
{

namespace
{
// A stream may write short without reporting it (JUCE's file stream does on a
// full disk), so the written file is compared with what it should hold.
bool holdsExactly (const juce::File& file, const juce::MemoryBlock& data)
{
    juce::MemoryBlock content;
    return file.getSize() == static_cast<juce::int64> (data.getSize()) && file.loadFileAsData (content)
           && content == data;
}

// The temporary file of a save, next to the target: hidden, and with an
// extension the list never takes, so that one left behind by a crash does
// not show up as a preset.
juce::File temporaryFileFor (const juce::File& target)
{
    const auto prefix = "." + target.getFileNameWithoutExtension() + "-"
                        + juce::String::toHexString (juce::Random::getSystemRandom().nextInt());
    return target.getParentDirectory().getNonexistentChildFile (prefix, ".partial", false);
}
} // namespace

juce::File defaultDirectory()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Corvanta")
        .getChildFile ("Nimbra")
        .getChildFile ("Presets");
}

std::vector<PresetEntry> buildList (NimbraAudioProcessor& processor, const juce::File& directory)
{
    std::vector<PresetEntry> entries;
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        entries.push_back ({ processor.getProgramName (i), {}, i, true });

    const auto firstUser = entries.size();
    if (directory.isDirectory())
    {
        for (const auto& file : directory.findChildFiles (juce::File::findFiles, false, "*" + fileExtension))
        {
            const auto path = file.getFullPathName();
            const auto afterSlash = path.fromLastOccurrenceOf ("/", false, false);
            const auto name = afterSlash.containsChar ('.') ? afterSlash.upToLastOccurrenceOf (".", false, false)
                                                            : afterSlash;
            entries.push_back ({ name, path, -1, false });
        }
    }

    std::stable_sort (entries.begin() + static_cast<std::ptrdiff_t> (firstUser), entries.end(),
                      [] (const PresetEntry& a, const PresetEntry& b) {
                          return a.name.compareNatural (b.name, false) < 0;
                      });
    return entries;
}

int findCurrent (const std::vector<PresetEntry>& entries, const juce::String& currentName, bool userMode)
{
    int found = -1;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == currentName && entries[i].isFactory != userMode)
            found = static_cast<int> (i);
    return found;
}

bool isAcceptableFile (const juce::MemoryBlock& content)
{
    if (content.isEmpty())
        return false;

    const auto state = StateFormat::parseStateBlob (content.getData(), static_cast<int> (content.getSize()));
    if (! state.isValid())
        return false;

    // Unlike a host's restore, a preset file must say which version wrote it.
    const int version = StateFormat::readInt (state, StateFormat::stateVersion, 0);
    return version >= 1 && version <= StateFormat::currentVersion;
}

juce::String loadFile (NimbraAudioProcessor& processor, const juce::File& file, const juce::String& entryName)
{
    if (! file.existsAsFile())
        return Messages::couldNotRead;

    // A saved state is a few kilobytes; anything this large is not one of
    // ours and is not read into memory.
    if (file.getSize() > maximumFileSize)
        return Messages::malformed;

    juce::MemoryBlock content;
    if (! file.loadFileAsData (content))
        return Messages::couldNotRead;

    if (! isAcceptableFile (content))
        return Messages::malformed;

    processor.setStateInformation (content.getData(), static_cast<int> (content.getSize()));
    processor.setUserPresetName (entryName);
    return {};
}

juce::String validateName (const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == ".." || name.containsAnyOf ("/\\")
        || juce::File::createLegalFileName (name) != name)
        return Messages::invalidName;
    return {};
}

juce::String save (NimbraAudioProcessor& processor, const juce::File& directory, const juce::String& name,
                   bool allowOverwrite, PresetWriter& writer)
{
    const auto trimmed = name.trim();
    if (const auto error = validateName (trimmed); error.isNotEmpty())
        return error;

    if (! directory.createDirectory().wasOk())
        return Messages::couldNotCreateDirectory;

    const auto target = directory.getChildFile (trimmed + fileExtension);
    if (target.existsAsFile() && ! allowOverwrite)
        return Messages::alreadyExists;

    const auto previousName = processor.getUserPresetName();
    processor.setUserPresetName (trimmed);
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);

    // Written next to the target, read back, synced to the disk and only then
    // moved over the target: the target is the old file or the whole new one,
    // never a partial one. The temporary file goes in any case.
    juce::TemporaryFile temporary (target, temporaryFileFor (target));
    const auto& file = temporary.getFile();
    const bool written = writer.writeNewFile (file, blob) && holdsExactly (file, blob) && writer.sync (file)
                         && writer.moveOver (file, target);
    if (! written)
    {
        processor.setUserPresetName (previousName);
        return Messages::couldNotWrite;
    }

    // Keeps the move across a power cut. The target already holds the whole
    // new preset, so a folder that cannot be synced does not fail the save.
    writer.sync (directory);
    return {};
}

} // namespace nimbra::UserPresets
