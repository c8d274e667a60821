/*
 * Tests MasterLevelRamp as a linear glide: setLevel aims it at a target, each next() call moves
 * gain one step and counts remaining down, and the last step lands exactly on the target. The
 * tests set rampLength and snap directly before calling setLevel, then read gain, step and
 * remaining to check the glide.
 */
#include "engine/MasterLevelRamp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using nimbra::MasterLevelRamp;

MasterLevelRamp preparedRamp()
{
    MasterLevelRamp ramp;
    // Each glide lasts 157 samples; setLevel reads this length whenever it starts a ramp.
    ramp.rampLength = 157;
    return ramp;
}

TEST (MasterLevelRamp, GlidesToTheNewLevelExactlyAfter157Samples)
{
    auto ramp = preparedRamp();
    ramp.setLevel (0.5f, false);

    // Gain starts at 0.85 here, so the glide to 0.5 falls by 0.35/157 per sample and stays above
    // 0.5 for 156 samples.
    float previous = 0.85f;
    for (int i = 0; i < 156; ++i)
    {
        const float g = ramp.next();
        EXPECT_LT (g, previous);
        EXPECT_GT (g, 0.5f);
        previous = g;
    }
    EXPECT_EQ (ramp.next(), 0.5f);
    EXPECT_EQ (ramp.next(), 0.5f);
    EXPECT_EQ (ramp.remaining, 0);
}

TEST (MasterLevelRamp, ASecondChangeRestartsFromTheValueReached)
{
    auto ramp = preparedRamp();
    ramp.setLevel (0.5f, false);
    float reached = 0.0f;
    for (int i = 0; i < 100; ++i)
        reached = ramp.next();
    // After 100 steps from 0.85 the gain is 0.85 − 100 × 0.35 / 157 ≈ 0.627.
    EXPECT_NEAR (reached, 0.85f - 100.0f * 0.35f / 157.0f, 1.0e-5f);

    ramp.setLevel (1.0f, false);
    EXPECT_EQ (ramp.remaining, 157);
    EXPECT_NEAR (ramp.step, (1.0f - reached) / 157.0f, 1.0e-7f);
    for (int i = 0; i < 157; ++i)
        ramp.next();
    EXPECT_EQ (ramp.gain, 1.0f);
}

TEST (MasterLevelRamp, SnapAndDormancyJumpWithoutAGlide)
{
    auto ramp = preparedRamp();
    ramp.snap = true;
    ramp.setLevel (0.25f, false);
    EXPECT_EQ (ramp.next(), 0.25f);
    EXPECT_FALSE (ramp.snap);

    ramp.setLevel (0.75f, true);
    EXPECT_EQ (ramp.next(), 0.75f);
    EXPECT_EQ (ramp.level, 0.75f);
}

TEST (MasterLevelRamp, SameValueDoesNotRestartAndNaNAlwaysCounts)
{
    auto ramp = preparedRamp();
    ramp.setLevel (0.5f, false);
    ramp.next();
    ramp.setLevel (0.5f, false);
    EXPECT_EQ (ramp.remaining, 156);

    // NaN compares unequal to every level, so it always restarts the glide.
    ramp.setLevel (std::nanf (""), false);
    EXPECT_EQ (ramp.remaining, 157);
}

TEST (MasterLevelRamp, UnpreparedLengthStillTakesOneSample)
{
    MasterLevelRamp ramp;  // length 1 at construction
    ramp.setLevel (0.1f, false);
    EXPECT_EQ (ramp.next(), 0.1f);
}

} // namespace
