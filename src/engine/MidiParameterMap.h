#pragma once

#include "voice/ParameterDefinition.h"

#include <cstdint>

namespace nimbra
{

// How MIDI controllers and parameter numbers reach the part's parameter
// image through the rows of ostra::parameters.

// Addresses above this are closed to the parameter-number protocol.
inline constexpr std::uint8_t highestParameterNumber = 159;

// The row that checks values written to `address` by parameter number, or
// -1. The twelve modulation slots and the two operators share generic rows;
// the other addresses take the first row that writes them.
inline int rowForParameterNumber (std::uint8_t address) noexcept
{
    if (address > highestParameterNumber)
        return -1;

    switch (address)
    {
        case 92: return 84;
        case 93: return 85;
        case 94: case 97: return 59;
        case 95: case 98: return 60;
        case 96: case 99: return 61;
        default: break;
    }

    if (address >= 32 && address <= 67)
        return 33 + (address - 32) % 3;

    return ostra::FindParameterByAddress (address);
}

// A controller value 0-127 scaled into a row's range in 8-bit arithmetic;
// the wrap-around brings signed ranges out right. Tempo rows give even
// values, or 240 at the top.
inline std::uint8_t scaleControllerValue (const ostra::ParameterDefinition& row, std::uint8_t v) noexcept
{
    if (row.valueKind == ostra::kValueRaw)
        return v;

    const auto range = static_cast<std::uint8_t> (row.maxValue - row.minValue + 1);
    const auto doubled = static_cast<std::uint8_t> (v << 1);
    auto value = static_cast<std::uint8_t> (row.minValue + ((range * doubled) >> 8));

    if (row.valueKind == ostra::kValueTempo)
        value = value > 238 ? std::uint8_t { 240 } : static_cast<std::uint8_t> (value & 0xFE);

    return value;
}

} // namespace nimbra
