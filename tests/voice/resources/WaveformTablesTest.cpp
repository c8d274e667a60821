/*
 * Checks the 8-bit lookup tables against the rules they were built from: the sine table, the
 * band-limited square, saw and triangle families, the `waveform_table` pointer index, the signed
 * formant grids, the vowel records, the distortion curve and the exponential envelope. Each
 * 256-step table carries a 257th sample equal to sample 0, so index 256 can be read. Spectral
 * checks use `test::HarmonicMagnitudes` over one 256-sample cycle. Other checks pin exact samples,
 * monotonic runs or mirror symmetry. `waveform_table` is checked by pointer identity, entry by
 * entry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "Spectrum.h"
#include "voice/resources/Resources.h"

namespace ostra {
namespace {

using test::HarmonicMagnitudes;

// The curve starts at its minimum: i = 0 gives 128 − 126 = 2, i = 128 gives 254 (253 ± 1 after
// rounding), and i = 192 gives exactly 128 because the cosine is 0 there.
TEST(Sine, RaisedCosineFromTheMinimum) {
  const double pi = std::acos(-1.0);
  for (int i = 0; i < 256; ++i) {
    EXPECT_NEAR(wav_res_sine[i], 128.0 - 126.0 * std::cos(2.0 * pi * i / 256.0), 1.0) << i;
  }
  EXPECT_EQ(wav_res_sine[0], 2);
  EXPECT_NEAR(wav_res_sine[64], 129, 1);
  EXPECT_NEAR(wav_res_sine[128], 253, 1);
  EXPECT_EQ(wav_res_sine[192], 128);
  EXPECT_EQ(wav_res_sine[256], wav_res_sine[0]);
}

// One row of the parameterised spectral test: a table, the last harmonic it may carry and whether
// its even harmonics must be absent.
struct BandLimitedCase {
  const char* name;
  const uint8_t* table;
  int highest_harmonic;  // last harmonic present
  bool odd_only;
};

// Lets gtest print a failing parameter by its case name instead of dumping the struct bytes.
void PrintTo(const BandLimitedCase& c, std::ostream* os) { *os << c.name; }

class BandLimited : public ::testing::TestWithParam<BandLimitedCase> {};

TEST_P(BandLimited, HarmonicsStopAtTheZoneLimit) {
  const BandLimitedCase& c = GetParam();
  EXPECT_EQ(c.table[256], c.table[0]);
  const auto m = HarmonicMagnitudes(c.table, 256);
  // The last allowed harmonic must be no weaker than half of a 1/k² fall-off from the fundamental;
  // with m[1] ≈ 69 and a limit of 8, the bound is 0.5 · 69 / 64 ≈ 0.54.
  EXPECT_GT(m[c.highest_harmonic], 0.5 * m[1] / c.highest_harmonic / c.highest_harmonic);
  // Starts at 2 so the fundamental is never tested against the noise floor.
  for (int k = 2; k < static_cast<int>(m.size()); ++k) {
    // Rounding to 8 bits leaves a noise floor well below a quarter step.
    if (k > c.highest_harmonic || (c.odd_only && k % 2 == 0)) {
      EXPECT_LT(m[k], 0.25) << c.name << " harmonic " << k;
    }
  }
}

// The name generator turns each case into a test suffix such as `saw_3`, so a failure names its
// table.
INSTANTIATE_TEST_SUITE_P(
    Families, BandLimited,
    ::testing::Values(
        BandLimitedCase{"saw_0", wav_res_bandlimited_saw_0, 127, false},
        BandLimitedCase{"saw_2", wav_res_bandlimited_saw_2, 127, false},
        BandLimitedCase{"saw_3", wav_res_bandlimited_saw_3, 52, false},
        BandLimitedCase{"saw_4", wav_res_bandlimited_saw_4, 21, false},
        BandLimitedCase{"saw_5", wav_res_bandlimited_saw_5, 8, false},
        BandLimitedCase{"square_0", wav_res_bandlimited_square_0, 127, true},
        BandLimitedCase{"square_3", wav_res_bandlimited_square_3, 51, true},
        BandLimitedCase{"square_4", wav_res_bandlimited_square_4, 21, true},
        BandLimitedCase{"square_5", wav_res_bandlimited_square_5, 7, true},
        BandLimitedCase{"triangle_0", wav_res_bandlimited_triangle_0, 9, true},
        BandLimitedCase{"triangle_4", wav_res_bandlimited_triangle_4, 9, true},
        BandLimitedCase{"triangle_5", wav_res_bandlimited_triangle_5, 7, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Sampling the middle of each quarter cycle (32, 96, 160, 224) proves that every zone rises across
// the cycle.
TEST(BandLimited, SawsShareTheirFundamentalAndRise) {
  const uint8_t* saws[] = {wav_res_bandlimited_saw_0, wav_res_bandlimited_saw_1,
                           wav_res_bandlimited_saw_2, wav_res_bandlimited_saw_3,
                           wav_res_bandlimited_saw_4, wav_res_bandlimited_saw_5};
  for (const uint8_t* saw : saws) {
    // Fundamental 69 / 127 of full scale, the same in every zone so the
    // zone crossfade keeps the level.
    EXPECT_NEAR(test::HarmonicMagnitude(saw, 256, 1), 69.0, 1.0);
    EXPECT_LT(saw[32], saw[96]);
    EXPECT_LT(saw[96], saw[160]);
    EXPECT_LT(saw[160], saw[224]);
  }
}

// Minimum at 0 and maximum at 128; the loop runs to 256 so the closing sample is held to the same
// bounds.
TEST(BandLimited, TriangleRisesFromMinimumToMaximum) {
  const uint8_t* tris[] = {wav_res_bandlimited_triangle_0, wav_res_bandlimited_triangle_3,
                           wav_res_bandlimited_triangle_4, wav_res_bandlimited_triangle_5};
  for (const uint8_t* t : tris) {
    for (int i = 1; i <= 256; ++i) {
      EXPECT_GE(t[i], t[0]) << i;
      EXPECT_LE(t[i], t[128]) << i;
    }
    EXPECT_LT(t[0], 8);
    EXPECT_GT(t[128], 248);
  }
}

// A zone is added to a family base. Square and saw zone 6, and triangle zone 6, fall back to the
// sine; triangle zones 0 to 2 share one table. The PWM saw family is shifted by one zone: zone z
// yields saw z + 1, so its zone 5 is the sine.
TEST(WaveformTable, FamilyBasePlusZoneSelectsTheTable) {
  const uint8_t* squares[] = {wav_res_bandlimited_square_0, wav_res_bandlimited_square_1,
                              wav_res_bandlimited_square_2, wav_res_bandlimited_square_3,
                              wav_res_bandlimited_square_4, wav_res_bandlimited_square_5,
                              wav_res_sine};
  const uint8_t* saws[] = {wav_res_bandlimited_saw_0, wav_res_bandlimited_saw_1,
                           wav_res_bandlimited_saw_2, wav_res_bandlimited_saw_3,
                           wav_res_bandlimited_saw_4, wav_res_bandlimited_saw_5, wav_res_sine};
  const uint8_t* triangles[] = {wav_res_bandlimited_triangle_0, wav_res_bandlimited_triangle_0,
                                wav_res_bandlimited_triangle_0, wav_res_bandlimited_triangle_3,
                                wav_res_bandlimited_triangle_4, wav_res_bandlimited_triangle_5,
                                wav_res_sine};
  for (int zone = 0; zone <= 6; ++zone) {
    EXPECT_EQ(waveform_table[kWaveformSquareBase + zone], squares[zone]) << zone;
    EXPECT_EQ(waveform_table[kWaveformSawBase + zone], saws[zone]) << zone;
    EXPECT_EQ(waveform_table[kWaveformTriangleBase + zone], triangles[zone]) << zone;
  }
  for (int zone = 0; zone <= 5; ++zone) {
    EXPECT_EQ(waveform_table[kWaveformPwmSawBase + zone], saws[zone + 1]) << zone;
  }
  // The formant tables hold signed bytes, so their addresses are cast to the table's `uint8_t`
  // pointer type before being compared.
  EXPECT_EQ(waveform_table[kWaveformFormantSine],
            reinterpret_cast<const uint8_t*>(wav_res_formant_sine));
  EXPECT_EQ(waveform_table[kWaveformFormantSquare],
            reinterpret_cast<const uint8_t*>(wav_res_formant_square));
  EXPECT_EQ(waveform_table[kWaveformSine], wav_res_sine);
  EXPECT_EQ(waveform_table[kWaveformVowelData], wav_res_vowel_data);
  EXPECT_EQ(waveform_table[kWaveformDistortion], wav_res_distortion);
  EXPECT_EQ(waveform_table[kWaveformEnvExpo], wav_res_env_expo);
  EXPECT_EQ(waveform_table[kWaveformLinearisation], wav_res_linearisation);
  EXPECT_EQ(waveform_table[kWaveformWaves], wav_res_waves);
  EXPECT_EQ(waveform_table[kWaveformWavetables], wav_res_wavetables);
  EXPECT_EQ(waveform_table[kWaveformVersionStamp], wav_res_version);
}

// The grid is 16 phase rows by 16 amplitude columns at `p * 16 + a`. Rows 0 and 8 are zero, rows 5
// to 7 mirror rows 3 to 1, and rows 9 to 15 negate rows 1 to 7. For example, row 6, column 15
// equals row 2's 45, and row 10, column 15 is −45.
TEST(FormantTables, SineRowsFollowTheQuarterCycle) {
  const int8_t row1[] = {0, 2, 2, 3, 3, 4, 5, 6, 7, 8, 10, 12, 14, 17, 20, 24};
  const int8_t row2[] = {0, 3, 4, 5, 6, 7, 9, 10, 12, 15, 18, 21, 26, 31, 37, 45};
  const int8_t row3[] = {0, 4, 5, 6, 8, 9, 11, 13, 16, 19, 23, 28, 34, 40, 49, 58};
  const int8_t row4[] = {0, 5, 6, 7, 8, 10, 12, 15, 17, 21, 25, 30, 36, 44, 53, 63};
  const int8_t* quarter[] = {nullptr, row1, row2, row3, row4};
  for (int a = 0; a < 16; ++a) {
    for (int p = 1; p <= 4; ++p) {
      EXPECT_EQ(wav_res_formant_sine[p * 16 + a], quarter[p][a]) << p << "/" << a;
    }
    EXPECT_EQ(wav_res_formant_sine[0 * 16 + a], 0);
    EXPECT_EQ(wav_res_formant_sine[8 * 16 + a], 0);
    for (int p = 5; p <= 7; ++p) {
      EXPECT_EQ(wav_res_formant_sine[p * 16 + a], wav_res_formant_sine[(8 - p) * 16 + a]);
    }
    for (int p = 9; p <= 15; ++p) {
      EXPECT_EQ(wav_res_formant_sine[p * 16 + a], -wav_res_formant_sine[(p - 8) * 16 + a]);
    }
  }
}

// The first eight phase rows give +levels[a] and the last eight give −levels[a]; for example, p =
// 9, a = 15 gives −16.
TEST(FormantTables, SquareIsPositiveThenNegative) {
  const int8_t levels[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 8, 9, 11, 13, 16};
  for (int p = 0; p < 16; ++p) {
    for (int a = 0; a < 16; ++a) {
      EXPECT_EQ(wav_res_formant_square[p * 16 + a], p < 8 ? levels[a] : -levels[a]);
    }
  }
}

// Record v starts at `v * kVowelRecordSize`; record 8 is checked byte for byte as the last one.
TEST(VowelData, RecordsLayOutFormantsLevelsAndNoise) {
  // Vowel 0: F 27, 40, 89, levels 15, 13, 1, no noise; vowel 8 is the noisy one.
  const uint8_t first[] = {27, 40, 89, 15, 13, 1, 0};
  const uint8_t last[] = {6, 73, 99, 7, 3, 14, 9};
  for (int j = 0; j < kVowelRecordSize; ++j) {
    EXPECT_EQ(wav_res_vowel_data[j], first[j]);
    EXPECT_EQ(wav_res_vowel_data[8 * kVowelRecordSize + j], last[j]);
  }
  for (int v = 0; v < kNumVowels; ++v) {
    // Bytes 3 to 5 of every record are levels, held to 4 bits.
    for (int j = 3; j < 6; ++j) {
      EXPECT_LE(wav_res_vowel_data[v * kVowelRecordSize + j], 15) << v;
    }
  }
  EXPECT_EQ(wav_res_vowel_data[7 * kVowelRecordSize + 6], 3);
}

// Rails at 2 (samples 0 to 63), 3 (64 to 79) and 254 (200 to 255), never falling. The curve is
// point-symmetric about 128: d[128 − i] + d[128 + i] = 256, for example 48 at 112 and 208 at 144.
TEST(Distortion, SoftClipperAnchorsSymmetryAndRails) {
  for (int i = 0; i <= 63; ++i) EXPECT_EQ(wav_res_distortion[i], 2) << i;
  for (int i = 64; i <= 79; ++i) EXPECT_EQ(wav_res_distortion[i], 3) << i;
  for (int i = 200; i <= 255; ++i) EXPECT_EQ(wav_res_distortion[i], 254) << i;
  const int anchors[][2] = {{88, 8},    {112, 48},  {120, 83},  {128, 128},
                            {136, 173}, {144, 208}, {160, 242}, {184, 253}};
  for (const auto& a : anchors) EXPECT_EQ(wav_res_distortion[a[0]], a[1]) << a[0];
  for (int i = 1; i < kDistortionSize; ++i) {
    EXPECT_GE(wav_res_distortion[i], wav_res_distortion[i - 1]) << i;
  }
  for (int i = 1; i < 128; ++i) {
    EXPECT_EQ(wav_res_distortion[128 - i] + wav_res_distortion[128 + i], 256) << i;
  }
}

// Entry i is floor(255 · (1 − e^(−5i/256)) / (1 − e^(−5))); i = 1 gives 4.97, so 4. The rule gives
// 254.97 at i = 255, so the loop stops before it and entries 255 and 256 are pinned to 255
// separately.
TEST(EnvExpo, CurveFollowsTheRuleAndClosesAtFullScale) {
  const double norm = 1.0 - std::exp(-5.0);
  for (int i = 0; i < 255; ++i) {
    const double v = 255.0 * (1.0 - std::exp(-5.0 * i / 256.0)) / norm;
    // The 1e-9 nudge keeps a value that should land exactly on an integer from flooring one step
    // low through floating-point error.
    EXPECT_EQ(wav_res_env_expo[i], static_cast<int>(std::floor(v + 1e-9))) << i;
  }
  EXPECT_EQ(wav_res_env_expo[0], 0);
  EXPECT_EQ(wav_res_env_expo[1], 4);
  EXPECT_EQ(wav_res_env_expo[2], 9);
  EXPECT_EQ(wav_res_env_expo[120], 232);
  EXPECT_EQ(wav_res_env_expo[255], 255);
  EXPECT_EQ(wav_res_env_expo[256], 255);
  for (int i = 1; i < kEnvExpoSize; ++i) {
    EXPECT_GE(wav_res_env_expo[i], wav_res_env_expo[i - 1]) << i;
  }
}

}  // namespace
}  // namespace ostra
