#include "processor/PresetWriter.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace nimbra::UserPresets
{
namespace
{
class DiskWriter final : public PresetWriter
{
public:
    bool writeNewFile (const juce::File& file, const juce::MemoryBlock& data) override
    {
        // JUCE's stream would append to an existing file.
        if (file.exists())
            return false;

        juce::FileOutputStream out (file);
        if (! out.openedOk())
            return false;

        // Flushing writes the buffered bytes and syncs the file. A failed
        // write or sync leaves an error status; a short write does not,
        // which is why the save reads the file back.
        const bool written = out.write (data.getData(), data.getSize());
        out.flush();
        return written && out.getStatus().wasOk();
    }

    bool sync (const juce::File& fileOrFolder) override
    {
        const int fd = ::open (fileOrFolder.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool synced = ::fsync (fd) == 0;
        return (::close (fd) == 0) && synced;
    }

    bool moveOver (const juce::File& source, const juce::File& target) override
    {
        // A rename within one folder replaces the target atomically.
        return std::rename (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
    }
};
} // namespace

PresetWriter& diskWriter()
{
    static DiskWriter writer;
    return writer;
}

} // namespace nimbra::UserPresets
