#include "Performance.h"
#include "ProcessorSetup.h"
#include "Renderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nimbra::render
{
namespace
{

// A chord held for two bars at 120 BPM with the arpeggiator in host sync,
// one step per sixteenth note (0.125 s, 6000 samples at 48 kHz) and the
// rhythm pattern 0x7777 (three steps on, one off). Each step is a short
// pluck, so every note starts from near silence.
//
// Stated latency: a step fires on the host sample nearest its grid position.
// From silence the engine wakes on that sample; while a sound is still
// playing, the step's first rendered sample reaches the output 10-58 samples
// later at 48 kHz (the look-ahead of the internal-rate buffer). Onsets must
// therefore lie between the grid sample and 58 samples after it, plus the few
// samples the pluck takes to pass the detection threshold. The first step,
// which also starts the transport and the sleeping engine, is measured to
// pass the threshold about 3.8 ms after the start; it is held to 4 ms.
class ArpeggioHostSync : public ::testing::TestWithParam<int>
{
};

TEST_P (ArpeggioHostSync, OnsetsLandOnTheSixteenthGrid)
{
    constexpr double rate = 48000.0, bpm = 120.0;
    constexpr int samplesPerStep = 6000, steps = 32, latency = 58, rise = 8, firstStepLatency = 192;
    constexpr std::uint16_t pattern = 0x7777;

    NimbraAudioProcessor processor;
    RenderOptions sound;
    sound.program = "0";
    sound.overrides = { { "seq.mode", "1" },        { "seq.clockMode", "1" }, { "arp.gate", "7" },
                        { "arp.pattern", "1" },     { "arp.direction", "0" }, { "seq.swing", "0" },
                        { "env2.attack", "0" },     { "env2.decay", "12" },   { "env2.sustain", "0" },
                        { "env2.release", "0" } };
    const auto setup = configureProcessor (processor, sound);
    ASSERT_TRUE (setup.ok()) << setup.message;

    Performance chord;
    chord.tempoMap = TempoMap (bpm);
    const double end = steps * 0.125 - 0.01;
    for (int key : { 48, 52, 55 })
    {
        chord.events.push_back ({ 0.0, juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0.0 });
        chord.events.push_back ({ end, juce::MidiMessage::noteOff (1, key), end * bpm / 60.0 });
    }

    RenderSettings settings;
    settings.sampleRate = rate;
    settings.blockSize = GetParam();
    settings.transport = TransportMode::playing;
    settings.maxTailSeconds = 1.0;
    const auto result = renderPerformance (processor, chord, settings);
    const auto& audio = result.audio;
    ASSERT_GE (audio.getNumSamples(), steps * samplesPerStep);

    const auto peakOf = [&audio] (int from, int to)
    {
        return audio.getMagnitude (0, juce::jmax (0, from), juce::jmin (audio.getNumSamples(), to) - juce::jmax (0, from));
    };

    for (int step = 0; step < steps; ++step)
    {
        const int grid = step * samplesPerStep;
        const bool sounds = ((pattern >> (step % 16)) & 1) != 0;
        const float before = step == 0 ? 0.0f : peakOf (grid - 1200, grid);
        const float after = peakOf (grid, grid + 1200);

        if (! sounds)
        {
            // A rest: nothing starts here, the previous pluck has died away.
            EXPECT_LT (after, 0.05f) << "step " << step;
            continue;
        }

        ASSERT_GT (after, 0.1f) << "step " << step;
        EXPECT_LT (before, 0.25f * after) << "step " << step << ": the previous note is still loud";

        // The onset: the first sample after the quiet stretch that passes a
        // tenth of the pluck's peak.
        int onset = juce::jmax (0, grid - 600);
        while (std::abs (audio.getSample (0, onset)) < 0.1f * after)
            ++onset;
        EXPECT_GE (onset, grid) << "step " << step;
        EXPECT_LE (onset, grid + (step == 0 ? firstStepLatency : latency + rise)) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, ArpeggioHostSync, ::testing::Values (256, 1000, 64));

} // namespace
} // namespace nimbra::render
