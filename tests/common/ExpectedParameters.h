/*
 * Builds the full host parameter list that a test compares against. It has a fixed head of named
 * parameters, then twelve generated modulation rows of three parameters each, then a fixed tail.
 * expectedLayout joins them in that order, which gives 40 + 36 + 12 = 88 entries.
 */
#pragma once

// The host parameters as a host must see them: IDs, names, kinds, ranges and
// defaults in host index order. They are a stored format.

#include <iterator>
#include <string>
#include <vector>

namespace nimbra::test
{
// isFloat separates continuous parameters from integer-stepped ones. minimum, maximum and
// defaultValue are in the parameter's plain units, for example 10 to 20000 with default 8000 for
// the cutoff.
struct Expected
{
    std::string id;
    std::string name;
    bool isFloat;
    float minimum;
    float maximum;
    float defaultValue;
};

// Host index order; modulation rows are checked separately.
inline const Expected head[] = {
    { "master.level", "Master", true, 0, 1, 0.85f },
    { "filter_cutoff", "Filter Cutoff", true, 10, 20000, 8000 },
    { "filter_resonance", "Filter Resonance", true, 0, 1, 0.15f },
    { "filter_env_amount", "Filter Env Amount", true, 0, 1, 0.35f },
    { "filter_key_tracking", "Filter Key Track", true, 0, 1, 0.5f },
    { "filter_mod_amount", "Filter Mod Amount", true, 0, 1, 0.0f },
    { "filter.ostra_env", "Filter Env Depth", false, -128, 127, 32 },
    { "filter.ostra_lfo", "Filter LFO Depth", false, -128, 127, 0 },
    { "osc1.shape", "Osc 1 Shape", false, 0, 34, 1 },
    { "osc1.parameter", "Osc 1 Parameter", false, 0, 127, 0 },
    { "osc1.range", "Osc 1 Range", false, -48, 48, 0 },
    { "osc1.option", "Mixer Operator", false, 0, 13, 0 },
    { "osc2.shape", "Osc 2 Shape", false, 0, 34, 1 },
    { "osc2.parameter", "Osc 2 Parameter", false, 0, 127, 16 },
    { "osc2.range", "Osc 2 Range", false, -48, 48, -12 },
    { "osc2.option", "Osc 2 Detune", false, 0, 127, 12 },
    { "mix.balance", "Mix Balance", false, 0, 127, 32 },
    { "mix.sub", "Sub Osc", false, 0, 127, 0 },
    { "mix.noise", "Noise", false, 0, 127, 0 },
    { "mix.subShape", "Sub Shape", false, 0, 10, 0 },
    { "env1.attack", "Env1 Attack", false, 0, 127, 0 },
    { "env1.decay", "Env1 Decay", false, 0, 127, 50 },
    { "env1.sustain", "Env1 Sustain", false, 0, 127, 20 },
    { "env1.release", "Env1 Release", false, 0, 127, 60 },
    { "env2.attack", "Env2 Attack", false, 0, 127, 0 },
    { "env2.decay", "Env2 Decay", false, 0, 127, 40 },
    { "env2.sustain", "Env2 Sustain", false, 0, 127, 90 },
    { "env2.release", "Env2 Release", false, 0, 127, 30 },
    { "lfo1.waveform", "LFO1 Wave", false, 0, 20, 1 },
    { "lfo1.rate", "LFO1 Rate", false, 0, 127, 80 },
    { "lfo1.attack", "LFO1 Attack", false, 0, 127, 0 },
    { "lfo1.retrigger", "LFO1 Retrigger", false, 0, 3, 0 },
    { "lfo1.sync", "LFO1 Timing", false, 0, 1, 0 },
    { "lfo1.division", "LFO1 Beat Division", false, 0, 7, 3 },
    { "lfo2.waveform", "LFO2 Wave", false, 0, 20, 1 },
    { "lfo2.rate", "LFO2 Rate", false, 0, 127, 3 },
    { "lfo2.attack", "LFO2 Attack", false, 0, 127, 0 },
    { "lfo2.retrigger", "LFO2 Retrigger", false, 0, 3, 0 },
    { "lfo2.sync", "LFO2 Timing", false, 0, 1, 0 },
    { "lfo2.division", "LFO2 Beat Division", false, 0, 7, 3 },
};

// These parameters come after the twelve modulation rows in host order.
inline const Expected tail[] = {
    { "perf.portamento", "Portamento", false, 0, 127, 0 },
    { "perf.legato", "Legato", false, 0, 1, 0 },
    { "midi.channel", "MIDI Channel", false, 0, 16, 0 },
    { "seq.mode", "Sequencer Mode", false, 0, 2, 0 },
    { "seq.tempo", "Sequencer Tempo", false, 40, 240, 120 },
    { "seq.swing", "Sequencer Swing", false, 0, 127, 0 },
    { "seq.clockMode", "Sequencer Clock", false, 0, 1, 0 },
    { "seq.gate", "Sequencer Gate", false, 5, 100, 50 },
    { "arp.direction", "Arp Direction", false, 0, 4, 0 },
    { "arp.pattern", "Arp Pattern", false, 0, 7, 1 },
    { "arp.octaves", "Arp Octaves", false, 1, 4, 1 },
    { "arp.gate", "Sequencer Division", false, 0, 11, 7 },
};

// Returns a new vector on each call, with the rows expanded between head and tail.
inline std::vector<Expected> expectedLayout()
{
    std::vector<Expected> all (std::begin (head), std::end (head));
    // These are the per-row defaults for source, destination and amount, indexed by row number
    // minus one. For example, row 9 defaults to source 20, destination 1 and amount 63.
    const int sources[] = { 0, 19, 19, 0, 1, 2, 21, 21, 20, 21, 8, 0 };
    const int destinations[] = { 4, 5, 2, 3, 8, 8, 2, 3, 1, 1, 6, 6 };
    const int amounts[] = { 0, 0, 0, 0, 0, 0, 0, 0, 63, 16, 32, 16 };
    for (int k = 1; k <= 12; ++k)
    {
        const auto n = std::to_string (k);
        // Each row gives three parameters in the order source, destination, amount. The second
        // string of each pair is the display-name prefix that the row number is appended to.
        const char* parts[3][2] = { { "source", "Mod Source " }, { "destination", "Mod Dest " }, { "amount", "Mod Amount " } };
        // The ranges apply to every row: source 0 to 31, destination 0 to 26, amount -63 to 63,
        // and all are integer parameters.
        const float lo[3] = { 0, 0, -63 }, hi[3] = { 31, 26, 63 };
        const float def[3] = { float (sources[k - 1]), float (destinations[k - 1]), float (amounts[k - 1]) };
        for (int p = 0; p < 3; ++p)
        {
            // For k = 3 and p = 2 this gives ID mod.row3.amount, name Mod Amount 3, range -63 to
            // 63 and default 0.
            all.push_back ({ "mod.row" + n + "." + parts[p][0], parts[p][1] + n, false, lo[p], hi[p], def[p] });
        }
    }
    // The tail goes last, after all 36 row entries.
    all.insert (all.end(), std::begin (tail), std::end (tail));
    return all;
}

} // namespace nimbra::test
