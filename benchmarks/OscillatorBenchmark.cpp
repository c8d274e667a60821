// Cost of one 40-sample oscillator block for every model, with oscillator 1
// driving oscillator 2 through hard sync: the time column is one block of
// both oscillators; core_share is the fraction of one core they take at the
// internal rate (980.39 blocks per second).

#include "voice/Oscillator.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{

using ostra::Oscillator;

constexpr double blocksPerSecond = 39215.686274509804 / Oscillator::kBlockSize;

void oscillatorBlock (benchmark::State& state)
{
    const auto shape = static_cast<uint8_t> (state.range (0));
    const uint16_t randomState = 0x5A5A;

    Oscillator master;
    Oscillator slave;
    uint8_t sync[Oscillator::kBlockSize] = {};
    uint8_t slaveSync[Oscillator::kBlockSize] = {};
    uint8_t out1[Oscillator::kBlockSize];
    uint8_t out2[Oscillator::kBlockSize];
    for (Oscillator* o : { &master, &slave })
    {
        o->set_shape (shape);
        o->set_parameter (77);
        o->set_range (30);
        o->set_random_state (&randomState);
    }
    master.set_sync_out (sync);
    slave.set_sync_in (sync);
    slave.set_sync_out (slaveSync);

    int16_t pitch = 48 * 128;
    for (auto _ : state)
    {
        // A slow sweep keeps the zone and increment code on its toes.
        pitch = static_cast<int16_t> (pitch >= 96 * 128 ? 36 * 128 : pitch + 3);
        master.SetPitch (pitch);
        slave.SetPitch (static_cast<int16_t> (pitch + 700));
        master.Render (out1);
        slave.Render (out2);
        benchmark::DoNotOptimize (out1);
        benchmark::DoNotOptimize (out2);
    }
    state.SetLabel (ostra::kOscillatorShapeNames[shape]);
    // Seconds of one core that both oscillators need per second of sound.
    state.counters["core_share"] = benchmark::Counter (
        static_cast<double> (state.iterations()) / blocksPerSecond,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK (oscillatorBlock)->DenseRange (0, ostra::kNumOscillatorShapes - 1);

} // namespace

BENCHMARK_MAIN();
