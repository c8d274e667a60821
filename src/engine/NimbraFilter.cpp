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

float toSampleRange (double value) noexcept
{
    const auto f = static_cast<float> (value);
    if (! std::isfinite (f))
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

double NimbraFilter::probeCascade (double stageInput, Expansions& stages) const noexcept
{
    stages[0] = poles[0].expand (stageInput, poles[0].getState());
    stages[1] = poles[1].expand (stages[0].next.y, poles[1].getState());
    stages[2] = poles[2].expand (stages[1].next.y, poles[2].getState());
    stages[3] = poles[3].expand (stages[2].next.y, poles[3].getState());
    return std::min (Ir3109Pole::signalLimit, stages[3].next.y);
}

double NimbraFilter::loopSlope (const Expansions& stages, double saturatedEstimate) const noexcept
{
    // d(cascade output)/d(estimate) through the feedback saturation; never positive.
    return -feedbackGain * feedbackSaturation.slopeFromOutput (saturatedEstimate)
           * ((stages[0].dy * stages[1].dy) * (stages[2].dy * stages[3].dy));
}

double NimbraFilter::solveAndCommit (double in) noexcept
{
    // The first pass of the iteration, from the last committed output.
    Expansions stages;
    const double start = poles[3].getState().y;
    const double saturatedStart = feedbackSaturation (start);
    double probeInput = in - feedbackGain * saturatedStart;
    const double firstMove = probeCascade (probeInput, stages) - start;
    double slope = loopSlope (stages, saturatedStart);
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
            const double saturatedFixed = feedbackSaturation (fixedPoint);
            probeInput = in - feedbackGain * saturatedFixed;
            const double fixedOutput = probeCascade (probeInput, stages);
            slope = loopSlope (stages, saturatedFixed);
            const HermiteCubic model (start, startOutput, startSlope, fixedPoint, fixedOutput, slope);
            estimate = afterFirstPass;
            for (std::int32_t pass = 1; pass < iterations; ++pass)
                estimate += iterationDamping * (model (estimate) - estimate);
        }
    }

    const double commitInput = in - feedbackGain * feedbackSaturation (estimate);
    const double y4 = commitNear (stages, commitInput - probeInput, commitInput);
    return y4 + (compensationScale * y4) * compensation;
}

double NimbraFilter::commitNear (const Expansions& stages, double inputShift, double commitInput) noexcept
{
    // The committing pass differs from the last probe only by a small shift
    // of the first stage's input: step every stage by its second-order
    // expansion around the probe. Large shifts, and stages whose limits cut
    // in, take the full evaluation.
    const bool smooth = stages[0].smooth && stages[1].smooth && stages[2].smooth && stages[3].smooth;
    if (! smooth || std::abs (inputShift) > expansionLimit)
        return commitCascade (commitInput);

    double shift = inputShift;
    for (int n = 0; n < numPoles; ++n)
    {
        const auto& stage = stages[static_cast<std::size_t> (n)];
        poles[static_cast<std::size_t> (n)].setState (stage.shifted (shift));
        shift = stage.outputShift (shift);
    }
    return poles[3].getState().y;
}

float NimbraFilter::process (float u) noexcept
{
    if (! std::isfinite (u))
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
