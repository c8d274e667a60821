// Cost of the filter alone at each quality and resonance: ns per internal
// sample and the real-time factor (seconds of audio per second of one core).

#include "engine/NimbraFilter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace
{

using nimbra::FilterQuality;
using nimbra::NimbraFilter;

constexpr int blockLength = 40;
constexpr int blocksPerRun = 98; // about 0.1 s at the internal rate

// A 110 Hz saw quantised to 8 bits like the voice core's output, one period
// of slow envelope movement on the cutoff.
std::array<float, blockLength * blocksPerRun> makeSignal()
{
    std::array<float, blockLength * blocksPerRun> signal {};
    for (std::size_t n = 0; n < signal.size(); ++n)
    {
        const double phase = std::fmod (static_cast<double> (n) * 110.0 / NimbraFilter::internalRate, 1.0);
        const auto byte = static_cast<int> (phase * 255.0);
        signal[n] = static_cast<float> ((byte - 128) * 0.0078125);
    }
    return signal;
}

void filterBenchmark (benchmark::State& state)
{
    const auto quality = static_cast<FilterQuality> (state.range (0));
    const float resonance = static_cast<float> (state.range (1)) / 100.0f;
    static const auto signal = makeSignal();

    NimbraFilter filter;
    filter.prepare (NimbraFilter::internalRate);
    filter.applyQuality (quality);
    nimbra::FilterInputs inputs;
    inputs.cutoffHz = 2000.0f;
    inputs.resonance = resonance;
    inputs.envelopeDepth = 1.4f;

    float sink = 0.0f;
    for (auto _ : state)
    {
        for (int block = 0; block < blocksPerRun; ++block)
        {
            inputs.envelope = static_cast<float> (block) / blocksPerRun;
            filter.setInputs (inputs);
            for (int n = 0; n < blockLength; ++n)
                sink += filter.process (signal[static_cast<std::size_t> (block * blockLength + n)]);
        }
        benchmark::DoNotOptimize (sink);
    }

    const double samples = static_cast<double> (state.iterations()) * blockLength * blocksPerRun;
    // kIsRate divides by the CPU time; inverting a count scaled by 1e-9
    // yields nanoseconds per sample.
    state.counters["ns_per_sample"] =
        benchmark::Counter (samples * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_x"] = benchmark::Counter (samples / NimbraFilter::internalRate, benchmark::Counter::kIsRate);
}

void qualityAndResonance (benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames ({ "quality", "resonance" });
    for (int quality : { 0, 1, 2 }) // "High", "Normal", "Eco"
        for (int resonance : { 0, 50, 100 })
            benchmark->Args ({ quality, resonance });
}

} // namespace

BENCHMARK (filterBenchmark)->Apply (qualityAndResonance)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
