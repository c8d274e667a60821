#include "engine/InterpolationKernel.h"

#include <algorithm>
#include <cmath>

namespace nimbra
{

namespace
{
constexpr double pi = 3.14159265358979323846;
}

double InterpolationKernel::besselI0 (double z) noexcept
{
    const double quarterSquare = z * z / 4.0;
    double term = 1.0;
    double sum = 1.0;
    for (int j = 1; j < 64; ++j)
    {
        term *= quarterSquare / (static_cast<double> (j) * j);
        sum += term;
        if (term < 1.0e-18 * sum)
            break;
    }
    return sum;
}

InterpolationKernel::InterpolationKernel() noexcept
{
    const double windowNorm = besselI0 (beta);
    std::array<double, taps> weights {};

    for (int k = 0; k < rows; ++k)
    {
        double sum = 0.0;
        for (int l = 0; l < taps; ++l)
        {
            const double a = static_cast<double> (k) / phases + centreTap - l;
            const double position = a / 32.0;
            const double window =
                std::abs (position) >= 1.0 ? 0.0 : besselI0 (beta * std::sqrt (1.0 - position * position)) / windowNorm;
            const double sinc = std::abs (a) < 1.0e-12 ? 1.0 : std::sin (pi * a) / (pi * a);
            weights[static_cast<std::size_t> (l)] = sinc * window;
            sum += sinc * window;
        }

        // Each row sums to 1 (a row that sums to nothing is kept as it is).
        const bool normalise = std::abs (sum) > 1.0e-12;
        float* destination = table.data() + static_cast<std::size_t> (k) * taps;
        for (int l = 0; l < taps; ++l)
        {
            const double weight = weights[static_cast<std::size_t> (l)];
            destination[l] = static_cast<float> (normalise ? weight / sum : weight);
        }
    }

    for (int k = 0; k < phases; ++k)
        for (int l = 0; l < taps; ++l)
            differences[static_cast<std::size_t> (k * taps + l)] = row (k + 1)[l] - row (k)[l];
}

float InterpolationKernel::interpolate (const float* window, double phase) const noexcept
{
    if (! (phase > 0.0)) // also catches NaN
        phase = 0.0;
    const double scaled = std::min (static_cast<double> (phases), phase * phases);
    const int p = std::min (phases - 1, static_cast<int> (scaled));
    const auto fraction = static_cast<float> (scaled - p);

    const float* lower = row (p);
    const float* difference = rowDifference (p);

    constexpr int lanes = 16;
    float partial[lanes] {};
    for (int k = 0; k < taps; k += lanes)
        for (int lane = 0; lane < lanes; ++lane)
        {
            const float weight = lower[k + lane] + difference[k + lane] * fraction;
            partial[lane] += window[k + lane] * weight;
        }

    for (int width = lanes / 2; width > 0; width /= 2)
        for (int lane = 0; lane < width; ++lane)
            partial[lane] += partial[lane + width];
    return partial[0];
}

} // namespace nimbra
