// The engine reset: the whole engine, voice core included, back to its
// initial state, dormant and silent.

#include "engine/NimbraEngine.h"

namespace nimbra
{

void NimbraEngine::reset() noexcept
{
    randomState = 33;
    part.AttachRandomState (&randomState);
    part.AttachAudioRing (audioRing.data(), &audioRingWriteIndex);
    partAttached = true;

    // The initial patch, sequence and system settings, empty note stacks,
    // the LFOs' initial flags, the clock at 120 BPM, the user wavetable and
    // the voice's initial sources. No parameter number is selected afterwards;
    // the high bits that MIDI has sent for the next number and value stay.
    const auto nrpnHighBit = part.nrpn_high_bit();
    const auto dataEntryHighBit = part.data_entry_high_bit();
    part.Init();
    part.UpdateLfoRate (0);
    part.UpdateLfoRate (1);
    part.set_nrpn_number (255);
    part.set_nrpn_high_bit (nrpnHighBit);
    part.set_data_entry_high_bit (dataEntryHighBit);

    // A warm-up block on the initial patch; its audio is discarded with the
    // resampler reset below.
    part.ProcessBlockInternal (true);
    part.voice().envelope (0).Kill();
    part.voice().envelope (1).Kill();
    arpDirectionPending = true;
    lastSequenceVersion = -1;

    resetResampler();
    clearFilterState();

    dcBlocker.reset();
    vcaPrevious = 0.0f;
    master.snap = true;
    dormant = true;
    draining = tailActive = false;
    tailSampleCount = 0;
    dormantBlockPhase = 0.0;
    clockOffset = 0.0;
    blockAudioPending = false;
    clearEventsAndTransport();
}

void NimbraEngine::clearEventsAndTransport() noexcept
{
    pendingMidiCount = 0;
    keyTrackNote = 69.0f;
    wasPlaying = false;
    resyncRequested = true;
    hostTick = 0;
    blockStartPpq = expectedNextPpq = runningPpq = ppqPerSample = 0.0;
}

} // namespace nimbra
