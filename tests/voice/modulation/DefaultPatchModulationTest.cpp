#include <gtest/gtest.h>

#include <algorithm>

#include "voice/Part.h"
#include "voice/RandomState.h"

namespace ostra {
namespace {

// The initial patch played through the whole control block, as the engine
// drives it: what a player hears of the modulation.
class DefaultPatch : public ::testing::Test {
 protected:
  void SetUp() override {
    part.AttachRandomState(&random);
    part.AttachAudioRing(ring, &write_index);
    part.sequencer_settings().tempo = 0;  // keys reach the voice directly
    for (int i = 0; i < 2; ++i) {
      part.UpdateLfoRate(static_cast<uint8_t>(i));
    }
  }
  void Blocks(int n) {
    for (int i = 0; i < n; ++i) {
      part.ProcessBlockInternal(true);
    }
  }

  uint16_t random = kRandomStateReset;
  uint8_t ring[512] = {};
  uint16_t write_index = 0;
  Part part;
};

TEST_F(DefaultPatch, HeldKeySettlesToASteadyLevelAndItsReleaseFades) {
  part.NoteOn(60, 100);
  Blocks(2000);  // two seconds
  const Voice& v = part.voice();
  // "Env 2" sustain 180 into the VCA, then velocity 200 at amount 16.
  EXPECT_EQ(v.source(kSourceEnv2), 180);
  EXPECT_EQ(v.vca_level(), (((255 * 180) >> 8) * 240) >> 8);
  const uint8_t held = v.vca_level();
  Blocks(100);
  EXPECT_EQ(v.vca_level(), held);
  EXPECT_EQ(v.OscillatorPitch(0), 60 * 128);  // no vibrato with the wheel down

  part.NoteOff(60, 0);
  uint8_t previous = held;
  int blocks = 0;
  while (v.envelope(1).stage != kStageDead && blocks < 5000) {
    Blocks(1);
    EXPECT_LE(v.vca_level(), previous);
    previous = v.vca_level();
    ++blocks;
  }
  EXPECT_EQ(v.envelope(1).stage, kStageDead);
  EXPECT_EQ(v.vca_level(), 0);
  EXPECT_GT(blocks, 20);  // a fade, not a click
}

TEST_F(DefaultPatch, ModWheelBringsInSymmetricVibrato) {
  part.NoteOn(60, 100);
  part.voice().set_source(kSourceModWheel, 254);
  int low = 1 << 20, high = -(1 << 20);
  for (int i = 0; i < 400; ++i) {  // more than one cycle of LFO 1
    Blocks(1);
    const int pitch = part.voice().OscillatorPitch(0);
    low = std::min(low, pitch);
    high = std::max(high, pitch);
  }
  // 15 · (LFO 1 − 128) on "VCO Coarse": about ±0.93 semitone.
  EXPECT_NEAR(high - 60 * 128, 118, 2);
  EXPECT_NEAR(60 * 128 - low, 120, 2);
}

}  // namespace
}  // namespace ostra
