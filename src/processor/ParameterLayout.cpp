/*
 * Builds the host parameter layout in a fixed order: master and filter first, then oscillators,
 * mixer, envelopes, LFOs, twelve modulation rows and the performance, sequencer and arpeggiator
 * settings, 88 in all. Small helpers give every ID the same version hint and fix the ranges: float
 * parameters span 0-1, and integer ones run from a minimum, 0 unless given, to a maximum. Only the
 * cutoff uses a custom range, which routes its mapping and its text conversion to the cutoff
 * functions.
 */
#include "processor/ParameterLayout.h"

#include "processor/CutoffMapping.h"

namespace nimbra
{
namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

// Every parameter shares this version hint in its ParameterID.
constexpr int versionHint = 1;

// Plain 0-1 range; an interval of 0 leaves the value continuous, while master.level's 0.001 snaps
// it to steps of 0.001.
std::unique_ptr<juce::AudioParameterFloat> floatParam (const juce::String& id, const juce::String& name,
                                                       float defaultValue, float interval)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, versionHint }, name,
                                                        juce::NormalisableRange<float> (0.0f, 1.0f, interval),
                                                        defaultValue);
}

std::unique_ptr<juce::AudioParameterInt> intParam (const juce::String& id, const juce::String& name,
                                                   int minimum, int maximum, int defaultValue)
{
    return std::make_unique<juce::AudioParameterInt> (juce::ParameterID { id, versionHint }, name,
                                                      minimum, maximum, defaultValue);
}

// Shorthand for integer parameters whose minimum is 0; the argument order is (id, name, maximum,
// default), unlike the five-argument form.
std::unique_ptr<juce::AudioParameterInt> intParam (const juce::String& id, const juce::String& name,
                                                   int maximum, int defaultValue)
{
    return intParam (id, name, 0, maximum, defaultValue);
}

std::unique_ptr<juce::AudioParameterFloat> cutoffParam()
{
    // The range callbacks ignore the start and end that JUCE passes in and use the cutoff
    // functions' own 10 Hz to 20 kHz mapping; snapToLegal is applied whenever JUCE snaps a value.
    juce::NormalisableRange<float> range (
        cutoff::minimumHz, cutoff::maximumHz,
        [] (float, float, float normalised) { return cutoff::fromNormalised (normalised); },
        [] (float, float, float hz) { return cutoff::toNormalised (hz); },
        [] (float, float, float hz) { return cutoff::snapToLegal (hz); });

    // The 8000 Hz default is given in plain Hz, not normalised; displayed text and typed text both
    // go through the cutoff text functions.
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "filter_cutoff", versionHint }, "Filter Cutoff", range, 8000.0f,
        juce::String(), juce::AudioProcessorParameter::genericParameter,
        [] (float hz, int) { return cutoff::toText (hz); },
        [] (const juce::String& text) { return cutoff::fromText (text); });
}

// Adds three parameters per row, 36 in all, in source, destination, amount order; row k takes its
// defaults from index k-1 of the default tables.
void addModulationRows (Layout& layout)
{
    for (int k = 1; k <= numModulationRows; ++k)
    {
        const auto index = static_cast<std::size_t> (k - 1);
        const auto number = juce::String (k);
        layout.add (intParam (modRowSourceId (k), "Mod Source " + number, 31, kModRowDefaultSource[index]));
        layout.add (intParam (modRowDestinationId (k), "Mod Dest " + number, 26, kModRowDefaultDestination[index]));
        // Amount uses the five-argument form because it is signed, -63 to 63.
        layout.add (intParam (modRowAmountId (k), "Mod Amount " + number, -63, 63, kModRowDefaultAmount[index]));
    }
}
} // namespace

// Row 3, for example, gives mod.row3.source; fillParameterCache builds the same IDs, so both must
// stay in step.
juce::String modRowSourceId (int row) { return "mod.row" + juce::String (row) + ".source"; }
juce::String modRowDestinationId (int row) { return "mod.row" + juce::String (row) + ".destination"; }
juce::String modRowAmountId (int row) { return "mod.row" + juce::String (row) + ".amount"; }

