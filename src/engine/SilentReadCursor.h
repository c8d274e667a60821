#pragma once

#include "engine/ResampleRing.h"

#include <algorithm>
#include <cstdint>

namespace nimbra
{

// The rate converter's read bookkeeping without the samples: how many
// internal samples stand ahead of the read position and the fractional read
// position. While the voice is silent the engine renders nothing, but its
// control blocks must run on exactly the host samples on which rendered
// blocks would have run. This cursor is filled by those silent blocks and
// consumed by the host samples with the very arithmetic of ResampleRing
// (wholeSamplesAt, samplesNeededAt and the phase step), so a silent block
// falls where the engine's "fewer than `minimumBuffered` samples left" rule
// would have rendered one.
class SilentReadCursor
{
public:
    void start (std::int32_t fill, double phase) noexcept
    {
        ahead = fill;
        readPhase = phase;
    }

    // Whether a block is due before this host sample's output, by the same
    // rule as the engine's rendering.
    bool blockDue (std::int32_t minimumBuffered) const noexcept
    {
        return ahead < std::max (minimumBuffered, ResampleRing::samplesNeededAt (readPhase));
    }

    void addBlock (std::int32_t samples) noexcept { ahead += samples; }

    // One host sample's output: what the converter does to its ring.
    void consumeHostSample (double readStep) noexcept
    {
        if (ahead < ResampleRing::samplesNeededAt (readPhase))
            return;  // an underrun leaves the converter alone

        const auto whole = ResampleRing::wholeSamplesAt (ahead, readPhase, readStep);
        readPhase -= static_cast<double> (whole.count);
        ahead -= whole.count;
        if (whole.complete)
            readPhase += readStep;
    }

    // Samples ahead of the read position, less the read phase: falls by one
    // step per host sample and rises by a block with every block.
    double samplesAhead() const noexcept { return static_cast<double> (ahead) - readPhase; }

    std::int32_t getAhead() const noexcept { return ahead; }
    double getReadPhase() const noexcept { return readPhase; }

private:
    std::int32_t ahead = 0;
    double readPhase = 0.0;
};

} // namespace nimbra
