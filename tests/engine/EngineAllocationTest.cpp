// Counts heap allocations while the engine processes audio. The replaced
// global allocation functions apply to this whole test program; they only
// count, so other tests are unaffected.

#include "EngineTestSupport.h"
#include "HostParameters.h"

#include "processor/SequenceState.h"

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
std::atomic<long> allocationCount { 0 };
}

void* operator new (std::size_t size)
{
    allocationCount.fetch_add (1, std::memory_order_relaxed);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    allocationCount.fetch_add (1, std::memory_order_relaxed);
    return std::malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new (size, tag);
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace
{

using nimbra::test::EngineRunner;
using nimbra::test::MidiList;

TEST (EngineAllocation, ProcessingAllocatesNothing)
{
    EngineRunner runner (48000.0);
    std::vector<float> left (4096), right (4096);
    float* channels[] = { left.data(), right.data() };

    MidiList noteOn, noteOff, nothing, reset;
    noteOn.noteOn (17, 64).add (30, { 0xE0, 0, 100 }).add (31, { 0xB0, 1, 90 });
    noteOff.noteOff (5, 64);

    // Every path: dormant, waking, sounding, a quality switch, draining, the
    // tail, a full reset, odd block sizes.
    const int sizes[] = { 4096, 1, 7, 480, 4096 };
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

            block.resetRequested = true;
            runner.engine->processBlock (block);
        }
    }

    EXPECT_EQ (allocationCount.load() - before, 0);
    EXPECT_TRUE (runner.engine->isDormant());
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
        pattern.length = static_cast<std::uint8_t> (b % 17);
        pattern.rotation = static_cast<std::uint8_t> (b);
        sequence.store (pattern, false);

        nimbra::EngineBlock block;
        block.channels = channels;
        block.numChannels = 2;
        block.numSamples = 256;
        note.rewind();
        block.midi = b % 100 == 0 ? &note : nullptr;
        block.resetRequested = b % 100 == 99;
        runner.engine->processBlock (block);
    }

    EXPECT_EQ (allocationCount.load() - before, 0);
}

} // namespace
