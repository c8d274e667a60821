/*
 * Tests ResampleRing, a ring of samples read through a 64-tap kernel window at a fractional phase.
 * push appends a sample, advancePhase adds the read step to the phase, and consumeWholeSamples
 * drops the whole samples the phase has passed, returning true once the phase is below 1. reset
 * prefills 31 zeros so the kernel centre sits on the first real sample. window returns the taps as
 * one contiguous run, even across the end of storage.
 */
#include "engine/ResampleRing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{

using nimbra::ResampleRing;

class ResampleRingTest : public ::testing::Test
{
protected:
    // The step set at reset is internalRate divided by a 48 kHz host rate.
    void SetUp() override { ring->reset (39215.686274509804 / 48000.0); }

    // 64 KiB: kept off the stack.
    std::unique_ptr<ResampleRing> ring = std::make_unique<ResampleRing>();
};

TEST_F (ResampleRingTest, ResetLeavesTheKernelCentreOnTheFirstRenderedSample)
{
    // After reset the ring already holds 31 zeros, so the write index starts at 31.
    EXPECT_EQ (ring->getFill(), 31);
    EXPECT_EQ (ring->getReadIndex(), 0);
    EXPECT_EQ (ring->getWriteIndex(), 31);
    EXPECT_EQ (ring->getReadPhase(), 0.0);

    ring->push (0.5f);
    for (int k = 0; k < 31; ++k)
        EXPECT_EQ (ring->window()[k], 0.0f);
    EXPECT_EQ (ring->window()[31], 0.5f);
}

TEST_F (ResampleRingTest, FullRingDropsItsOldestSample)
{
    // The 31 prefilled zeros plus maxFill − 31 pushes fill the ring to 16320. Each further push
    // then drops one sample from the front and advances the read index.
    for (int i = 0; i < ResampleRing::maxFill - 31; ++i)
        ring->push (static_cast<float> (i));
    ASSERT_EQ (ring->getFill(), 16320);
    const auto readBefore = ring->getReadIndex();

    for (int i = 0; i < 40; ++i)
        ring->push (1.0f);

    EXPECT_EQ (ring->getFill(), 16320);
    EXPECT_EQ (ring->getReadIndex(), readBefore + 40);
    // The oldest unread sample is now the 10th real one (31 zeros + 9 dropped).
    EXPECT_EQ (ring->window()[0], 9.0f);
}

TEST_F (ResampleRingTest, WindowIsContiguousAcrossTheWrap)
{
    // Play a counting signal through until the 64-tap window straddles the
    // end of the storage.
    ring->setReadStep (1.0);
    float counter = 1.0f;
    int checked = 0;
    // With step 1, each push past one kernel is followed by consuming one sample, so the fill
    // stays near one kernel while the window walks through storage twice.
    for (int i = 0; i < 2 * ResampleRing::size; ++i)
    {
        ring->push (counter);
        counter += 1.0f;
        if (ring->getFill() <= ResampleRing::kernelTaps)
            continue;

        ring->advancePhase();
        ASSERT_TRUE (ring->consumeWholeSamples());

        // Only windows whose taps reach the end of storage are checked; with a counting signal
        // each tap must be one more than the one before.
        if (ring->getReadIndex() > ResampleRing::size - ResampleRing::kernelTaps)
        {
            const float* w = ring->window();
            for (int k = 1; k < ResampleRing::kernelTaps; ++k)
                ASSERT_EQ (w[k], w[0] + static_cast<float> (k)) << "read index " << ring->getReadIndex() << " tap " << k;
            ++checked;
        }
    }
    EXPECT_GE (checked, 60);
}

TEST_F (ResampleRingTest, NonFiniteSamplesEnterAsZero)
{
    ring->push (std::numeric_limits<float>::quiet_NaN());
    ring->push (std::numeric_limits<float>::infinity());
    // Index 31 is the first pushed sample after the prefilled zeros.
    EXPECT_EQ (ring->window()[31], 0.0f);
    EXPECT_EQ (ring->window()[32], 0.0f);
}

TEST (ResampleRingNeed, KernelPlusTheSamplesThePhaseSkips)
{
    // A phase below 1, negative or NaN needs just the kernel. Otherwise the need is kernelTaps
    // plus the whole part of the phase: 1.7 needs 65 and 12 needs 76.
    EXPECT_EQ (ResampleRing::samplesNeededAt (0.0), 64);
    EXPECT_EQ (ResampleRing::samplesNeededAt (0.3), 64);
    EXPECT_EQ (ResampleRing::samplesNeededAt (-2.0), 64);
    EXPECT_EQ (ResampleRing::samplesNeededAt (std::numeric_limits<double>::quiet_NaN()), 64);
    EXPECT_EQ (ResampleRing::samplesNeededAt (1.7), 65);
    EXPECT_EQ (ResampleRing::samplesNeededAt (12.0), 76);
}

TEST_F (ResampleRingTest, ConsumptionStopsAtOneKernelOrAHostSamplesShare)
{
    for (int i = 0; i < 200; ++i)
        ring->push (0.0f);

    // A phase far ahead: at most ceil(step) + 10 = 11 samples per output.
    ring->setReadStep (0.8);
    for (int i = 0; i < 30; ++i)
        ring->advancePhase();
    const double phase = ring->getReadPhase();
    ASSERT_GT (phase, 23.0);
    EXPECT_FALSE (ring->consumeWholeSamples());
    EXPECT_EQ (ring->getFill(), 231 - 11);
    EXPECT_DOUBLE_EQ (ring->getReadPhase(), phase - 11.0);
    EXPECT_FALSE (ring->consumeWholeSamples());  // 24 -> 13 -> 2 -> below 1
    EXPECT_TRUE (ring->consumeWholeSamples());
    EXPECT_LT (ring->getReadPhase(), 1.0);
    // In all, the whole part of the phase, 24 samples, was dropped.
    EXPECT_EQ (ring->getFill(), 231 - static_cast<int> (phase));

    // Never below one kernel's worth of samples.
    for (int i = 0; i < 400; ++i)
        ring->advancePhase();
    // Consumption also stops once only kernelTaps samples remain; it then returns false with the
    // phase still at 1 or more.
    while (! ring->consumeWholeSamples())
        if (ring->getFill() == ResampleRing::kernelTaps)
            break;
    EXPECT_EQ (ring->getFill(), ResampleRing::kernelTaps);
    EXPECT_GE (ring->getReadPhase(), 1.0);
}

TEST_F (ResampleRingTest, NormalisePhaseKeepsTheFraction)
{
    ring->setReadStep (2.25);
    ring->advancePhase();
    ring->normalisePhase();
    EXPECT_DOUBLE_EQ (ring->getReadPhase(), 0.25);

    // 0.25 − 3 = −2.75, and a negative phase normalises to 0.
    ring->setReadStep (-3.0);
    ring->advancePhase();
    ring->normalisePhase();
    EXPECT_EQ (ring->getReadPhase(), 0.0);
}

} // namespace
