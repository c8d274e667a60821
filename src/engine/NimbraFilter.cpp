#include "engine/NimbraFilter.h"

#include <algorithm>
#include <cmath>

namespace nimbra
{

namespace
{
// Each damped pass moves the estimate this far towards the cascade's output.
constexpr double iterationDamping = 0.72;
// A pass that moves the estimate by less than this ends the iteration.
constexpr double iterationTolerance = 1.0e-9;
// Newton steps towards the fixed point larger than this get a second probe.
constexpr double refineThreshold = 4.0e-3;
// The committing pass is taken from the probe's expansion when the first
// stage's input moved by less than this.
constexpr double expansionLimit = 3.0e-2;
// The feedback saturation is expanded around an exact value for estimates
// closer than this.
constexpr double saturationExpansionLimit = 4.0e-3;

// The cubic through two points with given values and slopes.
struct HermiteCubic
{
    HermiteCubic (double x0, double y0, double slope0, double x1, double y1, double slope1) noexcept
        : origin (x0), scale (x1 != x0 ? 1.0 / (x1 - x0) : 0.0), c0 (y0)
    {
        const double h = x1 - x0;
        const double m0 = slope0 * h;
        const double m1 = slope1 * h;
        const double dy = y1 - y0;
        c1 = m0;
        c2 = 3.0 * dy - 2.0 * m0 - m1;
        c3 = -2.0 * dy + m0 + m1;
    }

    double operator() (double x) const noexcept
    {
        const double t = (x - origin) * scale;
        return ((c3 * t + c2) * t + c1) * t + c0;
    }

