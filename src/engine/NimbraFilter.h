#pragma once

#include "engine/FilterInputs.h"
#include "engine/FilterQuality.h"
#include "engine/FilterQualitySettings.h"
#include "engine/Ir3109Pole.h"
#include "engine/ScaledTanh.h"

#include <array>
#include <cstdint>

namespace nimbra
{

// The synthesizer's resonant four-pole low-pass: four saturating OTA stages
// (Ir3109Pole) in series with a saturating negative feedback path from the
// last stage to the first, run oversampled by 2 or 4 relative to the internal
// rate and averaged back down (boxcar decimator).
//
// The feedback loop is defined as a damped fixed-point iteration: starting
// from the last committed output, each pass evaluates the cascade with the
// feedback of the current estimate and moves the estimate 0.72 of the way to
// the cascade's output, for up to `iterations` passes (early exit when a pass
// moves it by less than 1e-9); a final pass commits the stages with the
// feedback of the last estimate. process() produces the same result without
// running those passes one by one:
//  - the first pass (the probe) is evaluated exactly, together with the first
//    and second derivatives of every stage with respect to its input;
//  - from the probe's output and the loop's slope, a Newton step gives the
//    loop's fixed point, and the truncated iteration's end is predicted from
//    the known shrink per pass, 1 - 0.72 (1 - slope). After a large first
//    move a second probe at that fixed point and a cubic through both probes
//    replace the straight line;
//  - the committing pass is the probe's second-order expansion shifted to the
//    final feedback (a full evaluation when the shift is large);
//  - the feedback saturation is expanded around the previous sample's exactly
//    evaluated estimate when close to it.
// The saturators are clamped rational approximations of tanh (ScaledTanh).
// Over one second of signals within +-1 at resonances up to 0.9, the output
// stays within 3e-6 of running the passes literally with std::tanh, at every
// quality.
//
// Typical use by the render chain (all audio-thread calls are allocation-free
// and lock-free; nothing here throws):
//
//   // prepareToPlay:
//   filter.prepare (NimbraFilter::internalRate);      // rates, cleared state, coefficients
//   filter.applyQuality (requestedQuality);           // snap to the requested quality
//   // once per internal block:
//   filter.setInputs (inputs);                        // recomputes coefficients only on change
//   // once per internal sample (u already clamped to -4 ... 4):
//   float y = filter.process (u);                     // -8 ... 8, always finite
//   // waking, entering dormancy, engine reset:
//   filter.clearState(); filter.applyQuality (requestedQuality);
class NimbraFilter
{
public:
    static constexpr double internalRate = 39215.686274509804;
    static constexpr int numPoles = 4;

    NimbraFilter() noexcept;

    // Preparation: sets the base rate (the rate of the filter's input), then
    // configures the poles for the applied quality's oversampled rate, clears
    // the state and recomputes the coefficients from the stored input record.
    void prepare (double baseRate) noexcept;

    // Applies a quality at once: when it differs from the applied one, the
    // filter switches oversampling and iterations, moves the poles to the new
    // rate, clears its state and recomputes the coefficients. Returns true if
    // it reconfigured. Quality values other than high/normal/eco behave as normal.
    bool applyQuality (FilterQuality quality) noexcept;
    bool applyQuality (std::uint8_t qualityByte) noexcept { return applyQuality (filterQualityFromInt (qualityByte)); }

    // Clears the previous input and every pole's state (the quality is not touched).
    void clearState() noexcept;

    // Stores the record and recomputes the coefficients if any field changed
    // (a NaN field always counts as changed). Returns true if it recomputed.
    bool setInputs (const FilterInputs& newInputs) noexcept;

    // Recomputes every pole's cutoff and g, the feedback gain and the
    // resonance compensation from the stored input record.
    void updateCoefficients() noexcept;

    // One internal sample. Any input is accepted (non-finite counts as 0, the
    // value is limited to -4 ... 4); the output is finite and within -8 ... 8.
    float process (float u) noexcept;

    const FilterInputs& getInputs() const noexcept { return inputs; }
    FilterQuality getAppliedQuality() const noexcept { return appliedQuality; }
    std::int32_t getOversampling() const noexcept { return oversampling; }
    std::int32_t getIterations() const noexcept { return iterations; }
    double getBaseRate() const noexcept { return baseRate; }
    double getFilterRate() const noexcept { return baseRate * oversampling; }
    double getFeedbackGain() const noexcept { return feedbackGain; }
    double getCompensation() const noexcept { return compensation; }
    float getPreviousInput() const noexcept { return previousInput; }
    const Ir3109Pole& getPole (int index) const noexcept { return poles[static_cast<std::size_t> (index)]; }

    // The converter frequency (Hz) of the last coefficient update, before the
    // poles' own limits.
    double getConverterFrequency() const noexcept { return converterFrequency; }

private:
    void setPoleRates() noexcept;
    // One evaluation of the cascade with its expansion around that input.
    // (No default member values: one lives on the hot path per oversampled
    // sample and probeCascade() writes every field.)
    struct Probe
    {
        std::array<Ir3109Pole::Expansion, numPoles> stages;
        double input;           // first stage's input
        double outputSlope;     // d(output)/d(input)
        double outputCurvature; // d2(output)/d(input)2
        bool smooth;
    };

    // The feedback saturation evaluated exactly at one estimate, with its
    // first two derivatives there.
    struct SaturationPoint
    {
        double estimate = 0.0;
        double value = 0.0;
        double slope = 0.0;
        double curvature = 0.0;
    };

    double probeCascade (double stageInput, Probe& probe) const noexcept;
    SaturationPoint saturationAt (double estimate) const noexcept;
    double saturationNear (const SaturationPoint& anchor, double estimate) const noexcept;
    double solveAndCommit (double in) noexcept;
    double commitNear (const Probe& probe, double commitInput) noexcept;
    double commitCascade (double in) noexcept;

    std::array<Ir3109Pole, numPoles> poles;
    double feedbackScale = 1.0;
    double compensationScale = 0.85;
    double feedbackLimit = 1.35;
    double feedbackGain = 0.0;
    double compensation = 0.0;
    double minCutoff = 10.0;
    double maxCutoff = 20000.0;
    double referenceFrequency = 250.0;
    double voltsPerOctave = 0.019;
    double converterOffset = 0.0;
    double keyTrackScale = 1.0;
    double temperature = 25.0;
    double referenceTemperature = 25.0;
    double temperatureCoefficient = 0.0033;
    double inputGain = 1.25;
    FilterInputs inputs;

    double baseRate = 44100.0;
    std::int32_t oversampling = 4;
    std::int32_t iterations = 4;
    FilterQuality appliedQuality = FilterQuality::normal;
    float previousInput = 0.0f;

    // Hoisted per-update values.
    double drive = 1.0;
    double converterFrequency = 1000.0;
    ScaledTanh feedbackSaturation; // K_fb * tanh (e * c / K_fb); the feedback is its negative
    SaturationPoint feedbackAnchor;  // at the last committed estimate
};

} // namespace nimbra
