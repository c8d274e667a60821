// Measured pitch of every pitched model, and hard sync.

#include <gtest/gtest.h>

#include <vector>

#include "OscillatorTestSupport.h"
#include "voice/Oscillator.h"

namespace ostra {
namespace {

using test::Cents;
using test::MeasureFundamental;
using test::PitchToHz;

struct PitchCase {
  uint8_t shape;
  uint8_t parameter;
  int16_t pitch;
  double octave_factor;  // 0.5 for models that sound an octave below
};

void PrintTo(const PitchCase& c, std::ostream* os) {
  *os << kOscillatorShapeNames[c.shape] << " P" << int(c.parameter) << " pitch " << c.pitch;
}

class MeasuredPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(MeasuredPitch, MatchesEqualTemperament) {
  const PitchCase c = GetParam();
  Oscillator osc = test::MakeOscillator(c.shape, c.parameter, c.pitch);
  osc.set_range(24);  // "Linear FM": ratio 1:1
  // One second of sound.
  const std::vector<uint8_t> signal = test::Render(osc, static_cast<int>(test::kSampleRate));
  const double expected = PitchToHz(c.pitch) * c.octave_factor;
  EXPECT_NEAR(Cents(MeasureFundamental(signal), expected), 0.0, 3.0);
}

INSTANTIATE_TEST_SUITE_P(
    Models, MeasuredPitch,
    ::testing::Values(
        PitchCase{kShapeAnalogSaw, 0, 69 * 128, 1.0},       // 440 Hz
        PitchCase{kShapeAnalogSaw, 40, 33 * 128, 1.0},      // 55 Hz, zone 1
        PitchCase{kShapeAnalogSaw, 0, 100 * 128 + 37, 1.0}, // between notes, zone 5
        PitchCase{kShapeAnalogSquare, 0, 57 * 128, 1.0},
        PitchCase{kShapeAnalogSquare, 64, 62 * 128, 1.0},   // pulse-width model
        PitchCase{kShapeAnalogSquare, 1, 81 * 128, 1.0},
        PitchCase{kShapeAnalogTriangle, 20, 45 * 128, 1.0},
        PitchCase{kShapeCzSaw, 90, 60 * 128, 1.0},
        PitchCase{kShapeCzResonant, 60, 48 * 128, 1.0},
        PitchCase{kShapeCzTriangle, 30, 52 * 128, 1.0},
        PitchCase{kShapeCzPulse, 50, 55 * 128, 1.0},
        PitchCase{kShapeCzSync, 100, 43 * 128, 1.0},
        PitchCase{kShapeLinearFm, 40, 64 * 128, 1.0},
        PitchCase{kShapeWavetable1, 70, 69 * 128, 1.0},
        PitchCase{13, 127, 40 * 128, 1.0},
        PitchCase{kShapeWavetable9, 0, 76 * 128, 1.0},
        PitchCase{kShapeWavetable18, 100, 58 * 128, 1.0},
        PitchCase{kShapeUserWavetable, 50, 61 * 128, 1.0},
        PitchCase{kShape8BitLand, 37, 50 * 128, 1.0},
        PitchCase{kShapeCrushedSine, 0, 69 * 128, 1.0},
        PitchCase{kShapeCrushedSine, 127, 47 * 128, 1.0},
        PitchCase{kShapeDirtyPwm, 60, 66 * 128, 1.0},
        // The vowel advances its phase once per pair of samples.
        PitchCase{kShapeVowel, 40, 60 * 128, 0.5}));

TEST(MeasuredPitch, QuadSawPadCentresOnTheNote) {
  // With no spread the three extra saws run one to three steps faster per
  // sample: the sum still repeats at the main pitch within a few cents.
  Oscillator osc = test::MakeOscillator(kShapeQuadSawPad, 0, 57 * 128);
  const double measured = MeasureFundamental(test::Render(osc, 4 * 4096));
  EXPECT_NEAR(Cents(measured, PitchToHz(57 * 128)), 0.0, 10.0);
}

TEST(HardSync, SlaveRestartsAtEveryMasterWrap) {
  Oscillator master = test::MakeOscillator(kShapeAnalogSaw, 0, 50 * 128);
  Oscillator slave = test::MakeOscillator(kShapeAnalogSaw, 0, 57 * 128 + 40);
  uint8_t sync[test::kBlock];
  uint8_t slave_sync_out[test::kBlock];
  master.set_sync_out(sync);
  slave.set_sync_in(sync);
  slave.set_sync_out(slave_sync_out);

  std::vector<uint8_t> slave_signal;
  int resets = 0;
  uint8_t a[test::kBlock];
  uint8_t b[test::kBlock];
  for (int block = 0; block < 980; ++block) {
    master.Render(a);
    const uint32_t phase_before = slave.phase();
    slave.Render(b);
    slave_signal.insert(slave_signal.end(), b, b + test::kBlock);
    // Replay the slave's phase sample by sample from the flags.
    uint32_t phase = phase_before;
    for (int j = 0; j < test::kBlock; ++j) {
      if (sync[j]) {
        phase = slave.increment();
        ++resets;
        ASSERT_EQ(slave_sync_out[j], 0);
      } else {
        phase += slave.increment();
        ASSERT_EQ(slave_sync_out[j], phase >> 24);
        phase &= Oscillator::kPhaseMask;
      }
    }
    ASSERT_EQ(phase, slave.phase());
  }
  // The master wraps at its own pitch, and so the slave repeats at it.
  EXPECT_NEAR(resets, PitchToHz(50 * 128), 2.0);
  EXPECT_NEAR(Cents(MeasureFundamental(slave_signal), PitchToHz(50 * 128)), 0.0, 3.0);
}

TEST(HardSync, SyncOutputCountsWraps) {
  Oscillator osc = test::MakeOscillator(kShapeAnalogSaw, 0, 69 * 128);
  uint8_t flags[test::kBlock];
  osc.set_sync_out(flags);
  uint8_t buffer[test::kBlock];
  int wraps = 0;
  for (int block = 0; block < 980; ++block) {  // 39200 samples
    osc.Render(buffer);
    for (uint8_t f : flags) {
      ASSERT_LE(f, 1);
      wraps += f;
    }
  }
  EXPECT_NEAR(wraps, 440.0 * 39200 / test::kSampleRate, 1.0);
}

}  // namespace
}  // namespace ostra
