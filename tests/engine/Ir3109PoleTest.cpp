/*
 * Checks one filter pole. It covers the values a fresh pole holds, the input scale for a given
 * input level, how prepare and setSampleRate derive the gain g = tan(pi·cutoff/rate), the limits
 * on the cutoff, and the slew limit. preview computes the next state from an input and a supplied
 * state without touching the pole, and it is compared with ReferencePole across extreme inputs.
 * expand returns an object whose shifted result predicts preview for inputs near the one it was
 * taken at.
 */
#include "ReferenceFilter.h"
#include "engine/Ir3109Pole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nimbra
{
namespace
{

constexpr double pi = 3.14159265358979323846;
// Sample rates for the pole; twiceInternal is exactly half of fourTimesInternal.
constexpr double fourTimesInternal = 156862.74509803922;
constexpr double twiceInternal = 78431.37254901961;

TEST (Ir3109Pole, ConstructionValues)
{
    // Until a prepare or a rate change, g stays at 0.01 rather than tan(pi·250/44100), which is
    // about 0.0178.
    const Ir3109Pole low (false, 0.96);
    EXPECT_EQ (low.getCutoff(), 250.0);
    EXPECT_EQ (low.getG(), 0.01);
    EXPECT_EQ (low.getSampleRate(), 44100.0);
    EXPECT_EQ (low.getSlewPerSample(), 16.0);
    EXPECT_TRUE (low.isSlewDisabled());
    EXPECT_EQ (low.getOutputLimit(), 3.75);
    EXPECT_EQ (Ir3109Pole (true, 1.05).getOutputLimit(), 4.25);
    EXPECT_EQ (low.getState().s, 0.0);
    EXPECT_EQ (low.getState().y, 0.0);
}

TEST (Ir3109Pole, InputScaleFollowsTheInputLevel)
{
    // The expectations fit scale = 0.052·level/0.015 with the level held to 0.5..2. So 0.96 gives
    // 3.328, 0.3 acts as 0.5 and gives 1.733, and 5.0 acts as 2.0 and gives 6.933, while an
    // infinite level gives 0.
    EXPECT_NEAR (Ir3109Pole::inputScaleFor (0.96), 3.328, 1.0e-12);
    EXPECT_NEAR (Ir3109Pole::inputScaleFor (1.05), 3.64, 1.0e-12);
    EXPECT_NEAR (Ir3109Pole::inputScaleFor (0.98), 3.397333333333333, 1.0e-12);
    EXPECT_NEAR (Ir3109Pole::inputScaleFor (1.08), 3.744, 1.0e-12);
    EXPECT_NEAR (Ir3109Pole::inputScaleFor (0.3), 0.052 / 0.03, 1.0e-12);
    EXPECT_NEAR (Ir3109Pole::inputScaleFor (5.0), 0.052 / 0.0075, 1.0e-12);
    EXPECT_EQ (Ir3109Pole::inputScaleFor (std::numeric_limits<double>::infinity()), 0.0);
}

TEST (Ir3109Pole, PreparationSetsTheIntegratorForTheRate)
{
    Ir3109Pole pole (false, 0.96);
    pole.prepare (fourTimesInternal);
    EXPECT_DOUBLE_EQ (pole.getG(), std::tan (pi * 250.0 / fourTimesInternal));
    // Slew per sample follows 2.5e7/rate: 159.375 here, 318.75 at half the rate, and 2.5 at 1e7.
    EXPECT_DOUBLE_EQ (pole.getSlewPerSample(), 159.375);
    EXPECT_TRUE (pole.isSlewDisabled());

    // A degenerate cutoff maps to 0 Hz; preparing then uses 1 Hz.
    pole.setFrequency (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (pole.getCutoff(), 0.0);
    pole.prepare (fourTimesInternal);
    // tan(pi/156862.745) is about 2.0028e-5, the gain for 1 Hz at this rate.
    EXPECT_NEAR (pole.getG(), 2.0027653169312673e-5, 1.0e-18);
    pole.prepare (twiceInternal);
    EXPECT_NEAR (pole.getG(), 4.0055306354691807e-5, 1.0e-18);
    EXPECT_DOUBLE_EQ (pole.getSlewPerSample(), 318.75);
}

TEST (Ir3109Pole, FrequencyIsLimitedToOneHertzAndTheRate)
{
    struct Case
    {
        double frequency;
        double cutoff;
        double g;
    };
    const double rate = twiceInternal;
    // A request below 1 Hz is held at 1, and one above 0.45 of the rate is held at that bound. An
    // infinite request stores 0 but computes g for 1 Hz, as NaN does.
    for (const Case c : { Case { 1000.0, 1000.0, std::tan (pi * 1000.0 / rate) },
                          Case { 0.25, 1.0, std::tan (pi / rate) },
                          Case { 50000.0, 0.45 * rate, std::tan (pi * 0.45) },
                          Case { std::numeric_limits<double>::infinity(), 0.0, std::tan (pi / rate) } })
    {
        Ir3109Pole pole (true, 1.08);
        pole.setSampleRate (rate);
        pole.setFrequency (c.frequency);
        EXPECT_DOUBLE_EQ (pole.getCutoff(), c.cutoff) << c.frequency;
        EXPECT_DOUBLE_EQ (pole.getG(), c.g) << c.frequency;
    }
}

TEST (Ir3109Pole, StepMatchesThePlainModelIncludingExtremeInputs)
{
    Ir3109Pole pole (true, 1.05);
    testing::ReferencePole reference (true, 1.05);
    pole.setSampleRate (fourTimesInternal);
    reference.setRate (fourTimesInternal);
    pole.setFrequency (3000.0);
    reference.setFrequency (3000.0);

    const double big = 1.0e300;
    // Inputs include 1e300, both infinities and NaN. Since NaN fails every comparison, the bounds
    // of 8 below also demand finite states.
    for (const double x : { 0.0, 0.3, -1.1, 7.9, -20.0, big, -big, std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN() })
        for (const Ir3109Pole::State from : { Ir3109Pole::State { 0.0, 0.0 }, Ir3109Pole::State { 0.7, 0.6 },
                                              Ir3109Pole::State { -8.0, -4.0 }, Ir3109Pole::State { 7.99, 4.2 } })
        {
            const auto fast = pole.preview (x, from);
            const auto plain = reference.preview (x, { from.s, from.y });
            EXPECT_NEAR (fast.s, plain.s, 1.0e-7) << "x " << x << " s " << from.s;
            EXPECT_NEAR (fast.y, plain.y, 1.0e-7) << "x " << x << " s " << from.s;
            EXPECT_LE (std::abs (fast.s), 8.0);
            EXPECT_LE (std::abs (fast.y), 8.0);
        }
    EXPECT_EQ (pole.getState().s, 0.0); // previews leave the pole alone
}

TEST (Ir3109Pole, SlewLimiterActsOnlyAboveSixteenPerSample)
{
    Ir3109Pole pole (true, 1.05);
    pole.setSampleRate (1.0e7); // 2.5 per sample
    EXPECT_FALSE (pole.isSlewDisabled());
    pole.setFrequency (1.0e5);
    // From y = 0 the output may move only 2.5 toward the input in one step, so it reads exactly
    // 2.5.
    const auto limited = pole.preview (8.0, { 7.0, 0.0 });
    EXPECT_DOUBLE_EQ (limited.y, 2.5);

    pole.setSampleRate (1.5e6); // 16.67 per sample
    // The limiter is off at 16.67 per sample and at the constructed 16, and on at 2.5.
    EXPECT_TRUE (pole.isSlewDisabled());
}

TEST (Ir3109Pole, ExpansionPredictsNearbySteps)
{
    Ir3109Pole pole (false, 0.98);
    pole.setSampleRate (fourTimesInternal);
    pole.setFrequency (5000.0);
    const Ir3109Pole::State from { 0.4, 0.35 };
    const double x = 1.2;
    // The expansion is taken once at x, and shifted(dx) must track the exact preview to 1e-7 for
    // offsets up to ±0.01.
    const auto expansion = pole.expand (x, from);
    for (const double dx : { -0.01, 0.002, 0.01 })
    {
        const auto exact = pole.preview (x + dx, from);
        const auto predicted = expansion.shifted (dx);
        EXPECT_NEAR (predicted.s, exact.s, 1.0e-7) << dx;
        EXPECT_NEAR (predicted.y, exact.y, 1.0e-7) << dx;
    }
}

} // namespace
} // namespace nimbra
