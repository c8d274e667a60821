/*
 * Checks the interpolation table and its interpolate call. The table is a 64-tap kernel stored as
 * one row per 256th of a sample plus a closing row, where row k weights a window for a point k/256
 * of a sample past tap 31. The tests cover the static Bessel function, unit row sums, the impulse
 * rows at both ends and mirror symmetry. They also cover tapered edges, accuracy on sine waves,
 * linear blending between rows, limiting of out-of-range phases, and bit-identical results from
 * the AVX and default sums.
 */
#include "engine/InterpolationKernel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace nimbra
{
namespace
{

constexpr double pi = 3.14159265358979323846;

class InterpolationKernelTest : public ::testing::Test
{
protected:
    // About 130 KiB: kept off the stack.
    std::unique_ptr<InterpolationKernel> kernel = std::make_unique<InterpolationKernel>();
};

TEST (BesselI0, MatchesKnownValues)
{
    // I0 is exactly 1 at 0. The larger argument is checked as a ratio because I0(10) is near 2816,
    // where an absolute tolerance would mean little.
    EXPECT_DOUBLE_EQ (InterpolationKernel::besselI0 (0.0), 1.0);
    EXPECT_NEAR (InterpolationKernel::besselI0 (1.0), 1.2660658777520082, 1.0e-15);
    EXPECT_NEAR (InterpolationKernel::besselI0 (10.0) / 2815.7166284662544, 1.0, 1.0e-14);
}

TEST_F (InterpolationKernelTest, EveryRowSumsToOne)
{
    // A unit sum means a constant input comes out unchanged at every phase.
    for (int k = 0; k < InterpolationKernel::rows; ++k)
    {
        double sum = 0.0;
        for (int l = 0; l < InterpolationKernel::taps; ++l)
            sum += kernel->row (k)[l];
        EXPECT_NEAR (sum, 1.0, 1.0e-6) << "row " << k;
    }
}

// Row 256 is phase 1.0, a whole sample on, so blending row 255 with it needs no wrap into a
// shifted window.
TEST_F (InterpolationKernelTest, FirstAndExtraRowsAreImpulsesAtTheCentreAndItsNeighbour)
{
    for (int l = 0; l < InterpolationKernel::taps; ++l)
    {
        EXPECT_NEAR (kernel->row (0)[l], l == 31 ? 1.0f : 0.0f, 1.0e-7f) << "tap " << l;
        EXPECT_NEAR (kernel->row (256)[l], l == 32 ? 1.0f : 0.0f, 1.0e-7f) << "tap " << l;
    }
}

TEST_F (InterpolationKernelTest, RowsMirrorAroundTheHalfSamplePosition)
{
    // Position k/256 past tap 31 mirrors position (256 - k)/256 before tap 32.
    for (int k : { 1, 37, 128, 200, 255 })
        for (int l = 0; l < InterpolationKernel::taps; ++l)
            EXPECT_NEAR (kernel->row (k)[l], kernel->row (256 - k)[63 - l], 1.0e-7f) << "row " << k << " tap " << l;
}

TEST_F (InterpolationKernelTest, WindowEndsAreTapered)
{
    // The Kaiser window reaches zero at +-32 samples, so the outermost taps are tiny.
    for (int k : { 0, 100, 255 })
    {
        EXPECT_LT (std::abs (kernel->row (k)[0]), 1.0e-5f);
        EXPECT_LT (std::abs (kernel->row (k)[63]), 1.0e-5f);
    }
    // Halfway between the centre taps, both of them carry most of the weight.
    EXPECT_GT (kernel->row (128)[31], 0.6f);
    EXPECT_GT (kernel->row (128)[32], 0.6f);
}

TEST_F (InterpolationKernelTest, ReconstructsBandLimitedSignalsBetweenSamples)
{
    struct Case
    {
        double cyclesPerSample;
        double tolerance;
    };
    // Up to about 13 kHz at the internal rate.
    for (const Case c : { Case { 0.01, 2.0e-5 }, Case { 0.13, 5.0e-5 }, Case { 0.33, 2.0e-4 } })
        for (double phase : { 0.0, 0.1234, 0.5, 0.75, 0.999 })
        {
            std::array<float, 64> window {};
            // Tap 31 is time 0, so the expected value is the sine taken phase samples past it. The
            // 0.3 offset keeps the centre off a zero crossing, and higher frequencies get wider
            // tolerances.
            for (int n = 0; n < 64; ++n)
                window[static_cast<std::size_t> (n)] = static_cast<float> (std::sin (2.0 * pi * c.cyclesPerSample * (n - 31) + 0.3));
            const double expected = std::sin (2.0 * pi * c.cyclesPerSample * phase + 0.3);
            EXPECT_NEAR (kernel->interpolate (window.data(), phase), expected, c.tolerance)
                << "frequency " << c.cyclesPerSample << " phase " << phase;
        }
}

TEST_F (InterpolationKernelTest, BlendsNeighbouringRowsLinearly)
{
    std::array<float, 64> window {};
    for (int n = 0; n < 64; ++n)
        window[static_cast<std::size_t> (n)] = static_cast<float> (std::cos (0.7 * n) + 0.01 * n);

    for (int p : { 0, 17, 255 })
    {
        // A phase just below (p + 1)/256 yields row p + 1's result. For p = 17, a phase of
        // 17.25/256 must land a quarter of the way from lower to upper, and for p = 255 the upper
        // end is the closing row.
        const float lower = kernel->interpolate (window.data(), p / 256.0);
        const float upper = kernel->interpolate (window.data(), (p + 1) / 256.0 - 1.0e-12);
        const float quarter = kernel->interpolate (window.data(), (p + 0.25) / 256.0);
        EXPECT_NEAR (quarter, lower + 0.25f * (upper - lower), 2.0e-6f) << "row " << p;
    }
}

TEST_F (InterpolationKernelTest, CentresTheFirstRenderedSampleAfterTheLeftContext)
{
    // After a reset the ring holds 31 zeros, then the rendered samples: at
    // phase 0 the output is exactly the first rendered one.
    std::array<float, 64> window {};
    window[31] = 0.8f;
    window[32] = -0.5f;
    // Row 0 is the impulse at tap 31, so the result is window[31] alone.
    EXPECT_NEAR (kernel->interpolate (window.data(), 0.0), 0.8f, 1.0e-7f);
}

TEST_F (InterpolationKernelTest, OutOfRangePhasesAreLimited)
{
    std::array<float, 64> window {};
    for (int n = 0; n < 64; ++n)
        window[static_cast<std::size_t> (n)] = static_cast<float> (n);

    // NaN and negative phases act as 0, and 7.0 is held to 1.0. On the ramp window[n] = n, a phase
    // of 1 reads 32, which is tap 32's own value.
    EXPECT_FLOAT_EQ (kernel->interpolate (window.data(), std::nan ("")), kernel->interpolate (window.data(), 0.0));
    EXPECT_FLOAT_EQ (kernel->interpolate (window.data(), -3.0), kernel->interpolate (window.data(), 0.0));
    EXPECT_NEAR (kernel->interpolate (window.data(), 7.0), 32.0f, 1.0e-4f);
}

} // namespace
} // namespace nimbra

