// One internal block: voice core, 8-bit to float, filter, amplifier ramp,
// master level and quality crossfade, appended to the resampling ring.

#include "engine/NimbraEngine.h"
#include "engine/VoiceSample.h"

#include <algorithm>
#include <cmath>

namespace nimbra
{

namespace
{

constexpr std::uint16_t audioRingMask = NimbraEngine::audioRingSize - 1;

} // namespace

void NimbraEngine::renderInternalBlock() noexcept
{
    auto unread = [this] { return static_cast<std::int32_t> ((audioRingWriteIndex - audioRingReadIndex) & audioRingMask); };
    auto freeSpace = [this] { return static_cast<std::int32_t> ((audioRingReadIndex - audioRingWriteIndex - 1) & audioRingMask); };

    // Make room for the voice core's block, dropping the oldest unread bytes.
    while (freeSpace() < internalBlockSize && unread() > 0)
        audioRingReadIndex = static_cast<std::uint16_t> ((audioRingReadIndex + std::min (internalBlockSize, unread())) & audioRingMask);

    // A control block that ran without audio and woke the voice gets its
    // audio now; otherwise a whole block runs.
    if (blockAudioPending)
    {
        blockAudioPending = false;
        part.RenderAudioBlock();
    }
    else
    {
        part.ProcessBlockInternal (true);
    }
    qualityFade.beginBlock (requestedQuality());

    // Filter inputs from the host parameters and this block's modulation.
    const auto& voice = part.voice();
    const auto& patch = part.patch();
    const auto cutoffOffset = static_cast<std::int16_t> (voice.destination (ostra::kDestinationFilterCutoff) - patch.filterCutoff * 128);
    const auto resonanceOffset = static_cast<std::int16_t> (voice.destination (ostra::kDestinationFilterResonance) - patch.filterResonance * 256);

    FilterInputs inputs;
    inputs.cutoffHz = cutoffHz;
    inputs.resonance = std::clamp (static_cast<float> (resonanceOffset) / 16320.0f + resonance, 0.0f, 1.0f);
    inputs.keyTracking = keyTrack;
    inputs.envelopeDepth = 4.0f * envAmount;
    inputs.lfoDepth = 2.0f * modAmount;
    inputs.drive = 1.0f;
    inputs.note = keyTrackNote;
    inputs.envelope = std::min (1.0f, static_cast<float> (voice.source (ostra::kSourceEnv1)) / 255.0f);
    inputs.lfo = std::clamp ((static_cast<float> (voice.source (ostra::kSourceLfo2)) - 128.0f) * 0.0078125f, -1.0f, 1.0f);
    inputs.octaveOffset = static_cast<float> (cutoffOffset) / 1536.0f;
    filter.setInputs (inputs);

    const auto count = std::min (internalBlockSize, unread());
    if (count == 0)
        return;

    for (std::int32_t j = 0; j < count; ++j)
    {
        blockScratch[static_cast<std::size_t> (j)] = voiceSampleToFloat (audioRing[audioRingReadIndex]);
        audioRingReadIndex = static_cast<std::uint16_t> ((audioRingReadIndex + 1) & audioRingMask);
    }

    // The amplifier glides from last block's level to this block's.
    const float target = static_cast<float> (voice.vca_level()) / 255.0f;
    const auto amplifier = AmplifierRamp::between (vcaPrevious, target, count);

    for (std::int32_t j = 0; j < count; ++j)
    {
        float u = blockScratch[static_cast<std::size_t> (j)];
        u = std::isfinite (u) ? std::clamp (u, -4.0f, 4.0f) : 0.0f;

        float s = filter.process (u);
        s *= amplifier.gainAt (j);
        s *= master.next();

        bool switchQuality = false;
        s *= qualityFade.next (switchQuality);
        if (switchQuality)
            filter.applyQuality (qualityFade.currentQuality);

        appendInternalSample (s);
    }

    vcaPrevious = target;

    // The voice has fallen silent: pad the ring so every real sample plays
    // out through the interpolator, then drain. The control blocks go on
    // without audio from where the rendered ones stand.
    if (target == 0.0f && voice.envelope (1).stage == ostra::kStageDead)
    {
        silentCursor.start (resampleRing.getFill(), resampleRing.getReadPhase() - clockOffset);
        resampleRing.pushZeros (ResampleRing::samplesNeededAt (resampleRing.getReadPhase()));
        tailSampleCount = 0;
        draining = true;
        tailActive = false;
    }
}

} // namespace nimbra
