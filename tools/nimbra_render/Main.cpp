// nimbra-render: plays a MIDI file or a demo phrase through the Nimbra
// processor offline and writes a WAV file, a spectrogram or a sheet of all
// factory programs. See --help.

#include "RenderTool.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <unistd.h>

namespace
{
// Unbuffered standard streams for the tool's messages.
class StdStream final : public juce::OutputStream
{
public:
    explicit StdStream (FILE* f) : file (f) {}
    void flush() override { std::fflush (file); }
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return position; }
    bool write (const void* data, size_t numBytes) override
    {
        position += (juce::int64) numBytes;
        return std::fwrite (data, 1, numBytes, file) == numBytes;
    }

private:
    FILE* file;
    juce::int64 position = 0;
};
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    StdStream out (stdout), err (stderr);
    const bool interactive = isatty (fileno (stderr)) != 0;
    const int code = nimbra::render::runRenderTool (args, out, err, interactive);
    out.flush();
    err.flush();
    return code;
}
