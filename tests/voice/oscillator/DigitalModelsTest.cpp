// "None", "Quad Saw Pad", "Linear FM", "8-bit Land", "Crushed Sine", "Dirty PWM".

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "OscillatorTestSupport.h"
#include "voice/Oscillator.h"
#include "voice/resources/Resources.h"

namespace ostra {
namespace {

constexpr uint32_t kIncrement = 0x03A5C3;

Oscillator Make(uint8_t shape, uint8_t parameter, uint32_t increment = kIncrement) {
  Oscillator osc;
  osc.set_shape(shape);
  osc.set_parameter(parameter);
  osc.set_increment(increment);
  return osc;
}

uint8_t TopByteAfter(int j, uint32_t increment = kIncrement) {
  return static_cast<uint8_t>((((j + 1) * increment) & 0xFFFFFF) >> 16);
}

// Silence without a cycle: the phase stays, and whatever the sync output
// held before is cleared, so an oscillator synced to this one runs free.
TEST(None, SilenceWithoutTouchingThePhaseAndNoSyncFlags) {
  Oscillator osc = Make(kShapeNone, 90);
  osc.set_phase(0x123456);
  uint8_t sync_out[test::kBlock];
  std::fill(sync_out, sync_out + test::kBlock, 7);
  osc.set_sync_out(sync_out);
  uint8_t buffer[test::kBlock];
  osc.Render(buffer);
  EXPECT_TRUE(std::all_of(buffer, buffer + test::kBlock, [](uint8_t s) { return s == 128; }));
  EXPECT_TRUE(std::all_of(sync_out, sync_out + test::kBlock, [](uint8_t s) { return s == 0; }));
  EXPECT_EQ(osc.phase(), 0x123456u);
}

TEST(QuadSawPad, SyncResetsOnlyTheMainSaw) {
  // Two pads in the same state, one synced at sample 0 of a block: they
  // then differ by the main saw's share alone.
  Oscillator free_running = Make(kShapeQuadSawPad, 60);
  uint8_t buffer[test::kBlock];
  free_running.Render(buffer);
  Oscillator synced = free_running;
  uint8_t sync_in[test::kBlock] = {1};
  synced.set_sync_in(sync_in);

  const uint32_t start = free_running.phase();
  uint8_t a[test::kBlock];
  uint8_t b[test::kBlock];
  free_running.Render(a);
  synced.Render(b);
  for (int j = 0; j < test::kBlock; ++j) {
    const uint32_t main_a = (start + (j + 1) * kIncrement) & 0xFFFFFF;
    const uint32_t main_b = ((j + 1) * kIncrement) & 0xFFFFFF;
    EXPECT_EQ(a[j] - (main_a >> 18), b[j] - (main_b >> 18)) << "sample " << j;
  }
}

TEST(QuadSawPad, ParameterSpreadsTheSaws) {
  // Zero spread: near-identical saws add up to a full-scale ramp; a wide
  // spread smears them into a softer sum.
  Oscillator tight = Make(kShapeQuadSawPad, 0);
  Oscillator wide = Make(kShapeQuadSawPad, 127);
  const auto t = test::Render(tight, 4000);
  const auto w = test::Render(wide, 4000);
  EXPECT_GE(*std::max_element(t.begin(), t.end()), 240);
  EXPECT_LE(*std::min_element(t.begin(), t.end()), 16);
  EXPECT_NE(t, w);
}

std::vector<uint8_t> RenderFm(uint8_t range, uint8_t parameter) {
  Oscillator osc = Make(kShapeLinearFm, parameter);
  osc.set_range(range);
  return test::Render(osc, 800);
}

TEST(LinearFm, RatioClampsAtBothEnds) {
  // Range bytes: 24 + patch range. Below the table (patch −24 … −13) the
  // ratio stays at 1/8, the table's first entry; above +12 at its last, 8.
  const auto lowest = RenderFm(12, 50);
  for (uint8_t range : {0, 6, 11}) {
    EXPECT_EQ(RenderFm(range, 50), lowest) << "range byte " << int(range);
  }
  const auto highest = RenderFm(36, 50);
  for (uint8_t range : {40, 48, 72, 232, 255}) {
    EXPECT_EQ(RenderFm(range, 50), highest) << "range byte " << int(range);
  }
  EXPECT_NE(RenderFm(13, 50), lowest);
  EXPECT_NE(RenderFm(35, 50), highest);
}

TEST(LinearFm, ZeroDepthIsThePlainCarrier) {
  EXPECT_EQ(RenderFm(0, 0), RenderFm(36, 0));
  const auto carrier = RenderFm(24, 0);
  for (size_t j = 0; j < carrier.size(); ++j) {
    const uint32_t phase = ((j + 1) * kIncrement) & 0xFFFFFF;
    ASSERT_NEAR(carrier[j], wav_res_sine[phase >> 16], 4) << "sample " << j;
  }
}

TEST(LinearFm, CarrierLowByteClearedAtBlockStart) {
  Oscillator osc = Make(kShapeLinearFm, 20);
  osc.set_phase(0x4321FF);
  uint8_t buffer[test::kBlock];
  osc.Render(buffer);
  EXPECT_EQ(osc.phase(), (0x432100u + test::kBlock * kIncrement) & 0xFFFFFF);
}

TEST(EightBitLand, ParameterFoldsThePhaseBits) {
  // Parameter 0 leaves the plain saw; 127 keeps only the top bit, lifted.
  Oscillator plain = Make(kShape8BitLand, 0);
  const auto saw = test::Render(plain, 400);
  for (size_t j = 0; j < saw.size(); ++j) {
    ASSERT_EQ(saw[j], TopByteAfter(static_cast<int>(j))) << "sample " << j;
  }
  Oscillator full = Make(kShape8BitLand, 127);
  const auto square = test::Render(full, 400);
  EXPECT_EQ(std::set<uint8_t>(square.begin(), square.end()), (std::set<uint8_t>{63, 191}));
}

struct CrushCase {
  uint8_t parameter;
  int hold;  // samples each value is held
  bool triangle;
};

class CrushedSine : public ::testing::TestWithParam<CrushCase> {};

TEST_P(CrushedSine, HoldsEachValue) {
  const CrushCase c = GetParam();
  Oscillator osc = Make(kShapeCrushedSine, c.parameter);
  const auto out = test::Render(osc, 400);
  const uint8_t* table = c.triangle ? wav_res_bandlimited_triangle_0 : wav_res_sine;
  for (int j = 0; j < static_cast<int>(out.size()); ++j) {
    if ((j + 1) % c.hold == 0) {
      const uint32_t phase = ((j + 1) * kIncrement) & 0xFFFFFF;
      const int i = phase >> 16;
      const int f = (phase >> 8) & 255;
      ASSERT_EQ(out[j], (table[i] * (255 - f) + table[i + 1] * f) >> 8) << "sample " << j;
    } else {
      ASSERT_EQ(out[j], j == 0 ? 0 : out[j - 1]) << "sample " << j;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Parameters, CrushedSine,
                         ::testing::Values(CrushCase{0, 1, false},     // clean sine
                                           CrushCase{1, 2, false},
                                           CrushCase{63, 64, false},   // longest sine hold
                                           CrushCase{64, 64, true},    // the triangle takes over
                                           CrushCase{100, 28, true},
                                           CrushCase{127, 1, true}));  // clean triangle

TEST(DirtyPwm, ParameterNarrowsThePulse) {
  for (uint8_t p : {0, 64, 127}) {
    Oscillator osc = Make(kShapeDirtyPwm, p, 0x000100);  // two cycles of 65536 samples
    auto out = test::Render(osc, 1 << 17);
    out.resize(1 << 17);
    ASSERT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t s) { return s == 0 || s == 255; }));
    const double high = std::count(out.begin(), out.end(), 255) / static_cast<double>(out.size());
    EXPECT_NEAR(high, (255.0 - (p + 126)) / 256.0, 0.01) << "P " << int(p);
  }
}

}  // namespace
}  // namespace ostra