Layout createNimbraParameterLayout()
{
    Layout layout;

    // Add order is host index order, which the header marks as a stored format, so a new parameter
    // can only go at the end.
    layout.add (floatParam ("master.level", "Master", 0.85f, 0.001f));
    layout.add (cutoffParam());
    layout.add (floatParam ("filter_resonance", "Filter Resonance", 0.15f, 0.0f));
    layout.add (floatParam ("filter_env_amount", "Filter Env Amount", 0.35f, 0.0f));
    layout.add (floatParam ("filter_key_tracking", "Filter Key Track", 0.5f, 0.0f));
    layout.add (floatParam ("filter_mod_amount", "Filter Mod Amount", 0.0f, 0.0f));
    // Signed depths span -128 to 127, unlike the 0-1 float filter controls above.
    layout.add (intParam ("filter.ostra_env", "Filter Env Depth", -128, 127, 32));
    layout.add (intParam ("filter.ostra_lfo", "Filter LFO Depth", -128, 127, 0));

    layout.add (intParam ("osc1.shape", "Osc 1 Shape", 34, 1));
    layout.add (intParam ("osc1.parameter", "Osc 1 Parameter", 127, 0));
    layout.add (intParam ("osc1.range", "Osc 1 Range", -48, 48, 0));
    layout.add (intParam ("osc1.option", "Mixer Operator", 13, 0));
    layout.add (intParam ("osc2.shape", "Osc 2 Shape", 34, 1));
    layout.add (intParam ("osc2.parameter", "Osc 2 Parameter", 127, 16));
    layout.add (intParam ("osc2.range", "Osc 2 Range", -48, 48, -12));
    layout.add (intParam ("osc2.option", "Osc 2 Detune", 127, 12));

    layout.add (intParam ("mix.balance", "Mix Balance", 127, 32));
    layout.add (intParam ("mix.sub", "Sub Osc", 127, 0));
    layout.add (intParam ("mix.noise", "Noise", 127, 0));
    layout.add (intParam ("mix.subShape", "Sub Shape", 10, 0));

    layout.add (intParam ("env1.attack", "Env1 Attack", 127, 0));
    layout.add (intParam ("env1.decay", "Env1 Decay", 127, 50));
    layout.add (intParam ("env1.sustain", "Env1 Sustain", 127, 20));
    layout.add (intParam ("env1.release", "Env1 Release", 127, 60));
    layout.add (intParam ("env2.attack", "Env2 Attack", 127, 0));
    layout.add (intParam ("env2.decay", "Env2 Decay", 127, 40));
    layout.add (intParam ("env2.sustain", "Env2 Sustain", 127, 90));
    layout.add (intParam ("env2.release", "Env2 Release", 127, 30));

    layout.add (intParam ("lfo1.waveform", "LFO1 Wave", 20, 1));
    layout.add (intParam ("lfo1.rate", "LFO1 Rate", 127, 80));
    layout.add (intParam ("lfo1.attack", "LFO1 Attack", 127, 0));
    layout.add (intParam ("lfo1.retrigger", "LFO1 Retrigger", 3, 0));
    layout.add (intParam ("lfo1.sync", "LFO1 Timing", 1, 0));
    layout.add (intParam ("lfo1.division", "LFO1 Beat Division", 7, 3));
    layout.add (intParam ("lfo2.waveform", "LFO2 Wave", 20, 1));
    layout.add (intParam ("lfo2.rate", "LFO2 Rate", 127, 3));
    layout.add (intParam ("lfo2.attack", "LFO2 Attack", 127, 0));
    layout.add (intParam ("lfo2.retrigger", "LFO2 Retrigger", 3, 0));
    layout.add (intParam ("lfo2.sync", "LFO2 Timing", 1, 0));
    layout.add (intParam ("lfo2.division", "LFO2 Beat Division", 7, 3));

    // The 36 row parameters sit between the LFO and performance parameters, so the host positions
    // of everything after them depend on the row count.
    addModulationRows (layout);

    layout.add (intParam ("perf.portamento", "Portamento", 127, 0));
    layout.add (intParam ("perf.legato", "Legato", 1, 0));
    layout.add (intParam ("midi.channel", "MIDI Channel", 16, 0));
    layout.add (intParam ("seq.mode", "Sequencer Mode", 2, 0));
    // Tempo 40-240, gate 5-100 and arp octaves 1-4 start above 0, so each one uses the
    // five-argument form.
    layout.add (intParam ("seq.tempo", "Sequencer Tempo", 40, 240, 120));
    layout.add (intParam ("seq.swing", "Sequencer Swing", 127, 0));
    layout.add (intParam ("seq.clockMode", "Sequencer Clock", 1, 0));
    layout.add (intParam ("seq.gate", "Sequencer Gate", 5, 100, 50));
    layout.add (intParam ("arp.direction", "Arp Direction", 4, 0));
    layout.add (intParam ("arp.pattern", "Arp Pattern", 7, 1));
    layout.add (intParam ("arp.octaves", "Arp Octaves", 1, 4, 1));
    // Stored as "arp.gate" but selects the step clock division.
    layout.add (intParam ("arp.gate", "Sequencer Division", 11, 7));

    // The total comes to 88, the count that numParameters states.
    return layout;
}

} // namespace nimbra
