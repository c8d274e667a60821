#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace nimbra
{

// The internal-rate output of the render chain, awaiting conversion to the
// host rate, with the converter's fractional read position.
//
// The ring holds 16384 floats and at most 16320 unread ones; a full ring
// drops its oldest sample. The first `kernelTaps - 1` samples are mirrored
// past the end, so the 64 taps from any read index are contiguous.
class ResampleRing
{
public:
    static constexpr std::int32_t size = 16384;
    static constexpr std::int32_t mask = size - 1;
    static constexpr std::int32_t maxFill = 16320;
    static constexpr std::int32_t kernelTaps = 64;
    // Zeros written by a reset: they put the kernel's centre (tap 31) on the
    // first rendered sample.
    static constexpr std::int32_t leftContext = 31;

    // Clears the ring, writes the left context and starts reading at phase 0.
    void reset (double newReadStep) noexcept;

    // Appends one sample (0 if not finite); a full ring drops its oldest.
    void push (float sample) noexcept
    {
        if (! std::isfinite (sample))
            sample = 0.0f;

        if (fill >= maxFill)
            readIndex = (readIndex + 1) & mask;
        else
            ++fill;

        samples[static_cast<std::size_t> (writeIndex)] = sample;
        if (writeIndex < kernelTaps - 1)
            samples[static_cast<std::size_t> (writeIndex + size)] = sample;

        writeIndex = (writeIndex + 1) & mask;
    }

    void pushZeros (std::int32_t count) noexcept
    {
        for (std::int32_t i = 0; i < count; ++i)
            push (0.0f);
    }

    // Unread samples the interpolator needs before it may produce the next
    // output: the whole kernel past the samples the phase will skip.
    std::int32_t samplesNeeded() const noexcept { return samplesNeededAt (readPhase); }

    static std::int32_t samplesNeededAt (double phase) noexcept
    {
        if (! (phase > 0.0) || ! std::isfinite (phase))
            return kernelTaps;
        return static_cast<std::int32_t> (std::floor (phase)) + kernelTaps;
    }

    // How far the read position moves towards the integer part of `phase`
    // with `unread` samples left: whole samples, and whether it got all the
    // way. It stops early when the samples come down to one kernel's worth,
    // or after more than a host sample's share at `step`.
    struct WholeSamples
    {
        std::int32_t count;
        bool complete;
    };

    static WholeSamples wholeSamplesAt (std::int32_t unread, double phase, double step) noexcept
    {
        const auto limit = static_cast<std::int32_t> (std::ceil (step)) + 10;
        std::int32_t count = 0;

        for (; phase >= 1.0; phase -= 1.0, ++count)
            if (unread - count <= kernelTaps || count >= limit)
                return { count, false };
        return { count, true };
    }

    // Moves the read position to the integer part of the phase. Returns
    // false when it had to stop early; the rest of the phase is then worked
    // off on the next output samples.
    bool consumeWholeSamples() noexcept
    {
        const auto whole = wholeSamplesAt (fill, readPhase, readStep);
        readPhase -= static_cast<double> (whole.count); // exact: the phase only loses its integer part
        fill -= whole.count;
        readIndex = (readIndex + whole.count) & mask;
        return whole.complete;
    }

    // The 64 taps starting at the read index, oldest first.
    const float* window() const noexcept { return samples.data() + readIndex; }

    void advancePhase() noexcept { readPhase += readStep; }

    std::int32_t getFill() const noexcept { return fill; }
    std::int32_t getReadIndex() const noexcept { return readIndex; }
    std::int32_t getWriteIndex() const noexcept { return writeIndex; }
    double getReadPhase() const noexcept { return readPhase; }
    double getReadStep() const noexcept { return readStep; }
    void setReadStep (double step) noexcept { readStep = step; }

    // Keeps the fraction of a valid phase across a re-preparation.
    void normalisePhase() noexcept
    {
        if (! std::isfinite (readPhase) || readPhase < 0.0)
            readPhase = 0.0;
        else
            readPhase -= std::floor (readPhase);
    }

private:
    std::array<float, static_cast<std::size_t> (size + kernelTaps - 1)> samples {};
    std::int32_t readIndex = 0;
    std::int32_t writeIndex = 0;
    std::int32_t fill = 0;
    double readPhase = 0.0;
    double readStep = 0.8892445867235783;
};

} // namespace nimbra
