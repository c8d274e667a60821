// Cost of the whole engine at 48 kHz: holding one note at each filter
// quality and resonance, and while dormant. Prints ns per host sample and the
// real-time factor (seconds of audio rendered per second of one core).

#include "engine/EngineIo.h"
#include "engine/NimbraEngine.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>

namespace
{

using nimbra::FilterQuality;
using nimbra::NimbraEngine;

// Host sample rate for every run here; report() also divides by it to turn rendered samples into
// seconds of audio.
constexpr double hostRate = 48000.0;
constexpr int blockSize = 512;

// A MidiInput that yields one note-on on its first call and reports the end of the buffer on every
// later call, so only the first block it is handed receives the note.
class OneNote : public nimbra::MidiInput
{
public:
    bool next (nimbra::MidiInputEvent& event) noexcept override
    {
        if (sent)
            return false;
        sent = true;
        event.samplePosition = 0;
        event.data = bytes.data();
        event.size = 3;
        return true;
    }

private:
    // Status 0x90 is a note-on on channel 1, key 45, velocity 100.
    std::array<std::uint8_t, 3> bytes { { 0x90, 45, 100 } };
    bool sent = false;
};

// Two 512-float buffers, plus the pointer array the engine writes through; channels is built from
// left and right, so those two must stay declared before it.
struct Host
{
    std::array<float, blockSize> left {}, right {};
    std::array<float*, 2> channels { { left.data(), right.data() } };

    void run (NimbraEngine& engine, nimbra::MidiInput* midi = nullptr)
    {
        nimbra::EngineBlock block;
        block.channels = channels.data();
        block.numChannels = 2;
        block.numSamples = blockSize;
        block.midi = midi;
        engine.processBlock (block);
    }
};

void report (benchmark::State& state)
{
    // Samples rendered are iterations times 512; for example, 1000 iterations give 512000 samples.
    const auto samples = static_cast<double> (state.iterations()) * blockSize;
    state.SetItemsProcessed (static_cast<std::int64_t> (samples));
    // kIsRate divides by the elapsed time and kInvert turns that into seconds per unit, so the
    // value is ns per sample: 512000 samples in 0.01 s give 0.01 / 512000 s, about 19.5 ns.
    state.counters["ns_per_sample"] = benchmark::Counter (samples * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Seconds of audio per second of run time: 512000 / 48000 is about 10.67 s of audio, and if it
    // takes 0.01 s the factor is about 1067.
    state.counters["realtime_x"] = benchmark::Counter (samples / hostRate, benchmark::Counter::kIsRate);
}

void heldNote (benchmark::State& state)
{
    const auto quality = static_cast<FilterQuality> (state.range (0));
    // Resonance arrives as a percentage: 50 becomes 0.5.
    const float resonance = static_cast<float> (state.range (1)) / 100.0f;

    auto engine = std::make_unique<NimbraEngine>();
    engine->setFilterQuality (quality);
    engine->prepareToPlay (hostRate, true);
    engine->setFilterParameters (2000.0f, resonance, 0.35f, 0.5f, 0.0f);

    Host host;
    OneNote note;
    // The note goes in before the timed loop, so the loop measures only blocks with the note held
    // and no MIDI.
    host.run (*engine, &note);

    for (auto _ : state)
    {
        host.run (*engine);
        benchmark::DoNotOptimize (host.left.data());
    }
    // If the engine has gone dormant by the end, the run did not measure a sounding note, so it is
    // reported as an error.
    if (engine->isDormant())
        state.SkipWithError ("the note stopped sounding");
    report (state);
}

void dormant (benchmark::State& state)
{
    auto engine = std::make_unique<NimbraEngine>();
    engine->prepareToPlay (hostRate, true);
    Host host;

    for (auto _ : state)
    {
        host.run (*engine);
        benchmark::DoNotOptimize (host.left.data());
    }
    report (state);
}

const char* qualityName (std::int64_t q)
{
    // 0 maps to High, 2 to Eco, and any other value to Normal.
    return q == 0 ? "High" : q == 2 ? "Eco" : "Normal";
}

void registerAll()
{
    // Nine held-note runs (three qualities by three resonances) are named from the loop values,
    // e.g. "Engine/HeldNote/Eco/resonance:50", which is why they are registered at run time.
    for (std::int64_t q : { 0, 1, 2 })
        for (std::int64_t r : { 0, 50, 100 })
            benchmark::RegisterBenchmark ((std::string ("Engine/HeldNote/") + qualityName (q) + "/resonance:" + std::to_string (r)).c_str(), heldNote)
                ->Args ({ q, r });
    benchmark::RegisterBenchmark ("Engine/Dormant", dormant);
}

} // namespace

int main (int argc, char** argv)
{
    registerAll();
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
