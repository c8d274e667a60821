/*
 * Checks the 128-sample single-cycle waves that `Wave(n)` returns, each followed by a closing
 * sample equal to its first. It also checks the wavetable banks that list wave indices, and
 * `ResetUserWavetable`. Waves 0, 3 and 15 are checked sample by sample; all the other waves are
 * checked for range and spectrum. Banks are checked for layout and for crossfades that keep their
 * level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>

#include "Spectrum.h"
#include "voice/resources/Resources.h"

namespace ostra {
namespace {

TEST(Waves, TellingRows) {
  const uint8_t* square = Wave(0);
  for (int i = 0; i <= 63; ++i) EXPECT_EQ(square[i], 2) << i;
  EXPECT_EQ(square[64], 128);
  for (int i = 65; i <= 127; ++i) EXPECT_EQ(square[i], 255) << i;

  const double pi = std::acos(-1.0);
  const uint8_t* sine = Wave(3);
  for (int i = 0; i < 128; ++i) {
    // The clamp is needed at both peaks: 127 + 128 = 255 at i = 32, and 127 − 128 = −1 at i = 96
    // becomes 0.
    const double v = std::clamp(std::round(127.0 + 128.0 * std::sin(2.0 * pi * i / 128.0)), 0.0, 255.0);
    EXPECT_NEAR(sine[i], v, 1.0) << i;
  }
  EXPECT_EQ(sine[0], 127);
  EXPECT_EQ(sine[32], 255);
  EXPECT_NEAR(sine[64], 128, 1);
  EXPECT_EQ(sine[96], 0);

  const uint8_t* ramp = Wave(15);
  EXPECT_EQ(ramp[0], 24);
  EXPECT_EQ(ramp[127], 255);
  for (int i = 1; i < 128; ++i) {
    // Each step of the ramp is 1 or 2, so 127 steps cover the 231 between 24 and 255.
    const int step = ramp[i] - ramp[i - 1];
    EXPECT_GE(step, 1) << i;
    EXPECT_LE(step, 2) << i;
  }
}

TEST(Waves, EveryWaveClosesOnItsFirstSample) {
  for (int w = 0; w < kNumWaves; ++w) {
    EXPECT_EQ(Wave(w)[128], Wave(w)[0]) << w;
  }
}

TEST(Waves, DesignedWavesUseTheRangeAndKeepHighHarmonicsLow) {
  const std::set<int> drawn = {0, 3, 15};  // drawn directly, not band-limited
  for (int w = 0; w < kNumWaves; ++w) {
    if (drawn.count(w)) continue;
    const uint8_t* wave = Wave(w);
    const auto [lo, hi] = std::minmax_element(wave, wave + 128);
    // Peak scaled to +-126 around the centre: at least one side reaches it.
    EXPECT_TRUE(*lo <= 3 || *hi >= 253) << w;
    const auto m = test::HarmonicMagnitudes(wave, 128);
    double total = 0.0;
    double top = 0.0;
    // Harmonics 1 to 64 cover a 128-sample cycle up to Nyquist; `total` and `top` hold energy
    // (squared magnitudes).
    for (int k = 1; k <= 64; ++k) {
      total += m[k] * m[k];
      if (k >= 40) top += m[k] * m[k];
    }
    // Above harmonic 40 only the rounding noise remains.
    EXPECT_LT(std::sqrt(top), 1.0) << w;
    EXPECT_GT(std::sqrt(total), 15.0) << w;  // not flat
  }
}

// Byte 0 is the segment count n; bytes 1 to n + 1 are wave indices; all later bytes up to
// `kWavetableBankSize` are zero. For example, bank 17 has n = 8 and nine indices.
TEST(Wavetables, BanksListSegmentsPlusOneValidWaves) {
  for (int b = 0; b < kNumWavetableBanks; ++b) {
    const uint8_t* bank = wav_res_wavetables + b * kWavetableBankSize;
    const int n = bank[0];
    EXPECT_TRUE(n == 4 || n == 8 || n == 16) << b;
    for (int j = 1; j <= n + 1; ++j) EXPECT_LT(bank[j], kNumWaves) << b << "/" << j;
    for (int j = n + 2; j < kWavetableBankSize; ++j) EXPECT_EQ(bank[j], 0) << b << "/" << j;
  }
  const uint8_t bank0[] = {16, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14};
  const uint8_t bank14[] = {16, 120, 120, 114, 114, 115, 115, 115, 115, 115,
                            115, 115, 115, 115, 115, 115, 115, 115};
  const uint8_t bank17[] = {8, 122, 123, 123, 124, 125, 126, 126, 126, 3};
  EXPECT_TRUE(std::equal(bank0, bank0 + 18, wav_res_wavetables));
  EXPECT_TRUE(std::equal(bank14, bank14 + 18, wav_res_wavetables + 14 * kWavetableBankSize));
  EXPECT_TRUE(std::equal(bank17, bank17 + 10, wav_res_wavetables + 17 * kWavetableBankSize));
}

// Neighbours in a bank are crossfaded: their fundamentals are in phase, so
// the midpoint of a crossfade keeps most of the level of its two ends.
TEST(Wavetables, CrossfadesBetweenNeighboursDoNotCollapse) {
  for (int b = 0; b < kNumWavetableBanks; ++b) {
    const uint8_t* bank = wav_res_wavetables + b * kWavetableBankSize;
    // Pairs j with j + 1, so n segments use all n + 1 listed waves.
    for (int j = 1; j <= bank[0]; ++j) {
      const uint8_t* a = Wave(bank[j]);
      const uint8_t* c = Wave(bank[j + 1]);
      std::array<uint8_t, 128> mid{};
      // The sum of two bytes fits in an int, and halving it keeps the midpoint within 0 to 255.
      for (int i = 0; i < 128; ++i) mid[i] = static_cast<uint8_t>((a[i] + c[i]) / 2);
      double rms_a = 0, rms_c = 0, rms_mid = 0;
      for (int i = 0; i < 128; ++i) {
        rms_a += (a[i] - 128.0) * (a[i] - 128.0);
        rms_c += (c[i] - 128.0) * (c[i] - 128.0);
        rms_mid += (mid[i] - 128.0) * (mid[i] - 128.0);
      }
      // The accumulators hold sums of squares, so the square root of each is proportional to its
      // RMS.
      EXPECT_GT(std::sqrt(rms_mid), 0.5 * std::sqrt(std::min(rms_a, rms_c)))
          << "bank " << b << " waves " << int(bank[j]) << " -> " << int(bank[j + 1]);
    }
  }
}

TEST(UserWavetable, ResetCopiesTheFirstEightWavesAndNothingMore) {
  // One guard byte on each side, set to 0xA5, reveals any write outside the area.
  std::array<uint8_t, kUserWavetableSize + 2> area;
  area.fill(0xA5);
  ResetUserWavetable(area.data() + 1);
  EXPECT_EQ(area.front(), 0xA5);
  EXPECT_EQ(area.back(), 0xA5);
  EXPECT_TRUE(std::equal(area.begin() + 1, area.end() - 1, wav_res_waves));
  // Wave 7 ends the area with its closing sample.
  EXPECT_EQ(area[kUserWavetableSize], Wave(7)[128]);
  EXPECT_EQ(kUserWavetableSize, 1032);
}

}  // namespace
}  // namespace ostra
