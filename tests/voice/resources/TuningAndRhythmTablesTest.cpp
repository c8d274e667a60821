/*
 * Checks the resource tables that the note, arpeggiator and groove code read. Each slot of
 * lookup_table_table must point at its named table, and ScaleTable and GrooveTable must agree with
 * those slots and return null outside their range. Spot values then pin down the scale offsets,
 * the FM ratios, the signed groove bytes, the arpeggiator patterns, the clock divisions and the
 * ping step codes.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "voice/resources/Resources.h"

namespace ostra {
namespace {

TEST(LookupTableTable, SlotsReachTheirTables) {
  EXPECT_EQ(lookup_table_table[kLookupLfoIncrements], lut_res_lfo_increments);
  EXPECT_EQ(lookup_table_table[kLookupEnvPortamentoIncrements], lut_res_env_portamento_increments);
  EXPECT_EQ(lookup_table_table[kLookupOscillatorIncrements], lut_res_oscillator_increments);
  EXPECT_EQ(lookup_table_table[kLookupFmFrequencyRatios], lut_res_fm_frequency_ratios);
  EXPECT_EQ(lookup_table_table[kLookupArpeggiatorPatterns], lut_res_arpeggiator_patterns);

  // This list is in tuning order, starting at tuning 1. Kafi and yaman each appear twice, so
  // tunings 13 and 16 share one table and tunings 12 and 32 share another. The paired spot checks
  // below rely on this.
  const int16_t* const scales[kNumScales] = {
      lut_res_scale_just, lut_res_scale_pythagorean, lut_res_scale_1_4_eb,
      lut_res_scale_1_4_e, lut_res_scale_1_4_ea, lut_res_scale_bhairav,
      lut_res_scale_gunakri, lut_res_scale_marwa, lut_res_scale_shree,
      lut_res_scale_purvi, lut_res_scale_bilawal, lut_res_scale_yaman,
      lut_res_scale_kafi, lut_res_scale_bhimpalasree, lut_res_scale_darbari,
      lut_res_scale_kafi, lut_res_scale_rageshree, lut_res_scale_khamaj,
      lut_res_scale_mimal, lut_res_scale_parameshwari, lut_res_scale_rangeshwari,
      lut_res_scale_gangeshwari, lut_res_scale_kameshwari, lut_res_scale_palas_kafi,
      lut_res_scale_natbhairav, lut_res_scale_m_kauns, lut_res_scale_bairagi,
      lut_res_scale_b_todi, lut_res_scale_chandradeep, lut_res_scale_kaushik_todi,
      lut_res_scale_jogeshwari, lut_res_scale_yaman};
  for (int tuning = 1; tuning <= kNumScales; ++tuning) {
    EXPECT_EQ(ScaleTable(tuning), scales[tuning - 1]) << tuning;
    // The slots of lookup_table_table have a different pointer type from the scale tables, so both
    // sides are compared as untyped addresses.
    EXPECT_EQ(static_cast<const void*>(lookup_table_table[kLookupScaleBase + tuning - 1]),
              static_cast<const void*>(scales[tuning - 1]))
        << tuning;
  }
  const int16_t* const grooves[kNumGrooveTemplates] = {
      lut_res_groove_swing, lut_res_groove_shuffle, lut_res_groove_push,
      lut_res_groove_lag, lut_res_groove_human, lut_res_groove_monkey};
  for (int g = 0; g < kNumGrooveTemplates; ++g) {
    EXPECT_EQ(GrooveTable(g), grooves[g]) << g;
    EXPECT_EQ(static_cast<const void*>(lookup_table_table[kLookupGrooveBase + g]),
              static_cast<const void*>(grooves[g]))
        << g;
  }
  // Equal temperament (0) and values past the last scale have no table.
  EXPECT_EQ(ScaleTable(0), nullptr);
  // Tuning 0 and any value past the last scale have no table, so ScaleTable returns null for them.
  EXPECT_EQ(ScaleTable(kNumScales + 1), nullptr);
  EXPECT_EQ(GrooveTable(kNumGrooveTemplates), nullptr);
}

TEST(Scales, RowsKeepTheRootAndMarkOmittedNotes) {
  // Every scale keeps the root untouched.
  for (int tuning = 1; tuning <= kNumScales; ++tuning) {
    EXPECT_EQ(ScaleTable(tuning)[0], 0) << tuning;
  }
  // Spot checks across the rows, read through the unsigned pointer table as
  // the note handling does.
  struct Case {
    int tuning;
    int note;
    int16_t offset;
  };
  const Case cases[] = {
      {1, 3, 20},   {1, 4, -17},  {2, 11, 12},   {3, 11, -64},  {5, 9, -64},
      {6, 2, kNoteOutsideScale},  {13, 2, -22},  {14, 10, 22},  {16, 2, -22},
      {32, 6, 15},  {12, 6, 15},  {31, 4, -17},  {31, 7, kNoteOutsideScale},
  };
  for (const Case& c : cases) {
    // The slot is unsigned, so casting to int16_t is what recovers negative offsets such as -17
    // and the kNoteOutsideScale marker.
    const auto raw = lookup_table_table[kLookupScaleBase + c.tuning - 1][c.note];
    EXPECT_EQ(static_cast<int16_t>(raw), c.offset) << c.tuning << "/" << c.note;
  }
}

TEST(FmRatios, RangeEndsAndUnison) {
  // The ratios are in 1/256 units, so 256 means 1:1, 32 means 1/8 and 2048 means 8. The index is
  // the range plus 12, which puts unison at index 6. The value 514 is just above 512, which is
  // exact 2:1.
  EXPECT_EQ(lut_res_fm_frequency_ratios[0], 32);     // range -12: 1/8
  EXPECT_EQ(lut_res_fm_frequency_ratios[12], 514);   // range 0: a detuned 2:1
  EXPECT_EQ(lut_res_fm_frequency_ratios[6], 256);    // unison
  EXPECT_EQ(lut_res_fm_frequency_ratios[24], 2048);  // range +12: 8
  // The ratios rise strictly, so a higher range never gives a lower ratio.
  for (int i = 1; i < kFmFrequencyRatiosSize; ++i) {
    EXPECT_GT(lut_res_fm_frequency_ratios[i], lut_res_fm_frequency_ratios[i - 1]) << i;
  }
}

TEST(Grooves, OffsetsAreReadAsSignedLowBytes) {
  for (int g = 0; g < kNumGrooveTemplates; ++g) {
    for (int s = 0; s < kGrooveSize; ++s) {
      const int16_t v = GrooveTable(g)[s];
      // The low byte, read as signed, must equal the whole value, so every groove offset fits in
      // -128...127.
      EXPECT_EQ(static_cast<int8_t>(v & 0xFF), v) << g << "/" << s;
    }
  }
  // Swing alternates in pairs, shuffle step by step.
  for (int s = 0; s < kGrooveSize; ++s) {
    // The test s & 2 gives the pattern +, +, -, - over each four steps, while s & 1 alternates on
    // every step.
    EXPECT_EQ(lut_res_groove_swing[s], (s & 2) ? -127 : 127) << s;
    EXPECT_EQ(lut_res_groove_shuffle[s], (s & 1) ? -127 : 127) << s;
  }
  EXPECT_EQ(lut_res_groove_push[7], 88);
  EXPECT_EQ(lut_res_groove_lag[7], -127);
  EXPECT_EQ(lut_res_groove_human[13], -127);
  EXPECT_EQ(lut_res_groove_monkey[15], -84);
}

TEST(Rhythms, PatternsDivisionsAndPingCodes) {
  EXPECT_EQ(lut_res_arpeggiator_patterns[0], 0x5555);
  EXPECT_EQ(lut_res_arpeggiator_patterns[7], 0x5249);
  EXPECT_EQ(lut_res_arpeggiator_patterns[14], 0xD101);

  // There are twelve divisions, falling strictly from 96 to 1.
  const uint8_t expected_divisions[kNumClockDivisions] = {96, 48, 32, 24, 16, 12, 8, 6, 4, 3, 2, 1};
  for (int d = 0; d < kNumClockDivisions; ++d) {
    EXPECT_EQ(clock_divisions[d], expected_divisions[d]) << d;
  }

  const uint8_t ping4[] = {4, 1, 8, 2};
  const uint8_t ping8[] = {4, 1, 8, 8, 2, 4, 8, 2};
  for (int i = 0; i < kFourStepSequenceSize; ++i) EXPECT_EQ(four_step_sequence[i], ping4[i]);
  for (int i = 0; i < kEightStepSequenceSize; ++i) EXPECT_EQ(eight_step_sequence[i], ping8[i]);
}

}  // namespace
}  // namespace ostra
