/*
 * Helpers that drive an engine through host-style blocks in tests. MidiList hands its messages to
 * the engine through MidiInput::next in the order they were added, and EngineRunner owns an engine
 * prepared at a given rate. EngineRunner builds each EngineBlock over its own channel buffers and
 * returns channel 0 after processBlock. runFor splits longer runs into blocks without MIDI, so a
 * MidiList is read only by the block it is passed to.
 */
#pragma once

#include "engine/NimbraEngine.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace nimbra::test
{

// A MIDI buffer for one block: raw messages with their sample positions.
class MidiList : public MidiInput
{
public:
    // Positions are not sorted or checked. The engine sees messages in insertion order.
    MidiList& add (int position, std::vector<std::uint8_t> bytes)
    {
        messages.push_back ({ position, std::move (bytes) });
        return *this;
    }

    MidiList& noteOn (int position, int note, int velocity = 100)
    {
        return add (position, { 0x90, static_cast<std::uint8_t> (note), static_cast<std::uint8_t> (velocity) });
    }

    MidiList& noteOff (int position, int note)
    {
        return add (position, { 0x80, static_cast<std::uint8_t> (note), 0 });
    }

    // Each call returns the next message and advances the cursor. The event points into this
    // list's storage, which stays valid only while the list is unchanged.
    bool next (MidiInputEvent& event) noexcept override
    {
        if (cursor >= messages.size())
            return false;
        const auto& m = messages[cursor++];
        event.samplePosition = m.position;
        event.data = m.bytes.data();
        event.size = static_cast<std::int32_t> (m.bytes.size());
        return true;
    }

    // Without a rewind, a list that has already been read returns nothing when passed to a later
    // block.
    void rewind() noexcept { cursor = 0; }

private:
    struct Message
    {
        int position;
        std::vector<std::uint8_t> bytes;
    };

    std::vector<Message> messages;
    std::size_t cursor = 0;
};

// Stereo output buffers and a helper to run host blocks through an engine.
class EngineRunner
{
public:
    explicit EngineRunner (double rate = 48000.0, int channels = 2)
        : engine (std::make_unique<NimbraEngine>()), storage (static_cast<std::size_t> (channels))
    {
        engine->prepareToPlay (rate, true);
    }

    // Runs one block and returns channel 0.
    const std::vector<float>& run (int numSamples, MidiInput* midi = nullptr)
    {
        pointers.clear();
        for (auto& channel : storage)
        {
            // Buffers are refilled with 123.0f each block, so any sample the engine leaves
            // unwritten stands out. The pointers are rebuilt after the assign because the assign
            // may reallocate.
            channel.assign (static_cast<std::size_t> (std::max (numSamples, 0)), 123.0f);
            pointers.push_back (channel.data());
        }

        EngineBlock block;
        block.channels = pointers.data();
        block.numChannels = static_cast<std::int32_t> (pointers.size());
        block.numSamples = numSamples;
        block.midi = midi;
        engine->processBlock (block);
        return storage[0];
    }

    // Runs `total` samples in blocks of `blockSize`, appending channel 0.
    std::vector<float> runFor (int total, int blockSize = 512)
    {
        std::vector<float> out;
        out.reserve (static_cast<std::size_t> (total));
        while (total > 0)
        {
            const int n = std::min (total, blockSize);
            // The returned reference aliases the runner's buffer, so it is copied out before the
            // next block overwrites it.
            const auto& block = run (n);
            out.insert (out.end(), block.begin(), block.end());
            total -= n;
        }
        return out;
    }

    const std::vector<float>& channel (int c) const { return storage[static_cast<std::size_t> (c)]; }

    std::unique_ptr<NimbraEngine> engine;

private:
    std::vector<std::vector<float>> storage;
    std::vector<float*> pointers;
};

} // namespace nimbra::test
