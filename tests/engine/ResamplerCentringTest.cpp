#include "engine/InterpolationKernel.h"
#include "engine/ResampleRing.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using nimbra::InterpolationKernel;
using nimbra::ResampleRing;

// After a reset the converter's first output is centred on the first
// rendered sample; the reset's zeros are only its left context. At a step of
// exactly one sample the converter passes the signal through unchanged.
TEST (ResamplerCentring, FirstOutputIsTheFirstRenderedSample)
{
    auto kernel = std::make_unique<InterpolationKernel>();
    auto ring = std::make_unique<ResampleRing>();
    ring->reset (1.0);

    std::vector<float> input;
    for (int i = 0; i < 200; ++i)
        input.push_back (static_cast<float> ((i * 37) % 19) / 19.0f - 0.4f);

    std::size_t written = 0;
    for (std::size_t n = 0; n < 100; ++n)
    {
        while (ring->getFill() < ring->samplesNeeded())
            ring->push (input[written++]);
        ASSERT_TRUE (ring->consumeWholeSamples());
        const float x = kernel->interpolate (ring->window(), ring->getReadPhase());
        ring->advancePhase();
        ASSERT_NEAR (x, input[n], 1.0e-6f) << "output " << n;
    }
}

} // namespace
