// Host parameters into the engine and the voice core, once per host block.

#include "engine/NimbraEngine.h"

#include "state/ParameterCache.h"
#include "state/SequenceState.h"

#include <algorithm>
#include <cmath>

namespace nimbra
{

namespace
{

using Value = ParameterCache::Value;

int loadInt (Value p) noexcept { return ParameterCache::loadInt (p); }

int loadClamped (Value p, int lo, int hi) noexcept { return std::clamp (loadInt (p), lo, hi); }

// The low 8 bits, as the image stores any byte.
std::uint8_t loadByte (Value p) noexcept { return static_cast<std::uint8_t> (loadInt (p)); }

// Two's complement of the value clamped to -128...127.
std::uint8_t loadSignedByte (Value p) noexcept
{
    return static_cast<std::uint8_t> (static_cast<std::int8_t> (loadClamped (p, -128, 127)));
}

std::uint8_t toByte (int value) noexcept { return static_cast<std::uint8_t> (value); }

// One step per semitone, 127 at 20 kHz; anything below 10 Hz counts as
// 10 Hz (byte 0).
std::uint8_t cutoffByte (float cutoffHz) noexcept
{
    const float x = cutoffHz < 10.0f ? 0.0005f : std::min (cutoffHz, 20000.0f) / 20000.0f;
    return toByte (static_cast<int> (std::clamp (std::lround (12.0f * std::log2 (x) + 127.0f), 0L, 127L)));
}

std::uint8_t resonanceByte (float resonance) noexcept
{
    // Clamped before rounding so that a huge value cannot overflow lround.
    return toByte (static_cast<int> (std::lround (std::clamp (63.0f * resonance, 0.0f, 63.0f))));
}

} // namespace

void NimbraEngine::applyParameters() noexcept
{
    if (parameterCache == nullptr || ! parameterCache->initialised)
        return;

    const auto& cache = *parameterCache;

    if (partAttached)
        applyVoiceParameters();

    master.setLevel (ParameterCache::loadFloat (cache.masterLevel), dormant);

    cutoffHz = ParameterCache::loadFloat (cache.filterCutoff);
    resonance = ParameterCache::loadFloat (cache.filterResonance);
    envAmount = ParameterCache::loadFloat (cache.filterEnvAmount);
    keyTrack = ParameterCache::loadFloat (cache.filterKeyTracking);
    modAmount = ParameterCache::loadFloat (cache.filterModAmount);

    if (partAttached)
    {
        // The bases the modulation matrix's filter offsets are measured
        // against; written straight into the image.
        auto& patch = part.patch();
        patch.filterCutoff = cutoffByte (cutoffHz);
        patch.filterResonance = resonanceByte (resonance);
    }

    midiChannel = loadClamped (cache.midiChannel, 0, 16);
    lfoSyncEnabled[0] = loadInt (cache.lfo1Sync) != 0;
    lfoSyncEnabled[1] = loadInt (cache.lfo2Sync) != 0;
    lfoSyncDivision[0] = loadClamped (cache.lfo1Division, 0, 7);
    lfoSyncDivision[1] = loadClamped (cache.lfo2Division, 0, 7);
    hostSyncEnabled = loadInt (cache.seqClockMode) != 0;
    swingAmount = loadClamped (cache.seqSwing, 0, 127);
}

void NimbraEngine::applyVoiceParameters() noexcept
{
    const auto& cache = *parameterCache;
    std::uint8_t* image = part.parameter_image();

    // Oscillators, mixer and the two carried filter amounts.
    image[0] = toByte (loadClamped (cache.osc1Shape, 0, 34));
    image[1] = toByte (loadClamped (cache.osc1Parameter, 0, 127));
    image[2] = loadSignedByte (cache.osc1Range);
    image[3] = toByte (loadClamped (cache.osc1Option, 0, 13));
    image[4] = toByte (loadClamped (cache.osc2Shape, 0, 34));
    image[5] = toByte (loadClamped (cache.osc2Parameter, 0, 127));
    image[6] = loadSignedByte (cache.osc2Range);
    image[7] = toByte (loadClamped (cache.osc2Option, 0, 127));
    image[8] = toByte (loadClamped (cache.mixBalance, 0, 127) >> 1);
    image[9] = loadByte (cache.mixSub);
    image[10] = loadByte (cache.mixNoise);
    image[11] = toByte (loadClamped (cache.mixSubShape, 0, 10));
    image[14] = loadSignedByte (cache.filterOstraEnv);
    image[15] = loadSignedByte (cache.filterOstraLfo);

    // Envelopes: the increments and targets are recomputed only when a time
    // or level actually moved.
    const std::uint8_t envelopeBytes[8] = {
        loadByte (cache.env1Attack), loadByte (cache.env1Decay), loadByte (cache.env1Sustain), loadByte (cache.env1Release),
        loadByte (cache.env2Attack), loadByte (cache.env2Decay), loadByte (cache.env2Sustain), loadByte (cache.env2Release),
    };

    if (! std::equal (std::begin (envelopeBytes), std::end (envelopeBytes), image + ostra::kAddressEnvelopeFirst))
    {
        std::copy (std::begin (envelopeBytes), std::end (envelopeBytes), image + ostra::kAddressEnvelopeFirst);
        for (int e = 0; e < 2; ++e)
        {
            const std::uint8_t* b = envelopeBytes + 4 * e;
            part.voice().envelope (e).SetTimes (b[0], b[1], b[2], b[3]);
        }
    }

    const std::uint8_t lfoBytes[8] = {
        loadByte (cache.lfo1Waveform), loadByte (cache.lfo1Rate), loadByte (cache.lfo1Attack), loadByte (cache.lfo1Retrigger),
        loadByte (cache.lfo2Waveform), loadByte (cache.lfo2Rate), loadByte (cache.lfo2Attack), loadByte (cache.lfo2Retrigger),
    };
    const bool lfosChanged = ! std::equal (std::begin (lfoBytes), std::end (lfoBytes), image + ostra::kAddressLfoFirst);
    std::copy (std::begin (lfoBytes), std::end (lfoBytes), image + ostra::kAddressLfoFirst);

    // Modulation matrix rows.
    for (std::size_t k = 0; k < 12; ++k)
    {
        std::uint8_t* slot = image + ostra::kAddressModulationSlots + 3 * k;
        slot[0] = toByte (loadClamped (cache.modSource[k], 0, 31));
        slot[1] = toByte (loadClamped (cache.modDestination[k], 0, 26));
        slot[2] = toByte (static_cast<std::int8_t> (loadClamped (cache.modAmount[k], -128, 127)));
    }

    // System and sequencer settings.
    auto& system = part.system_settings();
    auto& sequencer = part.sequencer_settings();
    const bool hostClock = loadInt (cache.seqClockMode) != 0;

    system.portamento = loadByte (cache.portamento);
    system.legato = loadByte (cache.legato);
    system.voiceAllocationMode = 0;
    system.midiChannel = toByte (loadClamped (cache.midiChannel, 0, 16));
    sequencer.seqMode = toByte (loadClamped (cache.seqMode, 0, 2));
    // Tempo 0 hands the step clock to the host.
    sequencer.tempo = hostClock ? 0 : toByte (loadClamped (cache.seqTempo, 40, 240));
    if (sequencer.grooveTemplate > 5)
        sequencer.grooveTemplate = 0;
    sequencer.grooveAmount = loadByte (cache.seqSwing);
    sequencer.arpPattern = loadByte (cache.arpPattern);
    sequencer.arpRange = loadByte (cache.arpOctaves);
    sequencer.clockDivision = toByte (loadClamped (cache.arpGate, 0, 11));
    part.set_gate_length (toByte (loadClamped (cache.seqGate, 5, 100)));

    // The direction goes through SetParameter, which also resets the
    // arpeggiator's step direction. After a reset that happens once even if
    // the byte already holds the value: the byte is first moved away from it.
    const auto direction = loadByte (cache.arpDirection);
    if (arpDirectionPending)
    {
        if (sequencer.arpDirection == direction)
            sequencer.arpDirection = direction == 0 ? 1 : 0;
        part.SetParameter (ostra::kAddressArpDirection, direction);
        arpDirectionPending = false;
    }
    else if (sequencer.arpDirection != direction)
    {
        part.SetParameter (ostra::kAddressArpDirection, direction);
    }

    if (lfosChanged)
    {
        part.UpdateLfoRate (0);
        part.UpdateLfoRate (1);
    }

    applySequenceState();
}

void NimbraEngine::applySequenceState() noexcept
{
    if (sequenceState == nullptr)
        return;

    auto& sequencer = part.sequencer_settings();

    // One attempt per block; a write in progress leaves the last copy in place
    // until the next block.
    SequenceSnapshot snapshot;
    std::uint32_t version = 0;
    if (sequenceState->tryReadSnapshot (snapshot, &version)
        && (version & 1u) == 0
        && static_cast<std::int32_t> (version) != lastSequenceVersion)
    {
        lastSequenceVersion = static_cast<std::int32_t> (version);
        sequencer.patternRotation = static_cast<std::uint8_t> (snapshot.rotation & 15);
        sequencer.patternLength = snapshot.length == 0 ? 1 : std::min<std::uint8_t> (snapshot.length, 16);
        for (std::size_t i = 0; i < snapshot.steps.size(); ++i)
        {
            sequencer.steps[i].dataA = static_cast<std::uint8_t> (snapshot.steps[i] & 0xff);
            sequencer.steps[i].dataB = static_cast<std::uint8_t> (snapshot.steps[i] >> 8);
        }
        sequencer.grooveTemplate = std::min<std::uint8_t> (snapshot.grooveTemplate, 5);
    }

    // The pattern number can be stored without a version change, so it is
    // read on every block; it overrides the host parameter's byte.
    sequencer.arpPattern = sequenceState->loadArpPattern();
}

} // namespace nimbra
