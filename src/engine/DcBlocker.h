#pragma once

#include <cmath>

namespace nimbra
{

// The DC blocker at the host rate: a one-pole high-pass with its corner at
// 3.5 Hz, y = R * y[-1] + (x - x[-1]), R = exp (-2 pi 3.5 / host rate), in
// single precision. Its state stays finite and free of subnormal numbers.
//
//   blocker.setSampleRate (hostRate);      // prepareToPlay; clears the state
//   float y = blocker.process (x);         // one host sample of converted audio
//   float y = blocker.processTail();       // one tail sample with input 0
//   blocker.reset();                       // waking, entering dormancy
class DcBlocker
{
public:
    // 2 pi times the 3.5 Hz corner.
    static constexpr double cornerRadians = 21.991148575128552;
    static constexpr double fallbackRate = 44100.0;

    DcBlocker() noexcept { setSampleRate (fallbackRate); }

    // R for the host rate (rates of 1 Hz or less use 44100 Hz); clears the state.
    void setSampleRate (double hostRate) noexcept;

    // One step. A non-finite input counts as 0, and so does one too small to
    // matter (a subnormal input would stay in the state); the result is
    // always finite.
    float process (float x) noexcept
    {
        if (! std::isfinite (x) || (x < 1.0e-30f && x > -1.0e-30f))
            x = 0.0f;
        return store (coefficient * previousOutput + (x - previousInput), x);
    }

    // One step with input 0: the blocker's own decay after the signal ended.
    float processTail() noexcept { return store (coefficient * previousOutput - previousInput, 0.0f); }

    void reset() noexcept
    {
        previousInput = 0.0f;
        previousOutput = 0.0f;
    }

    float getCoefficient() const noexcept { return coefficient; }
    float getPreviousInput() const noexcept { return previousInput; }
    float getPreviousOutput() const noexcept { return previousOutput; }

private:
    float store (float y, float x) noexcept
    {
        if (! std::isfinite (y))
            y = 0.0f;
        else if (y < 1.0e-30f && y > -1.0e-30f)
            y = 0.0f;
        previousInput = x;
        previousOutput = y;
        return y;
    }

    float coefficient = 1.0f;
    float previousInput = 0.0f;
    float previousOutput = 0.0f;
};

} // namespace nimbra
