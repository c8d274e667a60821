// Long silent tails after loud, strongly resonant notes must never leave
// subnormal numbers in the filter or the DC blocker: arithmetic on them is
// slow on most processors, and the engine must not rely on the host's
// flush-to-zero mode for speed. The component tests run with gradual
// underflow switched on, so only the components' own flushing protects them.

#include "EngineTestSupport.h"
#include "HostParameters.h"

#include "engine/DcBlocker.h"
#include "engine/NimbraFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#if defined(__SSE__) || defined(_M_X64) || defined(_M_AMD64)
 #include <xmmintrin.h>
#endif

namespace
{
using nimbra::DcBlocker;
using nimbra::FilterQuality;
using nimbra::NimbraFilter;

constexpr FilterQuality allQualities[] = { FilterQuality::high, FilterQuality::normal, FilterQuality::eco };

// Overloads, not one function for double: a float subnormal widened to
// double is a normal number.
bool isSubnormal (float x) { return std::fpclassify (x) == FP_SUBNORMAL; }
bool isSubnormal (double x) { return std::fpclassify (x) == FP_SUBNORMAL; }

// Switches flush-to-zero and denormals-are-zero off for the scope, so
// subnormal results really occur.
class ScopedGradualUnderflow
{
public:
#if defined(__SSE__) || defined(_M_X64) || defined(_M_AMD64)
    ScopedGradualUnderflow() : saved (_mm_getcsr()) { _mm_setcsr (saved & ~0x8040u); }
    ~ScopedGradualUnderflow() { _mm_setcsr (saved); }

private:
    unsigned int saved;
#endif
};

// The first subnormal value in the filter's state, as text; empty if none.
std::string subnormalInFilter (const NimbraFilter& filter)
{
    for (int p = 0; p < NimbraFilter::numPoles; ++p)
    {
        const auto& state = filter.getPole (p).getState();
        if (isSubnormal (state.s) || isSubnormal (state.y))
            return "pole " + std::to_string (p) + " state (" + std::to_string (state.s) + ", " + std::to_string (state.y) + ")";
    }
    if (isSubnormal (filter.getPreviousInput()))
        return "previous input";
    return {};
}

std::string subnormalInDcBlocker (const DcBlocker& blocker)
{
    if (isSubnormal (blocker.getPreviousInput()))
        return "DC blocker input";
    if (isSubnormal (blocker.getPreviousOutput()))
        return "DC blocker output";
    return {};
}

// How a loud passage ends: in exact zeros, or in an exponential fade whose
// samples pass through the subnormal range on their way to zero.
enum class Tail
{
    zeros,
    fade
};

float tailSample (Tail tail, int n, float& fade)
{
    if (tail == Tail::zeros)
        return 0.0f;
    fade *= 0.98f;
    return (n & 1) != 0 ? fade : -fade;
}

TEST (DenormalTail, ResonantFilterStateNeverTurnsSubnormal)
{
    ScopedGradualUnderflow gradualUnderflow;

    for (auto quality : allQualities)
    {
        for (float resonance : { 0.85f, 1.0f })
        {
            for (auto tail : { Tail::zeros, Tail::fade })
            {
                SCOPED_TRACE (testing::Message() << "quality " << static_cast<int> (quality) << ", resonance "
                                                 << resonance << (tail == Tail::fade ? ", fading tail" : ", zero tail"));
                NimbraFilter filter;
                filter.prepare (NimbraFilter::internalRate);
                filter.applyQuality (quality);
                nimbra::FilterInputs inputs;
                inputs.cutoffHz = 400.0f;
                inputs.resonance = resonance;
                filter.setInputs (inputs);

                // A loud square wave, then four seconds of tail.
                for (int n = 0; n < 8000; ++n)
                    filter.process (n % 90 < 45 ? 1.0f : -1.0f);

                float fade = 1.0f;
                bool inputWasSubnormal = false;
                for (int n = 0; n < 4 * 39216; ++n)
                {
                    const float u = tailSample (tail, n, fade);
                    inputWasSubnormal = inputWasSubnormal || isSubnormal (u);
                    const float y = filter.process (u);
                    ASSERT_FALSE (isSubnormal (y)) << "output at tail sample " << n;
                    const auto found = subnormalInFilter (filter);
                    ASSERT_TRUE (found.empty()) << found << " at tail sample " << n;
                }
                // The fading tail did reach the subnormal range.
                EXPECT_EQ (inputWasSubnormal, tail == Tail::fade);
            }
        }
    }
}

TEST (DenormalTail, DcBlockerStateNeverTurnsSubnormal)
{
    ScopedGradualUnderflow gradualUnderflow;

    for (double rate : { 22050.0, 48000.0, 192000.0 })
    {
        for (auto tail : { Tail::zeros, Tail::fade })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz" << (tail == Tail::fade ? ", fading tail" : ", zero tail"));
            DcBlocker blocker;
            blocker.setSampleRate (rate);
            for (int n = 0; n < 2000; ++n)
                blocker.process (n % 100 < 50 ? 1.0f : -0.5f);

            float fade = 1.0f;
            for (int n = 0; n < 2 * static_cast<int> (rate); ++n)
            {
                blocker.process (tailSample (tail, n, fade));
                const auto found = subnormalInDcBlocker (blocker);
                ASSERT_TRUE (found.empty()) << found << " at tail sample " << n;
            }
            // Then the blocker's own decay, as the engine plays it out.
            for (int n = 0; n < 30 * static_cast<int> (rate); ++n)
            {
                blocker.processTail();
                const auto found = subnormalInDcBlocker (blocker);
                ASSERT_TRUE (found.empty()) << found << " at decay sample " << n;
            }
            EXPECT_EQ (blocker.getPreviousOutput(), 0.0f);
        }
    }
}

