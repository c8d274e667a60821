#include "Performance.h"
#include "ProcessorSetup.h"
#include "Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace nimbra::render
{
namespace
{

// A chord held for two bars at 120 BPM with the arpeggiator in host sync,
// one step per sixteenth note (0.125 s, 6000 samples at 48 kHz) and the
// rhythm pattern 0x7777 (three steps on, one off). Each step is a short
// pluck, so every note starts from near silence.
//
// Latency. A step fires on the host sample nearest its grid position; what
// follows depends on the state the step finds the engine in.
//  - The first step starts the transport and the sleeping engine together.
//    The step wakes the engine on its own sample, the rate converter starts
//    afresh with its kernel centred on the note's first rendered sample, so
//    the output departs from silence exactly on the grid sample.
//  - Every later step finds the previous pluck's DC tail still playing: the
//    ring holds the 64 zeros padded behind the last pluck (the tail begins
//    when 64 are left and the read phase is 1-1.82), and the note's first
//    rendered sample follows them. Waking from the tail keeps the ring, so
//    the kernel centre (31 + phase after the step's consumption) reaches it
//    (32 - phase) / 0.817 host samples later, phase 0-0.817: 38.2-39.2
//    samples after the grid at 48 kHz.
// Onsets (a tenth of the pluck's peak) add the pluck's own rise: the
// amplifier ramps up over its first 40 internal samples and the free-running
// oscillator may start near a zero crossing, which takes up to 16 samples.
class ArpeggioHostSync : public ::testing::TestWithParam<int>
{
};

TEST_P (ArpeggioHostSync, OnsetsLandOnTheSixteenthGrid)
{
    constexpr double rate = 48000.0, bpm = 120.0;
    constexpr int samplesPerStep = 6000, steps = 32, tailLatency = 38, rise = 18;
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
        if (step == 0)
        {
            EXPECT_NE (audio.getSample (0, 0), 0.0f) << "the first step sounds on its own sample";
            EXPECT_LE (onset, rise);
        }
        else
        {
            EXPECT_GE (onset, grid + tailLatency) << "step " << step;
            EXPECT_LE (onset, grid + tailLatency + 2 + rise) << "step " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, ArpeggioHostSync, ::testing::Values (256, 1000, 64));

// The same kind of plucks on the synth's own clock ("Free", 120 BPM, 1/16:
// 0.125 s per step), one key held for 8 s in the standalone app's way: no
// play head. Each pluck has died away long before the next step, so the
// voice falls silent between the steps: the engine drains and plays its DC
// tail, and the clock must go on through that silence.
//
// Latency. The first step plays with the key, which wakes the sleeping
// engine on its own sample. The clock's tempo runs on while no key is held,
// so the second step comes 11 to 12 ticks after the first (0.229-0.250 s
// for a step every 0.250 s). Every later step falls on a control block of
// the silent voice; its note wakes the engine from the tail and sounds
// 38-39 samples after that block, as any note during the tail does. The
// step's tick itself is due within the block it fires in, so the onsets
// stand on their grid to within one control block (49 samples at 48 kHz),
// plus the pluck's rise (see above).
namespace freeclock
{

constexpr double rate = 48000.0;
constexpr int samplesPerStep = 6000, controlBlock = 49, rise = 18;

// Holds middle C for `seconds` with the given settings on plucks and returns
// the onsets: the first sample of each pluck that passes 0.02 after at least
// 40 ms below it.
std::vector<int> pluckOnsets (std::vector<std::pair<juce::String, juce::String>> settings, double seconds, int blockSize)
{
    NimbraAudioProcessor processor;
    RenderOptions sound;
    sound.program = "0";
    sound.overrides = { { "seq.clockMode", "0" }, { "seq.tempo", "120" }, { "arp.gate", "7" },
                        { "seq.swing", "0" },     { "env2.attack", "0" }, { "env2.decay", "12" },
                        { "env2.sustain", "0" },  { "env2.release", "0" } };
    for (auto& s : settings)
        sound.overrides.push_back (s);
    const auto setup = configureProcessor (processor, sound);
    EXPECT_TRUE (setup.ok()) << setup.message;

    Performance key;
    key.tempoMap = TempoMap (120.0);
    key.events.push_back ({ 0.0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0.0 });
    key.events.push_back ({ seconds, juce::MidiMessage::noteOff (1, 60), seconds * 2.0 });

    RenderSettings render;
    render.sampleRate = rate;
    render.blockSize = blockSize;
    render.transport = TransportMode::none;
    render.maxTailSeconds = 1.0;
    const auto audio = renderPerformance (processor, key, render).audio;

    std::vector<int> onsets;
    int quiet = 1 << 20;
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        if (std::abs (audio.getSample (0, i)) < 0.02f)
        {
            ++quiet;
            continue;
        }
        if (quiet >= 1920)
            onsets.push_back (i);
        quiet = 0;
    }
    return onsets;
}

// Every onset after the first stands on one grid of `period` samples: its
// distance from the grid point, measured from the second onset, varies by at
// most one control block and the rise. The grid goes on while the key is
// held (`heldSamples`).
void expectOnGrid (const std::vector<int>& onsets, int period, int heldSamples)
{
    ASSERT_GE (onsets.size(), 3u);
    EXPECT_GT (onsets.back(), heldSamples - period) << "the steps go on to the end";
    EXPECT_LT (onsets.back(), heldSamples + controlBlock) << "nothing after the key";
    EXPECT_LE (onsets[0], rise) << "the first step sounds with its key";
    EXPECT_GE (onsets[1] - onsets[0], period * 11 / 12 - controlBlock) << "the second step";
    EXPECT_LE (onsets[1] - onsets[0], period + controlBlock + rise) << "the second step";

    int lowest = 0, highest = 0;
    for (std::size_t k = 1; k < onsets.size(); ++k)
    {
        const int residual = onsets[k] - onsets[1] - static_cast<int> (k - 1) * period;
        lowest = std::min (lowest, residual);
        highest = std::max (highest, residual);
        EXPECT_LE (std::abs (residual), controlBlock + rise) << "onset " << k << " at " << onsets[k];
    }
    EXPECT_LE (highest - lowest, controlBlock + rise);
}

class FreeClockTiming : public ::testing::TestWithParam<int>
{
};

// "Arp" with pattern 0 sounds every other step: a pluck every 0.250 s.
TEST_P (FreeClockTiming, ArpeggioOnsetsKeepTheirTempo)
{
    const auto onsets = pluckOnsets ({ { "seq.mode", "1" }, { "arp.pattern", "0" } }, 8.0, GetParam());
    expectOnGrid (onsets, 2 * samplesPerStep, static_cast<int> (8.0 * rate));
}

// "Sequence" with the default pattern: every step with a note and no tie
// starts a pluck (steps 0, 2, 4 ... 14). The ties on the odd steps keep the
// voice running between some of them, the rests let it fall silent between
// others; either way the steps keep the 1/16 grid.
TEST_P (FreeClockTiming, SequenceStepsKeepTheSixteenthGrid)
{
    const auto onsets = pluckOnsets ({ { "seq.mode", "2" } }, 8.0, GetParam());
    expectOnGrid (onsets, 2 * samplesPerStep, static_cast<int> (8.0 * rate));
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, FreeClockTiming, ::testing::Values (256, 1000, 64));

} // namespace freeclock

} // namespace
} // namespace nimbra::render