// The run-time choice of the vector version must not change the output.
TEST (InterpolationKernelVersions, AvxAndDefaultSumsAreIdentical)
{
    const auto fast = std::make_unique<nimbra::InterpolationKernel>();
    // Each instance picks the AVX sum when the machine supports it, and useDefaultSum forces the
    // other path on the second one.
    if (! fast->usesAvx())
        GTEST_SKIP() << "no AVX on this machine";
    const auto plain = std::make_unique<nimbra::InterpolationKernel>();
    plain->useDefaultSum();

    std::array<float, 64> window {};
    std::uint32_t seed = 12345;
    for (int trial = 0; trial < 2000; ++trial)
    {
        for (auto& x : window)
        {
            // Linear congruential step. The top 24 bits, scaled by 2^-23 and shifted down by 1,
            // give values in [-1, 1).
            seed = seed * 1664525u + 1013904223u;
            x = static_cast<float> (seed >> 8) / 8388608.0f - 1.0f;
        }
        // trial % 257 reaches every row start, including 1.0. The small offsets fall between rows,
        // or past 1.0 into the limited range.
        const double phase = (trial % 257) / 256.0 + (trial % 3) * 0.0011;
        // Exact equality: both paths must add the taps so they round identically.
        ASSERT_EQ (fast->interpolate (window.data(), phase), plain->interpolate (window.data(), phase)) << trial;
    }
}
