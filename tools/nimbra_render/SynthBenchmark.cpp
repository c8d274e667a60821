/*
 * Measures how fast the synth renders, as seconds of audio produced per second of the calling
 * thread's CPU time. Each factory program is timed at three filter qualities with a fresh
 * processor per render, keeping the best of the repeats; an idle instance is timed on empty blocks
 * with no play head. The geometric mean combines such ratios, and peak memory comes from
 * getrusage.
 */
#include "SynthBenchmark.h"

#include "Renderer.h"

#include "processor/NimbraAudioProcessor.h"

#include <sys/resource.h>

#include <cmath>
#include <ctime>

namespace nimbra::render
{

// Counts only this thread's CPU time, so time spent waiting or in other threads is left out.
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
}

long peakMemoryKiB()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // KiB on Linux
}

// Averages ratios by their logarithms: {2, 8} gives 4. An empty list gives 0.
double geometricMean (const std::vector<double>& values)
{
    if (values.empty())
        return 0.0;
    double logSum = 0.0;
    for (auto v : values)
        logSum += std::log (v);
    return std::exp (logSum / static_cast<double> (values.size()));
}

namespace
{
// Timing starts after the processor is built and the preset loaded, but includes prepareToPlay
// inside renderPerformance. A render of 12 s of audio in 0.1 s of CPU returns 120.
double timeOneRender (int program, int quality, const Performance& phrase, const BenchmarkSettings& settings)
{
    NimbraAudioProcessor processor;
    processor.loadFactoryPreset (program);
    processor.getEngine().setFilterQuality (filterQualityFromInt (quality));

    RenderSettings render;
    render.sampleRate = settings.sampleRate;
    render.blockSize = settings.blockSize;
    render.transport = TransportMode::playing;
    render.maxTailSeconds = settings.maxTailSeconds;

    const auto start = threadCpuSeconds();
    const auto result = renderPerformance (processor, phrase, render);
    const auto seconds = threadCpuSeconds() - start;

    // Rendered, not kept: the renderer trims the silence after the tail.
    const auto audioSeconds = static_cast<double> (result.audio.getNumSamples()) / settings.sampleRate;
    // Zero measured CPU time gives 0 instead of dividing by zero.
    return seconds > 0.0 ? audioSeconds / seconds : 0.0;
}
} // namespace

std::vector<ProgramTiming> timeFactoryPrograms (const Performance& phrase, const BenchmarkSettings& settings,
                                                const std::function<void (int, int)>& progress)
{
    // This processor only supplies the program count and names.
    NimbraAudioProcessor names;
    const int count = names.getNumPrograms();

    std::vector<ProgramTiming> timings;
    for (int program = 0; program < count; ++program)
    {
        ProgramTiming timing;
        timing.program = program;
        timing.name = names.getProgramName (program);
        // realTime keeps the best ratio over the repeats for each of the three qualities; a repeat
        // count below 1 still times one run.
        for (int quality = 0; quality < 3; ++quality)
            for (int r = 0; r < juce::jmax (1, settings.repeats); ++r)
                timing.realTime[quality] = juce::jmax (timing.realTime[quality],
                                                       timeOneRender (program, quality, phrase, settings));
        timings.push_back (timing);
        if (progress)
            progress (program + 1, count);
    }
    return timings;
}

double timeIdleInstance (const BenchmarkSettings& settings)
{
    NimbraAudioProcessor processor;
    processor.setPlayHead (nullptr);
    processor.setRateAndBufferSizeDetails (settings.sampleRate, settings.blockSize);
    processor.prepareToPlay (settings.sampleRate, settings.blockSize);

    juce::AudioBuffer<float> block (2, settings.blockSize);
    juce::MidiBuffer midi;
    // Whole blocks only: 10 s at 48000 Hz with 256-sample blocks is 1875 blocks.
    const auto blocks = static_cast<juce::int64> (settings.idleSeconds * settings.sampleRate / settings.blockSize);

    // One round takes only tens of milliseconds, so a single busy moment on
    // the machine would decide the figure: the fastest of at least five counts.
    double best = 0.0;
    for (int r = 0; r < juce::jmax (5, settings.repeats); ++r)
    {
        const auto start = threadCpuSeconds();
        for (juce::int64 b = 0; b < blocks; ++b)
            processor.processBlock (block, midi);
        const auto seconds = threadCpuSeconds() - start;
        // Audio length comes from whole blocks, not idleSeconds, so any truncated remainder is not
        // counted.
        const auto audioSeconds = static_cast<double> (blocks * settings.blockSize) / settings.sampleRate;
        if (seconds > 0.0)
            best = juce::jmax (best, audioSeconds / seconds);
    }

    processor.releaseResources();
    return best;
}

} // namespace nimbra::render
