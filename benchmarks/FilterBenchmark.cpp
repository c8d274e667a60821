// Cost of the filter alone at each quality ("High", "Normal", "Eco") and
// resonance 0 / 0.5 / 1.0. One iteration is one internal sample.

#include "../tests/engine/ReferenceFilter.h"
#include "RealTimeReporter.h"
#include "engine/NimbraFilter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace
{

using nimbra::FilterQuality;
using nimbra::NimbraFilter;

// The filter inputs change once every 40 samples; 98 such blocks make 3920 samples before the
// signal repeats.
constexpr int blockLength = 40;
constexpr std::size_t signalLength = blockLength * 98; // about 0.1 s

// A 110 Hz saw quantised to 8 bits like the voice core's output.
std::array<float, signalLength> makeSignal()
{
    std::array<float, signalLength> signal {};
    for (std::size_t n = 0; n < signal.size(); ++n)
    {
        // The phase rises by 110 / internalRate per sample and wraps at 1, giving a rising ramp at
        // 110 Hz.
        const double phase = std::fmod (static_cast<double> (n) * 110.0 / NimbraFilter::internalRate, 1.0);
        const auto byte = static_cast<int> (phase * 255.0);
        // A byte of 0 to 254 is centred on 128 and scaled by 1/128: byte 0 gives -1.0 and byte 254
        // gives about 0.984.
        signal[n] = static_cast<float> ((byte - 128) * 0.0078125);
    }
    return signal;
}

const char* qualityName (int quality)
{
    // The index must be 0, 1 or 2, which are the only quality arguments registered below.
    static const char* names[] = { "High", "Normal", "Eco" };
    return names[quality];
}

void filterBenchmark (benchmark::State& state)
{
    const auto quality = static_cast<int> (state.range (0));
    const float resonance = static_cast<float> (state.range (1)) / 100.0f;
    // to_string gives six decimals, and the first three characters keep one: 0.5 becomes
    // "0.500000" and then "0.5", and 1.0 becomes "1.0".
    state.SetLabel (std::string ("filter \"") + qualityName (quality) + "\" resonance " + std::to_string (resonance).substr (0, 3));
    // The signal is static, so it is built once on the first call and every later run reuses it.
    static const auto signal = makeSignal();

    NimbraFilter filter;
    filter.prepare (NimbraFilter::internalRate);
    filter.applyQuality (static_cast<FilterQuality> (quality));
    nimbra::FilterInputs inputs;
    inputs.cutoffHz = 2000.0f;
    inputs.resonance = resonance;
    inputs.envelopeDepth = 1.4f;

    // The cutoff sweeps with a slow envelope, updated once per internal block.
    std::size_t n = 0;
    float sink = 0.0f;
    for (auto _ : state)
    {
        // At each block boundary the envelope is n / 3920, so it climbs from 0 toward 1 across the
        // signal; at n = 40 it is about 0.0102.
        if (n % blockLength == 0)
        {
            inputs.envelope = static_cast<float> (n) / static_cast<float> (signalLength);
            filter.setInputs (inputs);
        }
        // Every output is added into sink, so no call can be dropped as unused.
        sink += filter.process (signal[n]);
        // Wraps n back to 0 after the last sample, so the sweep restarts with the signal.
        if (++n == signalLength)
            n = 0;
    }
    benchmark::DoNotOptimize (sink);
}

// The plain double-precision model with std::tanh that the tests hold the
// filter to, for comparison.
void plainModelBenchmark (benchmark::State& state)
{
    const auto quality = static_cast<int> (state.range (0));
    state.SetLabel (std::string ("plain model \"") + qualityName (quality) + "\" resonance 0.5");
    static const auto signal = makeSignal();

    // The reference model is given only its quality and the same inputs as the filter.
    nimbra::testing::ReferenceFilter filter (static_cast<FilterQuality> (quality));
    nimbra::FilterInputs inputs;
    inputs.cutoffHz = 2000.0f;
    inputs.resonance = 0.5f;
    inputs.envelopeDepth = 1.4f;

    std::size_t n = 0;
    float sink = 0.0f;
    for (auto _ : state)
    {
        if (n % blockLength == 0)
        {
            inputs.envelope = static_cast<float> (n) / static_cast<float> (signalLength);
            filter.setInputs (inputs);
        }
        sink += filter.process (signal[n]);
        if (++n == signalLength)
            n = 0;
    }
    benchmark::DoNotOptimize (sink);
}

void qualityAndResonance (benchmark::internal::Benchmark* benchmark)
{
    // Nine argument pairs: qualities 0 to 2, each at resonance percentages 0, 50 and 100.
    benchmark->ArgNames ({ "quality", "resonance" });
    for (int quality : { 0, 1, 2 })
        for (int resonance : { 0, 50, 100 })
            benchmark->Args ({ quality, resonance });
}

} // namespace

BENCHMARK (filterBenchmark)->Apply (qualityAndResonance);
// The plain model runs at each quality but only at resonance 0.5, the value fixed inside it.
BENCHMARK (plainModelBenchmark)->ArgName ("quality")->Arg (0)->Arg (1)->Arg (2);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    // Each iteration is one sample at the internal rate, so the summary's real-time factor is
    // taken against that rate.
    nimbra::bench::RealTimeReporter reporter ("internal sample", NimbraFilter::internalRate);
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