    double origin, scale, c0, c1 = 0.0, c2 = 0.0, c3 = 0.0;
};

double clampFinite (double value, double low, double high, double fallback) noexcept
{
    if (! std::isfinite (value))
        return fallback;
    return std::min (high, std::max (low, value));
}

// Limits to -8 ... 8; non-finite values and values too small to matter
// (which would be subnormal floats in a decaying tail) become 0.
float toSampleRange (double value) noexcept
{
    const auto f = static_cast<float> (value);
    if (! std::isfinite (f) || std::abs (f) < 1.0e-30f)
        return 0.0f;
    return std::min (8.0f, std::max (-8.0f, f));
}

// x^n for the iteration counts in use, by squaring.
double integerPower (double x, std::int32_t n) noexcept
{
    double result = 1.0;
    while (n > 0)
    {
        if (n & 1)
            result *= x;
        x *= x;
        n >>= 1;
    }
    return result;
}
} // namespace

NimbraFilter::NimbraFilter() noexcept
    : poles { Ir3109Pole (false, 0.96), Ir3109Pole (true, 1.05), Ir3109Pole (false, 0.98), Ir3109Pole (true, 1.08) }
{
    feedbackSaturation.configure (feedbackLimit, feedbackScale / feedbackLimit);
    feedbackAnchor = saturationAt (0.0);
}

void NimbraFilter::prepare (double newBaseRate) noexcept
{
    baseRate = newBaseRate;
    const auto settings = filterQualitySettings (appliedQuality);
    oversampling = settings.oversampling;
    iterations = settings.iterations;

    const double rate = getFilterRate();
    for (auto& pole : poles)
        pole.prepare (rate);

    inputGain = 1.25;
    minCutoff = 10.0;
    maxCutoff = 20000.0;
    referenceFrequency = 250.0;
    voltsPerOctave = 0.019;
    converterOffset = 0.0;
    keyTrackScale = 1.0;
    clearState();
    updateCoefficients();
}

bool NimbraFilter::applyQuality (FilterQuality quality) noexcept
{
    quality = filterQualityFromInt (static_cast<int> (quality));
    if (quality == appliedQuality)
        return false;

    appliedQuality = quality;
    const auto settings = filterQualitySettings (quality);
    oversampling = settings.oversampling;
    iterations = settings.iterations;
    setPoleRates();
    clearState();
    updateCoefficients();
    return true;
}

void NimbraFilter::setPoleRates() noexcept
{
    const double rate = getFilterRate();
    for (auto& pole : poles)
        pole.setSampleRate (rate);
}

void NimbraFilter::clearState() noexcept
{
    previousInput = 0.0f;
    feedbackAnchor = saturationAt (0.0);
    for (auto& pole : poles)
        pole.clearState();
}

bool NimbraFilter::setInputs (const FilterInputs& newInputs) noexcept
{
    if (newInputs.sameAs (inputs))
        return false;
    inputs = newInputs;
    updateCoefficients();
    return true;
}

void NimbraFilter::updateCoefficients() noexcept
{
    const double base = clampFinite (inputs.cutoffHz, minCutoff, maxCutoff, 0.0);

    double keyTrack = inputs.keyTracking;
    if (! std::isfinite (keyTrack) || keyTrack < 0.0)
        keyTrack = 0.0;
    keyTrack = std::min (1.0, keyTrack);

    const double octaves = keyTrackScale * ((static_cast<double> (inputs.note) - 69.0) / 12.0 * keyTrack)
                           + (static_cast<double> (inputs.envelopeDepth) * inputs.envelope
                              + static_cast<double> (inputs.lfoDepth) * inputs.lfo + inputs.octaveOffset);

    const double target = base * std::pow (2.0, octaves);
    double t = 1.0;
    if (std::isfinite (target))
        t = std::min (1.0e6, std::max (1.0, std::min (maxCutoff, std::max (minCutoff, target))));

    // Exponential converter; with no offset and no temperature drift it returns t.
    const double converted =
        referenceFrequency
        * std::pow (2.0, -(-voltsPerOctave * std::log2 (t / referenceFrequency) + converterOffset) / voltsPerOctave)
        * ((temperature - referenceTemperature) * temperatureCoefficient + 1.0);
    converterFrequency = std::isfinite (converted) ? std::min (1.0e5, std::max (1.0, converted)) : 0.0;

    for (auto& pole : poles)
        pole.setFrequency (converterFrequency);

    const double r = clampFinite (inputs.resonance, 0.0, 1.0, 0.0);
    feedbackGain = 4.45 * std::pow (r, 1.35);
    compensation = 0.1 * r * r;

    drive = clampFinite (inputs.drive, 0.25, 4.0, 0.0);
}

double NimbraFilter::commitCascade (double in) noexcept
{
    double x = in;
    for (auto& pole : poles)
        x = pole.process (x);
    return x;
}

double NimbraFilter::probeCascade (double stageInput, Probe& probe) const noexcept
{
    auto& stages = probe.stages;
    probe.input = stageInput;
    stages[0] = poles[0].expand (stageInput, poles[0].getState());
    stages[1] = poles[1].expand (stages[0].next.y, poles[1].getState());
    stages[2] = poles[2].expand (stages[1].next.y, poles[2].getState());
    stages[3] = poles[3].expand (stages[2].next.y, poles[3].getState());

    // First and second derivative of the cascade's output with respect to
    // the first stage's input (chain rule through the four stages).
    double slope = stages[0].dy;
    double curvature = stages[0].d2y;
    for (std::size_t n = 1; n < stages.size(); ++n)
    {
        curvature = stages[n].d2y * slope * slope + stages[n].dy * curvature;
        slope *= stages[n].dy;
    }
    probe.outputSlope = slope;
    probe.outputCurvature = curvature;
    probe.smooth = stages[0].smooth && stages[1].smooth && stages[2].smooth && stages[3].smooth;
    return std::min (Ir3109Pole::signalLimit, stages[3].next.y);
}

NimbraFilter::SaturationPoint NimbraFilter::saturationAt (double estimate) const noexcept
{
    const double value = feedbackSaturation (estimate);
    const double slope = feedbackSaturation.slopeFromOutput (value);
    return { estimate, value, slope, feedbackSaturation.curvatureFromOutput (value, slope) };
}

double NimbraFilter::saturationNear (const SaturationPoint& anchor, double estimate) const noexcept
{
    // Second-order expansion around an exactly evaluated point; its error
    // (below 2e-8 within the limit) never accumulates because every
    // anchor is evaluated exactly.
    const double delta = estimate - anchor.estimate;
    if (std::abs (delta) < saturationExpansionLimit)
        return anchor.value + delta * (anchor.slope + 0.5 * delta * anchor.curvature);
    return feedbackSaturation (estimate);
}

double NimbraFilter::solveAndCommit (double in) noexcept
{
    // The first pass of the iteration, from the last committed output.
    Probe probe;
    const double start = poles[3].getState().y;
    const double saturatedStart = saturationNear (feedbackAnchor, start);
    SaturationPoint probeAnchor { start, saturatedStart, feedbackSaturation.slopeFromOutput (saturatedStart), 0.0 };
    probeAnchor.curvature = feedbackSaturation.curvatureFromOutput (saturatedStart, probeAnchor.slope);

    const double firstMove = probeCascade (in - feedbackGain * saturatedStart, probe) - start;
    // d(cascade output)/d(estimate) through the feedback saturation; never positive.
    double slope = -feedbackGain * probeAnchor.slope * probe.outputSlope;
    const double afterFirstPass = start + iterationDamping * firstMove;

    double estimate = afterFirstPass;
    if (std::abs (firstMove) >= iterationTolerance && iterations > 1)
    {
        // The loop's fixed point by a Newton step from the first pass.
        const double correction = firstMove / (1.0 - slope);
        const double fixedPoint = start + correction;

        if (std::abs (correction) <= refineThreshold)
        {
            // Small step: the cascade is linear enough over it that every
            // further pass scales the distance to the fixed point by the
            // same factor 1 - 0.72 (1 - slope).
            const double shrink = 1.0 - iterationDamping * (1.0 - slope);
            estimate = fixedPoint + integerPower (shrink, iterations - 1) * (afterFirstPass - fixedPoint);
        }
        else
        {
            // Large step: probe again at the predicted fixed point, then run
            // the remaining passes on the cubic through both probes (values
            // and slopes), which follows the cascade's curvature closely.
            const double startOutput = start + firstMove;
            const double startSlope = slope;
            probeAnchor = saturationAt (fixedPoint);
            const double fixedOutput = probeCascade (in - feedbackGain * probeAnchor.value, probe);
            slope = -feedbackGain * probeAnchor.slope * probe.outputSlope;
            const HermiteCubic model (start, startOutput, startSlope, fixedPoint, fixedOutput, slope);
            estimate = afterFirstPass;
            for (std::int32_t pass = 1; pass < iterations; ++pass)
                estimate += iterationDamping * (model (estimate) - estimate);
        }
    }

    const double commitInput = in - feedbackGain * saturationNear (probeAnchor, estimate);
    // The next sample's feedback starts near this estimate.
    feedbackAnchor = saturationAt (estimate);
    const double y4 = commitNear (probe, commitInput);
    return y4 + (compensationScale * y4) * compensation;
}

double NimbraFilter::commitNear (const Probe& probe, double commitInput) noexcept
{
    // The committing pass differs from the last probe only by a small shift
    // of the first stage's input: step every stage by its second-order
    // expansion around the probe (the last output straight from the
    // cascade's own expansion, the shortest route to the next sample's
    // feedback). Large shifts, and stages whose limits cut in, take the full
    // evaluation.
    const double inputShift = commitInput - probe.input;
    if (! probe.smooth || std::abs (inputShift) > expansionLimit)
        return commitCascade (commitInput);

    double shift = inputShift;
    for (std::size_t n = 0; n < probe.stages.size(); ++n)
    {
        const auto& stage = probe.stages[n];
        poles[n].setState (stage.shifted (shift));
        shift = stage.outputShift (shift);
    }
    const double y4 = probe.stages[3].next.y + inputShift * (probe.outputSlope + 0.5 * inputShift * probe.outputCurvature);
    poles[3].setState ({ poles[3].getState().s, y4 });
    return y4;
}

float NimbraFilter::process (float u) noexcept
{
    // Non-finite inputs count as 0, and so do inputs too small to matter: a
    // fading input would otherwise leave subnormal numbers in previousInput.
    if (! std::isfinite (u) || std::abs (u) < 1.0e-30f)
        u = 0.0f;
    u = std::min (4.0f, std::max (-4.0f, u));

    const double previous = previousInput;
    const double change = static_cast<double> (u) - previous;
    const double scale = inputGain * drive;
    const double n = oversampling;
    const bool resonant = feedbackGain != 0.0;

    double sum = 0.0;
    for (std::int32_t j = 1; j <= oversampling; ++j)
    {
        const auto x = static_cast<float> (previous + change * j / n);
        const double in = static_cast<double> (x) * scale;
        const double y = resonant ? solveAndCommit (in) : commitCascade (in);
        sum += toSampleRange (y / inputGain);
    }
    previousInput = u;

    for (auto& pole : poles)
        pole.flushTinyState();

    return toSampleRange (sum / n);
}

} // namespace nimbra
