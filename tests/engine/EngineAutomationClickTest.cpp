// Host automation of every parameter at block rate while a note is held:
// the output must not click beyond what the engine's ramps allow.
//
// "Click" here is the largest sample-to-sample jump of the output. Each
// parameter is automated on a smooth patch (two triangles through a 2 kHz
// low-pass), in 64-sample host blocks: a jump from its minimum to its
// maximum, back down, and then a sweep across its range. The same note is
// also rendered with the parameter held at the minimum and at the maximum,
// sample-aligned with the automated render. From those two renders come
//  - the signal's own steepness: the largest jump while the parameter holds
//    still (the reference), and
//  - the switch: the largest difference between the two held renders, i.e.
//    how far an instantaneous change of the setting could move the output.
// Every bound below is 1.25 times the reference plus what a change of the
// parameter may legitimately add:
//  - ramped levels may add the ramp's slope (peak level over the ramp's
//    length in host samples): 157 internal samples for the master level, 40
//    for the amplifier, which follows envelope 2 and the VCA modulation;
//  - everything else is applied once per 40-sample control block without a
//    ramp (filter coefficients keep the filter's state; voice-core bytes act
//    on the next block), so a jump may move the output by at most the switch.
// A sweep moves the setting in small steps, so it must stay within the
// reference alone, except where intermediate settings sound steeper than the
// two ends or change the sound by design in steps (oscillator models,
// octaves, operators, LFO shapes, modulation routings, sequencer modes);
// those are only held to the switch or to the signal's own range.

