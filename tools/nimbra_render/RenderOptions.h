#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

namespace nimbra::render
{

enum class SampleFormat
{
    int16,
    int24,
    float32
};

// How the emulated host's transport behaves during a render.
enum class TransportMode
{
    playing,   // a play head that reports playing, tempo and position
    stopped,   // a play head that reports a stopped transport
    none       // no play head at all
};

// Everything the command line can ask for.
struct RenderOptions
{
    bool showHelp = false;
    bool listPrograms = false;
    bool quiet = false;

    juce::String midiFile;          // empty: the built-in demo phrase
    juce::String outputFile;        // WAV
    juce::String spectrogramFile;   // PNG of the render
    juce::String sheetFile;         // PNG of every factory program

    double sampleRate = 48000.0;
    int blockSize = 256;
    int channels = 2;
    SampleFormat format = SampleFormat::int24;

    juce::String program;           // number or name; empty: program 0
    juce::String presetFile;
    juce::String stateFile;
    std::vector<std::pair<juce::String, juce::String>> overrides;   // id, value text
    std::optional<int> filterQuality;                               // 0 High, 1 Normal, 2 Eco

    std::optional<double> tempo;    // BPM; default: the MIDI file's tempo map, else 120
    TransportMode transport = TransportMode::playing;
    double maxTailSeconds = 30.0;
};

struct ParseResult
{
    RenderOptions options;
    juce::String error;             // empty when the arguments are valid

    bool ok() const noexcept { return error.isEmpty(); }
};

// Parses the arguments that follow the program name.
ParseResult parseArguments (const juce::StringArray& args);

// The text printed by --help.
juce::String helpText();

// Strict number parsing: the whole text must be the number.
std::optional<double> parseNumber (const juce::String& text);
std::optional<int> parseInteger (const juce::String& text);

// "high", "normal", "eco" (any case) or 0, 1, 2.
std::optional<int> parseFilterQuality (const juce::String& text);

} // namespace nimbra::render
