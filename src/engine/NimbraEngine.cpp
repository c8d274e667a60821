/*
 * Drives the voice core from the host callback: it prepares for a rate, captures a block's MIDI,
 * renders internal blocks into the resampling ring on demand, and produces one interpolated,
 * DC-blocked sample per host sample. On each host sample the host ticks fire first, then the
 * events due are dispatched and dormancy is checked again. After that, a dormant stretch is
 * skipped, or the blocks due are run before the converter is read. While draining, silent control
 * blocks take over from rendering.
 */
#include "engine/NimbraEngine.h"

#include "engine/ScopedFlushDenormals.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace nimbra
{

namespace
{

// Internal samples per host sample; rates that are not usable keep the
// 44100 Hz ratio.
double readStepForRate (double rate) noexcept
{
    // For example, a 48000 Hz host gives internalRate / 48000 internal samples per host sample.
    // NaN, infinite values and rates up to 1 Hz use the 44100 Hz ratio.
    if (std::isfinite (rate) && rate > 1.0)
        return NimbraEngine::internalRate / rate;
    return NimbraEngine::internalRate / NimbraEngine::fallbackRate;
}

// 25 seconds of host samples.
std::uint64_t tailLimitForRate (double rate) noexcept
{
    // At 48000 Hz this is 1200000 samples. A non-finite product falls back to the 44100 Hz figure,
    // and huge values stop at the type's maximum.
    const double samples = std::ceil (25.0 * rate);
    if (! std::isfinite (samples))
        return 1102500;
    if (samples >= static_cast<double> (std::numeric_limits<std::uint64_t>::max()))
        return std::numeric_limits<std::uint64_t>::max();
    return samples > 0.0 ? static_cast<std::uint64_t> (samples) : 0;
}

} // namespace

NimbraEngine::NimbraEngine() noexcept
{
    resampleRing.reset (readStepForRate (hostSampleRate));
}

//==============================================================================
void NimbraEngine::prepareToPlay (double sampleRate, bool firstPreparation) noexcept
{
    // Unusable rates fall back to 44100 Hz, so the converter, the DC blocker and the tail limit
    // all see one rate.
    hostSampleRate = (std::isfinite (sampleRate) && sampleRate > 0.0) ? sampleRate : fallbackRate;
    resampleRing.setReadStep (readStepForRate (hostSampleRate));
    resampleRing.normalisePhase();

    dcBlocker.setSampleRate (hostSampleRate);
    tailSampleLimit = tailLimitForRate (hostSampleRate);

    clearEventsAndTransport();

    // The filter runs at the internal rate whatever the host rate is.
    filter.prepare (internalRate);
    qualityFade.fadeLength = qualityFadeLength;
    master.rampLength = masterRampLength;
    // The quality and the master level jump straight to their next values instead of fading after
    // a preparation.
    snapFilterQuality();
    master.snap = true;

    if (firstPreparation)
    {
        reset();
    }
    else
    {
        // Later preparations keep the voice core. The engine counts as dormant only if envelope
        // index 1 is dead and the amplifier level is 0, and all drain, tail and clock-offset state
        // starts again.
        resetResampler();
        dormant = part.voice().envelope (1).stage == ostra::kStageDead && part.voice().vca_level() == 0;
        draining = tailActive = false;
        tailSampleCount = 0;
        dormantBlockPhase = 0.0;
        clockOffset = 0.0;
        blockAudioPending = false;
        pendingMidiCount = 0;
    }

    applyParameters();
    part.UpdateLfoRate (0);
    part.UpdateLfoRate (1);
}

//==============================================================================
void NimbraEngine::processBlock (const EngineBlock& block) noexcept
{
    ScopedFlushDenormals noDenormals;

    const auto numSamples = block.numSamples;
    const auto numChannels = block.channels != nullptr ? block.numChannels : 0;

    // Every channel is cleared first, so extra channels and every early return leave silence.
    if (numSamples > 0)
        for (std::int32_t c = 0; c < numChannels; ++c)
            if (block.channels[c] != nullptr)
                std::memset (block.channels[c], 0, sizeof (float) * static_cast<std::size_t> (numSamples));

    // The reset and the parameter application run even for an empty block, before the early
    // return.
    if (block.resetRequested)
    {
        reset();
        part.UpdateLfoRate (0);
        part.UpdateLfoRate (1);
    }

    applyParameters();

    if (numSamples <= 0 || numChannels <= 0 || block.channels[0] == nullptr)
        return;

    // Events left from the previous block are dropped before this block's events are captured.
    pendingMidiCount = 0;
    if (block.midi != nullptr)
        captureMidi (*block.midi, numSamples);

    applyLfoSync (block.transport.bpm);
    syncTransport (block.transport, numSamples);

    std::int32_t nextEvent = 0;
    // Events at offset 0 go out before the dormancy check and the pre-render, so a note at the
    // start of the block can wake the voice before anything is rendered.
    while (nextEvent < pendingMidiCount && pendingMidi[static_cast<std::size_t> (nextEvent)].sampleOffset <= 0)
        dispatchMidi (pendingMidi[static_cast<std::size_t> (nextEvent++)]);

    updateDormantWakeState();

    if (! dormant)
    {
        // Up to 16 blocks are pre-rendered. The loop stops if the ring is full enough, if draining
        // has begun, or if a block puts the engine to sleep.
        for (std::int32_t k = 0; k < maxBlocksPerSample; ++k)
        {
            if (draining || resampleRing.getFill() >= samplesWanted())
                break;
            renderInternalBlock();
            if (dormant)
                break;
        }
    }

    float* left = block.channels[0];
    float* right = numChannels > 1 ? block.channels[1] : nullptr;

    for (std::int32_t i = 0; i < numSamples; ++i)
    {
        fireHostTicks (i);

        while (nextEvent < pendingMidiCount && pendingMidi[static_cast<std::size_t> (nextEvent)].sampleOffset <= i)
            dispatchMidi (pendingMidi[static_cast<std::size_t> (nextEvent++)]);

        updateDormantWakeState();

        if (dormant)
        {
            if (hostSyncEnabled && transportPlaying)
            {
                // Host ticks may wake the voice on any sample: one step at a time.
                if (! runDormantStep())
                    continue;
            }
            else
            {
                // Nothing but control blocks can happen before the next event.
                const auto end = nextEvent < pendingMidiCount
                                     ? std::min (numSamples, pendingMidi[static_cast<std::size_t> (nextEvent)].sampleOffset)
                                     : numSamples;
                // A negative result means the voice stayed asleep through the stretch. end is at
                // least i + 1, so each call moves forward.
                const auto wokeAt = runDormantStretch (i, std::max (end, i + 1));
                if (wokeAt < 0)
                {
                    // The loop's ++i then resumes at end. For example, with i = 10 and the next
                    // event at 25, samples 10 to 24 stay cleared and i becomes 24.
                    i = std::max (end, i + 1) - 1;
                    continue;
                }
                // The sample where the voice woke is rendered normally.
                i = wokeAt;
            }
        }

        runBlocksDue();

        const float y = renderHostSample();
        left[i] = y;
        if (right != nullptr)
            right[i] = y;
    }
}

void NimbraEngine::captureMidi (MidiInput& midi, std::int32_t numSamples) noexcept
{
    MidiInputEvent event;

    // Only events inside the block with 1 to 3 bytes are kept. Channel pressure needs two bytes,
    // while notes, aftertouch, controllers and pitch bend need exactly three. Program changes and
    // system messages are skipped, and data bytes are masked to 7 bits. Capture stops at 512
    // events.
    while (pendingMidiCount < maxPendingMidi && midi.next (event))
    {
        if (event.samplePosition < 0 || event.samplePosition >= numSamples)
            continue;
        if (event.data == nullptr || event.size < 1 || event.size > 3)
            continue;

        const auto status = event.data[0];
        PendingMidi captured;
        captured.sampleOffset = event.samplePosition;
        captured.status = status;

        if (status >= 0xD0 && status <= 0xDF)
        {
            if (event.size < 2)
                continue;
            captured.data1 = static_cast<std::uint8_t> (event.data[1] & 0x7F);
        }
        else if ((status >= 0x80 && status <= 0xBF) || (status >= 0xE0 && status <= 0xEF))
        {
            if (event.size != 3)
                continue;
            captured.data1 = static_cast<std::uint8_t> (event.data[1] & 0x7F);
            captured.data2 = static_cast<std::uint8_t> (event.data[2] & 0x7F);
        }
        else
        {
            continue;
        }

        pendingMidi[static_cast<std::size_t> (pendingMidiCount++)] = captured;
    }
}

//==============================================================================
std::int32_t NimbraEngine::samplesWanted() const noexcept
{
    // At least 72 samples stay buffered. At very low host rates one output
    // sample may need more than that; rendering up to that amount keeps the
    // converter from waiting forever on samples that are never rendered.
    return std::max (minimumBuffered, resampleRing.samplesNeeded());
}

void NimbraEngine::runBlocksDue() noexcept
{
    // Rendered blocks while the voice sounds, silent ones while it drains;
    // either may hand over to the other within the same sample.
    for (int turn = 0; turn < 3; ++turn)
    {
        // Three turns let rendering hand over to draining and back within one host sample.
        if (draining)
        {
            // A false result ends the turns for this sample.
            if (! runSilentControlBlocks())
                return;
        }
        else
        {
            renderWhileNeeded();
            if (! draining)
                return;
        }
    }
}

void NimbraEngine::renderWhileNeeded() noexcept
{
    for (std::int32_t k = 0; k < maxBlocksPerSample; ++k)
    {
        if (resampleRing.getFill() >= samplesWanted())
            break;
        renderInternalBlock();
        // A block that starts draining ends the rendering; silent control blocks carry on from
        // there.
        if (draining)
            break;
    }
}

float NimbraEngine::renderHostSample() noexcept
{
    // While draining, the silent cursor moves one host sample's read step on every sample, even
    // when the ring is short.
    if (draining)
        silentCursor.consumeHostSample (resampleRing.getReadStep());

    // If there are too few samples for the 64-tap window, the output is the tail while draining
    // and silence otherwise.
    if (resampleRing.getFill() < resampleRing.samplesNeeded())
        return draining ? tailSample() : 0.0f;

    float x = 0.0f;

    // When nothing is interpolated, x stays 0 but still passes through the DC blocker.
    if (resampleRing.consumeWholeSamples())
    {
        x = sincTable.interpolate (resampleRing.window(), resampleRing.getReadPhase());
        resampleRing.advancePhase();
        // A non-finite interpolation becomes 0 before it reaches the DC blocker.
        if (! std::isfinite (x))
            x = 0.0f;
    }

    const float y = dcBlocker.process (x);
    return std::isfinite (y) ? y : 0.0f;
}

} // namespace nimbra
