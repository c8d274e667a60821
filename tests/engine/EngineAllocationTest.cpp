// Counts heap allocations while the engine processes audio. The replaced
// global allocation functions apply to this whole test program; they only
// count, so other tests are unaffected.

#include "AutomatedParameters.h"
#include "EngineTestSupport.h"
#include "HostParameters.h"

#include "state/SequenceState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements below pair malloc with free; GCC cannot see that through
// the replaced operators and warns at every inlined delete.
#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace
{
// Counts each call to the replaced new operators from any thread. Relaxed ordering is enough
// because only the total is read.
std::atomic<long> allocationCount { 0 };
}

// Counts the call, then takes memory from malloc. A zero-size request asks for 1 byte so that it
// still gets a non-null pointer. If malloc fails, it throws bad_alloc.
void* operator new (std::size_t size)
{
    allocationCount.fetch_add (1, std::memory_order_relaxed);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// The array form forwards to the single-object form, so each array allocation counts exactly once.
void* operator new[] (std::size_t size)
{
    return operator new (size);
}

// Counts like the throwing form, but returns malloc's null on failure instead of throwing.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    allocationCount.fetch_add (1, std::memory_order_relaxed);
    return std::malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new (size, tag);
}

// Each delete form gives memory back to free to pair with malloc. Frees are not counted.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace
{

using nimbra::test::EngineRunner;
using nimbra::test::MidiList;

// Runs three rounds over five block sizes. Each pass sends a note on, 20 quiet blocks, a note off,
// 100 quiet blocks and a reset, and any allocation in between fails the test.
TEST (EngineAllocation, ProcessingAllocatesNothing)
{
    EngineRunner runner (48000.0);
    std::vector<float> left (4096), right (4096);
    float* channels[] = { left.data(), right.data() };

    MidiList noteOn, noteOff, nothing, reset;
    // Note 64 starts at offset 17, followed by a pitch bend at 30 and modulation wheel controller
    // 1 at 31.
    noteOn.noteOn (17, 64).add (30, { 0xE0, 0, 100 }).add (31, { 0xB0, 1, 90 });
    noteOff.noteOff (5, 64);

    // Every path: dormant, waking, sounding, a quality switch, draining, the
    // tail, a full reset, odd block sizes.
    const int sizes[] = { 4096, 1, 7, 480, 4096 };
    // The baseline is taken after the runner, buffers and MIDI lists exist, so their own
    // allocations are excluded.
    const long before = allocationCount.load();

    for (int round = 0; round < 3; ++round)
    {
        for (int size : sizes)
        {
            nimbra::EngineBlock block;
            block.channels = channels;
            block.numChannels = 2;
            block.numSamples = size;
            noteOn.rewind();
            block.midi = &noteOn;
            runner.engine->processBlock (block);

            // Round 1 selects eco and rounds 0 and 2 select high, so the quality changes while
            // audio runs.
            runner.engine->setFilterQuality (round == 1 ? nimbra::FilterQuality::eco : nimbra::FilterQuality::high);
            block.midi = &nothing;
            for (int i = 0; i < 20; ++i)
                runner.engine->processBlock (block);

            noteOff.rewind();
            block.midi = &noteOff;
            runner.engine->processBlock (block);
            block.midi = &nothing;
            for (int i = 0; i < 100; ++i)
                runner.engine->processBlock (block);

            // Only this last block of each size carries the reset, because the block is rebuilt
            // for every size.
            block.resetRequested = true;
            runner.engine->processBlock (block);
        }
    }

    EXPECT_EQ (allocationCount.load() - before, 0);
    // Reset and draining must leave the engine dormant, so every round starts again from the
    // dormant path.
    EXPECT_TRUE (runner.engine->isDormant());
}

// Controllers, parameter numbers and the host transport in host sync:
// starts, jumps, stops, positionless blocks and synced LFOs.
TEST (EngineAllocation, MidiDispatchAndTransportAllocateNothing)
{
    nimbra::test::HostParameters host;
    host.set (&nimbra::ParameterCache::seqClockMode, 1.0f);
    host.set (&nimbra::ParameterCache::seqMode, 1.0f);
    host.set (&nimbra::ParameterCache::seqSwing, 90.0f);
    host.set (&nimbra::ParameterCache::lfo1Sync, 1.0f);
    EngineRunner runner (48000.0);
    runner.engine->setParameterCache (&host.cache);

    std::vector<float> left (1024), right (1024);
    float* channels[] = { left.data(), right.data() };

    MidiList midi;
    // Controllers 99/98 with 6/38 are NRPN select and data entry, and 96/97 are data increment and
    // decrement. Controllers 123, 121 and 120 are all notes off, reset controllers and all sound
    // off. 0xD0 and 0xA0 are channel and key pressure.
    midi.noteOn (0, 60).noteOn (3, 64).noteOn (5, 67)
        .add (10, { 0xB0, 64, 127 }).add (11, { 0xB0, 1, 80 }).add (12, { 0xB0, 7, 100 })
        .add (13, { 0xB0, 74, 90 }).add (14, { 0xB0, 22, 10 }).add (15, { 0xE0, 3, 70 })
        .add (16, { 0xD0, 40 }).add (17, { 0xA0, 60, 30 })
        .add (20, { 0xB0, 99, 1 }).add (21, { 0xB0, 98, 14 }).add (22, { 0xB0, 96, 0 }).add (23, { 0xB0, 97, 0 })
        .add (24, { 0xB0, 99, 0 }).add (25, { 0xB0, 98, 34 }).add (26, { 0xB0, 6, 1 }).add (27, { 0xB0, 38, 70 })
        .add (30, { 0xB0, 123, 0 }).add (31, { 0xB0, 121, 0 }).add (900, { 0xB0, 120, 0 });

    const long before = allocationCount.load();

    double ppq = 0.0;
    for (int round = 0; round < 4; ++round)
    {
        for (int b = 0; b < 40; ++b)
        {
            nimbra::EngineBlock block;
            block.channels = channels;
            block.numChannels = 2;
            block.numSamples = 1024;
            // Playback runs for the first 30 of every 40 blocks, so each round has a start and a
            // stop. Blocks where b % 7 == 3 (3, 10, 17, ...) carry no position, and block 12 jumps
            // to beat 8.
            block.transport.playing = b < 30;
            block.transport.hasPpqPosition = b % 7 != 3;
            block.transport.ppqPosition = (b == 12 ? 8.0 : ppq);
            block.transport.bpm = 100.0 + 20.0 * round;
            midi.rewind();
            // The MIDI list goes out only on blocks 0, 10, 20 and 30. Its event at offset 900
            // still falls inside a 1024-sample block.
            block.midi = b % 10 == 0 ? &midi : nullptr;
            runner.engine->processBlock (block);
            // The position advances by the block length in beats. For example, 1024 samples at 100
            // bpm and 48000 Hz is 102400 / 2880000, about 0.0356 beats.
            ppq += 1024.0 * block.transport.bpm / (60.0 * 48000.0);
        }
    }

    EXPECT_EQ (allocationCount.load() - before, 0);
}

// Host automation on every block: envelope and LFO bytes (so the derived
// updates run), the arpeggiator direction, the cutoff and master level, a
// new sequence pattern each block, and resets in between.
TEST (EngineAllocation, ParameterApplicationAllocatesNothing)
{
    using C = nimbra::ParameterCache;
    nimbra::test::HostParameters host;
    nimbra::SequenceState sequence;
    EngineRunner runner (48000.0);
    runner.engine->setParameterCache (&host.cache);
    runner.engine->setSequenceState (&sequence);

    auto pattern = nimbra::SequenceSnapshot::makeDefault();
    std::vector<float> left (256), right (256);
    float* channels[] = { left.data(), right.data() };
    MidiList note;
    note.noteOn (0, 60);

    const long before = allocationCount.load();

    for (int b = 0; b < 300; ++b)
    {
        host.set (&C::env1Sustain, static_cast<float> (b % 128));
        host.set (&C::env2Attack, static_cast<float> ((b * 3) % 128));
        host.set (&C::lfo1Rate, static_cast<float> ((b * 7) % 128));
        host.set (&C::arpDirection, static_cast<float> (b % 5));
        host.set (&C::filterCutoff, 100.0f + 60.0f * static_cast<float> (b));
        host.set (&C::masterLevel, static_cast<float> (b % 10) / 10.0f);
        // The length cycles through 0 to 16, so an empty pattern is included. The uint8_t cast
        // wraps rotation modulo 256.
        pattern.length = static_cast<std::uint8_t> (b % 17);
        pattern.rotation = static_cast<std::uint8_t> (b);
        sequence.store (pattern, false);

        nimbra::EngineBlock block;
        block.channels = channels;
        block.numChannels = 2;
        block.numSamples = 256;
        note.rewind();
        block.midi = b % 100 == 0 ? &note : nullptr;
        // Note ons land on blocks 0, 100 and 200. Resets land on 99, 199 and 299, each just before
        // the next note.
        block.resetRequested = b % 100 == 99;
        runner.engine->processBlock (block);
    }

    EXPECT_EQ (allocationCount.load() - before, 0);
}

// Every host parameter moves on every block, across its whole range and a
// little beyond, while a note sounds.
TEST (EngineAllocation, AutomationOfEveryParameterAllocatesNothing)
{
    nimbra::test::HostParameters host;
    EngineRunner runner (48000.0);
    runner.engine->setParameterCache (&host.cache);
    const auto& parameters = nimbra::test::automatedParameters();

    std::vector<float> left (64), right (64);
    float* channels[] = { left.data(), right.data() };
    MidiList note;
    note.noteOn (0, 60);

    const long before = allocationCount.load();

    for (int b = 0; b < 400; ++b)
    {
        for (std::size_t k = 0; k < parameters.size(); ++k)
        {
            const auto& p = parameters[k];
            // position runs from -0.05 to 1.05 in steps of 0.05, and the 7 * k offset spreads
            // parameters across it. For example, b = 0 and k = 1 give 7/20 - 0.05 = 0.3, so a 0 to
            // 127 parameter receives 38.1.
            const float position = static_cast<float> ((b + 7 * static_cast<int> (k)) % 23) / 20.0f - 0.05f;
            // The value is stored straight into the cache's atomic, so values just outside the
            // range or between integer steps reach the engine as written.
            p.value (host.cache).store (p.minimum + (p.maximum - p.minimum) * position);
        }

        nimbra::EngineBlock block;
        block.channels = channels;
        block.numChannels = 2;
        block.numSamples = 64;
        note.rewind();
        block.midi = b % 50 == 0 ? &note : nullptr;
        runner.engine->processBlock (block);
    }

    // The baseline excludes the static parameter list, which was built before the loop by
    // automatedParameters.
    EXPECT_EQ (allocationCount.load() - before, 0);
}

} // namespace
