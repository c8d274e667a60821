// Phase-distortion and resonant formant models.

#include <gtest/gtest.h>

#include <vector>

#include "OscillatorTestSupport.h"
#include "voice/Oscillator.h"
#include "voice/resources/Resources.h"

namespace ostra {
namespace {

constexpr uint32_t kIncrement = 0x02F3A1;

// Renders `samples` samples from phase 0 and the main phase_hi after each.
struct Rendered {
  std::vector<uint8_t> out;
  std::vector<uint16_t> phase_hi;
};

Rendered RenderFromZero(uint8_t shape, uint8_t parameter, int samples) {
  Oscillator osc;
  osc.set_shape(shape);
  osc.set_parameter(parameter);
  osc.set_increment(kIncrement);
  Rendered r;
  r.out = test::Render(osc, samples);
  for (int j = 0; j < static_cast<int>(r.out.size()); ++j) {
    r.phase_hi.push_back(static_cast<uint16_t>((((j + 1) * kIncrement) & 0xFFFFFF) >> 8));
  }
  return r;
}

TEST(CzSaw, ParameterBendsTheSine) {
  // Without the parameter the phase reads the sine straight through; at full
  // parameter a whole cycle of the (raised-cosine) sine is swept in the first
  // eighth of the cycle, which then rests at the bottom.
  const Rendered plain = RenderFromZero(kShapeCzSaw, 0, 400);
  const Rendered bent = RenderFromZero(kShapeCzSaw, 127, 400);
  for (size_t j = 0; j < plain.out.size(); ++j) {
    const int k = plain.phase_hi[j] >> 8;
    ASSERT_NEAR(plain.out[j], wav_res_sine[k], 4) << "sample " << j;
    if (k >= 32) {
      ASSERT_LE(bent.out[j], 6) << "sample " << j;
    }
  }
}

TEST(CzPulse, SecondHalfIsZeroNotCentre) {
  for (uint8_t p : {0, 50, 127}) {
    const Rendered r = RenderFromZero(kShapeCzPulse, p, 2000);
    int second_half = 0;
    for (size_t j = 0; j < r.out.size(); ++j) {
      const uint16_t h = r.phase_hi[j];
      if (h >= 0x8000) {
        ASSERT_EQ(r.out[j], 0) << "P " << int(p) << " sample " << j;
        ++second_half;
      } else if (h <= 0x3FFF) {
        ASSERT_GE(r.out[j], 128) << "P " << int(p) << " sample " << j;
      }
    }
    EXPECT_GT(second_half, 900);
  }
}

TEST(CzSync, SecondHalfIsCentre) {
  const Rendered r = RenderFromZero(kShapeCzSync, 80, 2000);
  bool first_half_moves = false;
  for (size_t j = 0; j < r.out.size(); ++j) {
    if (r.phase_hi[j] >= 0x8000) {
      ASSERT_EQ(r.out[j], 128) << "sample " << j;
    } else {
      first_half_moves |= r.out[j] != 128;
    }
  }
  EXPECT_TRUE(first_half_moves);
}

TEST(CzResonantFamily, WindowsCloseAtTheCycleEnds) {
  // The saw window fades out towards the end of each cycle, the triangle
  // window at both ends.
  const Rendered saw = RenderFromZero(kShapeCzResonant, 90, 4000);
  const Rendered tri = RenderFromZero(kShapeCzTriangle, 90, 4000);
  for (size_t j = 0; j < saw.out.size(); ++j) {
    const uint16_t h = saw.phase_hi[j];
    if (h >= 0xF800) {
      ASSERT_LE(saw.out[j], 8) << "sample " << j;
    }
    if (h >= 0xF800 || h < 0x0800) {
      ASSERT_LE(tri.out[j], 16) << "sample " << j;
    }
  }
}

TEST(CzResonantFamily, FormantRestartsAtEachWrapButNotOnSync) {
  // A wrap restarts the formant, so every cycle starts alike; a sync pulse
  // only restarts the main phase, so the next cycle starts elsewhere in the
  // formant.
  Oscillator free_running;
  free_running.set_shape(kShapeCzResonant);
  free_running.set_parameter(37);
  free_running.set_increment(0x100000);  // exactly 16 samples per cycle
  const auto out = test::Render(free_running, 160);
  // The first wrap comes at sample 15; from there on cycles repeat.
  for (size_t j = 31; j < out.size(); ++j) {
    ASSERT_EQ(out[j], out[j - 16]) << "sample " << j;
  }

  Oscillator synced = free_running;
  synced.Init();
  synced.set_shape(kShapeCzResonant);
  synced.set_parameter(37);
  synced.set_increment(0x100000);
  uint8_t sync_in[test::kBlock] = {};
  sync_in[8] = 1;
  synced.set_sync_in(sync_in);
  uint8_t buffer[test::kBlock];
  synced.Render(buffer);
  // Samples 0–7 follow the free-running cycle; from the pulse on the main
  // phase matches the cycle start again but the formant does not.
  for (int j = 0; j < 8; ++j) {
    EXPECT_EQ(buffer[j], out[j]);
  }
  bool differs = false;
  for (int j = 8; j < 16; ++j) {
    differs |= buffer[j] != out[j - 8];
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace ostra
