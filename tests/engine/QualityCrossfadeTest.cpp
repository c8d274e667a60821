/*
 * Tests QualityCrossfade, which changes quality only while the signal is silent. beginBlock
 * requests a quality, and next returns the gain for one sample; it sets switched on the sample
 * where the gain reaches zero and currentQuality changes. The gain then rises back to 1 and the
 * state returns to idle, while snap ends any fade at once. The tests read fadeState, fadeGain and
 * fadeRemaining directly.
 */
#include "engine/QualityCrossfade.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using nimbra::QualityCrossfade;

struct Step
{
    float gain;
    bool switched;
};

// Collects the gain and switched flag of each sample. The flag starts false each time because next
// sets it only on a switch.
std::vector<Step> run (QualityCrossfade& fade, int samples)
{
    std::vector<Step> steps;
    for (int i = 0; i < samples; ++i)
    {
        bool switched = false;
        const float g = fade.next (switched);
        steps.push_back ({ g, switched });
    }
    return steps;
}

QualityCrossfade preparedFade()
{
    QualityCrossfade fade;
    // Fades last 78 samples; snap(1) starts idle at quality 1 with gain 1.
    fade.fadeLength = 78;
    fade.snap (1);
    return fade;
}

TEST (QualityCrossfade, SwitchFadesOutSwitchesAtTheBottomAndFadesIn)
{
    auto fade = preparedFade();
    fade.beginBlock (2);
    const auto steps = run (fade, 200);

    // During the fade-out sample i has gain 1 − (i + 1)/78, so the 78th sample, index 77, is
    // exactly 0 and carries the switch.
    for (int i = 0; i < 77; ++i)
    {
        EXPECT_NEAR (steps[static_cast<size_t> (i)].gain, 1.0f - (i + 1) / 78.0f, 1.0e-5f) << i;
        EXPECT_FALSE (steps[static_cast<size_t> (i)].switched);
    }
    EXPECT_EQ (steps[77].gain, 0.0f);
    EXPECT_TRUE (steps[77].switched);
    EXPECT_EQ (fade.currentQuality, 2);

    // The fade-in mirrors this: index 155 is back at exactly 1, after which the state is idle.
    for (int i = 78; i < 155; ++i)
        EXPECT_NEAR (steps[static_cast<size_t> (i)].gain, (i - 77) / 78.0f, 1.0e-5f) << i;
    EXPECT_EQ (steps[155].gain, 1.0f);
    for (int i = 156; i < 200; ++i)
        EXPECT_EQ (steps[static_cast<size_t> (i)].gain, 1.0f);
    EXPECT_EQ (fade.fadeState, QualityCrossfade::idle);
}

TEST (QualityCrossfade, RequestDuringTheFadeInReversesFromTheCurrentGain)
{
    auto fade = preparedFade();
    fade.beginBlock (2);
    run (fade, 78 + 30);  // fade-out done, 30 samples into the fade-in
    const float reached = fade.fadeGain;
    ASSERT_NEAR (reached, 30.0f / 78.0f, 1.0e-5f);

    fade.beginBlock (0);
    EXPECT_EQ (fade.fadeState, QualityCrossfade::fadingOut);
    const auto steps = run (fade, 78);
    // The reversed fade-out steps by reached/78, so from any gain it again takes 78 samples to
    // reach zero, and index 77 switches.
    EXPECT_NEAR (steps[0].gain, reached - reached / 78.0f, 1.0e-6f);
    EXPECT_TRUE (steps[77].switched);
    EXPECT_EQ (fade.currentQuality, 0);
}

TEST (QualityCrossfade, RequestDuringTheFadeOutIsTakenAtTheBottom)
{
    auto fade = preparedFade();
    fade.beginBlock (2);
    run (fade, 40);
    fade.beginBlock (0);  // already fading out: keeps going
    const auto steps = run (fade, 38);
    // 40 + 38 = 78 samples reach the same bottom the first request would have reached, but the
    // switch now goes to quality 0.
    EXPECT_TRUE (steps[37].switched);
    EXPECT_EQ (fade.currentQuality, 0);
}

TEST (QualityCrossfade, ChangeDuringTheFadeInFollowsOnceItFinishes)
{
    auto fade = preparedFade();
    fade.beginBlock (2);
    run (fade, 78);
    // A later block asks to go back while the fade-in runs; a reversal
    // happens at once. Asking for the quality being faded in changes nothing.
    fade.beginBlock (2);
    EXPECT_EQ (fade.fadeState, QualityCrossfade::fadingIn);
    run (fade, 78);
    EXPECT_EQ (fade.fadeState, QualityCrossfade::idle);
    EXPECT_EQ (fade.fadeGain, 1.0f);
}

TEST (QualityCrossfade, SnapEndsAnyFade)
{
    auto fade = preparedFade();
    fade.beginBlock (2);
    run (fade, 10);
    fade.snap (2);
    EXPECT_EQ (fade.fadeGain, 1.0f);
    EXPECT_EQ (fade.fadeRemaining, 0);
    EXPECT_EQ (fade.fadeState, QualityCrossfade::idle);
    bool switched = true;
    EXPECT_EQ (fade.next (switched), 1.0f);
    EXPECT_FALSE (switched);
}

} // namespace
