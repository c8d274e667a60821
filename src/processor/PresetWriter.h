#pragma once

#include <juce_core/juce_core.h>

// The file operations behind saving a user preset. The disk writer is the
// one the plug-in uses; tests substitute writers that fail the way a full
// disk or a failing device does.
namespace nimbra::UserPresets
{

class PresetWriter
{
public:
    virtual ~PresetWriter() = default;

    // Writes `data` as the whole content of `file`, which must not exist yet,
    // and flushes it; false on any error reported on the way (the file may
    // then hold part of the data).
    virtual bool writeNewFile (const juce::File& file, const juce::MemoryBlock& data) = 0;

    // Forces a file's content, or a folder's entries, to the disk.
    virtual bool sync (const juce::File& fileOrFolder) = 0;

    // Puts `source` in the place of `target` in one step: anyone opening the
    // target sees the old file or the new one.
    virtual bool moveOver (const juce::File& source, const juce::File& target) = 0;
};

// The writer of the plug-in: a checked stream, fsync and rename.
PresetWriter& diskWriter();

} // namespace nimbra::UserPresets
