// nimbra-benchmark: the whole synth's speed. Plays the demo phrase on every
// factory program at 48 kHz in blocks of 256 at each filter quality and
// prints the real-time factors (seconds of audio per second of one core),
// their geometric means, an idle instance's factor and the peak memory.
// Build in Release for meaningful figures. Options: --repeats N (the fastest
// of N renders counts), --programs (one line per program), --idle (only the
// idle instance, e.g. for a profiler).

#include "SynthBenchmark.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>

namespace
{
const char* const qualityNames[] = { "High", "Normal", "Eco" };
const double targets[] = { 20.0, 25.0, 50.0 };
constexpr double idleTarget = 5000.0;

void printRow (const char* label, const double values[3])
{
    std::printf ("%-28s %8.1fx %8.1fx %8.1fx\n", label, values[0], values[1], values[2]);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    using namespace nimbra::render;

    BenchmarkSettings settings;
    bool perProgram = false, idleOnly = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--repeats") == 0 && i + 1 < argc)
            settings.repeats = juce::jlimit (1, 100, std::atoi (argv[++i]));
        else if (std::strcmp (argv[i], "--programs") == 0)
            perProgram = true;
        else if (std::strcmp (argv[i], "--idle") == 0)
            idleOnly = true;
        else
        {
            std::fprintf (stderr, "usage: nimbra-benchmark [--repeats N] [--programs] [--idle]\n");
            return 2;
        }
    }

    if (idleOnly)
    {
        const double idle = timeIdleInstance (settings);
        std::printf ("%-28s %8.0fx\n", "idle instance", idle);
        return idle >= idleTarget ? 0 : 1;
    }

    const auto phrase = makeDemoPhrase (120.0);
    std::printf ("Whole synth: demo phrase (%.1f s and its tail) on every factory program, %.0f Hz, block %d\n",
                 phrase.endSeconds(), settings.sampleRate, settings.blockSize);

    const auto timings = timeFactoryPrograms (phrase, settings, [] (int done, int total)
                                              {
                                                  std::fprintf (stderr, "\r%d/%d programs", done, total);
                                                  std::fflush (stderr);
                                              });
    std::fprintf (stderr, "\n");

    std::printf ("%-28s %9s %9s %9s\n", "real-time factor", qualityNames[0], qualityNames[1], qualityNames[2]);
    std::vector<double> perQuality[3];
    double lowest[3] = { 1.0e300, 1.0e300, 1.0e300 };
    for (const auto& t : timings)
    {
        for (int q = 0; q < 3; ++q)
        {
            perQuality[q].push_back (t.realTime[q]);
            lowest[q] = juce::jmin (lowest[q], t.realTime[q]);
        }
        if (perProgram)
        {
            const auto label = juce::String (t.program).paddedLeft (' ', 2) + " " + t.name;
            printRow (label.toRawUTF8(), t.realTime);
        }
    }

    double means[3];
    for (int q = 0; q < 3; ++q)
        means[q] = geometricMean (perQuality[q]);
    printRow ("slowest program", lowest);
    printRow ("geometric mean", means);

    const double idle = timeIdleInstance (settings);
    std::printf ("%-28s %8.0fx\n", "idle instance", idle);
    std::printf ("%-28s %8ld KiB\n", "peak memory (max RSS)", peakMemoryKiB());

    bool met = idle >= idleTarget;
    for (int q = 0; q < 3; ++q)
    {
        met = met && means[q] >= targets[q];
        std::printf ("target %-6s geometric mean >= %.0fx: %s\n", qualityNames[q], targets[q],
                     means[q] >= targets[q] ? "met" : "MISSED");
    }
    std::printf ("target idle >= %.0fx: %s\n", idleTarget, idle >= idleTarget ? "met" : "MISSED");
    return met ? 0 : 1;
}
