/*
 * Tests the host-facing edges of the engine. It checks which incoming MIDI messages are captured
 * into the pending queue, and in what order and number. It also checks that any host rate and
 * block size gives finite, bounded output, which read step and tail limit each rate yields, and
 * how mono and multi-channel buffers are filled.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using nimbra::NimbraEngine;
using nimbra::test::EngineRunner;
using nimbra::test::MidiList;

// Of these 14 messages only five are kept: the channel pressure, controller, pitch bend, key
// pressure and note-off. Clock, start, system exclusive, running status, short or overlong
// messages, and offsets outside the 64-sample block are all dropped.
TEST (EngineMidiCapture, KeepsChannelMessagesAndSkipsTheRest)
{
    EngineRunner runner;
    MidiList midi;
    midi.add (0, { 0xC0, 5 })               // program change
        .add (1, { 0xF8 })                  // clock
        .add (2, { 0xFA })                  // start
        .add (3, { 0xF0, 0x7E, 0xF7 })      // system exclusive
        .add (4, { 0x45, 0x40 })            // running status
        .add (5, { 0x90, 60 })              // note-on missing its velocity
        .add (6, { 0x90, 60, 100, 0 })      // four bytes
        .add (-1, { 0x90, 61, 100 })        // before the block
        .add (64, { 0x90, 62, 100 })        // after the block
        .add (10, { 0xD3, 0xC5 })           // channel pressure, masked to 7 bits
        .add (11, { 0xB0, 74, 0xFF })       // controller, masked
        .add (12, { 0xE1, 0, 64 })          // pitch bend
        .add (13, { 0xA0, 60, 20 })         // key pressure
        .add (14, { 0x80, 60, 0 });         // note-off
    runner.run (64, &midi);

    const auto& engine = *runner.engine;
    // The kept events stay in buffer order, so index 0 is the pressure at offset 10.
    ASSERT_EQ (engine.getPendingMidiCount(), 5);
    const auto& pressure = engine.getPendingMidi (0);
    EXPECT_EQ (pressure.sampleOffset, 10);
    EXPECT_EQ (pressure.status, 0xD3);
    // 0xC5 masked to 7 bits gives 0x45; a two-byte message leaves data2 at 0.
    EXPECT_EQ (pressure.data1, 0x45);
    EXPECT_EQ (pressure.data2, 0);
    EXPECT_EQ (engine.getPendingMidi (1).data2, 0x7F);
    EXPECT_EQ (engine.getPendingMidi (2).status, 0xE1);
    EXPECT_EQ (engine.getPendingMidi (3).status, 0xA0);
    EXPECT_EQ (engine.getPendingMidi (4).sampleOffset, 14);
}

// There are 600 events at offsets i % 256, so their offsets wrap within the buffer. Capture stops
// at maxPendingMidi and keeps the events as they came rather than sorting them by offset, so event
// i still carries offset i % 256.
TEST (EngineMidiCapture, KeepsTheFirst512EventsInBufferOrder)
{
    EngineRunner runner;
    MidiList midi;
    for (int i = 0; i < 600; ++i)
        midi.add (i % 256, { static_cast<std::uint8_t> (i % 2 == 0 ? 0x90 : 0x80), static_cast<std::uint8_t> (i % 128), 100 });
    runner.run (256, &midi);

    const auto& engine = *runner.engine;
    ASSERT_EQ (engine.getPendingMidiCount(), NimbraEngine::maxPendingMidi);
    for (int i = 0; i < NimbraEngine::maxPendingMidi; ++i)
    {
        ASSERT_EQ (engine.getPendingMidi (i).sampleOffset, i % 256);
        ASSERT_EQ (engine.getPendingMidi (i).data1, i % 128);
    }
}

// Any host rate and block size: output finite and bounded, silence when the
// rate cannot carry sound, sound otherwise.
TEST (EngineHostRates, AnyRateAndBlockSizeGivesFiniteOutput)
{
    // The rates include zero, a negative rate, sub-hertz rates, NaN and infinity; the sizes range
    // from empty to 65536 samples.
    const double rates[] = { 0.0, -48000.0, 0.5, 1.0, 4000.0, 8000.0, 44100.0, 384000.0,
                             std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() };
    const int sizes[] = { 0, 1, 7, 4096, 65536 };

    for (double rate : rates)
    {
        for (int size : sizes)
        {
            SCOPED_TRACE (::testing::Message() << "rate " << rate << ", block " << size);
            EngineRunner runner (rate);
            MidiList midi;
            midi.noteOn (0, 69);
            runner.run (size, &midi);

            float peak = 0.0f;
            int total = size;
            // Rendering continues for at least one block and until 20000 samples have passed. A
            // zero-size block never advances the total, so the break is the only way out for that
            // size.
            for (int block = 0; block < 1 || total < 20000; ++block)
            {
                runner.run (size);
                total += size;
                for (float y : runner.channel (0))
                {
                    ASSERT_TRUE (std::isfinite (y));
                    peak = std::max (peak, std::abs (y));
                }
                if (size == 0)
                    break;
            }
            // Only an empty block is expected to be silent; every other size, at any of these
            // rates, must reach 0.01.
            if (size == 0)
                EXPECT_EQ (peak, 0.0f);
            else
                EXPECT_GT (peak, 0.01f);
            EXPECT_LT (peak, 8.0f);
        }
    }
}

TEST (EngineHostRates, RateRulesAndTailLimit)
{
    struct Case
    {
        double rate;
        double readStep;
        std::uint64_t tailLimit;
    };
    // Each rate is paired with the read step and tail limit the engine must report. Rates 0 and -1
    // fall back to the 44100 values for both. Rate 1.0 takes the fallback read step, but its tail
    // limit is 25 × 1, the same 25 seconds of host samples as 25 × 48000 = 1200000.
    const Case cases[] = {
        { 44100.0, 0.8892445867235783, 1102500 },
        { 48000.0, 0.8169934640522876, 1200000 },
        { 0.0, 0.8892445867235783, 1102500 },
        { -1.0, 0.8892445867235783, 1102500 },
        { 1.0, 0.8892445867235783, 25 },
    };
    for (const auto& c : cases)
    {
        EngineRunner runner (c.rate);
        EXPECT_DOUBLE_EQ (runner.engine->getResampleRing().getReadStep(), c.readStep) << c.rate;
        EXPECT_EQ (runner.engine->getTailSampleLimit(), c.tailLimit) << c.rate;
    }
}

// A one-channel buffer must still carry sound. With four channels, channels 0 and 1 are identical,
// and the extra channels 2 and 3 must be exact zeros.
TEST (EngineHostRates, MonoBufferAndExtraChannels)
{
    EngineRunner mono (48000.0, 1);
    MidiList midi;
    midi.noteOn (0, 69);
    mono.run (4800, &midi);
    const auto& out = mono.run (4800);
    float peak = 0.0f;
    for (float y : out)
        peak = std::max (peak, std::abs (y));
    EXPECT_GT (peak, 0.01f);

    EngineRunner quad (48000.0, 4);
    // Rewinding replays the same note-on list for the second runner.
    midi.rewind();
    quad.run (4800, &midi);
    quad.run (4800);
    EXPECT_EQ (quad.channel (0), quad.channel (1));
    for (int c = 2; c < 4; ++c)
        for (float y : quad.channel (c))
            ASSERT_EQ (y, 0.0f);
}

} // namespace
