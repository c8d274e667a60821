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

namespace
{

// Internal samples ahead of the read position (less the read phase) at
// which the next block is due at the start of a host sample: rendering runs
// one when fewer than `minimumBuffered` samples are left.
double aheadWhenBlockDue (double readStep) noexcept
{
    return static_cast<double> (NimbraEngine::minimumBuffered - 1) - readStep;
}

} // namespace

void NimbraEngine::wake() noexcept
{
    const bool wasDraining = draining;
    tailSampleCount = 0;
    draining = tailActive = false;

    // A silent block whose audio is still to come is already counted by the
    // control blocks, not yet by the ring.
    const double pendingAudio = blockAudioPending ? static_cast<double> (internalBlockSize) : 0.0;
    const double step = resampleRing.getReadStep();

    if (! dormant)
    {
        // From the drain or the tail: the ring keeps the samples it holds, and
        // the control blocks keep their place.
        if (wasDraining)
            clockOffset = silentCursor.samplesAhead()
                          - (static_cast<double> (resampleRing.getFill()) - resampleRing.getReadPhase() + pendingAudio);
        return;
    }

    // From sleep. A note or a host tick starts afresh: the blocks rendered at
    // once set the pace, as when rendering first starts. A block of the
    // silent voice belongs to the clock's own time: its place is kept.
    const double clockAhead = aheadWhenBlockDue (step) + static_cast<double> (internalBlockSize) - dormantBlockPhase;

    dormant = false;
    resetResampler();
    clearFilterState();
    master.snap = true;
    dcBlocker.reset();
    vcaPrevious = 0.0f;

    clockOffset = blockAudioPending
                      ? clockAhead - (static_cast<double> (resampleRing.getFill()) - resampleRing.getReadPhase() + pendingAudio)
                      : 0.0;
}

void NimbraEngine::enterDormancy() noexcept
{
    // The control blocks go on from where the silent ones stand: the next
    // host sample's step brings the phase to a whole block on the sample on
    // which rendering would have run the next block.
    dormantBlockPhase = aheadWhenBlockDue (resampleRing.getReadStep()) + static_cast<double> (internalBlockSize)
                        - resampleRing.getReadStep() - silentCursor.samplesAhead();

    tailActive = false;
    dormant = true;
    draining = false;
    tailSampleCount = 0;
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

bool NimbraEngine::runSilentBlock() noexcept
{
    // One control block without audio. If it makes the voice active, the
    // engine wakes and the block's audio is the next internal block.
    part.ProcessBlockInternal (false);
    if (! isVoiceActive())
        return false;
    blockAudioPending = true;
    wake();
    return true;
}

bool NimbraEngine::runSilentControlBlocks() noexcept
{
    // While draining and in the tail: the blocks due before this host
    // sample's output, without audio. One that makes the voice active wakes
    // the engine, and its audio is the next internal block.
    for (std::int32_t k = 0; k < maxBlocksPerSample && silentCursor.blockDue (minimumBuffered); ++k)
    {
        silentCursor.addBlock (internalBlockSize);
        if (runSilentBlock())
            return true;
    }
    return false;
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
        if (runSilentBlock())
            return true;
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
