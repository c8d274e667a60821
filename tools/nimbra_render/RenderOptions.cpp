/*
 * Parses the nimbra-render command line into RenderOptions. parseArguments walks the arguments
 * once: it splits long options written as --name=value, matches each against its short and long
 * names, and validates values through parseNumber, parseInteger and parseFilterQuality. The number
 * parsers accept only text that strtod or strtol consumes completely. The first error ends parsing
 * and comes back in ParseResult.error. After the loop, rules across options (demo versus a MIDI
 * file, one sound source, at least one output) are checked, unless help or the program list was
 * requested.
 */
#include "RenderOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace nimbra::render
{

std::optional<double> parseNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return std::nullopt;

    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod (utf8.c_str(), &end);

    // The whole trimmed text must be a number: '12abc' fails because parsing stops at 'a', 'inf'
    // and 'nan' parse but fail isfinite, and errno catches overflow such as '1e999'.
    if (end == utf8.c_str() || *end != '\0' || errno == ERANGE || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

std::optional<int> parseInteger (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return std::nullopt;

    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    errno = 0;
    // Base 10 only, so '0x10' stops at 'x' and fails; the bounds keep the value inside int even
    // where long is 64 bits.
    const long value = std::strtol (utf8.c_str(), &end, 10);

    if (end == utf8.c_str() || *end != '\0' || errno == ERANGE || value < -2147483647L || value > 2147483647L)
        return std::nullopt;
    return static_cast<int> (value);
}

std::optional<int> parseFilterQuality (const juce::String& text)
{
    // Names are trimmed and lower-cased, so 'ECO' and '2' both give 2.
    const auto t = text.trim().toLowerCase();
    if (t == "high" || t == "0") return 0;
    if (t == "normal" || t == "1") return 1;
    if (t == "eco" || t == "2") return 2;
    return std::nullopt;
}

juce::String helpText()
{
    return juce::String (
        "Usage: nimbra-render [options] [input.mid]\n"
        "\n"
        "Plays a Standard MIDI File (type 0 or 1, tempo map honoured) or, without\n"
        "one, a short built-in demo phrase through the Nimbra processor and writes\n"
        "the result to a WAV file. The release tail is rendered until the synth\n"
        "falls silent (at most --max-tail seconds).\n"
        "\n"
        "Input and output:\n"
        "  -i, --midi FILE         MIDI file to play (same as the positional argument)\n"
        "      --demo              play the built-in demo phrase (the default)\n"
        "  -o, --output FILE       WAV file to write\n"
        "      --spectrogram FILE  also write a spectrogram of the render as PNG\n"
        "      --sheet FILE        render every factory program on the phrase and\n"
        "                          write one PNG sheet of small spectrograms\n"
        "                          (--output is then optional)\n"
        "\n"
        "Audio format:\n"
        "  -r, --rate HZ           sample rate, 8000-384000 (default 48000)\n"
        "  -b, --block N           host block size in samples, 1-65536 (default 256)\n"
        "  -c, --channels N        1 (mono) or 2 (stereo, default)\n"
        "  -f, --format F          16, 24 (default) or float (32-bit float)\n"
        "\n"
        "Sound:\n"
        "  -p, --program P         factory program by number (0-75) or by name\n"
        "                          (case-insensitive); default 0\n"
        "      --preset FILE       load a user preset file (.nimbrapreset)\n"
        "      --state FILE        load a saved plug-in state file\n"
        "                          (--program, --preset and --state exclude each other)\n"
        "  -s, --set ID=VALUE      set a parameter after loading, e.g.\n"
        "                          --set filter_cutoff=40 --set osc1.shape=3;\n"
        "                          VALUE is the plain value, or a value text the\n"
        "                          parameter itself shows; repeatable\n"
        "  -q, --quality Q         filter quality: high, normal or eco (or 0, 1, 2)\n"
        "\n"
        "Host transport (for host-synced sequencer, arpeggiator and LFOs):\n"
        "  -t, --tempo BPM         host tempo, 20-400; default: the MIDI file's\n"
        "                          tempo map, or 120 for the demo phrase\n"
        "      --stopped           the host transport reports stopped\n"
        "      --no-transport      no host play head at all\n"
        "\n"
        "Other:\n"
        "      --max-tail SECONDS  longest release tail after the last event,\n"
        "                          0-600 (default 30)\n"
        "      --list-programs     print the factory program numbers and names\n"
        "      --quiet             no progress bar\n"
        "  -h, --help              show this text\n"
        "\n"
        "Exit status: 0 on success, 1 when a file cannot be read or written,\n"
        "2 for invalid arguments.\n");
}

ParseResult parseArguments (const juce::StringArray& args)
{
    ParseResult result;
    auto& o = result.options;
    // demoRequested is only used in the conflict check after the loop.
    bool demoRequested = false;

    // fail stores the message and returns a copy of result, so a branch can end parsing in one
    // statement.
    auto fail = [&result] (const juce::String& message)
    {
        result.error = message;
        return result;
    };

    for (int i = 0; i < args.size(); ++i)
    {
        auto arg = args[i];
        juce::String inlineValue;
        bool hasInlineValue = false;

        // Only options starting with -- are split, at the first '=': '--set=a=b' becomes option
        // --set with value 'a=b', while '-r=48000' stays whole and is reported as an unknown
        // option.
        if (arg.startsWith ("--") && arg.containsChar ('='))
        {
            inlineValue = arg.fromFirstOccurrenceOf ("=", false, false);
            arg = arg.upToFirstOccurrenceOf ("=", false, false);
            hasInlineValue = true;
        }

        auto is = [&arg] (const char* shortName, const char* longName)
        {
            // The comparison is against the whole option text, after any inline value was removed;
            // nullptr means the option has no short form.
            return (shortName != nullptr && arg == shortName) || arg == longName;
        };

        // Fetches the option's value; false (and an error) when it is missing.
        juce::String value;
        auto takeValue = [&] () -> bool
        {
            if (hasInlineValue)
            {
                value = inlineValue;
                return true;
            }
            // Without an inline value the next argument is consumed whatever it looks like, so
            // '--tempo -5' takes '-5' and then fails the range check.
            if (i + 1 >= args.size())
            {
                result.error = "option " + arg + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };

        auto flagOnly = [&] () -> bool
        {
            // Flags refuse an inline value, so '--quiet=1' is an error.
            if (hasInlineValue)
            {
                result.error = "option " + arg + " takes no value";
                return false;
            }
            return true;
        };

        if (is ("-h", "--help"))
        {
            if (! flagOnly()) return result;
            o.showHelp = true;
        }
        else if (is (nullptr, "--list-programs"))
        {
            if (! flagOnly()) return result;
            o.listPrograms = true;
        }
        else if (is (nullptr, "--quiet"))
        {
            if (! flagOnly()) return result;
            o.quiet = true;
        }
        else if (is (nullptr, "--demo"))
        {
            if (! flagOnly()) return result;
            demoRequested = true;
        }
        else if (is (nullptr, "--stopped"))
        {
            if (! flagOnly()) return result;
            // Whichever of --stopped and --no-transport comes last wins.
            o.transport = TransportMode::stopped;
        }
        else if (is (nullptr, "--no-transport"))
        {
            if (! flagOnly()) return result;
            o.transport = TransportMode::none;
        }
        else if (is ("-i", "--midi"))
        {
            if (! takeValue()) return result;
            // A second MIDI file is an error, whether given by option or as a positional argument,
            // while repeated output options keep the last value.
            if (o.midiFile.isNotEmpty())
                return fail ("only one MIDI file can be rendered");
            o.midiFile = value;
        }
        else if (is ("-o", "--output"))
        {
            if (! takeValue()) return result;
            o.outputFile = value;
        }
        else if (is (nullptr, "--spectrogram"))
        {
            if (! takeValue()) return result;
            o.spectrogramFile = value;
        }
        else if (is (nullptr, "--sheet"))
        {
            if (! takeValue()) return result;
            o.sheetFile = value;
        }
        else if (is ("-r", "--rate"))
        {
            if (! takeValue()) return result;
            // The rate is parsed as a double, so a fractional rate within 8000-384000 is accepted.
            const auto rate = parseNumber (value);
            if (! rate || *rate < 8000.0 || *rate > 384000.0)
                return fail ("invalid sample rate '" + value + "' (expected 8000-384000)");
            o.sampleRate = *rate;
        }
        else if (is ("-b", "--block"))
        {
            if (! takeValue()) return result;
            const auto block = parseInteger (value);
            if (! block || *block < 1 || *block > 65536)
                return fail ("invalid block size '" + value + "' (expected 1-65536)");
            o.blockSize = *block;
        }
        else if (is ("-c", "--channels"))
        {
            if (! takeValue()) return result;
            const auto channels = parseInteger (value);
            if (! channels || (*channels != 1 && *channels != 2))
                return fail ("invalid channel count '" + value + "' (expected 1 or 2)");
            o.channels = *channels;
        }
        else if (is ("-f", "--format"))
        {
            if (! takeValue()) return result;
            const auto f = value.trim().toLowerCase();
            // The text is trimmed and lower-cased, so 'Float' and ' 24 ' are accepted; '32' and
            // '32f' also mean float.
            if (f == "16") o.format = SampleFormat::int16;
            else if (f == "24") o.format = SampleFormat::int24;
            else if (f == "float" || f == "32f" || f == "32") o.format = SampleFormat::float32;
            else return fail ("invalid sample format '" + value + "' (expected 16, 24 or float)");
        }
        else if (is ("-p", "--program"))
        {
            if (! takeValue()) return result;
            // Only blank text is rejected here; lookup by number or name happens later in
            // findProgram.
            if (value.trim().isEmpty())
                return fail ("the program must be a number or a name");
            o.program = value.trim();
        }
        else if (is (nullptr, "--preset"))
        {
            if (! takeValue()) return result;
            o.presetFile = value;
        }
        else if (is (nullptr, "--state"))
        {
            if (! takeValue()) return result;
            o.stateFile = value;
        }
        else if (is ("-s", "--set"))
        {
            if (! takeValue()) return result;
            // The value is split at its first '=', so 'a=b=c' sets a to 'b=c'; both parts are
            // trimmed, and an empty value passes here, to be judged by setParameter.
            const auto id = value.upToFirstOccurrenceOf ("=", false, false).trim();
            if (! value.containsChar ('=') || id.isEmpty())
                return fail ("invalid parameter setting '" + value + "' (expected ID=VALUE)");
            o.overrides.emplace_back (id, value.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        else if (is ("-q", "--quality"))
        {
            if (! takeValue()) return result;
            const auto quality = parseFilterQuality (value);
            if (! quality)
                return fail ("invalid filter quality '" + value + "' (expected high, normal or eco)");
            o.filterQuality = quality;
        }
        else if (is ("-t", "--tempo"))
        {
            if (! takeValue()) return result;
            const auto bpm = parseNumber (value);
            if (! bpm || *bpm < 20.0 || *bpm > 400.0)
                return fail ("invalid tempo '" + value + "' (expected 20-400 BPM)");
            // tempo is set only when this option is given; otherwise it stays empty.
            o.tempo = bpm;
        }
        else if (is (nullptr, "--max-tail"))
        {
            if (! takeValue()) return result;
            const auto seconds = parseNumber (value);
            if (! seconds || *seconds < 0.0 || *seconds > 600.0)
                return fail ("invalid tail length '" + value + "' (expected 0-600 seconds)");
            o.maxTailSeconds = *seconds;
        }
        else if (arg.startsWith ("-") && arg.length() > 1)
        {
            // Any other dash-led argument is unknown, but '-' alone falls through and is taken as
            // a MIDI file name.
            return fail ("unknown option '" + arg + "' (see --help)");
        }
        else
        {
            if (o.midiFile.isNotEmpty())
                return fail ("only one MIDI file can be rendered (unexpected '" + arg + "')");
            o.midiFile = arg;
        }
    }

    // Help and the program list skip the remaining checks, so '--help' alone succeeds without an
    // output file.
    if (o.showHelp || o.listPrograms)
        return result;

    if (demoRequested && o.midiFile.isNotEmpty())
        return fail ("--demo and a MIDI file exclude each other");

    // Counts the sound sources given: --program together with --state, for example, counts 2 and
    // fails.
    const int sources = (o.program.isNotEmpty() ? 1 : 0) + (o.presetFile.isNotEmpty() ? 1 : 0)
                        + (o.stateFile.isNotEmpty() ? 1 : 0);
    if (sources > 1)
        return fail ("--program, --preset and --state exclude each other");

    // Any one of the WAV file, the spectrogram or the sheet is enough.
    if (o.outputFile.isEmpty() && o.spectrogramFile.isEmpty() && o.sheetFile.isEmpty())
        return fail ("no output file given (use --output FILE.wav, --spectrogram FILE.png or --sheet FILE.png)");

    return result;
}

} // namespace nimbra::render
