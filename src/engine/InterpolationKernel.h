#pragma once

#include <array>
#include <cstdint>

// On x86-64 the kernel sum also has an AVX version, chosen at run time.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
 #define NIMBRA_KERNEL_AVX 1
#else
 #define NIMBRA_KERNEL_AVX 0
#endif

namespace nimbra
{

// The rate converter's windowed-sinc kernel: a full-band sinc (cut-off at the
// internal Nyquist frequency) under a Kaiser window (beta 10.06126) spanning
// 64 taps, tabulated at 256 fractional positions plus one extra row as the
// upper neighbour for blending. Row k holds the taps for the position k / 256
// past the centre tap 31; every row sums to 1.
//
// The table is built by the constructor (on the message thread, once); the
// object is about 130 KiB with the row differences kept for the blend, so keep it as a member, never on the audio stack.
//
// Audio-thread use, one call per host sample once the ring has consumed the
// whole samples of the read phase:
//
//   const float x = kernel.interpolate (ring.window(), ring.getReadPhase());
//
// `window` points at 64 contiguous samples, oldest first, with the sample at
// the read position at index 31; `phase` is the fraction 0 <= phase < 1.
class InterpolationKernel
{
public:
    static constexpr int taps = 64;
    static constexpr int phases = 256;
    static constexpr int rows = phases + 1;
    static constexpr int centreTap = 31;
    static constexpr double beta = 10.06126;

    InterpolationKernel() noexcept;

    const float* row (int index) const noexcept { return table.data() + static_cast<std::size_t> (index) * taps; }

    // The interpolated value at `phase` samples past window[31]: the weights
    // blend rows p and p + 1 linearly (p = floor (256 * phase)). A phase
    // outside 0 ... 1 is limited to the nearest end; a non-finite phase
    // counts as 0. The sum runs in single precision over sixteen interleaved
    // partial sums.
    float interpolate (const float* window, double phase) const noexcept;

    // Modified Bessel function of the first kind, order 0, by its power series.
    static double besselI0 (double z) noexcept;

    // Row k + 1 minus row k (single precision), for the blend.
    const float* rowDifference (int index) const noexcept
    {
        return differences.data() + static_cast<std::size_t> (index) * taps;
    }

    // Whether the AVX version of the sum runs (same results, faster), and a
    // way to compare it with the default version.
    bool usesAvx() const noexcept { return useAvx; }
    void useDefaultSum() noexcept { useAvx = false; }

private:
    bool useAvx = false;
    alignas (64) std::array<float, static_cast<std::size_t> (rows * taps)> table {};
    alignas (64) std::array<float, static_cast<std::size_t> (phases * taps)> differences {};
};

} // namespace nimbra
