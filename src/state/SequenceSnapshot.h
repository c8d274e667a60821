#pragma once

#include <array>
#include <cstdint>

namespace nimbra
{

// The step pattern and the sequencer settings that are not host parameters.
// Step i is one word: low byte dataA, high byte dataB.
struct SequenceSnapshot
{
    std::uint8_t length = 16;
    std::uint8_t rotation = 0;
    std::uint8_t grooveTemplate = 0;
    std::uint8_t arpPattern = 1;
    std::array<std::uint16_t, 16> steps {};

    static constexpr std::uint16_t stepWord (std::uint8_t dataA, std::uint8_t dataB) noexcept
    {
        return static_cast<std::uint16_t> (dataB * 256 + dataA);
    }

    // The pattern every factory program starts from; equals the voice core's
    // initial sequence.
    static constexpr SequenceSnapshot makeDefault() noexcept
    {
        SequenceSnapshot s;
        constexpr std::uint8_t pairs[16][2] = {
            { 176, 112 }, { 176, 208 }, { 188, 80 }, { 188, 208 },
            { 176, 127 }, { 176, 223 }, { 188, 95 }, { 60, 95 },
            { 176, 124 }, { 176, 220 }, { 188, 92 }, { 188, 220 },
            { 176, 116 }, { 48, 84 },   { 188, 116 }, { 60, 84 },
        };
        for (int i = 0; i < 16; ++i)
            s.steps[static_cast<std::size_t> (i)] = stepWord (pairs[i][0], pairs[i][1]);
        return s;
    }

    bool operator== (const SequenceSnapshot& other) const noexcept
    {
        return length == other.length && rotation == other.rotation
            && grooveTemplate == other.grooveTemplate && arpPattern == other.arpPattern
            && steps == other.steps;
    }
    bool operator!= (const SequenceSnapshot& other) const noexcept { return ! (*this == other); }
};

} // namespace nimbra