// The whole engine: a loud note at full resonance and a low cutoff, released,
// then silent blocks until long after the engine has gone dormant. The state
// is checked after every block of the tail.
TEST (DenormalTail, EngineTailLeavesNoSubnormalsAndClearsTheState)
{
    using C = nimbra::ParameterCache;

    for (auto quality : allQualities)
    {
        SCOPED_TRACE (testing::Message() << "quality " << static_cast<int> (quality));
        nimbra::test::HostParameters host;
        host.set (&C::filterResonance, 1.0f);
        host.set (&C::filterCutoff, 300.0f);
        host.set (&C::masterLevel, 1.0f);
        host.set (&C::mixSub, 127.0f);
        nimbra::test::EngineRunner runner (44100.0);
        runner.engine->setParameterCache (&host.cache);
        runner.engine->setFilterQuality (quality);

        nimbra::test::MidiList on, off;
        on.noteOn (0, 36, 127);
        off.noteOff (0, 36);
        runner.run (256, &on);
        float peak = 0.0f;
        for (float y : runner.runFor (44100))
            peak = std::max (peak, std::abs (y));
        ASSERT_GT (peak, 0.1f) << "the note should be loud";
        runner.run (256, &off);

        int dormantBlocks = 0;
        for (int block = 0; block < 44100 * 10 / 256 && dormantBlocks < 200; ++block)
        {
            runner.run (256);
            const auto found = subnormalInFilter (runner.engine->getFilter()) + subnormalInDcBlocker (runner.engine->getDcBlocker());
            ASSERT_TRUE (found.empty()) << found << " in tail block " << block;
            if (runner.engine->isDormant())
                ++dormantBlocks;
        }
        ASSERT_TRUE (runner.engine->isDormant());
        for (int p = 0; p < NimbraFilter::numPoles; ++p)
        {
            EXPECT_EQ (runner.engine->getFilter().getPole (p).getState().s, 0.0);
            EXPECT_EQ (runner.engine->getFilter().getPole (p).getState().y, 0.0);
        }
        EXPECT_EQ (runner.engine->getDcBlocker().getPreviousOutput(), 0.0f);
    }
}

} // namespace
