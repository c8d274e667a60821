#pragma once

#include <cstdint>

namespace nimbra
{

// Filter oversampling and iteration effort, chosen in the editor and stored
// with the state. Any other stored value behaves as normal.
enum class FilterQuality : std::uint8_t
{
    high = 0,
    normal = 1,
    eco = 2
};

constexpr FilterQuality filterQualityFromInt (int value) noexcept
{
    return (value >= 0 && value <= 2) ? static_cast<FilterQuality> (value) : FilterQuality::normal;
}

} // namespace nimbra
