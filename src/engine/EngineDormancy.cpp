// Draining, the DC tail, dormancy and waking.

#include "engine/NimbraEngine.h"

#include <cmath>

namespace nimbra
{

bool NimbraEngine::isVoiceActive() const noexcept
{
    const auto& voice = part.voice();

    if (voice.envelope (1).stage != ostra::kStageDead || voice.vca_level() != 0)
        return true;

    for (const auto& slot : part.patch().modulation)
        if (slot.source == ostra::kSourceAudio && slot.amount != 0)
            return true;

    return false;
}

void NimbraEngine::updateDormantWakeState() noexcept
{
    // Waking changes nothing unless the engine is draining, in its tail or asleep.
    if (! (dormant || draining || tailActive))
        return;

    if (isVoiceActive())
        wake();
}

void NimbraEngine::wake() noexcept
{
    tailSampleCount = 0;
    draining = tailActive = false;

    if (! dormant)
        return;

    dormant = false;
    resetResampler();
    clearFilterState();
    master.snap = true;
    dcBlocker.reset();
    vcaPrevious = 0.0f;
    dormantBlockPhase = 0.0;
}

void NimbraEngine::enterDormancy() noexcept
{
    tailActive = false;
    dormant = true;
    draining = false;
    tailSampleCount = 0;
    dormantBlockPhase = 0.0;
    resetResampler();
    clearFilterState();
    master.snap = true;
    dcBlocker.reset();
    vcaPrevious = 0.0f;
}

float NimbraEngine::tailSample() noexcept
{
    const float y = dcBlocker.processTail();
    tailActive = true;
    ++tailSampleCount;

    if (! (std::isfinite (y) && std::abs (y) > 1.0e-7f && tailSampleCount < tailSampleLimit))
        enterDormancy();

    return std::isfinite (y) ? y : 0.0f;
}

bool NimbraEngine::runDormantStep() noexcept
{
    // The control blocks keep their real-time rate while the audio path
    // sleeps. The step is the converter's, so unusable host rates (at or
    // below 1 Hz) keep the 44100 Hz ratio here too.
    dormantBlockPhase += resampleRing.getReadStep();

    while (dormantBlockPhase >= static_cast<double> (internalBlockSize))
    {
        dormantBlockPhase -= static_cast<double> (internalBlockSize);
        part.ProcessBlockInternal (false);

        if (isVoiceActive())
        {
            wake();
            return true;
        }
    }
    return false;
}

std::int32_t NimbraEngine::runDormantStretch (std::int32_t from, std::int32_t to) noexcept
{
    // The same control blocks as one dormant step per sample, without
    // visiting the samples in between: jump straight to the sample on which
    // the phase next reaches a whole block. The phase then differs from the
    // per-sample sum by rounding alone, which can move a control block by
    // one host sample at most.
    const double step = resampleRing.getReadStep();
    const double blockLength = static_cast<double> (internalBlockSize);

    for (std::int32_t i = from; i < to;)
    {
        const auto remaining = to - i;
        const double needed = (blockLength - dormantBlockPhase) / step;

        if (! (needed <= static_cast<double> (remaining)))
        {
            dormantBlockPhase += static_cast<double> (remaining) * step;
            return -1;
        }

        const auto skip = needed <= 1.0 ? 0 : static_cast<std::int32_t> (std::ceil (needed)) - 1;
        dormantBlockPhase += static_cast<double> (skip) * step;
        i += skip;

        if (i >= to)
            return -1;
        if (runDormantStep())
            return i;
        ++i;
    }
    return -1;
}

void NimbraEngine::resetResampler() noexcept
{
    audioRingReadIndex = 0;
    audioRingWriteIndex = 0;
    resampleRing.reset (resampleRing.getReadStep());
}

void NimbraEngine::clearFilterState() noexcept
{
    filter.clearState();
    snapFilterQuality();
}

std::uint8_t NimbraEngine::requestedQuality() const noexcept
{
    return static_cast<std::uint8_t> (filterQualityFromInt (filterQuality.load (std::memory_order_relaxed)));
}

void NimbraEngine::snapFilterQuality() noexcept
{
    const auto quality = requestedQuality();
    filter.applyQuality (quality);
    qualityFade.snap (quality);
}

} // namespace nimbra
