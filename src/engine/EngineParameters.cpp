// Host parameters into the engine and the voice core, once per host block.

#include "engine/NimbraEngine.h"

#include "processor/ParameterCache.h"

#include <algorithm>
#include <cmath>

namespace nimbra
{

void NimbraEngine::applyParameters() noexcept
{
    if (parameterCache == nullptr || ! parameterCache->initialised)
        return;

    const auto& cache = *parameterCache;

    master.setLevel (ParameterCache::loadFloat (cache.masterLevel), dormant);

    cutoffHz = ParameterCache::loadFloat (cache.filterCutoff);
    resonance = ParameterCache::loadFloat (cache.filterResonance);
    envAmount = ParameterCache::loadFloat (cache.filterEnvAmount);
    keyTrack = ParameterCache::loadFloat (cache.filterKeyTracking);
    modAmount = ParameterCache::loadFloat (cache.filterModAmount);

    if (partAttached)
    {
        // The cutoff and resonance bytes are the bases the modulation
        // matrix's filter offsets are measured against: one step per
        // semitone with 127 at 20 kHz, and 0-63.
        const float x = cutoffHz < 10.0f ? 0.0005f : std::min (cutoffHz, 20000.0f) / 20000.0f;
        auto& patch = part.patch();
        patch.filterCutoff = static_cast<std::uint8_t> (std::clamp (std::lround (12.0f * std::log2 (x) + 127.0f), 0L, 127L));
        patch.filterResonance = static_cast<std::uint8_t> (std::clamp (std::lround (63.0f * resonance), 0L, 63L));
    }

    midiChannel = std::clamp (ParameterCache::loadInt (cache.midiChannel), 0, 16);
}

} // namespace nimbra
