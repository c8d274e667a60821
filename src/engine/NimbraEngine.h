#pragma once

#include "engine/EngineIo.h"
#include "engine/FilterQuality.h"
#include "engine/MasterLevelRamp.h"
#include "engine/NimbraFilter.h"
#include "engine/QualityCrossfade.h"
#include "engine/ResampleRing.h"
#include "engine/InterpolationKernel.h"
#include "engine/SilentReadCursor.h"
#include "engine/DcBlocker.h"
#include "voice/Part.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace nimbra
{

struct ParameterCache;
class SequenceState;

// The audio engine: drives the voice core from the host's audio callback.
//
// The voice core runs at a fixed internal rate in blocks of 40 samples. The
// engine renders those blocks on demand through the render chain (8-bit to
// float, filter, amplifier, master level, quality crossfade) into a float
// ring, converts the ring to the host rate with a 64-tap windowed-sinc
// interpolator, removes DC and writes the mono result to the first two
// output channels. MIDI events are applied on their own sample. When the
// voice falls silent the engine drains the ring, plays the DC blocker's tail
// and goes dormant: the output is exact silence until a note or a
// modulation source wakes it. Through all of that the control blocks (step
// clock, tempo, LFOs, the voice's modulation) go on without audio at their
// real-time rate, as if the voice were still rendering.
//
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

    static constexpr double internalRate = NimbraFilter::internalRate;
    static constexpr std::int32_t internalBlockSize = 40;
    static constexpr std::int32_t audioRingSize = 512;
    static constexpr std::int32_t maxPendingMidi = 512;
    // Internal blocks are rendered while fewer than this many samples are buffered.
    static constexpr std::int32_t minimumBuffered = 72;
    static constexpr std::int32_t maxBlocksPerSample = 16;
    static constexpr std::int32_t qualityFadeLength = 78;
    static constexpr std::int32_t masterRampLength = 157;
    static constexpr double fallbackRate = 44100.0;

    NimbraEngine() noexcept;

    void setParameterCache (const ParameterCache* cache) noexcept { parameterCache = cache; }
    void setSequenceState (SequenceState* state) noexcept { sequenceState = state; }
    const ParameterCache* getParameterCache() const noexcept { return parameterCache; }
    SequenceState* getSequenceState() const noexcept { return sequenceState; }

    // Written by the editor and the state restore, read once per internal block.
    void setFilterQuality (FilterQuality quality) noexcept { filterQuality.store (static_cast<std::uint8_t> (quality)); }
    FilterQuality getFilterQuality() const noexcept { return filterQualityFromInt (filterQuality.load()); }

    //==========================================================================
    // Host side

    // Sets the host rate. The first preparation resets the whole engine;
    // later ones keep the voice core and only restart the rate converter.
    void prepareToPlay (double sampleRate, bool firstPreparation) noexcept;

    // Renders one host block into channels 0 and 1 (the same mono signal);
    // further channels are cleared.
    void processBlock (const EngineBlock& block) noexcept;

    //==========================================================================
    // Engine operations (audio thread)

    // Puts the whole engine, voice core included, into its initial state:
    // dormant and silent.
    void reset() noexcept;

    // Copies the host parameters into the engine and the voice core.
    void applyParameters() noexcept;

    // Applies one captured event.
    void dispatchMidi (const PendingMidi& event) noexcept;

    // Renders the next internal block and appends it to the resampling ring.
    void renderInternalBlock() noexcept;

    // Wakes the engine if the voice is active.
    void updateDormantWakeState() noexcept;

    // Applies the requested filter quality at once, without a crossfade.
    void snapFilterQuality() noexcept;

    // Whether the voice makes or may make sound: envelope 2 running, a
    // non-zero amplifier level, or a matrix slot fed by the audio signal.
    bool isVoiceActive() const noexcept;

    //==========================================================================
    // State, for the processor, the editor and tests

    ostra::Part& getPart() noexcept { return part; }
    const ostra::Part& getPart() const noexcept { return part; }
    const NimbraFilter& getFilter() const noexcept { return filter; }
    const ResampleRing& getResampleRing() const noexcept { return resampleRing; }
    const InterpolationKernel& getSincKernel() const noexcept { return sincTable; }
    const MasterLevelRamp& getMasterRamp() const noexcept { return master; }
    const QualityCrossfade& getQualityCrossfade() const noexcept { return qualityFade; }

    bool isDormant() const noexcept { return dormant; }
    bool isDraining() const noexcept { return draining; }
    bool isTailActive() const noexcept { return tailActive; }
    std::uint64_t getTailSampleCount() const noexcept { return tailSampleCount; }
    std::uint64_t getTailSampleLimit() const noexcept { return tailSampleLimit; }
    double getHostSampleRate() const noexcept { return hostSampleRate; }
    float getDcCoefficient() const noexcept { return dcBlocker.getCoefficient(); }
    const DcBlocker& getDcBlocker() const noexcept { return dcBlocker; }
    float getVcaPrevious() const noexcept { return vcaPrevious; }
    float getKeyTrackNote() const noexcept { return keyTrackNote; }
    std::int32_t getPendingMidiCount() const noexcept { return pendingMidiCount; }
    const PendingMidi& getPendingMidi (int index) const noexcept { return pendingMidi[static_cast<std::size_t> (index)]; }
    std::int32_t getMidiChannel() const noexcept { return midiChannel; }
    bool isLfoSyncEnabled (int lfo) const noexcept { return lfoSyncEnabled[static_cast<std::size_t> (lfo & 1)]; }
    std::int32_t getLfoSyncDivision (int lfo) const noexcept { return lfoSyncDivision[static_cast<std::size_t> (lfo & 1)]; }
    bool isHostSyncEnabled() const noexcept { return hostSyncEnabled; }
    std::int32_t getSwingAmount() const noexcept { return swingAmount; }
    float getCutoffHz() const noexcept { return cutoffHz; }
    // Step-clock ticks fired from the host transport since construction.
    std::uint64_t getHostTicksFired() const noexcept { return hostTicksFired; }

    // Host filter and level parameters as the parameter application sets them.
    void setFilterParameters (float cutoff, float res, float env, float key, float mod) noexcept
    {
        cutoffHz = cutoff;
        resonance = res;
        envAmount = env;
        keyTrack = key;
        modAmount = mod;
    }
    void setMasterLevel (float value) noexcept { master.setLevel (value, dormant); }

private:
    // Driver steps
    void captureMidi (MidiInput& midi, std::int32_t numSamples) noexcept;
    void runBlocksDue() noexcept;
    void renderWhileNeeded() noexcept;
    bool runSilentBlock() noexcept;
    bool runSilentControlBlocks() noexcept;
    std::int32_t samplesWanted() const noexcept;
    float renderHostSample() noexcept;
    float tailSample() noexcept;
    bool runDormantStep() noexcept;
    std::int32_t runDormantStretch (std::int32_t from, std::int32_t to) noexcept;
    void wake() noexcept;
    // Forgets captured events and the host position (preparation and reset).
    void clearEventsAndTransport() noexcept;
    void enterDormancy() noexcept;
    void resetResampler() noexcept;
    void clearFilterState() noexcept;
    std::uint8_t requestedQuality() const noexcept;
    void appendInternalSample (float sample) noexcept { resampleRing.push (sample); }

    // Parameter application steps that write into the part
    void applyVoiceParameters() noexcept;
    void applySequenceState() noexcept;

    // MIDI intake: controllers and the parameter-number protocol
    void handleController (std::uint8_t number, std::uint8_t value) noexcept;
    void writeParameterNumber (std::uint8_t value) noexcept;
    void stepParameterNumber (int delta) noexcept;

    // Transport sync call sites
    void applyLfoSync (double hostBpm) noexcept;
    void syncTransport (const HostTransport& transport, std::int32_t numSamples) noexcept;
    void relocateStepClock() noexcept;
    void fireHostTicks (std::int32_t sampleIndex) noexcept;

    // Voice core and its output ring
    std::array<std::uint8_t, audioRingSize> audioRing {};
    std::uint16_t audioRingReadIndex = 0;
    std::uint16_t audioRingWriteIndex = 0;
    ostra::Part part;
    std::uint16_t randomState = 33;

    // Rate conversion
    InterpolationKernel sincTable;
    ResampleRing resampleRing;
    DcBlocker dcBlocker;

    // Render chain
    std::array<float, internalBlockSize> blockScratch {};
    NimbraFilter filter;
    float cutoffHz = 8000.0f;
    float resonance = 0.2f;
    float envAmount = 0.35f;
    float keyTrack = 0.5f;
    float modAmount = 0.0f;
    float keyTrackNote = 69.0f;
    float vcaPrevious = 0.0f;
    MasterLevelRamp master;
    QualityCrossfade qualityFade;

    // Parameters and MIDI
    const ParameterCache* parameterCache = nullptr;
    SequenceState* sequenceState = nullptr;
    std::atomic<std::uint8_t> filterQuality { static_cast<std::uint8_t> (FilterQuality::normal) };
    std::array<PendingMidi, maxPendingMidi> pendingMidi {};
    std::int32_t pendingMidiCount = 0;
    std::int32_t midiChannel = 0;
    bool partAttached = false;
    // The first application after a reset pushes the arpeggiator direction
    // and the whole sequence pattern even when the part already holds them.
    bool arpDirectionPending = true;
    std::int32_t lastSequenceVersion = -1;

    // Host rate and sleep state
    double hostSampleRate = fallbackRate;
    bool dormant = true;
    bool draining = false;
    bool tailActive = false;
    std::uint64_t tailSampleCount = 0;
    std::uint64_t tailSampleLimit = 1102500;

    // Control blocks while the voice is silent. While draining and in the
    // tail they run on the host samples on which rendering would have run
    // them (silentCursor); asleep they keep the same rate (dormantBlockPhase:
    // internal samples since the last block). clockOffset is how much further
    // ahead of the read position the control blocks stand than the rendered
    // audio: 0 when an event wakes the sleeping engine; a block of the silent
    // voice that wakes it leaves an offset of a few samples, which the next
    // silence makes up, so the clock never drifts.
    SilentReadCursor silentCursor;
    double dormantBlockPhase = 0.0;
    double clockOffset = 0.0;
    // A control block that ran without audio woke the voice: the next
    // internal block renders that block's audio instead of a new block.
    bool blockAudioPending = false;

    // Host transport. The sync switches, divisions and swing are written by
    // applyParameters at the start of every block and only read elsewhere.
    std::array<bool, 2> lfoSyncEnabled {};
    std::array<std::int32_t, 2> lfoSyncDivision { { 3, 3 } };
    bool hostSyncEnabled = false;
    std::int32_t swingAmount = 0;
    bool transportPlaying = false;
    bool wasPlaying = false;
    bool resyncRequested = true;
    std::uint64_t hostTick = 0;
    std::uint64_t hostTicksFired = 0;
    double blockStartPpq = 0.0;
    double expectedNextPpq = 0.0;
    double runningPpq = 0.0;
    double ppqPerSample = 0.0;
};

} // namespace nimbra
