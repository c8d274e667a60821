// Host tempo and transport: LFO sync, step-clock relocation and host ticks.

#include "engine/NimbraEngine.h"

#include "engine/HostClock.h"

#include <cmath>

namespace nimbra
{

namespace
{

// Tick indices are kept where doubles still count single ticks exactly.
constexpr double maxHostTick = 4503599627370496.0; // 2^52

// However absurd the host rate, one sample fires at most this many ticks;
// the rest follow on the next samples.
constexpr int maxTicksPerSample = 4096;

// The relocation moves at most this many ticks past the straight tick of the
// position (the swing shifts a tick by less than half a step of 96 ticks).
constexpr int maxRelocationSteps = 256;

} // namespace

void NimbraEngine::applyLfoSync (double bpm) noexcept
{
    for (std::uint8_t i = 0; i < 2; ++i)
    {
        // A synced LFO takes the increment at once, an unsynced one goes
        // back to its own rate.
        const auto increment = lfoSyncIncrement (bpm, lfoSyncDivision[i]);
        part.SetLfoHostSync (i, lfoSyncEnabled[i], increment);
    }
}

void NimbraEngine::syncTransport (const HostTransport& transport, std::int32_t numSamples) noexcept
{
    ppqPerSample = validHostTempo (transport.bpm) / (60.0 * hostSampleRate);
    transportPlaying = transport.playing;

    // A position the engine cannot follow sample by sample counts as missing.
    const bool hasPosition = transport.hasPpqPosition && std::isfinite (transport.ppqPosition)
                             && transport.ppqPosition >= 0.0 && transport.ppqPosition <= maxHostPpqPosition;
    bool jump = false;

    if (hasPosition)
    {
        blockStartPpq = transport.ppqPosition;
        jump = wasPlaying && std::abs (blockStartPpq - expectedNextPpq) > 2.0 * ppqPerSample;
    }
    else
    {
        blockStartPpq = runningPpq;
    }

    if (! hostSyncEnabled)
    {
        wasPlaying = false;
        resyncRequested = true;
        runningPpq = blockStartPpq;
        return;
    }

    if (! transportPlaying)
    {
        if (wasPlaying)
        {
            part.set_running (false);
            part.set_latched (false);

            if (part.sequencer_settings().seqMode != ostra::kSeqModeStep)
            {
                part.StopSequencerArpeggiatorNotes();
                part.set_latched (false);
                part.AllNotesOff();
            }
        }

        wasPlaying = false;
        resyncRequested = true;
        runningPpq = blockStartPpq;
        return;
    }

    if (! wasPlaying || jump || resyncRequested)
        relocateStepClock();

    wasPlaying = true;
    expectedNextPpq = runningPpq = blockStartPpq + ppqPerSample * static_cast<double> (numSamples);
}

void NimbraEngine::relocateStepClock() noexcept
{
    const auto d = ticksPerStepForDivision (part.sequencer_settings().clockDivision);

    // The first tick at or after the block start, allowing two samples of
    // lateness so a tick due just before the block is not lost.
    const double straight = std::floor (ticksPerQuarterNote * blockStartPpq);
    std::uint64_t t = straight > 0.0 ? static_cast<std::uint64_t> (std::min (straight, maxHostTick)) : 0;

    const double earliest = blockStartPpq - 2.0 * ppqPerSample;
    for (int k = 0; k < maxRelocationSteps && swungTickTime (t, d, swingAmount) < earliest; ++k)
        ++t;

    hostTick = t;

    // Starting the step clock in the arpeggiator and sequencer modes releases
    // both envelopes from their present level. A dead envelope has nothing to
    // release (it would sit at level 0 in its release stage), but a voice in
    // that state counts as sounding: the engine would wake, render silent
    // blocks, start draining and queue the first step behind the drain's
    // padding, 3.7 ms late at 48 kHz. Envelopes that were dead stay dead;
    // the sound is the same, and the first step starts on its own sample.
    auto& voice = part.voice();
    const bool wasDead[2] = { voice.envelope (0).stage == ostra::kStageDead, voice.envelope (1).stage == ostra::kStageDead };

    part.Start (false);

    for (int e = 0; e < 2; ++e)
        if (wasDead[e])
            voice.envelope (e).Kill();

    const auto ticks = static_cast<std::uint64_t> (d);
    if (t == 0)
    {
        part.set_tick_counter (0);
        part.set_position (0xFF);
    }
    else
    {
        part.set_tick_counter (static_cast<std::uint8_t> (t % ticks));
        part.set_position (static_cast<std::uint8_t> (((t - 1) / ticks) & 15));
    }

    part.set_gate_countdown (0);

    const auto lfoTicks = static_cast<std::uint16_t> (t % ostra::Lfo::kSyncTickCounterWrap);
    part.lfo (0).syncTickCounter = lfoTicks;
    part.lfo (1).syncTickCounter = lfoTicks;

    resyncRequested = false;
}

void NimbraEngine::fireHostTicks (std::int32_t sampleIndex) noexcept
{
    if (! (hostSyncEnabled && transportPlaying))
        return;

    // A tick fires on the sample nearest to it; several may share a sample.
    const double s = blockStartPpq + static_cast<double> (sampleIndex) * ppqPerSample;
    const double due = s + 0.5 * ppqPerSample;
    const auto d = ticksPerStepForDivision (part.sequencer_settings().clockDivision);

    for (int k = 0; k < maxTicksPerSample && due >= swungTickTime (hostTick, d, swingAmount); ++k)
    {
        part.Clock (false);
        ++hostTick;
        ++hostTicksFired;
    }

    updateDormantWakeState();
}

} // namespace nimbra
