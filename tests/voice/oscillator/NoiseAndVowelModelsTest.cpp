// "Filtered Noise" and "Vowel".

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "OscillatorTestSupport.h"
#include "voice/Oscillator.h"

namespace ostra {
namespace {

Oscillator MakeNoise(uint8_t parameter, uint16_t seed) {
  Oscillator osc;
  osc.set_shape(kShapeFilteredNoise);
  osc.set_parameter(parameter);
  osc.set_seed(seed);
  return osc;
}

TEST(FilteredNoise, SyncRestartsTheSameSeededSequence) {
  // P 63 filters lightly, so that the filter forgets its past within a few
  // samples and the restarted noise shows through.
  Oscillator osc = MakeNoise(63, 0x5A01);
  uint8_t sync_in[test::kBlock] = {};
  sync_in[0] = 1;
  sync_in[20] = 1;
  osc.set_sync_in(sync_in);
  uint8_t a[test::kBlock];
  uint8_t b[test::kBlock];
  osc.Render(a);
  osc.Render(b);
  for (const uint8_t* block : {a, b}) {
    for (int j = 3; j < 20; ++j) {
      EXPECT_LE(std::abs(block[j] - a[j]), 1) << "sample " << j;
      EXPECT_LE(std::abs(block[j + 20] - a[j]), 1) << "sample " << j + 20;
    }
  }
  // Another seed is another sequence.
  Oscillator other = MakeNoise(63, 0x3301);
  other.set_sync_in(sync_in);
  uint8_t c[test::kBlock];
  other.Render(c);
  int differences = 0;
  for (int j = 3; j < 20; ++j) {
    differences += std::abs(c[j] - a[j]) > 1;
  }
  EXPECT_GT(differences, 8);
}

// No pitch, so no cycle for another oscillator to sync to: whatever the
// sync output held before is cleared.
TEST(FilteredNoise, LeavesThePhaseAloneAndWritesNoSyncFlags) {
  Oscillator osc = MakeNoise(30, 0);  // a zero seed is taken as 1
  osc.set_increment(0x123456);
  osc.set_phase(0x0ABCDE);
  uint8_t sync_out[test::kBlock];
  std::fill(sync_out, sync_out + test::kBlock, 3);
  osc.set_sync_out(sync_out);
  uint8_t sync_in[test::kBlock] = {1};
  osc.set_sync_in(sync_in);
  const auto out = test::Render(osc, 4000);
  EXPECT_EQ(osc.phase(), 0x0ABCDEu);
  EXPECT_TRUE(std::all_of(sync_out, sync_out + test::kBlock, [](uint8_t s) { return s == 0; }));
  const auto [lo, hi] = std::minmax_element(out.begin(), out.end());
  EXPECT_GT(*hi - *lo, 20);  // still noise, not stuck at zero
}

TEST(FilteredNoise, LowPassBelow64HighPassAbove) {
  // Share of the energy below 300 Hz: the slow low-pass (P 2) keeps mostly
  // that; the slow high-pass (P 66) removes it compared with the nearly
  // unfiltered noise at P 63.
  const int n = 2048;
  auto low_share = [&](uint8_t p) {
    Oscillator osc = MakeNoise(p, 1);
    return test::BandEnergyFraction(test::Render(osc, n), n, 0, 300);
  };
  const double open = low_share(63);
  EXPECT_GT(low_share(2), 0.6);
  EXPECT_LT(low_share(66), 0.7 * open);
}

Oscillator MakeVowel(uint8_t parameter, const uint16_t* random_state) {
  Oscillator osc;
  osc.set_shape(kShapeVowel);
  osc.set_parameter(parameter);
  osc.SetPitch(45 * 128);
  osc.set_random_state(random_state);
  return osc;
}

TEST(Vowel, FormantsAreSetEveryFourthBlock) {
  // After a reset the formant set is empty until the fourth call.
  Oscillator osc = MakeVowel(40, nullptr);
  const auto out = test::Render(osc, 4 * test::kBlock);
  EXPECT_TRUE(std::all_of(out.begin(), out.begin() + 3 * test::kBlock,
                          [](uint8_t s) { return s == 128; }));
  EXPECT_FALSE(std::all_of(out.begin() + 3 * test::kBlock, out.end(),
                           [](uint8_t s) { return s == 128; }));
  for (size_t j = 0; j < out.size(); j += 2) {
    ASSERT_EQ(out[j], out[j + 1]) << "half rate, sample " << j;
  }
}

TEST(Vowel, FullParameterReachesTheLastVowel) {
  // Vowel 7 has no third formant; vowel 8 has a strong one (a square near
  // 3.5 kHz). Parameter 112 is vowel 7 alone, 127 blends fully into vowel 8.
  const int n = 4096;
  auto third_formant_share = [&](uint8_t p) {
    Oscillator osc = MakeVowel(p, nullptr);
    auto out = test::Render(osc, n + 4 * test::kBlock);
    out.erase(out.begin(), out.begin() + 4 * test::kBlock);
    return test::BandEnergyFraction(out, n, 3300, 3800);
  };
  const double vowel7 = third_formant_share(112);
  const double vowel8 = third_formant_share(127);
  EXPECT_GT(vowel8, 5 * vowel7);
  EXPECT_GT(vowel8, 0.1);
}

TEST(Vowel, RandomStateJittersOnlyNoisyVowels) {
  const uint16_t random_state = 0x9D00;
  for (uint8_t p : {0, 127}) {
    Oscillator steady = MakeVowel(p, nullptr);
    Oscillator jittered = MakeVowel(p, &random_state);
    const bool differs = test::Render(steady, 8000) != test::Render(jittered, 8000);
    // Only the last vowels have a noise depth.
    EXPECT_EQ(differs, p == 127) << "P " << int(p);
  }
}

}  // namespace
}  // namespace ostra
