/*
 * Runs the render tool's entry point in-process and checks its exit codes, what it prints on the
 * output and error streams, and the files it writes. Each fixture owns a ScratchFolder, so every
 * path handed to the tool lies in a folder that is deleted after the test. The checks that out.wav
 * does not exist rely on that folder starting empty.
 */
#include "RenderTestSupport.h"
#include "RenderTool.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

namespace nimbra::render
{
namespace
{

struct ToolRun
{
    int code = -1;
    juce::String out, err;
};

// Captures both streams in memory, so a test can inspect exactly what the tool printed alongside
// its return code.
ToolRun run (const juce::StringArray& args)
{
    juce::MemoryOutputStream out, err;
    ToolRun r;
    r.code = runRenderTool (args, out, err, false);
    r.out = out.toString();
    r.err = err.toString();
    return r;
}

class RenderToolTest : public ::testing::Test
{
protected:
    juce::String path (const juce::String& name) const { return scratch.file (name).getFullPathName(); }

    test::ScratchFolder scratch;
};

TEST_F (RenderToolTest, HelpDocumentsEveryOption)
{
    const auto r = run ({ "--help" });
    EXPECT_EQ (r.code, exitOk);
    for (const auto* option : { "--midi", "--demo", "--output", "--spectrogram", "--sheet", "--rate", "--block",
                                "--channels", "--format", "--program", "--preset", "--state", "--set", "--quality",
                                "--tempo", "--stopped", "--no-transport", "--max-tail", "--list-programs", "--quiet",
                                "--help" })
        EXPECT_TRUE (r.out.contains (option)) << option;
}

TEST_F (RenderToolTest, ListsTheFactoryPrograms)
{
    const auto r = run ({ "--list-programs" });
    EXPECT_EQ (r.code, exitOk);
    const auto lines = juce::StringArray::fromLines (r.out.trim());
    // Checks the length of the factory list; the usage-error case that passes "--program 76" uses
    // this count as its index.
    ASSERT_EQ (lines.size(), 76);
    EXPECT_EQ (lines[0].trim(), "0  Saw Bass");
}

TEST_F (RenderToolTest, UsageErrorsExitWithTwoAndWriteNothing)
{
    const auto wav = path ("out.wav");
    for (const auto& args : { juce::StringArray { "-o", wav, "--bogus" },
                              juce::StringArray { "-o", wav, "--rate", "fast" },
                              juce::StringArray { "-o", wav, "--program", "No Such Program" },
                              juce::StringArray { "-o", wav, "--program", "76" },
                              juce::StringArray { "-o", wav, "--set", "no.such.parameter=1" },
                              juce::StringArray { "-o", wav, "--set", "osc1.shape=NotAShape" },
                              juce::StringArray { "-o", wav, "--set", "filter_cutoff=100000" } })
    {
        const auto r = run (args);
        EXPECT_EQ (r.code, exitUsageError) << args.joinIntoString (" ");
        EXPECT_TRUE (r.err.startsWith ("nimbra-render: ")) << r.err;
        EXPECT_TRUE (r.out.isEmpty());
        // The output path is checked after every case: a rejected command line must leave no file
        // behind.
        EXPECT_FALSE (scratch.file ("out.wav").exists());
    }
}

TEST_F (RenderToolTest, FileProblemsExitWithOneAndNameTheFile)
{
    const auto wav = path ("out.wav");
    juce::MemoryBlock garbage ("this is not a MIDI file at all", 30);
    scratch.write ("garbage.mid", garbage);
    scratch.file ("empty.mid").create();

    // A header that promises a track which is cut short.
    auto truncated = test::makeMidiFile ({ { 0.0, 1.0, 60 } }, { { 0.0, 120.0 } });
    // The SMF header chunk is 14 bytes, so 20 bytes keep the header and only the first 6 bytes of
    // the first track chunk.
    truncated.setSize (20);
    scratch.write ("truncated.mid", truncated);

    // A type 2 header on otherwise valid tracks.
    auto type2 = test::makeMidiFile ({ { 0.0, 1.0, 60 } }, { { 0.0, 120.0 } });
    // Byte 9 is the low byte of the big-endian format field in the header chunk, so this turns the
    // type 1 file into type 2.
    static_cast<char*> (type2.getData())[9] = 2;
    scratch.write ("type2.mid", type2);

    scratch.write ("garbage.nimbrapreset", garbage);
    scratch.write ("garbage.state", garbage);

    struct Case
    {
        juce::StringArray args;
        const char* expected;
    };
    // Each case pairs arguments with a fragment the error text must contain; the last two give no
    // MIDI input and reject the output path itself.
    const Case cases[] = {
        { { path ("missing.mid"), "-o", wav }, "missing.mid': no such file" },
        { { path ("garbage.mid"), "-o", wav }, "not a valid Standard MIDI File" },
        { { path ("empty.mid"), "-o", wav }, "not a valid Standard MIDI File" },
        { { path ("truncated.mid"), "-o", wav }, "truncated.mid" },
        { { path ("type2.mid"), "-o", wav }, "type 2 is not supported" },
        { { "--preset", path ("missing.nimbrapreset"), "-o", wav }, "no such file" },
        { { "--preset", path ("garbage.nimbrapreset"), "-o", wav }, "malformed" },
        { { "--state", path ("garbage.state"), "-o", wav }, "is not a Nimbra state file" },
        { { "-o", path ("no/such/folder/out.wav") }, "the folder does not exist" },
        { { "-o", scratch.folder.getFullPathName() }, "it is a folder" },
    };

    for (const auto& c : cases)
    {
        const auto r = run (c.args);
        EXPECT_EQ (r.code, exitFileError) << c.args.joinIntoString (" ");
        EXPECT_TRUE (r.err.contains (c.expected)) << r.err;
        EXPECT_FALSE (scratch.file ("out.wav").exists()) << c.args.joinIntoString (" ");
    }
}

TEST_F (RenderToolTest, RendersTheDemoToWavAndSpectrogram)
{
    // -r, -f and -c ask for 22050 Hz, 16-bit, mono output; the WAV header is read back below to
    // confirm each one.
    const auto r = run ({ "-o", path ("demo.wav"), "--spectrogram", path ("demo.png"), "-r", "22050", "-f", "16",
                          "-c", "1", "--max-tail", "2" });
    ASSERT_EQ (r.code, exitOk) << r.err;
    EXPECT_TRUE (r.out.isEmpty()) << "quiet when not on a terminal";

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::FileInputStream (scratch.file ("demo.wav")), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 1u);
    EXPECT_EQ (reader->bitsPerSample, 16u);
    EXPECT_DOUBLE_EQ (reader->sampleRate, 22050.0);
    // The phrase lasts 7.75 beats at 120 BPM; the tail is at most 2 s.
    EXPECT_GE (reader->lengthInSamples, (juce::int64) (3.875 * 22050));
    // 7.75 beats at 120 BPM is 3.875 s; adding the 2 s tail cap gives 5.875 s, with one sample of
    // slack for rounding.
    EXPECT_LE (reader->lengthInSamples, (juce::int64) (5.875 * 22050) + 1);

    const auto image = juce::ImageFileFormat::loadFrom (scratch.file ("demo.png"));
    // Only checks that the spectrogram decodes as an image; its pixels are not compared.
    EXPECT_TRUE (image.isValid());
}

} // namespace
} // namespace nimbra::render
