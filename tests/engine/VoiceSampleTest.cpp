/*
 * Checks how the voice turns a sample byte into a float and how the amplifier ramp moves from a
 * start gain to a target gain over one block.
 */
#include "engine/VoiceSample.h"

#include <gtest/gtest.h>

namespace
{

using nimbra::AmplifierRamp;
using nimbra::voiceSampleToFloat;

TEST (VoiceSample, BytesCentreOn128)
{
    EXPECT_EQ (voiceSampleToFloat (128), 0.0f);
    EXPECT_EQ (voiceSampleToFloat (0), -1.0f);
    // The top byte 255 maps to 127/128, so the range is not symmetric about zero.
    EXPECT_EQ (voiceSampleToFloat (255), 0.9921875f);
    EXPECT_EQ (voiceSampleToFloat (129), 0.0078125f);
}

TEST (AmplifierRamp, FullSwingInOneBlockStepsByAFortieth)
{
    const auto ramp = AmplifierRamp::between (0.0f, 255.0f / 255.0f, 40);
    for (int j = 0; j < 40; ++j)
        EXPECT_FLOAT_EQ (ramp.gainAt (j), static_cast<float> (j + 1) / 40.0f) << j;
    EXPECT_EQ (ramp.gainAt (39), 1.0f);
}

TEST (AmplifierRamp, ShortBlockStillEndsOnTheTarget)
{
    const auto ramp = AmplifierRamp::between (0.5f, 0.25f, 7);
    EXPECT_FLOAT_EQ (ramp.gainAt (0), 0.5f - 0.25f / 7.0f);
    EXPECT_FLOAT_EQ (ramp.gainAt (6), 0.25f);
}

} // namespace
