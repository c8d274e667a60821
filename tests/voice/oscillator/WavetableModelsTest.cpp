// "Analog" shapes, the pulse-width square and the wavetable models.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "OscillatorTestSupport.h"
#include "voice/Oscillator.h"
#include "voice/resources/Resources.h"

namespace ostra {
namespace {

constexpr uint32_t kIncrement = 0x0A1234;  // an arbitrary, uneven step

std::vector<uint8_t> RenderAt(uint8_t shape, uint8_t parameter, uint8_t note, int samples = 400) {
  Oscillator osc;
  osc.set_shape(shape);
  osc.set_parameter(parameter);
  osc.set_note(note);
  osc.set_increment(kIncrement);
  return test::Render(osc, samples);
}

TEST(SimpleWavetable, SineInBothSlotsFromNote108) {
  // From note 108 every family reads the sine alone, so the three shapes
  // agree; one note lower each still has some of its own table.
  for (uint8_t note : {108, 115, 124, 127}) {
    const auto saw = RenderAt(kShapeAnalogSaw, 0, note);
    EXPECT_EQ(saw, RenderAt(kShapeAnalogSquare, 0, note)) << "note " << int(note);
    EXPECT_EQ(saw, RenderAt(kShapeAnalogTriangle, 0, note)) << "note " << int(note);
  }
  const auto saw = RenderAt(kShapeAnalogSaw, 0, 107);
  EXPECT_NE(saw, RenderAt(kShapeAnalogSquare, 0, 107));
  EXPECT_NE(saw, RenderAt(kShapeAnalogTriangle, 0, 107));
}

TEST(SimpleWavetable, ParameterLiftsTheBottomOfTheWave) {
  // (The square with a parameter is the pulse-width model, tested below.)
  constexpr uint8_t kP = 100;
  for (uint8_t shape : {kShapeAnalogSaw, kShapeAnalogTriangle}) {
    const auto plain = RenderAt(shape, 0, 60);
    const auto lifted = RenderAt(shape, kP, 60);
    ASSERT_LT(*std::min_element(plain.begin(), plain.end()), kP);
    for (size_t j = 0; j < plain.size(); ++j) {
      uint8_t expected = plain[j];
      if (plain[j] < kP) {
        expected = shape == kShapeAnalogSaw ? plain[j] + kP / 2 : kP;
      }
      ASSERT_EQ(lifted[j], expected) << kOscillatorShapeNames[shape] << " sample " << j;
    }
  }
}

TEST(AnalogSquare, ParameterZeroAndOneAreDifferentModels) {
  const auto square = RenderAt(kShapeAnalogSquare, 0, 48, 4000);
  const auto pulse = RenderAt(kShapeAnalogSquare, 1, 48, 4000);
  EXPECT_NE(square, pulse);
  // The pulse-width model runs at half rate: samples come in equal pairs.
  bool square_has_odd_steps = false;
  for (size_t j = 0; j < pulse.size(); j += 2) {
    ASSERT_EQ(pulse[j], pulse[j + 1]) << "sample " << j;
    square_has_odd_steps |= square[j] != square[j + 1];
  }
  EXPECT_TRUE(square_has_odd_steps);
  // Both are close to a 50 % duty cycle.
  for (const auto* wave : {&square, &pulse}) {
    const auto [lo, hi] = std::minmax_element(wave->begin(), wave->end());
    const int mid = (*lo + *hi) / 2;
    const double high = std::count_if(wave->begin(), wave->end(), [&](uint8_t s) { return s > mid; });
    EXPECT_NEAR(high / wave->size(), 0.5, 0.05);
  }
}

// The pulse-width model from its description, for a sine in both slots.
std::vector<uint8_t> SinePulseReference(uint8_t parameter, uint8_t note, int samples) {
  const uint8_t xf = static_cast<uint8_t>(((note - 12) & 15) * 16);
  int scale = 192 - parameter / 2;
  if (note > 64) {
    const int n4 = (note * 4) % 256;
    scale = (scale * (255 - n4) + n4 * 102) >> 8;
    scale = (scale * (255 - n4) + n4 * 102) >> 8;
  }
  auto s = [&](uint16_t x) {
    const int i = x >> 8;
    const int f = x & 255;
    const int v = (wav_res_sine[i] * (255 - f) + wav_res_sine[i + 1] * f) >> 8;
    return ((v * (255 - xf) + v * xf) >> 8) * scale >> 8;
  };
  std::vector<uint8_t> out;
  uint32_t phase = 0;
  const uint16_t width = static_cast<uint16_t>(0x8000 + parameter * 256);
  while (static_cast<int>(out.size()) < samples) {
    phase = (phase + 2 * kIncrement) & 0xFFFFFF;
    const uint16_t phi = static_cast<uint16_t>(phase >> 8);
    const uint8_t v = static_cast<uint8_t>(s(phi) - 128 - s(static_cast<uint16_t>(phi + width)));
    out.push_back(v);
    out.push_back(v);
  }
  return out;
}

TEST(AnalogSquare, PulseWidthModelUsesTheSineFromNote92) {
  for (uint8_t note : {92, 100, 127}) {
    for (uint8_t p : {1, 64, 127}) {
      EXPECT_EQ(RenderAt(kShapeAnalogSquare, p, note), SinePulseReference(p, note, 400))
          << "note " << int(note) << " P " << int(p);
    }
  }
  EXPECT_NE(RenderAt(kShapeAnalogSquare, 64, 91), SinePulseReference(64, 91, 400));
}

TEST(AnalogSquare, PulseWidthSyncAppliesPerPair) {
  Oscillator osc;
  osc.set_shape(kShapeAnalogSquare);
  osc.set_parameter(30);
  osc.set_note(60);
  osc.set_increment(0x7F0000);  // wraps within two samples of doubled steps
  uint8_t sync_in[test::kBlock] = {};
  uint8_t sync_out[test::kBlock];
  sync_in[7] = 1;  // the odd sample of pair 3
  osc.set_sync_in(sync_in);
  osc.set_sync_out(sync_out);
  osc.set_phase(0x500000);
  uint8_t buffer[test::kBlock];
  osc.Render(buffer);

  uint32_t phase = 0x500000;
  for (int k = 0; k < test::kBlock / 2; ++k) {
    const uint32_t sum = phase + 0xFE0000;
    EXPECT_EQ(sync_out[2 * k], sum >> 24) << "pair " << k;
    EXPECT_EQ(sync_out[2 * k + 1], 0) << "pair " << k;
    phase = k == 3 ? 0 : (sum & 0xFFFFFF);
  }
  EXPECT_EQ(osc.phase(), phase);
}

// The user wavetable with waves a and b in its first two slots.
std::vector<uint8_t> UserWavetable(uint8_t wave_a, uint8_t wave_b) {
  std::vector<uint8_t> ram(kUserWavetableSize, 0);
  std::copy(Wave(wave_a), Wave(wave_a) + kWaveSize, ram.begin());
  std::copy(Wave(wave_b), Wave(wave_b) + kWaveSize, ram.begin() + kWaveSize);
  return ram;
}

struct BankCase {
  uint8_t shape;
  uint8_t parameter;
  uint8_t wave_a;  // the two waves the parameter falls between
  uint8_t wave_b;
  uint8_t user_parameter;  // a "User Wavetable" parameter with the same blend
};

class InterpolatedWavetable : public ::testing::TestWithParam<BankCase> {};

TEST_P(InterpolatedWavetable, BlendsTheBanksWaves) {
  const BankCase c = GetParam();
  const std::vector<uint8_t> ram = UserWavetable(c.wave_a, c.wave_b);
  Oscillator user;
  user.set_user_wavetable(ram.data());
  user.set_shape(kShapeUserWavetable);
  user.set_parameter(c.user_parameter);
  user.set_increment(kIncrement);
  EXPECT_EQ(RenderAt(c.shape, c.parameter, 60), test::Render(user, 400));
}

INSTANTIATE_TEST_SUITE_P(
    Banks, InterpolatedWavetable,
    ::testing::Values(BankCase{11, 0, 15, 0, 0},      // bank 0, first segment
                      BankCase{11, 60, 6, 7, 8},      // bank 0, halfway through segment 7
                      BankCase{15, 100, 52, 53, 4},   // bank 4 (8 segments)
                      BankCase{18, 30, 71, 72, 12},   // bank 7
                      BankCase{25, 80, 82, 83, 8},    // bank 8 (4 segments)
                      BankCase{34, 127, 126, 3, 15})); // bank 17, last segment

TEST(UserWavetable, LastZoneStaysInsideTheRam) {
  // Zone 7 blends the last wave with itself.
  std::vector<uint8_t> ram(kUserWavetableSize);
  for (size_t i = 0; i < ram.size(); ++i) {
    ram[i] = static_cast<uint8_t>(i * 37);
  }
  auto render = [&](uint8_t p) {
    Oscillator osc;
    osc.set_user_wavetable(ram.data());
    osc.set_shape(kShapeUserWavetable);
    osc.set_parameter(p);
    osc.set_increment(kIncrement);
    return test::Render(osc, 400);
  };
  const auto last = render(112);
  EXPECT_EQ(render(127), last);
  EXPECT_NE(render(111), last);
}

}  // namespace
}  // namespace ostra
