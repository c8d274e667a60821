#pragma once

#include <cstdint>

namespace nimbra
{

// The engine's plain view of the host: sample buffers, MIDI bytes and the
// transport, without any plug-in framework types.

// One raw MIDI message as the host delivered it.
struct MidiInputEvent
{
    std::int32_t samplePosition = 0;
    const std::uint8_t* data = nullptr;
    std::int32_t size = 0;
};

// Walks the host's MIDI buffer of one block, in buffer order. Implementations
// must not allocate.
class MidiInput
{
public:
    virtual ~MidiInput() = default;

    // Fills `event` with the next message and returns true, or returns false
    // at the end of the buffer.
    virtual bool next (MidiInputEvent& event) noexcept = 0;
};

// What the host's play head reported for this block, already validated by
// the caller: `bpm` is the last valid host tempo.
struct HostTransport
{
    bool playing = true;
    double bpm = 120.0;
    bool hasPpqPosition = false;
    double ppqPosition = 0.0;
};

// One host audio block.
struct EngineBlock
{
    float* const* channels = nullptr;  // numChannels pointers to numSamples floats
    std::int32_t numChannels = 0;
    std::int32_t numSamples = 0;
    bool resetRequested = false;       // a preset load or state restore asked for a full reset
    HostTransport transport;
    MidiInput* midi = nullptr;         // may be null: no MIDI this block
};

} // namespace nimbra
