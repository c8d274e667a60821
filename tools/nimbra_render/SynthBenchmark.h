#pragma once

#include "Performance.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace nimbra::render
{

// Real-time factors of the whole synth (processor, engine, filter, rate
// converter): seconds of audio rendered per second of one core's time.
struct ProgramTiming
{
    int program = 0;
    juce::String name;
    double realTime[3] {}; // per filter quality: 0 "High", 1 "Normal", 2 "Eco"
};

struct BenchmarkSettings
{
    double sampleRate = 48000.0;
    int blockSize = 256;
    double maxTailSeconds = 2.0;
    int repeats = 1;          // the fastest of this many renders counts
    double idleSeconds = 600.0;
};

// Plays `phrase` on every factory program at each filter quality, each
// render in a fresh processor; `progress` gets the programs done and the total.
std::vector<ProgramTiming> timeFactoryPrograms (const Performance& phrase, const BenchmarkSettings& settings,
                                                const std::function<void (int, int)>& progress = {});

// An instance with no notes and no play head: the engine sleeps and runs only
// control blocks. The fastest of at least five rounds counts.
double timeIdleInstance (const BenchmarkSettings& settings);

double geometricMean (const std::vector<double>& values);

// Peak resident memory of this process in KiB (getrusage).
long peakMemoryKiB();

// CPU time of the calling thread in seconds.
double threadCpuSeconds();

} // namespace nimbra::render
