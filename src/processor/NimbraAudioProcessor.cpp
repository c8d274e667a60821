/*
 * Runs the synth engine as a JUCE plug-in processor. The parameter tree owns every host parameter,
 * and the constructor hands the engine a cache of raw value pointers and a sequence state.
 * processBlock forwards the host's MIDI and transport to the engine. Program changes run on the
 * message thread through loadFactoryPreset, which rewrites the parameters and raises
 * engineResetPending; the next prepareToPlay or processBlock consumes that flag and resets the
 * engine. restoredStateGuard keeps a restored state from a host's program replay until audio runs
 * again.
 */
#include "processor/NimbraAudioProcessor.h"

#include "processor/ApvtsFactoryPresets.h"
#include "processor/FactoryCatalogues.h"
#include "processor/ParameterLayout.h"

#include <cmath>

namespace
{
const juce::Identifier stateType { "NIMBRA_STATE" };
const juce::String arpPatternId { "arp.pattern" };

// Converts the arp.pattern value to a pattern number 0-7: non-finite input gives 0, otherwise it
// is rounded and clamped, so 3.6 gives 4, 9 gives 7 and -2 gives 0.
std::uint8_t arpPatternFromValue (float value) noexcept
{
    if (! std::isfinite (value))
        return 0;
    return static_cast<std::uint8_t> (juce::jlimit (0, 7, static_cast<int> (std::lround (value))));
}
} // namespace

NimbraAudioProcessor::NimbraAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, stateType, nimbra::createNimbraParameterLayout())
{
    // The sequence state and the parameter cache are filled before the engine receives pointers to
    // them, so it never sees an empty cache or snapshot.
    sequenceState.store (nimbra::SequenceSnapshot::makeDefault(), false);
    fillParameterCache();
    engine.setParameterCache (&parameterCache);
    engine.setSequenceState (&sequenceState);
    // Registered before program 0 loads, so arp.pattern changes made during that load reach
    // parameterChanged.
    parameters.addParameterListener (arpPatternId, this);
    loadFactoryPreset (0);
}

NimbraAudioProcessor::~NimbraAudioProcessor()
{
    // Unregisters first, so parameterChanged is no longer called before the sequence state drops
    // its own listeners.
    parameters.removeParameterListener (arpPatternId, this);
    sequenceState.clearListeners();
}

void NimbraAudioProcessor::fillParameterCache()
{
    // Resets every cache field, then stores a pointer to each parameter's atomic raw value; the
    // pointers belong to the parameter tree, which lives as long as this processor.
    auto& c = parameterCache;
    c = {};
    auto raw = [this] (const juce::String& id) { return parameters.getRawParameterValue (id); };

    c.masterLevel = raw ("master.level");
    c.osc1Shape = raw ("osc1.shape");
    c.osc1Parameter = raw ("osc1.parameter");
    c.osc1Range = raw ("osc1.range");
    c.osc1Option = raw ("osc1.option");
    c.osc2Shape = raw ("osc2.shape");
    c.osc2Parameter = raw ("osc2.parameter");
    c.osc2Range = raw ("osc2.range");
    c.osc2Option = raw ("osc2.option");
    c.mixBalance = raw ("mix.balance");
    c.mixSub = raw ("mix.sub");
    c.mixNoise = raw ("mix.noise");
    c.mixSubShape = raw ("mix.subShape");
    c.env1Attack = raw ("env1.attack");
    c.env1Decay = raw ("env1.decay");
    c.env1Sustain = raw ("env1.sustain");
    c.env1Release = raw ("env1.release");
    c.env2Attack = raw ("env2.attack");
    c.env2Decay = raw ("env2.decay");
    c.env2Sustain = raw ("env2.sustain");
    c.env2Release = raw ("env2.release");
    c.lfo1Waveform = raw ("lfo1.waveform");
    c.lfo1Rate = raw ("lfo1.rate");
    c.lfo1Attack = raw ("lfo1.attack");
    c.lfo1Retrigger = raw ("lfo1.retrigger");
    c.lfo1Sync = raw ("lfo1.sync");
    c.lfo1Division = raw ("lfo1.division");
    c.lfo2Waveform = raw ("lfo2.waveform");
    c.lfo2Rate = raw ("lfo2.rate");
    c.lfo2Attack = raw ("lfo2.attack");
    c.lfo2Retrigger = raw ("lfo2.retrigger");
    c.lfo2Sync = raw ("lfo2.sync");
    c.lfo2Division = raw ("lfo2.division");
    c.portamento = raw ("perf.portamento");
    c.legato = raw ("perf.legato");
    c.midiChannel = raw ("midi.channel");
    c.seqMode = raw ("seq.mode");
    c.seqTempo = raw ("seq.tempo");
    c.seqSwing = raw ("seq.swing");
    c.seqClockMode = raw ("seq.clockMode");
    c.seqGate = raw ("seq.gate");
    c.arpDirection = raw ("arp.direction");
    c.arpPattern = raw ("arp.pattern");
    c.arpOctaves = raw ("arp.octaves");
    c.arpGate = raw ("arp.gate");
    c.filterCutoff = raw ("filter_cutoff");
    c.filterResonance = raw ("filter_resonance");
    c.filterEnvAmount = raw ("filter_env_amount");
    c.filterKeyTracking = raw ("filter_key_tracking");
    c.filterModAmount = raw ("filter_mod_amount");
    c.filterOstraEnv = raw ("filter.ostra_env");
    c.filterOstraLfo = raw ("filter.ostra_lfo");

    // Rows are numbered 1-12 in parameter IDs but stored at index 0-11, so row 1 fills
    // modSource[0].
    for (int row = 1; row <= nimbra::numModulationRows; ++row)
    {
        const auto i = static_cast<std::size_t> (row - 1);
        c.modSource[i] = raw (nimbra::modRowSourceId (row));
        c.modDestination[i] = raw (nimbra::modRowDestinationId (row));
        c.modAmount[i] = raw (nimbra::modRowAmountId (row));
    }

    c.initialised = true;
}

