#include <gtest/gtest.h>

#include "voice/MixerOperators.h"

namespace ostra {
namespace {

uint8_t MixOne(uint8_t op, uint8_t b, uint8_t x1, uint8_t x2,
               uint8_t ping_code = kNoPingCode) {
  uint8_t a[1] = {x1};
  const uint8_t c[1] = {x2};
  MixOscillators(op, b, ping_code, a, c, 1);
  return a[0];
}

TEST(MixerOperators, SampleValues) {
  const struct {
    uint8_t op;
    uint8_t b;
    uint8_t x1;
    uint8_t x2;
    uint8_t expected;
  } cases[] = {
      // Balance mix, b = 128 at the initial balance: (x1·127 + x2·128) >> 8.
      {kOperatorSum, 128, 200, 100, 149},
      {kOperatorSync, 128, 200, 100, 149},
      {kOperatorCrush4, 128, 200, 100, 149},
      {kOperatorCrush8, 128, 200, 100, 149},
      {kOperatorDuo, 128, 200, 100, 149},
      {kOperatorSum, 0, 200, 100, 199},
      {kOperatorSum, 255, 200, 100, 99},
      // Ring: signed product re-centred, then balanced against x1.
      {kOperatorRing, 255, 255, 255, 190},  // 127·127 >> 8 = 63 → 191
      {kOperatorRing, 255, 0, 255, 63},     // −128·127 >> 8 = −64 → 64
      {kOperatorRing, 0, 200, 17, 199},
      // XOR with the balance byte.
      {kOperatorXor, 0, 173, 173, 0},
      {kOperatorXor, 0x0f, 0xf0, 0x00, 0xff},
      // Fuzz: y through the distortion curve.
      {kOperatorFuzz, 255, 128, 128, 127},  // curve[128] = 128
      {kOperatorFuzz, 255, 40, 40, 1},      // curve[40] = 2
      {kOperatorFuzz, 0, 200, 100, 149},    // (y·255) >> 8 with y = 150
      // Fold: y shifted by half a cycle.
      {kOperatorFold, 255, 100, 100, 227},  // 100 + 128 = 228
      {kOperatorFold, 255, 255, 255, 125},  // 254 + 128 wraps to 126
      // Bits: y with its low bits masked by b >> 5.
      {kOperatorBits, 0, 200, 100, 150},
      {kOperatorBits, 96, 200, 100, 144},   // mask 0xF8
      {kOperatorBits, 224, 255, 255, 128},  // only the top bit is left
      {kOperatorBits, 255, 200, 100, 128},
      {kOperatorBits, 255, 100, 100, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MixOne(c.op, c.b, c.x1, c.x2), c.expected)
        << "operator " << int(c.op) << " b " << int(c.b) << " x1 " << int(c.x1)
        << " x2 " << int(c.x2);
  }
}

TEST(MixerOperators, PingCodeSelectsTheOscillators) {
  const struct {
    uint8_t code;
    uint8_t expected;
  } cases[] = {
      {kPingOscillator1 | kPingOscillator2, 149},  // balance mix
      {kPingOscillator1 | kPingSub, 199},          // (x1·255) >> 8
      {kPingOscillator2 | kPingNoise, 99},         // (x2·255) >> 8
      {kPingSub, 128},
      {kPingNoise, 128},
      {0, 128},
  };
  for (uint8_t op = kOperatorPing2; op <= kOperatorPingSeq; ++op) {
    for (const auto& c : cases) {
      EXPECT_EQ(MixOne(op, 128, 200, 100, c.code), c.expected)
          << "operator " << int(op) << " code " << int(c.code);
    }
  }
}

// "Ping 4": counter mod 4 = 0 sub only (doubled), 1 oscillator 2 only,
// 2 noise only (doubled), 3 oscillator 1 only.
TEST(MixerOperators, Ping4CyclesWithTheNoteCounter) {
  const struct {
    uint8_t mix;
    uint8_t sub;
    uint8_t noise;
  } expected[] = {{128, 200, 0}, {99, 0, 0}, {128, 0, 60}, {199, 0, 0}};
  for (int counter = 0; counter < 12; ++counter) {
    const uint8_t code =
        PingCode(kOperatorPing4, static_cast<uint8_t>(counter), 0);
    const auto& e = expected[counter % 4];
    EXPECT_EQ(MixOne(kOperatorPing4, 128, 200, 100, code), e.mix) << counter;
    EXPECT_EQ(PingSubLevel(100, code), e.sub) << counter;
    EXPECT_EQ(PingNoiseLevel(30, code), e.noise) << counter;
  }
}

TEST(MixerOperators, PingCodesOfEachOperator) {
  // "Ping 2" alternates the oscillators; sub and noise always sound.
  EXPECT_EQ(PingCode(kOperatorPing2, 0, 0), 13);
  EXPECT_EQ(PingCode(kOperatorPing2, 1, 0), 14);
  EXPECT_EQ(PingCode(kOperatorPing2, 254, 0), 13);
  EXPECT_EQ(PingCode(kOperatorPing8, 3, 0), 8);
  EXPECT_EQ(PingCode(kOperatorPing8, 12, 0), 2);
  // "Ping Seq" takes the step value (the high nibble of "Seq").
  EXPECT_EQ(PingCode(kOperatorPingSeq, 7, 0xb0), 0xb);
  for (uint8_t op = kOperatorSum; op <= kOperatorDuo; ++op) {
    const uint8_t code = PingCode(op, 5, 0xf0);
    EXPECT_EQ(code, kNoPingCode);
    EXPECT_EQ(PingSubLevel(100, code), 100);
    EXPECT_EQ(PingNoiseLevel(30, code), 30);
  }
  // Sub and noise with the oscillators: their own level.
  EXPECT_EQ(PingSubLevel(100, 13), 100);
  EXPECT_EQ(PingNoiseLevel(30, 13), 30);
  EXPECT_EQ(PingNoiseLevel(30, 9), 30);
}

TEST(MixerOperators, CrushHoldsTheFirstSampleOfEachGroup) {
  uint8_t buffer[40];
  for (int i = 0; i < 40; ++i) {
    buffer[i] = static_cast<uint8_t>(i * 3);
  }
  CrushSamples(buffer, 40, 8);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(buffer[i], (i / 8) * 8 * 3) << i;
  }
}

}  // namespace
}  // namespace ostra
