/*
 * Describes each host parameter by a pointer to where the parameter cache keeps its atomic value,
 * so tests can write any parameter as host automation would. automatedParameters builds the list
 * once, in the same order as the expected layout: 40 named parameters, 36 modulation-row entries,
 * then 12 more named ones. Callers reach the atomic through value(), whichever pointer an entry
 * carries.
 */
#pragma once

#include "state/ParameterCache.h"

#include <array>
#include <atomic>
#include <string>
#include <vector>

namespace nimbra::test
{

// One host parameter as automation sees it: where its value lives in the
// parameter cache and the range a host may move it over.
struct AutomatedParameter
{
    using Value = ParameterCache::Value;
    using Member = Value ParameterCache::*;
    using Rows = std::array<Value, 12> ParameterCache::*;

    std::string id;
    // In the list built below, named entries set only member and leave rows null. Row entries set
    // only rows and leave member null.
    Member member = nullptr;  // a named parameter, or
    Rows rows = nullptr;      // a modulation row's column with its index
    // This index into the rows array runs from 0 to 11 and is ignored when member is set.
    int row = 0;
    // These are the host range in plain units, with the same bounds as the expected layout. Tests
    // may push values a little past them.
    float minimum = 0.0f;
    float maximum = 0.0f;

    // The cache slot's Value is dereferenced once more, so each slot refers to an atomic rather
    // than holding one. This is why a const cache still yields a writable atomic.
    std::atomic<float>& value (const ParameterCache& cache) const
    {
        // A non-null member takes precedence. Otherwise the row column is indexed, and row must
        // lie in 0 to 11.
        return member != nullptr ? *(cache.*member) : *((cache.*rows)[static_cast<std::size_t> (row)]);
    }
};

// All 88 host parameters with their ranges, in host order.
inline const std::vector<AutomatedParameter>& automatedParameters()
{
    // A static local initialised by a lambda, so the list is built on the first call and every
    // later call returns the same object.
    static const std::vector<AutomatedParameter> list = []
    {
        using C = ParameterCache;
        std::vector<AutomatedParameter> l;
        // Adds a named entry with a null rows pointer and row 0.
        const auto named = [&l] (const char* id, AutomatedParameter::Member m, float lo, float hi)
        {
            l.push_back ({ id, m, nullptr, 0, lo, hi });
        };

        named ("master.level", &C::masterLevel, 0, 1);
        named ("filter_cutoff", &C::filterCutoff, 10, 20000);
        named ("filter_resonance", &C::filterResonance, 0, 1);
        named ("filter_env_amount", &C::filterEnvAmount, 0, 1);
        named ("filter_key_tracking", &C::filterKeyTracking, 0, 1);
        named ("filter_mod_amount", &C::filterModAmount, 0, 1);
        named ("filter.ostra_env", &C::filterOstraEnv, -128, 127);
        named ("filter.ostra_lfo", &C::filterOstraLfo, -128, 127);
        named ("osc1.shape", &C::osc1Shape, 0, 34);
        named ("osc1.parameter", &C::osc1Parameter, 0, 127);
        named ("osc1.range", &C::osc1Range, -48, 48);
        named ("osc1.option", &C::osc1Option, 0, 13);
        named ("osc2.shape", &C::osc2Shape, 0, 34);
        named ("osc2.parameter", &C::osc2Parameter, 0, 127);
        named ("osc2.range", &C::osc2Range, -48, 48);
        named ("osc2.option", &C::osc2Option, 0, 127);
        named ("mix.balance", &C::mixBalance, 0, 127);
        named ("mix.sub", &C::mixSub, 0, 127);
        named ("mix.noise", &C::mixNoise, 0, 127);
        named ("mix.subShape", &C::mixSubShape, 0, 10);
        named ("env1.attack", &C::env1Attack, 0, 127);
        named ("env1.decay", &C::env1Decay, 0, 127);
        named ("env1.sustain", &C::env1Sustain, 0, 127);
        named ("env1.release", &C::env1Release, 0, 127);
        named ("env2.attack", &C::env2Attack, 0, 127);
        named ("env2.decay", &C::env2Decay, 0, 127);
        named ("env2.sustain", &C::env2Sustain, 0, 127);
        named ("env2.release", &C::env2Release, 0, 127);
        named ("lfo1.waveform", &C::lfo1Waveform, 0, 20);
        named ("lfo1.rate", &C::lfo1Rate, 0, 127);
        named ("lfo1.attack", &C::lfo1Attack, 0, 127);
        named ("lfo1.retrigger", &C::lfo1Retrigger, 0, 3);
        named ("lfo1.sync", &C::lfo1Sync, 0, 1);
        named ("lfo1.division", &C::lfo1Division, 0, 7);
        named ("lfo2.waveform", &C::lfo2Waveform, 0, 20);
        named ("lfo2.rate", &C::lfo2Rate, 0, 127);
        named ("lfo2.attack", &C::lfo2Attack, 0, 127);
        named ("lfo2.retrigger", &C::lfo2Retrigger, 0, 3);
        named ("lfo2.sync", &C::lfo2Sync, 0, 1);
        named ("lfo2.division", &C::lfo2Division, 0, 7);

        // Entries are grouped by row, not by column: source, destination and amount of row 1, then
        // of row 2, and so on, which matches host order.
        for (int k = 0; k < 12; ++k)
        {
            // k counts from 0 but IDs count from 1, so k = 0 gives the prefix mod.row1.
            const auto prefix = "mod.row" + std::to_string (k + 1) + ".";
            l.push_back ({ prefix + "source", nullptr, &C::modSource, k, 0, 31 });
            l.push_back ({ prefix + "destination", nullptr, &C::modDestination, k, 0, 26 });
            l.push_back ({ prefix + "amount", nullptr, &C::modAmount, k, -63, 63 });
        }

        // These named parameters follow the 36 row entries.
        named ("perf.portamento", &C::portamento, 0, 127);
        named ("perf.legato", &C::legato, 0, 1);
        named ("midi.channel", &C::midiChannel, 0, 16);
        named ("seq.mode", &C::seqMode, 0, 2);
        named ("seq.tempo", &C::seqTempo, 40, 240);
        named ("seq.swing", &C::seqSwing, 0, 127);
        named ("seq.clockMode", &C::seqClockMode, 0, 1);
        named ("seq.gate", &C::seqGate, 5, 100);
        named ("arp.direction", &C::arpDirection, 0, 4);
        named ("arp.pattern", &C::arpPattern, 0, 7);
        named ("arp.octaves", &C::arpOctaves, 1, 4);
        named ("arp.gate", &C::arpGate, 0, 11);
        return l;
    }();
    return list;
}

} // namespace nimbra::test
