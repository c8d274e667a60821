/*
 * Derives the pole's coefficients from rate, cutoff and input level, and falls back to usable
 * values when an input is not finite. The constructor chooses the output limit and the input scale
 * L and sets up the output saturator before calling setG, because setG folds L into the integrator
 * saturator. prepare and setFrequency both finish in setG, while setSampleRate only refreshes the
 * slew values.
 */
#include "engine/Ir3109Pole.h"

namespace nimbra
{

namespace
{
constexpr double pi = 3.14159265358979323846;

double finiteOr (double value, double fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}
} // namespace

Ir3109Pole::Ir3109Pole (bool limitHigh, double level) noexcept
    : outputLimitHigh (limitHigh), inputLevel (level)
{
    outputLimit = outputLimitHigh ? 4.25 : 3.75;

    inputScale = inputScaleFor (inputLevel);
    outputSaturation.configure (outputLimit, outputDrive / outputLimit);
    setG (g);
}

double Ir3109Pole::inputScaleFor (double level) noexcept
{
    double f;
    if (! std::isfinite (level))
        return 0.0; // f is infinite
    // Levels below 0.5 give f = 0.03 and L ≈ 1.73, level 1 gives f = 0.015 and L ≈ 3.47, and
    // levels of 2 or more give f = 0.0075 and L ≈ 6.93.
    if (level < 0.5)
        f = 0.03;
    else
        f = 0.015 / std::min (2.0, level);
    return 0.052 / f;
}

void Ir3109Pole::setSampleRate (double rate) noexcept
{
    sampleRate = rate;
    slewPerSample = slewRate / rate;
    // At 44100 Hz the default slew rate gives about 567 per sample, well past 16, so the limiter
    // stays off.
    slewDisabled = ! std::isfinite (slewPerSample) || slewPerSample >= 16.0;
}

void Ir3109Pole::prepare (double rate) noexcept
{
    setSampleRate (rate);

    double newG;
    // A non-finite cutoff takes the tiny fallback g, and cutoffs below 1 Hz count as 1 Hz.
    if (! std::isfinite (cutoff))
        newG = 1.0e-6;
    else if (cutoff < 1.0)
        newG = std::tan (pi / rate);
    else
        newG = std::tan (pi * std::min (cutoff, 0.45 * rate) / rate);
    setG (newG);
}

void Ir3109Pole::setFrequency (double frequencyHz) noexcept
{
    const double nyquistLimit = 0.45 * sampleRate;
    const double fc = frequencyHz * cutoffRatio;

    double angle;
    if (! std::isfinite (fc))
    {
        // Storing a cutoff of 0 makes a later prepare() take the below-1 Hz branch, which gives
        // the same tan(pi / rate).
        cutoff = 0.0;
        angle = pi;
    }
    else if (fc < 1.0)
    {
        cutoff = 1.0;
        angle = pi * std::min (nyquistLimit, 1.0);
    }
    else
    {
        cutoff = std::min (fc, nyquistLimit);
        angle = pi * cutoff;
    }
    setG (std::tan (angle / sampleRate));
}

void Ir3109Pole::setG (double newG) noexcept
{
    // A zero, negative or non-finite g becomes 1e-6, so the integrator gain stays positive and
    // finite.
    g = (std::isfinite (newG) && newG > 0.0) ? newG : 1.0e-6;
    integratorGain = g / (1.0 + g);
    // The saturated difference L * tanh (d / L) is only ever used scaled by
    // the integrator gain, so the gain is folded into the saturator.
    if (inputScale > 0.0 && std::isfinite (inputScale))
        integratorInput.configure (integratorGain * inputScale, 1.0 / inputScale);
    else
        integratorInput.configure (0.0, 1.0); // no usable input range: the stage passes nothing
}

double Ir3109Pole::limitSlew (double y, double yPrevious) const noexcept
{
    const double change = y - yPrevious;
    if (change > slewPerSample)
        y = yPrevious + slewPerSample;
    else if (change < -slewPerSample)
        y = yPrevious - slewPerSample;
    // A NaN becomes 0 here, so the clamp below does not turn it into -8.
    y = finiteOr (y, 0.0);
    return std::min (signalLimit, std::max (-signalLimit, y));
}

} // namespace nimbra
