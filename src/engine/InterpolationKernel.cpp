/*
 * Builds a windowed-sinc interpolation table and evaluates it. The constructor fills rows of
 * Kaiser-windowed sinc weights, one row per fractional position. Each row is scaled to sum to 1,
 * and the difference between each row and the next is stored alongside. interpolate turns a phase
 * in 0...1 into a row and a fraction, blends that row toward the next one, and dots the result
 * with the caller's sample window. A four-lane version does the dot product by default; in AVX
 * builds the constructor checks the CPU once, and an eight-lane version is used when it reports
 * AVX support.
 */
#include "engine/InterpolationKernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nimbra
{

namespace
{
constexpr double pi = 3.14159265358979323846;

// The blended row dotted with the window in sixteen interleaved partial sums,
// added pairwise at the end. Both versions do the same additions and
// multiplications on the same lanes in the same order, so they give identical
// results; the AVX one takes eight lanes at a time instead of four.
using Float4 = float __attribute__ ((vector_size (16)));

float sumLanes (const float* lanes8) noexcept
{
    const float c0 = lanes8[0] + lanes8[4], c1 = lanes8[1] + lanes8[5];
    const float c2 = lanes8[2] + lanes8[6], c3 = lanes8[3] + lanes8[7];
    return (c0 + c2) + (c1 + c3);
}

float blendedDot (const float* lower, const float* difference, const float* window, float fraction) noexcept
{
    const Float4 f = { fraction, fraction, fraction, fraction };
    Float4 partial[4] {};
    // Each pass covers 16 taps as four four-lane chunks, so taps must be a multiple of 16. lower +
    // difference * fraction is the row blended linearly toward the next one.
    for (int k = 0; k < InterpolationKernel::taps; k += 16)
        for (int j = 0; j < 4; ++j)
        {
            Float4 l, d, w;
            std::memcpy (&l, lower + k + 4 * j, sizeof (Float4));
            std::memcpy (&d, difference + k + 4 * j, sizeof (Float4));
            std::memcpy (&w, window + k + 4 * j, sizeof (Float4));
            partial[j] += w * (l + d * f);
        }

    // Lanes 0-3 of this pair match the low half of the AVX sum and lanes 4-7 its high half, so
    // both versions add in the same order.
    const Float4 half[2] = { partial[0] + partial[2], partial[1] + partial[3] };
    float lanes[8];
    std::memcpy (lanes, half, sizeof (lanes));
    return sumLanes (lanes);
}

#if NIMBRA_KERNEL_AVX
using Float8 = float __attribute__ ((vector_size (32)));

// No fused multiply-add here: it would round differently from the default version.
__attribute__ ((target ("avx"))) float blendedDotAvx (const float* lower, const float* difference,
                                                     const float* window, float fraction) noexcept
{
    const Float8 f = { fraction, fraction, fraction, fraction, fraction, fraction, fraction, fraction };
    Float8 partial[2] {};
    for (int k = 0; k < InterpolationKernel::taps; k += 16)
        for (int j = 0; j < 2; ++j)
        {
            Float8 l, d, w;
            __builtin_memcpy (&l, lower + k + 8 * j, sizeof (Float8));
            __builtin_memcpy (&d, difference + k + 8 * j, sizeof (Float8));
            __builtin_memcpy (&w, window + k + 8 * j, sizeof (Float8));
            partial[j] += w * (l + d * f);
        }

    const Float8 half = partial[0] + partial[1];
    float lanes[8];
    __builtin_memcpy (lanes, &half, sizeof (lanes));
    return sumLanes (lanes);
}
#endif
} // namespace

double InterpolationKernel::besselI0 (double z) noexcept
{
    // Power series of I0: each term is the previous one times (z²/4)/j². It stops once a term
    // falls below 1e-18 of the sum, or after 63 terms.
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
#if NIMBRA_KERNEL_AVX
    useAvx = __builtin_cpu_supports ("avx") != 0;
#endif

    const double windowNorm = besselI0 (beta);
    std::array<double, taps> weights {};

    for (int k = 0; k < rows; ++k)
    {
        double sum = 0.0;
        for (int l = 0; l < taps; ++l)
        {
            // a is the offset of tap l from the fractional centre. In row 0 it is a whole number,
            // so the sinc is 1 at centreTap and 0 at every other tap, and input samples pass
            // through unchanged. The window is zero wherever the offset is 32 taps or more.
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
    // Negative phases read row 0.
    if (! (phase > 0.0)) // also catches NaN
        phase = 0.0;
    // Phases of 1 or more are clamped. At phase 1.0, p becomes phases - 1 and the fraction is 1,
    // so the blend lands exactly on row(phases).
    const double scaled = std::min (static_cast<double> (phases), phase * phases);
    const int p = std::min (phases - 1, static_cast<int> (scaled));
    const auto fraction = static_cast<float> (scaled - p);

#if NIMBRA_KERNEL_AVX
    if (useAvx)
        return blendedDotAvx (row (p), rowDifference (p), window, fraction);
#endif
    return blendedDot (row (p), rowDifference (p), window, fraction);
}

} // namespace nimbra
