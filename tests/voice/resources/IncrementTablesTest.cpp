#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>

#include "voice/resources/Resources.h"

namespace ostra {
namespace {

// The internal rate is 20 MHz / 510; the control rate 1/40 of it.
constexpr double kSampleRate = 20000000.0 / 510.0;
constexpr double kControlRate = kSampleRate / 40.0;

TEST(IncrementTables, OscillatorIncrementsFollowThePitchRule) {
  for (int i = 0; i < kOscillatorIncrementsSize; ++i) {
    const double f = 440.0 * std::pow(2.0, (116.0 + i / 8.0 - 69.0) / 12.0);
    EXPECT_EQ(lut_res_oscillator_increments[i], std::floor(65536.0 * f / kSampleRate)) << i;
  }
  EXPECT_EQ(lut_res_oscillator_increments[0], 11104);
  EXPECT_EQ(lut_res_oscillator_increments[48], 15704);
  EXPECT_EQ(lut_res_oscillator_increments[96], 22209);
  // One octave up is twice the base increment within the rounding.
  EXPECT_NEAR(lut_res_oscillator_increments[96], 2 * lut_res_oscillator_increments[0], 1);
}

TEST(IncrementTables, LfoIncrementsFollowTheRateRule) {
  for (int i = 0; i < kLfoIncrementsSize; ++i) {
    const double expected = std::floor(65536.0 * 0.0625 * std::pow(1600.0, i / 127.0) / kControlRate);
    EXPECT_EQ(lut_res_lfo_increments[i], expected) << i;
  }
  EXPECT_EQ(lut_res_lfo_increments[0], 4);
  EXPECT_EQ(lut_res_lfo_increments[64], 172);
  EXPECT_EQ(lut_res_lfo_increments[127], 6684);
}

TEST(IncrementTables, EnvelopeIncrementsHitTheAnchorsAndNeverRise) {
  const std::map<int, uint16_t> anchors = {
      {0, 65535}, {1, 18904}, {2, 16417}, {8, 7525}, {16, 3066}, {32, 713},
      {48, 223}, {64, 85}, {80, 37}, {96, 18}, {112, 9}, {127, 1}};
  for (const auto& [i, v] : anchors) {
    EXPECT_EQ(lut_res_env_portamento_increments[i], v) << i;
  }
  // Every time value is a distinct, longer time while the integer
  // resolution allows it (down to 18 at value 96); below that the 16 values
  // 112 ... 127 share the 9 increments 9 ... 1, so a value may repeat, but
  // at most twice and never rising.
  std::map<uint16_t, int> uses;
  for (int i = 1; i < kEnvPortamentoIncrementsSize; ++i) {
    const uint16_t prev = lut_res_env_portamento_increments[i - 1];
    const uint16_t cur = lut_res_env_portamento_increments[i];
    if (i <= 96) {
      EXPECT_LT(cur, prev) << i;
    } else {
      EXPECT_LE(cur, prev) << i;
    }
    ++uses[cur];
  }
  for (const auto& [value, count] : uses) {
    EXPECT_LE(count, 2) << value;
  }
}

TEST(IncrementTables, TempoIncrementsAreExactFor24TicksPerQuarter) {
  // floor(2^31 * 24 * (bpm / 60) / (Fs / 40)) with Fs / 40 = 50000 / 51,
  // computed exactly in integers.
  for (int bpm = kTempoMin; bpm <= kTempoMax; ++bpm) {
    const uint64_t expected = (uint64_t{1} << 31) * 24 * bpm * 51 / (60 * 50000);
    EXPECT_EQ(lut_res_tempo_phase_increment[bpm - kTempoMin], expected) << bpm;
  }
  EXPECT_EQ(lut_res_tempo_phase_increment[120 - kTempoMin], 105140799u);
  EXPECT_EQ(lut_res_tempo_phase_increment[0], 35046933u);
  EXPECT_EQ(lut_res_tempo_phase_increment[80], 3 * lut_res_tempo_phase_increment[0]);
}

}  // namespace
}  // namespace ostra
