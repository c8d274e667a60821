#include <gtest/gtest.h>

#include <vector>

#include "voice/SubOscillator.h"

namespace ostra {
namespace {

// Renders `samples` samples of a constant input `x`, one 40-sample block
// at a time, and returns them.
std::vector<uint8_t> Render(SubOscillator& sub, uint8_t shape, uint8_t level,
                            uint8_t x, int samples) {
  std::vector<uint8_t> out;
  while (static_cast<int>(out.size()) < samples) {
    uint8_t block[40];
    for (uint8_t& s : block) {
      s = x;
    }
    sub.Render(shape, level, block, 40);
    out.insert(out.end(), block, block + 40);
  }
  out.resize(samples);
  return out;
}

SubOscillator Armed() {
  SubOscillator sub;
  sub.Init();
  sub.set_transient_countdown(SubOscillator::kTransientLength);
  return sub;
}

TEST(Transients, LastUntilTheCountdownRunsOut) {
  const struct {
    uint8_t shape;
    int samples;
  } cases[] = {
      {kSubClick, 255},   {kSubGlitch, 255}, {kSubMetallic, 255},
      {kSubPop, 255},     {kSubBlow, 255 * 17},  // 17 samples per count
  };
  for (const auto& c : cases) {
    SubOscillator sub = Armed();
    int samples = 0;
    while (sub.transient_countdown() != 0 && samples < 10000) {
      uint8_t x = 128;
      sub.Render(c.shape, 100, &x, 1);
      ++samples;
    }
    EXPECT_EQ(samples, c.samples) << "shape " << int(c.shape);
  }
}

TEST(Transients, PopDucksTheFirst254SamplesOfANote) {
  SubOscillator sub = Armed();
  // Level 127: o = 254, a = (255·254) >> 8 = 253.
  const std::vector<uint8_t> out = Render(sub, kSubPop, 127, 200, 400);
  for (int i = 0; i < 254; ++i) {
    ASSERT_EQ(out[i], (200 * 2) >> 8) << i;
  }
  EXPECT_EQ(out[254], (200 * 255) >> 8);  // the last count lets go
  for (int i = 255; i < 400; ++i) {
    ASSERT_EQ(out[i], 200) << i;  // the rest of the block is untouched
  }
}

TEST(Transients, LevelZeroLeavesTheSoundAlone) {
  for (uint8_t shape = kSubClick; shape <= kSubPop; ++shape) {
    SubOscillator sub = Armed();
    const std::vector<uint8_t> out = Render(sub, shape, 0, 77, 5000);
    for (uint8_t s : out) {
      ASSERT_EQ(s, 77) << "shape " << int(shape);
    }
    EXPECT_EQ(sub.transient_countdown(), 0) << "shape " << int(shape);
  }
}

TEST(Transients, ClickDucksThenPushesUp) {
  SubOscillator sub = Armed();
  const std::vector<uint8_t> out = Render(sub, kSubClick, 64, 100, 255);
  EXPECT_LT(out[0], 100);         // c = 255
  EXPECT_LT(out[255 - 33], 100);  // c = 33, still ducked
  EXPECT_GT(out[255 - 32], 100);  // c = 32: the push begins
}

TEST(Transients, NothingHappensWithoutATriggeredNote) {
  SubOscillator sub;
  sub.Init();
  for (uint8_t shape = kSubClick; shape <= kSubPop; ++shape) {
    const std::vector<uint8_t> out = Render(sub, shape, 127, 90, 80);
    for (uint8_t s : out) {
      ASSERT_EQ(s, 90);
    }
  }
}

// Counts the rising edges of a square or pulse sub over `samples` samples
// and returns the mean period in samples.
double SubPeriod(uint8_t shape, uint32_t increment, int samples) {
  SubOscillator sub;
  sub.Init();
  sub.set_increment(increment);
  const std::vector<uint8_t> out = Render(sub, shape, 127, 128, samples);
  int first = -1, last = -1, edges = 0;
  for (int i = 1; i < samples; ++i) {
    if (out[i] > out[i - 1] + 50) {
      if (first < 0) {
        first = i;
      } else {
        ++edges;
      }
      last = i;
    }
  }
  return edges ? static_cast<double>(last - first) / edges : 0;
}

TEST(SubOscillatorShapes, TwoOctaveShapesRunAtHalfTheIncrement) {
  const uint32_t increment = 1 << 16;  // 256 samples per cycle
  EXPECT_NEAR(SubPeriod(kSubSquare1, increment, 4000), 256, 0.5);
  EXPECT_NEAR(SubPeriod(kSubPulse1, increment, 4000), 256, 0.5);
  EXPECT_NEAR(SubPeriod(kSubSquare2, increment, 4000), 512, 0.5);
  EXPECT_NEAR(SubPeriod(kSubPulse2, increment, 4000), 512, 0.5);
}

TEST(SubOscillatorShapes, PulseIsHighForThreeQuartersAndTriangleSpansTheRange) {
  SubOscillator sub;
  sub.Init();
  sub.set_increment(1 << 16);
  std::vector<uint8_t> pulse = Render(sub, kSubPulse1, 127, 0, 256);
  int high = 0;
  for (uint8_t s : pulse) {
    high += s > 100;
  }
  EXPECT_NEAR(high, 192, 1);

  sub.Init();
  sub.set_increment(1 << 16);
  std::vector<uint8_t> triangle = Render(sub, kSubTriangle1, 127, 0, 256);
  // Level 127 of 255 against a silent input: the triangle at half scale,
  // falling from the top through the first half cycle.
  EXPECT_GT(triangle[0], 120);
  EXPECT_LT(triangle[127], 5);
  EXPECT_GT(triangle[255], 120);
}

}  // namespace
}  // namespace ostra
