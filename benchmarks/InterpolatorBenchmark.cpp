// Cost of the rate converter per host sample at 44.1, 48 and 96 kHz: the
// kernel interpolation over a ring of internal-rate samples, the phase
// bookkeeping and the DC blocker. One iteration is one host sample.

#include "RealTimeReporter.h"
#include "engine/DcBlocker.h"
#include "engine/InterpolationKernel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr double internalRate = 39215.686274509804;

void interpolatorBenchmark (benchmark::State& state)
{
    const auto hostRate = static_cast<double> (state.range (0));
    const double readStep = internalRate / hostRate;
    state.SetLabel ("rate converter at " + std::to_string (state.range (0)) + " Hz");

    static const auto kernel = std::make_unique<nimbra::InterpolationKernel>();
    // A mirrored ring like the engine's: the last 63 samples repeat the first ones.
    constexpr int ringSize = 16384;
    static const std::vector<float> ring = [] {
        std::vector<float> samples (ringSize + 63);
        for (int n = 0; n < ringSize; ++n)
            samples[static_cast<std::size_t> (n)] = static_cast<float> (0.5 * std::sin (0.05 * n));
        for (int n = 0; n < 63; ++n)
            samples[static_cast<std::size_t> (ringSize + n)] = samples[static_cast<std::size_t> (n)];
        return samples;
    }();

    nimbra::DcBlocker blocker;
    blocker.setSampleRate (hostRate);
    int readIndex = 0;
    double phase = 0.0;
    float sink = 0.0f;
    for (auto _ : state)
    {
        while (phase >= 1.0)
        {
            phase -= 1.0;
            readIndex = (readIndex + 1) & (ringSize - 1);
        }
        const float x = kernel->interpolate (ring.data() + readIndex, phase);
        phase += readStep;
        sink += blocker.process (x);
    }
    benchmark::DoNotOptimize (sink);
}

} // namespace

BENCHMARK (interpolatorBenchmark)->ArgName ("host_rate")->Arg (44100)->Arg (48000)->Arg (96000);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    // Real time relative to a 48 kHz host.
    nimbra::bench::RealTimeReporter reporter ("host sample at 48 kHz", 48000.0);
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
