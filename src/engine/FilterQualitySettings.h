#pragma once

#include "engine/FilterQuality.h"

#include <cstdint>

namespace nimbra
{

// What a filter quality costs: the oversampling factor relative to the
// internal rate and the maximum number of feedback iterations per
// oversampled sample.
//
//   "High"   : 4x, 8 iterations (156862.75 Hz at the internal rate)
//   "Normal" : 4x, 4 iterations (156862.75 Hz)
//   "Eco"    : 2x, 4 iterations (78431.37 Hz)
struct FilterQualitySettings
{
    std::int32_t oversampling = 4;
    std::int32_t iterations = 4;
};

constexpr FilterQualitySettings filterQualitySettings (FilterQuality quality) noexcept
{
    switch (quality)
    {
        case FilterQuality::high: return { 4, 8 };
        case FilterQuality::eco: return { 2, 4 };
        case FilterQuality::normal: break;
    }
    return { 4, 4 };
}

} // namespace nimbra
