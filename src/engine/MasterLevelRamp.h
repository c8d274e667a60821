#pragma once

#include <algorithm>
#include <cstdint>

namespace nimbra
{

// The master level glides linearly to each new value over `rampLength`
// internal samples (157, about 4 ms, once prepared), starting from wherever
// the previous glide had got to. After a reset, a preparation, waking or
// falling dormant the next value is taken at once (`snap`).
struct MasterLevelRamp
{
    float level = 0.85f;  // raw value of the last application
    float gain = 0.85f;
    float target = 0.85f;
    float step = 0.0f;
    std::int32_t rampLength = 1;
    std::int32_t remaining = 0;
    bool snap = false;

    // Applies the current "master.level" value; `dormant` jumps like `snap`.
    void setLevel (float value, bool dormant) noexcept
    {
        level = value;

        if (snap || dormant)
        {
            gain = target = value;
            step = 0.0f;
            remaining = 0;
            snap = false;
            return;
        }

        if (! (value == target))  // also true when either is NaN
        {
            target = value;
            remaining = std::max (1, rampLength);
            step = (value - gain) / static_cast<float> (remaining);
        }
    }

    // The gain for the next internal sample.
    float next() noexcept
    {
        if (remaining > 0)
        {
            gain += step;
            if (--remaining == 0)
                gain = target;
        }
        return gain;
    }
};

} // namespace nimbra
