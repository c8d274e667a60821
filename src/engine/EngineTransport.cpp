// Host tempo and transport: LFO sync, step-clock relocation and host ticks.

#include "engine/NimbraEngine.h"

#include <cmath>

namespace nimbra
{

void NimbraEngine::applyLfoSync() noexcept
{
}

void NimbraEngine::syncTransport (const HostTransport& transport, std::int32_t numSamples) noexcept
{
    const double bpm = (transport.bpm >= 20.0 && transport.bpm <= 400.0) ? transport.bpm : 120.0;
    ppqPerSample = bpm / (60.0 * hostSampleRate);
    transportPlaying = transport.playing;

    const bool hasPosition = transport.hasPpqPosition && std::isfinite (transport.ppqPosition) && transport.ppqPosition >= 0.0;
    blockStartPpq = hasPosition ? transport.ppqPosition : runningPpq;

    if (hostSyncEnabled && transportPlaying)
    {
        // Relocating the step clock on a start or jump belongs here.
        wasPlaying = true;
        expectedNextPpq = runningPpq = blockStartPpq + ppqPerSample * static_cast<double> (numSamples);
        return;
    }

    wasPlaying = false;
    resyncRequested = true;
    runningPpq = blockStartPpq;
}

void NimbraEngine::fireHostTicks (std::int32_t) noexcept
{
}

} // namespace nimbra
