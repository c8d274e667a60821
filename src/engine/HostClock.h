#pragma once

#include "voice/resources/Resources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace nimbra
{

// Timing helpers of the host transport sync: the step clock runs at 24
// ticks per quarter note and the LFOs can lock to the host tempo.

// Quarter-note beats per LFO cycle, by LFO sync division 0-7.
inline constexpr std::array<double, 8> kLfoBeatsPerCycle { { 0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0 } };

inline constexpr double ticksPerQuarterNote = 24.0;

// Host tempos outside 20-400 BPM (or not numbers at all) play at 120.
inline double validHostTempo (double bpm) noexcept
{
    return (bpm >= 20.0 && bpm <= 400.0) ? bpm : 120.0;
}

// Play-head positions beyond 2^24 quarter notes count as missing. Up to
// there a double resolves a position to 2^-28 quarter notes, over a hundred
// times finer than one sample at 20 BPM and 768 kHz, so the jump test (two
// samples' worth of quarter notes) and the nearest-sample ticks stay exact;
// 2^24 quarter notes are 29 days of playing at 400 BPM. Far beyond it
// rounding would make every block look like a jump, and past 2^52 ticks the
// tick index could not advance, so the step clock would catch up at its
// per-sample limit on every sample.
inline constexpr double maxHostPpqPosition = 16777216.0;

// The 16-bit LFO phase advance per 40-sample control block that makes one
// cycle last the division's number of beats at `bpm`.
inline std::uint16_t lfoSyncIncrement (double bpm, std::int32_t division) noexcept
{
    const auto beats = kLfoBeatsPerCycle[static_cast<std::size_t> (std::clamp (division, 0, 7))];
    // 65536 * 40 phase units per block; 60 * 39215.686... samples per minute.
    const double increment = 2621440.0 * validHostTempo (bpm) / (2352941.1764705884 * beats);
    return static_cast<std::uint16_t> (std::clamp (std::lround (increment), 1L, 65535L));
}

// Ticks per step of the part's clock-division byte; values past the table
// take its last entry, as the step clock itself does.
inline std::int32_t ticksPerStepForDivision (std::uint8_t division) noexcept
{
    const auto index = std::min<int> (division, ostra::kNumClockDivisions - 1);
    return std::max<std::int32_t> (1, ostra::clock_divisions[index]);
}

// Position in quarter notes of host tick `tick` with the swing applied:
// every pair of steps keeps its straight length, the ticks of the first
// step are stretched by (1 + a) and those of the second shrunk by (1 - a),
// a = swing / 127 * 0.45.
inline double swungTickTime (std::uint64_t tick, std::int32_t ticksPerStep, std::int32_t swingAmount) noexcept
{
    const auto d = static_cast<std::uint64_t> (std::max<std::int32_t> (1, ticksPerStep));
    const double a = static_cast<double> (std::clamp (swingAmount, 0, 127)) / 127.0 * 0.45;
    const auto pair = tick / (2 * d);
    const auto r = tick % (2 * d);
    const double stepLength = static_cast<double> (d) / ticksPerQuarterNote;
    const double base = static_cast<double> (pair) * stepLength * 2.0;

    if (r < d)
        return base + static_cast<double> (r) / ticksPerQuarterNote * (1.0 + a);

    return base + stepLength * (1.0 + a) + static_cast<double> (r - d) / ticksPerQuarterNote * (1.0 - a);
}

} // namespace nimbra
