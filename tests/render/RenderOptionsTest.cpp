/*
 * Checks parseArguments, which turns a command line already split into words into RenderOptions or
 * an error message, and the strict number parsers it relies on. The parse helper splits a test
 * string on spaces while keeping double-quoted runs together, so the tests read like a shell
 * command. The tests cover a full set of options, the defaults left when only an output is given,
 * and help and listing requests that need no output. They also cover a table of rejected command
 * lines with the text each message must contain, and the edge cases of parseNumber, parseInteger
 * and parseFilterQuality.
 */
#include "RenderOptions.h"

#include <gtest/gtest.h>

namespace nimbra::render
{
namespace
{

ParseResult parse (const juce::String& commandLine)
{
    // The quotes keep "FM Bell" as one token, and unquoting then strips the quote marks so the
    // program name arrives as FM Bell.
    auto args = juce::StringArray::fromTokens (commandLine, " ", "\"");
    for (auto& a : args)
        a = a.unquoted();
    return parseArguments (args);
}

TEST (RenderOptions, FullCommandLineIsRead)
{
    // Values are given both as --rate=44100 and as a separate word, and --set and -s both add
    // overrides, which keep their command-line order.
    const auto r = parse ("song.mid -o out.wav --rate=44100 -b 64 -c 1 -f float -p \"FM Bell\" "
                          "--set filter_cutoff=40 -s osc1.shape=Square --quality eco --tempo 97.5 "
                          "--stopped --max-tail 5 --spectrogram s.png --quiet");
    ASSERT_TRUE (r.ok()) << r.error;
    const auto& o = r.options;
    EXPECT_EQ (o.midiFile, "song.mid");
    EXPECT_EQ (o.outputFile, "out.wav");
    EXPECT_EQ (o.spectrogramFile, "s.png");
    EXPECT_DOUBLE_EQ (o.sampleRate, 44100.0);
    EXPECT_EQ (o.blockSize, 64);
    EXPECT_EQ (o.channels, 1);
    EXPECT_EQ (o.format, SampleFormat::float32);
    EXPECT_EQ (o.program, "FM Bell");
    ASSERT_EQ (o.overrides.size(), 2u);
    EXPECT_EQ (o.overrides[0].first, "filter_cutoff");
    EXPECT_EQ (o.overrides[0].second, "40");
    EXPECT_EQ (o.overrides[1].first, "osc1.shape");
    EXPECT_EQ (o.overrides[1].second, "Square");
    // The quality name eco reads as 2.
    EXPECT_EQ (o.filterQuality, 2);
    EXPECT_DOUBLE_EQ (o.tempo.value_or (0.0), 97.5);
    EXPECT_EQ (o.transport, TransportMode::stopped);
    EXPECT_DOUBLE_EQ (o.maxTailSeconds, 5.0);
    EXPECT_TRUE (o.quiet);
}

TEST (RenderOptions, DefaultsWithOnlyAnOutput)
{
    const auto r = parse ("-o out.wav");
    ASSERT_TRUE (r.ok()) << r.error;
    EXPECT_TRUE (r.options.midiFile.isEmpty());
    EXPECT_DOUBLE_EQ (r.options.sampleRate, 48000.0);
    EXPECT_EQ (r.options.blockSize, 256);
    EXPECT_EQ (r.options.channels, 2);
    EXPECT_EQ (r.options.format, SampleFormat::int24);
    // Quality and tempo stay unset unless they are given; they take no default value.
    EXPECT_FALSE (r.options.filterQuality.has_value());
    EXPECT_FALSE (r.options.tempo.has_value());
    EXPECT_EQ (r.options.transport, TransportMode::playing);
}

TEST (RenderOptions, HelpNeedsNothingElse)
{
    // Help and the program listing succeed without an output file, which every other command line
    // needs (see the last rejected case).
    EXPECT_TRUE (parse ("--help").options.showHelp);
    EXPECT_TRUE (parse ("-h").ok());
    EXPECT_TRUE (parse ("--list-programs").options.listPrograms);
}

struct BadArguments
{
    const char* commandLine;
    const char* expectedInMessage;
};

class RenderOptionsRejects : public ::testing::TestWithParam<BadArguments>
{
};

TEST_P (RenderOptionsRejects, WithAClearMessage)
{
    const auto r = parse (GetParam().commandLine);
    EXPECT_FALSE (r.ok()) << GetParam().commandLine;
    // Each case must fail and its message must contain the expected text, so rewording one message
    // breaks only the matching case.
    EXPECT_TRUE (r.error.contains (GetParam().expectedInMessage)) << r.error.toStdString();
}

// The cases cover unknown options, values that are out of range or not numbers, malformed
// overrides, a missing value, a value given to a flag, two MIDI files, inputs that exclude each
// other and a missing output file.
INSTANTIATE_TEST_SUITE_P (
    Cases, RenderOptionsRejects,
    ::testing::Values (BadArguments { "-o a.wav --frobnicate", "unknown option '--frobnicate'" },
                       BadArguments { "-o a.wav -x", "unknown option '-x'" },
                       BadArguments { "-o a.wav --rate 48k", "invalid sample rate '48k'" },
                       BadArguments { "-o a.wav --rate 100", "invalid sample rate" },
                       BadArguments { "-o a.wav --rate nan", "invalid sample rate" },
                       BadArguments { "-o a.wav --block 0", "invalid block size" },
                       BadArguments { "-o a.wav --block 12.5", "invalid block size" },
                       BadArguments { "-o a.wav --channels 3", "invalid channel count" },
                       BadArguments { "-o a.wav --format 8", "invalid sample format" },
                       BadArguments { "-o a.wav --tempo 10", "invalid tempo" },
                       BadArguments { "-o a.wav --tempo fast", "invalid tempo" },
                       BadArguments { "-o a.wav --quality best", "invalid filter quality" },
                       BadArguments { "-o a.wav --max-tail -1", "invalid tail length" },
                       BadArguments { "-o a.wav --set filter_cutoff", "expected ID=VALUE" },
                       BadArguments { "-o a.wav --set =3", "expected ID=VALUE" },
                       BadArguments { "-o", "option -o needs a value" },
                       BadArguments { "-o a.wav --quiet=yes", "takes no value" },
                       BadArguments { "-o a.wav a.mid b.mid", "only one MIDI file" },
                       BadArguments { "-o a.wav a.mid --demo", "exclude each other" },
                       BadArguments { "-o a.wav -p 3 --preset x.nimbrapreset", "exclude each other" },
                       BadArguments { "-o a.wav --preset x --state y", "exclude each other" },
                       BadArguments { "song.mid", "no output file" }));

TEST (RenderOptions, StrictNumbers)
{
    // parseNumber trims surrounding spaces but rejects trailing text, the empty string and
    // infinity. parseInteger rejects decimals and values beyond its range. parseFilterQuality
    // accepts a name or a digit and rejects 3.
    EXPECT_EQ (parseNumber ("44100"), 44100.0);
    EXPECT_EQ (parseNumber (" 2.5 "), 2.5);
    EXPECT_FALSE (parseNumber ("2.5x"));
    EXPECT_FALSE (parseNumber (""));
    EXPECT_FALSE (parseNumber ("inf"));
    EXPECT_EQ (parseInteger ("-7"), -7);
    EXPECT_FALSE (parseInteger ("7.0"));
    EXPECT_FALSE (parseInteger ("99999999999"));
    EXPECT_EQ (parseFilterQuality ("High"), 0);
    EXPECT_EQ (parseFilterQuality ("1"), 1);
    EXPECT_FALSE (parseFilterQuality ("3"));
}

} // namespace
} // namespace nimbra::render