const juce::String NimbraAudioProcessor::getName() const { return "Nimbra"; }

void NimbraAudioProcessor::prepareToPlay (double sampleRate, int)
{
    // Preparing counts as audio running again, so host program changes are no longer ignored from
    // here on.
    restoredStateGuard = false;

    // A preset load or state restore that no block has carried out yet (a
    // host reloading a project releases, restores and prepares again) still
    // resets the whole engine here, as the first preparation does: the
    // restored sound never inherits held notes, a running clock or MIDI edits.
    const bool resetPending = engineResetPending.exchange (false);
    // The engine is fully reset on the first preparation or when a reset is pending; exchange
    // clears the flag, so the next block does not reset a second time.
    engine.prepareToPlay (sampleRate, ! engineInitialised || resetPending);
    engineInitialised = true;
    prepared = true;
}

void NimbraAudioProcessor::releaseResources() { prepared = false; }

void NimbraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    // Cleared first, so an unprepared processor outputs silence and the engine starts from a
    // zeroed buffer.
    buffer.clear();

    if (! prepared)
        return;

    // A restored state is kept from a host's program replay only until audio
    // runs again: hosts that restore a state while the plug-in is active (an
    // LV2 host after every activation, any host loading a session) must be
    // able to change programs afterwards.
    if (restoredStateGuard.load (std::memory_order_relaxed))
        restoredStateGuard.store (false, std::memory_order_relaxed);

    // Hands the host's MIDI buffer to the engine one message at a time.
    class HostMidiInput final : public nimbra::MidiInput
    {
    public:
        explicit HostMidiInput (const juce::MidiBuffer& source) noexcept
            : position (source.cbegin()), end (source.cend())
        {
        }

        // Returns false once every message has been handed out; event.data points into the host
        // buffer, so the engine must use it within this processBlock call, which is also how long
        // this object lives.
        bool next (nimbra::MidiInputEvent& event) noexcept override
        {
            if (position == end)
                return false;

            const auto metadata = *position;
            ++position;
            event.samplePosition = metadata.samplePosition;
            event.data = metadata.data;
            event.size = metadata.numBytes;
            return true;
        }

    private:
        juce::MidiBufferIterator position, end;
    };

    nimbra::EngineBlock block;
    // The engine is reset before the first block after a preset change.
    block.resetRequested = engineResetPending.exchange (false);
    block.channels = buffer.getArrayOfWritePointers();
    block.numChannels = buffer.getNumChannels();
    block.numSamples = buffer.getNumSamples();

    // A zero-length block gets no transport update, and hostBpm keeps its last value.
    if (block.numSamples > 0)
    {
        // Tempo and transport: a host without a play head or position plays
        // on at the last valid tempo.
        block.transport.playing = true;

        if (auto* head = getPlayHead())
        {
            if (const auto position = head->getPosition())
            {
                block.transport.playing = position->getIsPlaying();

                // A tempo outside 20-400 BPM is replaced by 120, so 10 BPM plays at 120; with no
                // tempo reported, hostBpm keeps its earlier value.
                if (const auto bpm = position->getBpm())
                    hostBpm = (*bpm >= 20.0 && *bpm <= 400.0) ? *bpm : 120.0;

                if (const auto ppq = position->getPpqPosition())
                {
                    // A negative or non-finite position is dropped, and hasPpqPosition is not set.
                    if (std::isfinite (*ppq) && *ppq >= 0.0)
                    {
                        block.transport.hasPpqPosition = true;
                        block.transport.ppqPosition = *ppq;
                    }
                }
            }
        }

        block.transport.bpm = hostBpm;
    }

    HostMidiInput midiInput (midi);
    block.midi = &midiInput;
    engine.processBlock (block);
}

double NimbraAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool NimbraAudioProcessor::acceptsMidi() const { return true; }
bool NimbraAudioProcessor::producesMidi() const { return false; }
bool NimbraAudioProcessor::hasEditor() const { return true; }

// The plug-in's own processor (src/plugin) opens the designed editor; a bare
// processor, as the tools and tests create it, offers JUCE's generic one.
juce::AudioProcessorEditor* NimbraAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

int NimbraAudioProcessor::getNumPrograms() { return nimbra::kNumFactoryPrograms; }
int NimbraAudioProcessor::getCurrentProgram() { return currentProgram; }

void NimbraAudioProcessor::setCurrentProgram (int index)
{
    // Out-of-range indices are clamped, so 99 selects 75 and -3 selects 0; re-selecting the
    // current program returns without reloading or clearing the user preset name.
    index = juce::jlimit (0, getNumPrograms() - 1, index);
    if (index == currentProgram)
        return;

    // The program number and user preset name are updated even when the guard below skips the
    // load, so getCurrentProgram reports the host's choice.
    currentProgram = index;
    userPresetName.clear();

    // Right after a state restore a host may replay its stored program
    // number; the restored parameters win.
    if (restoredStateGuard)
        return;

    loadFactoryPreset (currentProgram);
}

const juce::String NimbraAudioProcessor::getProgramName (int index)
{
    if (const auto* name = nimbra::factoryProgramName (index))
        return name;
    return {};
}

void NimbraAudioProcessor::changeProgramName (int, const juce::String&) {}

juce::String NimbraAudioProcessor::currentPresetName()
{
    return userPresetName.isNotEmpty() ? userPresetName : getProgramName (currentProgram);
}

void NimbraAudioProcessor::loadFactoryPreset (int index)
{
    using namespace nimbra;

    // Clamped the same way as in setCurrentProgram: 80 becomes 75 and -1 becomes 0.
    currentProgram = index < 0 ? 0 : std::min (index, getNumPrograms() - 1);

    // Runs before any program data is applied, so the program's values are written over what
    // resetToDefaults leaves.
    sequenceState.store (SequenceSnapshot::makeDefault(), true);
    ApvtsFactoryPresets::resetToDefaults (*this);

    // Three index ranges pick the source: 51-75 a parameter list, 11-50 a raw patch image, 0-10
    // the built-in loader.
    if (currentProgram >= kFirstUserFactoryProgram)
    {
        const auto& preset = kUserFactoryPresets[currentProgram - kFirstUserFactoryProgram];
        ApvtsFactoryPresets::applyParams (preset.params, preset.count, parameters);
    }
    else if (currentProgram >= kFirstOstraProgram)
    {
        const auto& preset = kOstraFactoryPresets[currentProgram - kFirstOstraProgram];
        const FactoryParamPreset* override = nullptr;
        // Names are compared exactly and case-sensitively; program 13, ElectroB, matches an
        // override and skips raw conversion, while program 12, Follow!, has none and is converted
        // from its bytes.
        for (const auto& candidate : kHaldenFactoryOverrides)
        {
            if (std::strcmp (candidate.name, preset.name) == 0)
            {
                override = &candidate;
                break;
            }
        }

        if (override != nullptr)
            ApvtsFactoryPresets::applyParams (override->params, override->count, parameters);
        else
            ApvtsFactoryPresets::applyRawPatch (preset.patch, parameters);
    }
    else
    {
        ApvtsFactoryPresets::applyBuiltInProgram (currentProgram, parameters);
    }

    // Raised last, after every parameter is written; the audio thread consumes it in the next
    // processBlock or prepareToPlay and resets the engine.
    engineResetPending.store (true);
}

void NimbraAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Only arp.pattern is registered, but the ID is still checked; the converted value is stored
    // on whichever thread changed the parameter.
    if (parameterID == arpPatternId)
        sequenceState.storeArpPatternDirect (arpPatternFromValue (newValue));
}

