/*
 * Tests the DC blocker: how its coefficient follows the sample rate, and that its output follows y
 * = x - previous x + r * previous y. It also checks that non-finite input counts as zero and that
 * the tail decays to exact zero without subnormals.
 */
#include "engine/DcBlocker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nimbra
{
namespace
{

TEST (DcBlocker, CoefficientFollowsTheHostRateWithA44100Fallback)
{
    struct Case
    {
        double rate;
        double effectiveRate;
    };
    // Rates above 1, including 1.5, are used as given. A rate of 1, zero, negative rates and NaN
    // all fall back to 44100.
    for (const Case c : { Case { 44100.0, 44100.0 }, Case { 48000.0, 48000.0 }, Case { 8000.0, 8000.0 },
                          Case { 384000.0, 384000.0 }, Case { 1.5, 1.5 }, Case { 1.0, 44100.0 }, Case { 0.0, 44100.0 },
                          Case { -48000.0, 44100.0 }, Case { std::nan (""), 44100.0 } })
    {
        DcBlocker blocker;
        blocker.setSampleRate (c.rate);
        // The comparison is exact, so the blocker must give the same float as exp computed in
        // double and then cast.
        EXPECT_EQ (blocker.getCoefficient(), static_cast<float> (std::exp (-21.991148575128552 / c.effectiveRate)))
            << "rate " << c.rate;
    }
    EXPECT_EQ (DcBlocker().getCoefficient(), static_cast<float> (std::exp (-21.991148575128552 / 44100.0)));
}

TEST (DcBlocker, FollowsTheDifferenceEquationAndRemovesDc)
{
    DcBlocker blocker;
    blocker.setSampleRate (48000.0);
    const float r = blocker.getCoefficient();

    // From zero state the first input gives 0.5 - 0 + 0 = 0.5. The second gives 0.5 - 0.5 + r *
    // 0.5.
    EXPECT_EQ (blocker.process (0.5f), 0.5f);
    EXPECT_EQ (blocker.process (0.5f), r * 0.5f);
    EXPECT_EQ (blocker.getPreviousInput(), 0.5f);

    float y = 0.0f;
    for (int n = 0; n < 48000; ++n)
        y = blocker.process (0.5f);
    EXPECT_LT (std::abs (y), 1.0e-6f); // one second is about 22 time constants
}

TEST (DcBlocker, NonFiniteInputCountsAsZero)
{
    DcBlocker blocker;
    blocker.process (0.25f);
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity() })
    {
        const float y = blocker.process (bad);
        EXPECT_TRUE (std::isfinite (y));
        // After each bad sample the stored input is 0, so the next difference step never carries
        // NaN or infinity.
        EXPECT_EQ (blocker.getPreviousInput(), 0.0f);
    }
}

TEST (DcBlocker, TailDecaysToSilenceWithoutSubnormals)
{
    DcBlocker blocker;
    blocker.setSampleRate (44100.0);
    for (int n = 0; n < 100; ++n)
        blocker.process (n % 2 == 0 ? 1.0f : 0.2f);

    const float r = blocker.getCoefficient();
    // processTail acts like process with input 0, giving r * previous output - previous input.
    const float expectedFirst = r * blocker.getPreviousOutput() - blocker.getPreviousInput();
    float y = blocker.processTail();
    EXPECT_EQ (y, expectedFirst);
    EXPECT_EQ (blocker.getPreviousInput(), 0.0f);

    int samples = 1;
    // The wait is capped at 1102500 samples, which is 25 seconds at 44100 Hz. The magnitude must
    // not grow on any step until it drops below 1e-7.
    while (std::abs (y) > 1.0e-7f && samples < 1102500)
    {
        const float next = blocker.processTail();
        EXPECT_LE (std::abs (next), std::abs (y));
        y = next;
        ++samples;
    }
    EXPECT_LT (samples, 1102500);

    for (int n = 0; n < 200000; ++n)
        y = blocker.processTail();
    // After 200000 more tail samples the output must be exactly zero and the stored output must
    // not be subnormal.
    EXPECT_NE (std::fpclassify (blocker.getPreviousOutput()), FP_SUBNORMAL);
    EXPECT_EQ (y, 0.0f);
}

} // namespace
} // namespace nimbra
