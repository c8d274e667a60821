/*
 * Gives the engine tests a self-contained set of host parameter values. The constructor stores
 * each default in its own atomic and points the matching ParameterCache slot at it, so an engine
 * handed &cache reads those atomics directly. set writes through the same slot, so the engine sees
 * a change on its next read without any rebinding. The 52 named defaults plus three slots for each
 * of the 12 modulation routes use exactly the 88 atomics.
 */
#pragma once

#include "state/ParameterCache.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace nimbra::test
{

// The 88 host parameters as raw atomic values at their defaults, with a
// filled parameter cache pointing at them, as the processor would own them.
class HostParameters
{
public:
    using Member = ParameterCache::Value ParameterCache::*;

    HostParameters()
    {
        // Hands out the atomics in binding order. The named defaults take values[0..51] and the
        // modulation slots values[52..87], so any further binding needs a larger values array.
        std::size_t next = 0;
        const auto bind = [this, &next] (ParameterCache::Value& slot, float value)
        {
            auto& v = values[next++];
            v.store (value);
            slot = &v;
        };

        for (const auto& d : namedDefaults())
            bind (cache.*(d.member), d.value);

        // Three numbers per route, stored as floats like the named parameters. Routes 0 to 7 start
        // with amount 0.
        constexpr int sources[12] = { 0, 19, 19, 0, 1, 2, 21, 21, 20, 21, 8, 0 };
        constexpr int destinations[12] = { 4, 5, 2, 3, 8, 8, 2, 3, 1, 1, 6, 6 };
        constexpr int amounts[12] = { 0, 0, 0, 0, 0, 0, 0, 0, 63, 16, 32, 16 };
        for (std::size_t k = 0; k < 12; ++k)
        {
            bind (cache.modSource[k], static_cast<float> (sources[k]));
            bind (cache.modDestination[k], static_cast<float> (destinations[k]));
            bind (cache.modAmount[k], static_cast<float> (amounts[k]));
        }

        // Set only after every slot points at a live atomic.
        cache.initialised = true;
    }

    // The cache holds pointers into this object's own values, so a copy would read and write the
    // original's atomics.
    HostParameters (const HostParameters&) = delete;
    HostParameters& operator= (const HostParameters&) = delete;

    void set (Member member, float value) { (cache.*member)->store (value); }
    float get (Member member) const { return (cache.*member)->load(); }

    // Back to the default value of one named parameter.
    void restore (Member member)
    {
        // Looks the member up in the named list. A member not in it keeps its value, and the
        // modulation slots cannot be reached through a Member at all.
        for (const auto& d : namedDefaults())
            if (d.member == member)
                set (member, d.value);
    }

    ParameterCache cache;

private:
    struct Default
    {
        Member member;
        float value;
    };

    static const std::array<Default, 52>& namedDefaults()
    {
        using C = ParameterCache;
        // Built once on first use and shared by every instance. Integer entries are converted to
        // float.
        static const std::array<Default, 52> list { {
            { &C::masterLevel, 0.85f },     { &C::filterCutoff, 8000.0f },  { &C::filterResonance, 0.15f },
            { &C::filterEnvAmount, 0.35f }, { &C::filterKeyTracking, 0.5f }, { &C::filterModAmount, 0.0f },
            { &C::filterOstraEnv, 32 },     { &C::filterOstraLfo, 0 },
            { &C::osc1Shape, 1 },           { &C::osc1Parameter, 0 },       { &C::osc1Range, 0 },
            { &C::osc1Option, 0 },          { &C::osc2Shape, 1 },           { &C::osc2Parameter, 16 },
            { &C::osc2Range, -12 },         { &C::osc2Option, 12 },         { &C::mixBalance, 32 },
            { &C::mixSub, 0 },              { &C::mixNoise, 0 },            { &C::mixSubShape, 0 },
            { &C::env1Attack, 0 },          { &C::env1Decay, 50 },          { &C::env1Sustain, 20 },
            { &C::env1Release, 60 },        { &C::env2Attack, 0 },          { &C::env2Decay, 40 },
            { &C::env2Sustain, 90 },        { &C::env2Release, 30 },
            { &C::lfo1Waveform, 1 },        { &C::lfo1Rate, 80 },           { &C::lfo1Attack, 0 },
            { &C::lfo1Retrigger, 0 },       { &C::lfo1Sync, 0 },            { &C::lfo1Division, 3 },
            { &C::lfo2Waveform, 1 },        { &C::lfo2Rate, 3 },            { &C::lfo2Attack, 0 },
            { &C::lfo2Retrigger, 0 },       { &C::lfo2Sync, 0 },            { &C::lfo2Division, 3 },
            { &C::portamento, 0 },          { &C::legato, 0 },              { &C::midiChannel, 0 },
            { &C::seqMode, 0 },             { &C::seqTempo, 120 },          { &C::seqSwing, 0 },
            { &C::seqClockMode, 0 },        { &C::seqGate, 50 },            { &C::arpDirection, 0 },
            { &C::arpPattern, 1 },          { &C::arpOctaves, 1 },          { &C::arpGate, 7 },
        } };
        return list;
    }

    // Zero-initialised and never relocated after binding, since the cache keeps their addresses.
    std::array<std::atomic<float>, 88> values {};
};

} // namespace nimbra::test
