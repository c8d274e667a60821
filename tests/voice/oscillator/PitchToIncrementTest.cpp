#include <gtest/gtest.h>

#include "voice/Oscillator.h"
#include "voice/resources/Resources.h"

namespace ostra {
namespace {

uint32_t IncrementOf(int16_t pitch) {
  uint32_t increment = 0;
  uint8_t note = 0;
  Oscillator::PitchToIncrement(pitch, &increment, &note);
  return increment;
}

uint8_t NoteOf(int16_t pitch) {
  uint32_t increment = 0;
  uint8_t note = 0;
  Oscillator::PitchToIncrement(pitch, &increment, &note);
  return note;
}

TEST(PitchToIncrement, TableAnchors) {
  // Note 116 is the first entry; an octave below halves it with an empty low byte.
  EXPECT_EQ(IncrementOf(14848), 11104u << 8);
  EXPECT_EQ(IncrementOf(14848 - 1536), 5552u << 8);
  EXPECT_EQ(IncrementOf(14848 - 1536) & 0xFF, 0u);
}

struct IncrementCase {
  int16_t pitch;
  int entry;     // table entry below the pitch
  int fraction;  // sixteenths of the way to the next entry
  int shifts;    // octaves below the table
  uint8_t note;
};

class PitchToIncrementCases : public ::testing::TestWithParam<IncrementCase> {};

TEST_P(PitchToIncrementCases, InterpolatesFoldsAndShifts) {
  const IncrementCase c = GetParam();
  const uint32_t a = lut_res_oscillator_increments[c.entry];
  const uint32_t b = lut_res_oscillator_increments[c.entry + 1];
  const uint32_t inc16 = a + (((b - a) * c.fraction * 16) >> 8);
  const uint32_t expected = c.shifts >= 24 ? 0 : (inc16 << 8) >> c.shifts;
  EXPECT_EQ(IncrementOf(c.pitch), expected) << "pitch " << c.pitch;
  EXPECT_EQ(NoteOf(c.pitch), c.note) << "pitch " << c.pitch;
}

INSTANTIATE_TEST_SUITE_P(
    Pitches, PitchToIncrementCases,
    ::testing::Values(
        IncrementCase{14848 + 24, 1, 8, 0, 116},       // halfway between entries 1 and 2
        IncrementCase{16383, 95, 15, 0, 127},          // top of the range
        IncrementCase{16384, 0, 0, 0, 116},            // folds to note 116, not wrapping
        IncrementCase{16384 + 1536 + 5, 0, 5, 0, 116}, // two folds
        IncrementCase{32767, 63, 15, 0, 123},          // folds eleven octaves
        IncrementCase{14848 - 3072 + 16, 1, 0, 2, 92}, // bits shifted into the low byte
        IncrementCase{8832, 8, 0, 4, 69},              // A4
        IncrementCase{0, 32, 0, 10, 12},               // lowest zone note
        IncrementCase{-1, 31, 15, 10, 12},             // negative: note stays 12
        IncrementCase{-32768, 0, 0, 31, 12}));         // shifted out entirely

TEST(PitchToIncrement, RisesMonotonicallyAndHalvesPerOctave) {
  uint32_t previous = 0;
  for (int p = 0; p <= 16383; ++p) {
    const uint32_t inc = IncrementOf(static_cast<int16_t>(p));
    ASSERT_GE(inc, previous) << "pitch " << p;
    previous = inc;
    if (p + 1536 <= 16383 && p < 14848) {
      ASSERT_EQ(inc, IncrementOf(static_cast<int16_t>(p + 1536)) >> 1) << "pitch " << p;
    }
  }
}

}  // namespace
}  // namespace ostra