#include "AutomatedParameters.h"
#include "EngineTestSupport.h"
#include "HostParameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace
{

using nimbra::NimbraEngine;
using nimbra::ParameterCache;
using nimbra::test::AutomatedParameter;
using nimbra::test::EngineRunner;
using nimbra::test::HostParameters;
using nimbra::test::MidiList;

constexpr double rate = 48000.0;
constexpr int blockSize = 64;
constexpr int settleBlocks = 16;
constexpr int jumpBlocks = 16;
constexpr int sweepBlocks = 32;
constexpr int totalBlocks = settleBlocks + 2 * jumpBlocks + sweepBlocks;

// What a sweep across the range may add to the reference.
enum class Sweep
{
    smooth,   // nothing: small steps of a continuous setting
    switched, // up to the switch: intermediate settings may sound steeper
    range,    // up to the signal's own peak: stepped changes by design
};

struct Expectation
{
    Sweep sweep = Sweep::smooth;
    int rampLength = 0; // internal samples of the ramp that smooths a jump; 0: no ramp
};

// Parameters not listed are continuous settings without a ramp.
const std::map<std::string, Expectation>& expectations()
{
    static const std::map<std::string, Expectation> table = []
    {
        std::map<std::string, Expectation> t;
        t["master.level"] = { Sweep::smooth, NimbraEngine::masterRampLength };
        t["env2.sustain"] = { Sweep::smooth, NimbraEngine::internalBlockSize };
        // Envelope 2 and velocity into the VCA.
        t["mod.row9.amount"] = { Sweep::smooth, NimbraEngine::internalBlockSize };
        t["mod.row10.amount"] = { Sweep::smooth, NimbraEngine::internalBlockSize };

        // Pitch: the intermediate octaves are steeper than the two ends.
        for (const char* id : { "osc1.range", "osc2.range" })
            t[id] = { Sweep::switched };
        // The LFO-to-mix row sweeps its depth in block steps over the mix.
        t["mod.row5.amount"] = { Sweep::switched };

        // Stepped by design: models, operators, shapes, routings, modes.
        for (const char* id : { "osc1.shape", "osc2.shape", "osc1.option", "mix.subShape", "lfo1.waveform",
                                "lfo2.waveform", "lfo1.retrigger", "lfo2.retrigger", "lfo1.sync", "lfo2.sync",
                                "lfo1.division", "lfo2.division", "perf.legato", "midi.channel", "seq.mode",
                                "seq.clockMode", "arp.direction", "arp.pattern", "arp.octaves", "arp.gate" })
            t[id] = { Sweep::range };
        for (int k = 1; k <= 12; ++k)
            for (const char* column : { ".source", ".destination" })
                t["mod.row" + std::to_string (k) + column] = { Sweep::range };
        return t;
    }();
    return table;
}

Expectation expectationFor (const std::string& id)
{
    const auto it = expectations().find (id);
    return it != expectations().end() ? it->second : Expectation {};
}

// One held note on the smooth patch, with `parameter` set before every
// host block from a per-block schedule.
std::vector<float> renderNote (const AutomatedParameter& parameter, float (*schedule) (int block, float lo, float hi),
                               float lo, float hi)
{
    HostParameters host;
    host.set (&ParameterCache::osc1Shape, 3); // triangles
    host.set (&ParameterCache::osc2Shape, 3);
    host.set (&ParameterCache::filterCutoff, 2000.0f);
    for (auto m : { &ParameterCache::env1Attack, &ParameterCache::env1Decay, &ParameterCache::env2Attack,
                    &ParameterCache::env2Decay })
        host.set (m, 0);
    host.set (&ParameterCache::env1Sustain, 64);
    host.set (&ParameterCache::env2Sustain, 100);

    EngineRunner runner (rate);
    runner.engine->setParameterCache (&host.cache);

    std::vector<float> out;
    out.reserve (static_cast<std::size_t> (totalBlocks * blockSize));
    MidiList note;
    note.noteOn (0, 57);

    for (int b = 0; b < totalBlocks; ++b)
    {
        parameter.value (host.cache).store (schedule (b, lo, hi));
        const auto& block = runner.run (blockSize, b == 0 ? &note : nullptr);
        out.insert (out.end(), block.begin(), block.end());
    }
    return out;
}

float heldLow (int, float lo, float) { return lo; }
float heldHigh (int, float, float hi) { return hi; }

// Minimum, a jump to the maximum, a jump back, then a sweep up in one step
// per block.
float automated (int b, float lo, float hi)
{
    if (b < settleBlocks)
        return lo;
    if (b < settleBlocks + jumpBlocks)
        return hi;
    if (b < settleBlocks + 2 * jumpBlocks)
        return lo;
    const int k = b - (settleBlocks + 2 * jumpBlocks) + 1;
    return lo + (hi - lo) * static_cast<float> (k) / static_cast<float> (sweepBlocks);
}

constexpr std::size_t sampleAt (int block) { return static_cast<std::size_t> (block * blockSize); }

float largestJump (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    float m = 0.0f;
    for (auto i = std::max<std::size_t> (from, 1); i < to; ++i)
        m = std::max (m, std::abs (x[i] - x[i - 1]));
    return m;
}

float peakOf (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    float m = 0.0f;
    for (auto i = from; i < to; ++i)
        m = std::max (m, std::abs (x[i]));
    return m;
}

TEST (EngineAutomation, BlockRateAutomationOfEveryParameterDoesNotClick)
{
    const auto& parameters = nimbra::test::automatedParameters();
    ASSERT_EQ (parameters.size(), 88u);

    const double readStep = NimbraEngine::internalRate / rate;
    const auto settled = sampleAt (settleBlocks);
    const auto jumpedBack = sampleAt (settleBlocks + jumpBlocks);
    const auto sweepStart = sampleAt (settleBlocks + 2 * jumpBlocks);
    const auto end = sampleAt (totalBlocks);

    for (const auto& p : parameters)
    {
        SCOPED_TRACE (p.id);
        const auto expected = expectationFor (p.id);

        const auto low = renderNote (p, heldLow, p.minimum, p.maximum);
        const auto high = renderNote (p, heldHigh, p.minimum, p.maximum);
        const auto moved = renderNote (p, automated, p.minimum, p.maximum);

        for (const auto* x : { &low, &high, &moved })
            for (float v : *x)
                ASSERT_TRUE (std::isfinite (v));

        const float reference = std::max (largestJump (low, settled, end), largestJump (high, settled, end));
        ASSERT_GT (reference, 0.0f) << "the held note must sound";

        float change = 0.0f;
        for (auto i = settled; i < end; ++i)
            change = std::max (change, std::abs (high[i] - low[i]));

        const float peak = std::max (peakOf (low, settled, end), peakOf (high, settled, end));
        const float allowance = expected.rampLength > 0
                                    ? peak * static_cast<float> (readStep) / static_cast<float> (expected.rampLength)
                                    : change;
        const float jumpBound = 1.25f * reference + allowance;

        // A jump lands one block after the change at the latest, plus the
        // interpolator's look-ahead; the windows cover the whole segment.
        EXPECT_LE (largestJump (moved, settled, jumpedBack), jumpBound) << "jump to the maximum";
        EXPECT_LE (largestJump (moved, jumpedBack, sweepStart), jumpBound) << "jump back to the minimum";

        const float sweep = largestJump (moved, sweepStart, end);
        switch (expected.sweep)
        {
            case Sweep::smooth: EXPECT_LE (sweep, 1.25f * reference + (expected.rampLength > 0 ? allowance : 0.0f)) << "sweep"; break;
            case Sweep::switched: EXPECT_LE (sweep, jumpBound) << "sweep"; break;
            case Sweep::range: EXPECT_LE (sweep, std::max (peak, peakOf (moved, sweepStart, end))) << "sweep"; break;
        }
    }
}

} // namespace
