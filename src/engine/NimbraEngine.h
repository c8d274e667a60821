#pragma once

#include "engine/FilterQuality.h"

#include <atomic>
#include <cstdint>

namespace nimbra
{

struct ParameterCache;
class SequenceState;

// The audio engine: drives the voice core from the host's audio callback.
// Nothing here allocates or locks on the audio thread.
class NimbraEngine
{
public:
    // One MIDI event captured from the current host block.
    struct PendingMidi
    {
        std::int32_t sampleOffset = 0;
        std::uint8_t status = 0;
        std::uint8_t data1 = 0;
        std::uint8_t data2 = 0;
    };

    NimbraEngine() = default;

    void setParameterCache (const ParameterCache* cache) noexcept { parameterCache = cache; }
    void setSequenceState (SequenceState* state) noexcept { sequenceState = state; }
    const ParameterCache* getParameterCache() const noexcept { return parameterCache; }
    SequenceState* getSequenceState() const noexcept { return sequenceState; }

    // Written by the editor and the state restore, read once per internal block.
    void setFilterQuality (FilterQuality quality) noexcept { filterQuality.store (static_cast<std::uint8_t> (quality)); }
    FilterQuality getFilterQuality() const noexcept { return filterQualityFromInt (filterQuality.load()); }

private:
    const ParameterCache* parameterCache = nullptr;
    SequenceState* sequenceState = nullptr;
    std::atomic<std::uint8_t> filterQuality { static_cast<std::uint8_t> (FilterQuality::normal) };
};

} // namespace nimbra
