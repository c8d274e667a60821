/*
 * ReferencePole computes one trapezoidal one-pole step with a soft-limited input difference, a
 * tanh output stage and a clamp to ±8. preview returns the new state without storing it, and
 * commit stores it. ReferenceFilter runs four poles in series at oversampling × baseRate,
 * interpolates the host input linearly across the substeps and averages the substep outputs. With
 * feedback on, each substep first solves the loop by relaxed fixed-point iteration on the last
 * pole's output using previews only, then commits once with the settled feedback. Rates must be
 * set before coefficients, since setFrequency reads sampleRate.
 */
#pragma once

// The filter written out the plain way: double precision, std::tanh, every
// feedback pass actually run. Far too slow for the audio thread, it is the
// yardstick for the fast NimbraFilter.

#include "engine/FilterInputs.h"
#include "engine/FilterQuality.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace nimbra::testing
{

class ReferencePole
{
public:
    struct State
    {
        double s = 0.0;
        double y = 0.0;
    };

    ReferencePole (bool limitHigh, double level) : outputLimitHigh (limitHigh), inputLevel (level) {}

    State preview (double x, State from) const
    {
        // f sets how hard the difference is limited: levels below 0.5 use 0.03, and others use
        // 0.015 divided by the level, capped at 2. A non-finite level gives d = 0, so the pole
        // holds its state.
        double f;
        if (! std::isfinite (inputLevel))
            f = HUGE_VAL;
        else if (inputLevel < 0.5)
            f = 0.03;
        else
            f = 0.015 / std::min (2.0, inputLevel);

        // For small differences tanh(z) ≈ z, so d ≈ x − s. Large differences saturate near
        // ±0.052/f, for example about ±3.47 at level 1.
        double d = std::tanh ((x - from.s) * f / 0.052) * 0.052 / f;
        d = std::isfinite (d) ? std::clamp (d, -8.0, 8.0) : 0.0;
        // Trapezoidal integrator: v = d·g/(1 + g), the output is s + v and the new state is s +
        // 2v.
        const double v = d / (1.0 + g) * g;
        const double yLin = from.s + v;
        double sNew = yLin + v;
        const double kOut = outputLimitHigh ? 4.25 : 3.75;
        double y = kOut * std::tanh (yLin * outputDrive / kOut);
        y = std::isfinite (y) ? std::clamp (y, -8.0, 8.0) : 0.0;
        // If the state overflows, the pole decays its old state by 0.999 and outputs zero for this
        // step. If that result is not finite either, the state resets to zero.
        if (! std::isfinite (sNew))
        {
            sNew = 0.999 * from.s;
            y = 0.0;
            if (! std::isfinite (sNew))
                sNew = 0.0;
        }
        sNew = std::clamp (sNew, -8.0, 8.0);
        // With the default slewRate of 25e6 at 156862.7 Hz, slewPerSample is about 159, above 16,
        // so setRate turns this stage off.
        if (! slewDisabled)
        {
            if (y - from.y > slewPerSample)
                y = from.y + slewPerSample;
            else if (y - from.y < -slewPerSample)
                y = from.y - slewPerSample;
            y = std::isfinite (y) ? std::clamp (y, -8.0, 8.0) : 0.0;
        }
        y = std::min (8.0, y);
        return { sNew, y };
    }

    double commit (double x)
    {
        // Only commit changes the pole's state; preview leaves it alone, so the feedback solver
        // can try as many passes as it needs.
        state = preview (x, state);
        return state.y;
    }

    void setRate (double rate)
    {
        sampleRate = rate;
        slewPerSample = slewRate / rate;
        slewDisabled = ! std::isfinite (slewPerSample) || slewPerSample >= 16.0;
    }

    void setFrequency (double h)
    {
        const double pi = 3.14159265358979323846;
        // Cutoffs are capped at 0.45 of the rate, which keeps the tan argument below pi/2.
        const double limit = 0.45 * sampleRate;
        const double fc = h * cutoffRatio;
        double angle;
        // A non-finite frequency uses angle pi, which gives the same g as a 1 Hz cutoff;
        // frequencies below 1 Hz are raised to 1 Hz.
        if (! std::isfinite (fc))
        {
            cutoff = 0.0;
            angle = pi;
        }
        else if (fc < 1.0)
        {
            cutoff = 1.0;
            angle = pi * std::min (limit, 1.0);
        }
        else
        {
            cutoff = std::min (fc, limit);
            angle = pi * cutoff;
        }
        g = std::tan (angle / sampleRate);
        // This fallback keeps g positive and finite.
        if (! std::isfinite (g) || g <= 0.0)
            g = 1.0e-6;
    }

    bool outputLimitHigh;
    double slewRate = 25000000.0;
    double cutoffRatio = 1.0;
    double outputDrive = 1.0;
    double inputLevel;
    double sampleRate = 44100.0;
    double cutoff = 250.0;
    double g = 0.01;
    State state;
    double slewPerSample = 16.0;
    bool slewDisabled = true;
};

class ReferenceFilter
{
public:
    explicit ReferenceFilter (FilterQuality quality, double baseRate = 39215.686274509804)
    {
        // The quality is passed through filterQualityFromInt: quality 2 halves the oversampling
        // and quality 0 doubles the iterations.
        const int q = static_cast<int> (filterQualityFromInt (static_cast<int> (quality)));
        oversampling = q == 2 ? 2 : 4;
        iterations = q == 0 ? 8 : 4;
        for (auto& pole : poles)
            pole.setRate (baseRate * oversampling);
        updateCoefficients();
    }

    void setInputs (const FilterInputs& in)
    {
        inputs = in;
        updateCoefficients();
    }

    void updateCoefficients()
    {
        double base = inputs.cutoffHz;
        // A NaN cutoff becomes 0; the product below is then 0, which is clamped up to 10 Hz.
        base = std::isfinite (base) ? std::clamp (base, 10.0, 20000.0) : 0.0;
        double kt = inputs.keyTracking;
        kt = (! std::isfinite (kt) || kt < 0.0) ? 0.0 : std::min (1.0, kt);
        // The octave shift is the sum of key tracking, envelope, LFO and offset; for example note
        // 81 with tracking 1 adds one octave.
        const double octaves = 1.0 * ((double (inputs.note) - 69.0) / 12.0 * kt)
                               + (double (inputs.envelopeDepth) * double (inputs.envelope)
                                  + double (inputs.lfoDepth) * double (inputs.lfo) + double (inputs.octaveOffset));
        const double raw = base * std::pow (2.0, octaves);
        double t = 1.0;
        // An infinite product leaves t at 1, so infinite modulation ends at 1 Hz.
        if (std::isfinite (raw))
            t = std::clamp (std::clamp (raw, 10.0, 20000.0), 1.0, 1.0e6);
        // The exponent simplifies to log2(t / 250), so c equals t up to rounding; the last factor
        // equals 1.
        const double c = 250.0 * std::pow (2.0, -(-0.019 * std::log2 (t / 250.0) + 0.0) / 0.019) * (0.0 * 0.0033 + 1.0);
        const double h = std::isfinite (c) ? std::clamp (c, 1.0, 1.0e5) : 0.0;
        for (auto& pole : poles)
            pole.setFrequency (h);
        double r = inputs.resonance;
        r = std::isfinite (r) ? std::clamp (r, 0.0, 1.0) : 0.0;
        // At full resonance the feedback gain is 4.45 and the compensation is 0.1.
        feedbackGain = 4.45 * std::pow (r, 1.35);
        compensation = 0.1 * r * r;
    }

    float process (float u)
    {
        double drive = inputs.drive;
        // Drive is clamped to 0.25–4; a NaN drive becomes 0 and silences the input.
        drive = std::isfinite (drive) ? std::clamp (drive, 0.25, 4.0) : 0.0;
        const double kfb = 1.35;
        const double c = 1.0;
        // A negated tanh soft limit on the loop estimate, bounded to ±1.35.
        const auto feedback = [&] (double est) {
            const double fb = kfb * std::tanh (-est * c / kfb);
            return std::isfinite (fb) ? std::clamp (fb, -kfb, kfb) : 0.0;
        };

        double sum = 0.0;
        for (int j = 1; j <= oversampling; ++j)
        {
            // Substep j of n interpolates from the previous host sample toward u and reaches u
            // when j = n.
            const auto x = static_cast<float> (previousInput + (double (u) - previousInput) * j / oversampling);
            const double in = double (x) * 1.25 * drive;
            double y;
            if (feedbackGain == 0.0)
            {
                double v = in;
                for (auto& pole : poles)
                    v = pole.commit (v);
                y = v;
            }
            else
            {
                // The iteration starts from the last pole's stored output and moves 72% of the way
                // to each new trial output. It stops when a pass changes the estimate by less than
                // 1e-9.
                double est = poles[3].state.y;
                double fb = 0.0;
                bool stoppedNonFinite = false;
                for (int pass = 0; pass < iterations; ++pass)
                {
                    fb = feedback (est);
                    double v = in + feedbackGain * fb;
                    for (const auto& pole : poles)
                        v = pole.preview (v, pole.state).y;
                    const double y4 = std::min (8.0, v);
                    const double delta = y4 - est;
                    est = est + 0.72 * delta;
                    if (! std::isfinite (est))
                    {
                        stoppedNonFinite = true;
                        break;
                    }
                    if (std::abs (delta) < 1.0e-9)
                        break;
                }
                // If the estimate became non-finite, the feedback from the last finite pass is
                // kept.
                if (! stoppedNonFinite)
                    fb = feedback (est);
                double v = in + feedbackGain * fb;
                for (auto& pole : poles)
                    v = pole.commit (v);
                // Compensation adds 0.85 × compensation of the output back in.
                y = v + (0.85 * v) * compensation;
            }
            const auto out = static_cast<float> (y / 1.25);
            sum += std::isfinite (out) ? std::clamp (out, -8.0f, 8.0f) : 0.0f;
        }
        previousInput = u;
        // Averaging the substeps takes the signal back down to the host rate.
        const auto out = static_cast<float> (sum / oversampling);
        return std::isfinite (out) ? std::clamp (out, -8.0f, 8.0f) : 0.0f;
    }

    std::array<ReferencePole, 4> poles { ReferencePole (false, 0.96), ReferencePole (true, 1.05),
                                         ReferencePole (false, 0.98), ReferencePole (true, 1.08) };
    FilterInputs inputs;
    int oversampling = 4;
    int iterations = 4;
    double feedbackGain = 0.0;
    double compensation = 0.0;
    float previousInput = 0.0f;
};

} // namespace nimbra::testing
