#pragma once

#include <cstdint>

namespace nimbra
{

// The voice core's unsigned 8-bit samples as floats: 128 is 0, 0 is -1 and
// 255 is 0.9921875.
constexpr float voiceSampleToFloat (std::uint8_t byte) noexcept
{
    return static_cast<float> (static_cast<int> (byte) - 128) * 0.0078125f;
}

// The amplifier moves linearly from the previous block's level to this
// block's over the block's samples, reaching the new level on the last one.
struct AmplifierRamp
{
    float start = 0.0f;
    float step = 0.0f;

    static AmplifierRamp between (float previous, float target, int samples) noexcept
    {
        return { previous, (target - previous) / static_cast<float> (samples) };
    }

    // Gain of sample j (0-based).
    float gainAt (int j) const noexcept { return start + static_cast<float> (j + 1) * step; }
};

} // namespace nimbra
