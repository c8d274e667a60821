#pragma once

#include "engine/ScaledTanh.h"

#include <algorithm>
#include <cmath>

namespace nimbra
{

// One saturating OTA integrator stage of the filter cascade.
//
// The stage saturates the difference between its input and its integrator
// state (scale L = 0.052 / f, f derived from inputLevel), integrates it with
// the trapezoidal one-pole gain g / (1 + g), g = tan(pi * cutoff / rate), and
// saturates its output at K_out (4.25 or 3.75). States and outputs stay within
// +-8. A slew limiter is part of the stage but can never act at the filter
// rates used (its limit per sample is far above the +-8 signal range).
//
// Audio-thread use: step() / preview() / process() are allocation-free and
// branch-light; the saturators are evaluated through ScaledTanh.
class Ir3109Pole
{
public:
    struct State
    {
        double s = 0.0; // integrator state
        double y = 0.0; // last committed output
    };

    static constexpr double signalLimit = 8.0;
    static constexpr double defaultSlewRate = 25000000.0;

    Ir3109Pole() noexcept : Ir3109Pole (false, 1.0) {}
    Ir3109Pole (bool outputLimitHigh, double inputLevel) noexcept;

    // Sets the rate the pole runs at, with slewPerSample and slewDisabled.
    // Leaves cutoff, g and the state alone.
    void setSampleRate (double rate) noexcept;

    // Preparation for a new rate: setSampleRate, then g from the stored cutoff
    // (limited to 0.45 of the rate; tan(pi / rate) for cutoffs below 1 Hz).
    void prepare (double rate) noexcept;

    // Sets cutoff and g from the common converter frequency (Hz, already
    // clamped by the filter): this pole runs at frequency * cutoffRatio,
    // limited to 1 Hz ... 0.45 of the rate.
    void setFrequency (double frequencyHz) noexcept;

    // One step from the given state without changing the pole. Accepts any
    // input; a NaN input counts as no difference to the state, and the state
    // is taken within +-8.
    State preview (double x, State from) const noexcept
    {
        from.s = std::min (signalLimit, std::max (-signalLimit, from.s)); // also maps NaN into range
        from.y = std::min (signalLimit, std::max (-signalLimit, from.y));
        if (! (x == x))
            x = from.s;
        return step (x, from);
    }

    // One step from the pole's own state, committed. x must be finite.
    double process (double x) noexcept
    {
        state = step (x, state);
        return state.y;
    }

    // The stage arithmetic, for finite x and a state within +-8 (the filter's
    // inner loop calls this directly). The output saturation needs no clamp:
    // its argument stays within 8 + L of zero, far inside its range.
    State step (double x, State from) const noexcept
    {
        const double v = integratorInput (x - from.s);
        const double yLin = from.s + v;
        double y = outputSaturation.withinLimit (yLin);
        if (! slewDisabled)
            y = limitSlew (y, from.y);
        const double sNew = std::min (signalLimit, std::max (-signalLimit, yLin + v));
        return { sNew, y };
    }

    // A step together with the first and second derivatives of its new state
    // with respect to its input, so that nearby inputs can be stepped by a
    // second-order expansion instead of a full evaluation.
    // (No default member values: the filter keeps these on its hot path and
    // expand() writes every field.)
    struct Expansion
    {
        State next;
        double dy, d2y; // output
        double ds, d2s; // integrator state
        bool smooth;    // false when a limit cut in (no expansion possible)

        State shifted (double dx) const noexcept
        {
            const double half = 0.5 * dx;
            const double s = next.s + dx * (ds + half * d2s);
            return { std::min (signalLimit, std::max (-signalLimit, s)), next.y + dx * (dy + half * d2y) };
        }

        double outputShift (double dx) const noexcept { return dx * (dy + 0.5 * dx * d2y); }
    };

    Expansion expand (double x, State from) const noexcept
    {
        const double v = integratorInput (x - from.s);
        const double yLin = from.s + v;
        double y = outputSaturation.withinLimit (yLin);
        const double sNew = yLin + v;
        if (! slewDisabled)
            y = limitSlew (y, from.y);

        const double vi = integratorInput.slopeFromOutput (v);
        const double vii = integratorInput.curvatureFromOutput (v, vi);
        const double yi = outputSaturation.slopeFromOutput (y);
        const double yii = outputSaturation.curvatureFromOutput (y, yi);

        Expansion e;
        e.next = { std::min (signalLimit, std::max (-signalLimit, sNew)), y };
        e.dy = yi * vi;
        e.d2y = yii * vi * vi + yi * vii;
        e.ds = 2.0 * vi;
        e.d2s = 2.0 * vii;
        e.smooth = slewDisabled && std::abs (sNew) < signalLimit;
        return e;
    }

    void clearState() noexcept { state = {}; }

    // Removes values too small to matter so long silences never reach
    // subnormal numbers.
    void flushTinyState() noexcept
    {
        if (std::abs (state.s) < 1.0e-30)
            state.s = 0.0;
        if (std::abs (state.y) < 1.0e-30)
            state.y = 0.0;
    }

    const State& getState() const noexcept { return state; }
    void setState (State newState) noexcept { state = newState; }

    double getCutoff() const noexcept { return cutoff; }
    double getG() const noexcept { return g; }
    double getSampleRate() const noexcept { return sampleRate; }
    double getSlewPerSample() const noexcept { return slewPerSample; }
    bool isSlewDisabled() const noexcept { return slewDisabled; }
    double getInputLevel() const noexcept { return inputLevel; }
    double getOutputLimit() const noexcept { return outputLimit; }

    // Input saturation scale L = 0.052 / f.
    static double inputScaleFor (double inputLevel) noexcept;

private:
    void setG (double newG) noexcept;
    double limitSlew (double y, double yPrevious) const noexcept;

    bool outputLimitHigh = false;
    double slewRate = defaultSlewRate;
    double cutoffRatio = 1.0;
    double outputDrive = 1.0;
    double inputLevel = 1.0;
    double sampleRate = 44100.0;
    double cutoff = 250.0;
    double g = 0.01;
    State state;
    double slewPerSample = 16.0;
    bool slewDisabled = true;

    // Hoisted constants.
    double outputLimit = 3.75;
    double inputScale = 1.0;       // L
    double integratorGain = 0.01 / 1.01; // g / (1 + g)
    ScaledTanh integratorInput;    // g / (1 + g) * L * tanh (difference / L)
    ScaledTanh outputSaturation;
};

} // namespace nimbra
