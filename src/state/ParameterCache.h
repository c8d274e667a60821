#pragma once

#include <array>
#include <atomic>
#include <cmath>

namespace nimbra
{

// Raw-value pointers of the host parameters, filled once by the processor's
// constructor and then only read (by the engine, on the audio thread). The
// parameter tree owns the parameters, so the pointers live as long as the
// processor does.
struct ParameterCache
{
    using Value = std::atomic<float>*;

    bool initialised = false;

    Value masterLevel = nullptr;
    Value osc1Shape = nullptr;
    Value osc1Parameter = nullptr;
    Value osc1Range = nullptr;
    Value osc1Option = nullptr;
    Value osc2Shape = nullptr;
    Value osc2Parameter = nullptr;
    Value osc2Range = nullptr;
    Value osc2Option = nullptr;
    Value mixBalance = nullptr;
    Value mixSub = nullptr;
    Value mixNoise = nullptr;
    Value mixSubShape = nullptr;
    Value env1Attack = nullptr;
    Value env1Decay = nullptr;
    Value env1Sustain = nullptr;
    Value env1Release = nullptr;
    Value env2Attack = nullptr;
    Value env2Decay = nullptr;
    Value env2Sustain = nullptr;
    Value env2Release = nullptr;
    Value lfo1Waveform = nullptr;
    Value lfo1Rate = nullptr;
    Value lfo1Attack = nullptr;
    Value lfo1Retrigger = nullptr;
    Value lfo1Sync = nullptr;
    Value lfo1Division = nullptr;
    Value lfo2Waveform = nullptr;
    Value lfo2Rate = nullptr;
    Value lfo2Attack = nullptr;
    Value lfo2Retrigger = nullptr;
    Value lfo2Sync = nullptr;
    Value lfo2Division = nullptr;
    Value portamento = nullptr;
    Value legato = nullptr;
    Value midiChannel = nullptr;
    Value seqMode = nullptr;
    Value seqTempo = nullptr;
    Value seqSwing = nullptr;
    Value seqClockMode = nullptr;
    Value seqGate = nullptr;
    Value arpDirection = nullptr;
    Value arpPattern = nullptr;
    Value arpOctaves = nullptr;
    Value arpGate = nullptr;
    Value filterCutoff = nullptr;
    Value filterResonance = nullptr;
    Value filterEnvAmount = nullptr;
    Value filterKeyTracking = nullptr;
    Value filterModAmount = nullptr;
    Value filterOstraEnv = nullptr;
    Value filterOstraLfo = nullptr;

    std::array<Value, 12> modSource {};
    std::array<Value, 12> modDestination {};
    std::array<Value, 12> modAmount {};

    // A host may hand a parameter a non-finite value; it reaches the audio
    // side as 0.
    static float loadFloat (const std::atomic<float>* value) noexcept
    {
        if (value == nullptr)
            return 0.0f;
        const float v = value->load (std::memory_order_relaxed);
        return std::isfinite (v) ? v : 0.0f;
    }

    // Nearest integer, halves away from zero; 0 for a missing or non-finite value.
    static int loadInt (const std::atomic<float>* value) noexcept
    {
        const float v = loadFloat (value);
        if (v >= 2147483520.0f)
            return 2147483647;
        if (v <= -2147483520.0f)
            return -2147483647 - 1;
        // Inline rounding (this runs for every parameter on every block):
        // the truncation is exact, and so is the fraction below 2^24; above
        // that every float is a whole number and the fraction is 0.
        auto n = static_cast<int> (v);
        const float fraction = v - static_cast<float> (n);
        if (fraction >= 0.5f)
            ++n;
        else if (fraction <= -0.5f)
            --n;
        return n;
    }
};

} // namespace nimbra
