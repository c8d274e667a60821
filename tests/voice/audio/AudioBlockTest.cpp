#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "voice/Part.h"
#include "voice/RandomState.h"

namespace ostra {
namespace {

constexpr int kBlock = 40;
constexpr uint8_t kA4 = 69;
constexpr double kSampleRate = 39215.686274509804;

// A part attached to an audio ring as the engine attaches it, on the
// external clock so that keys play directly.
class AudioBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    part.AttachRandomState(&random);
    part.AttachAudioRing(ring, &write_index);
    part.sequencer_settings().tempo = 0;
  }

  // Renders `blocks` blocks and returns what they wrote to the ring.
  std::vector<uint8_t> Render(int blocks) {
    std::vector<uint8_t> out;
    for (int b = 0; b < blocks; ++b) {
      const uint16_t start = write_index;
      part.ProcessBlockInternal(true);
      EXPECT_EQ(write_index, (start + kBlock) % 512);
      for (int i = 0; i < kBlock; ++i) {
        out.push_back(ring[(start + i) % 512]);
      }
    }
    return out;
  }

  uint16_t random = kRandomStateReset;
  uint8_t ring[512] = {};
  uint16_t write_index = 0;
  Part part;
};

TEST_F(AudioBlock, WithoutRenderNothingIsWrittenAndTheGlideWaits) {
  for (uint8_t& s : ring) {
    s = 0xa5;
  }
  part.NoteOn(48, 100);
  part.system_settings().portamento = 20;
  part.NoteOn(72, 100);
  const uint16_t pitch = part.voice().current_pitch();
  ASSERT_NE(pitch, 72 * 128);

  for (int b = 0; b < 20; ++b) {
    part.ProcessBlockInternal(false);
  }
  EXPECT_EQ(write_index, 0);
  for (uint8_t s : ring) {
    ASSERT_EQ(s, 0xa5);
  }
  EXPECT_EQ(part.voice().current_pitch(), pitch);

  part.ProcessBlockInternal(true);
  EXPECT_EQ(write_index, kBlock);
  EXPECT_GT(part.voice().current_pitch(), pitch);
}

TEST_F(AudioBlock, WriteIndexWrapsAt512) {
  Render(13);
  EXPECT_EQ(write_index, 13 * kBlock - 512);
}

TEST_F(AudioBlock, HeldKeySoundsAndTheMixFeedsTheAudioSource) {
  part.NoteOn(kA4, 100);
  const std::vector<uint8_t> out = Render(50);
  uint8_t lo = 255, hi = 0;
  for (uint8_t s : out) {
    lo = s < lo ? s : lo;
    hi = s > hi ? s : hi;
  }
  EXPECT_GT(hi - lo, 100);  // two saws an octave apart, full swing

  const uint8_t first = part.mix_buffer()[0];
  part.ProcessBlockInternal(false);
  EXPECT_EQ(part.voice().source(kSourceAudio), first);
}

// Counts rising edges and returns the mean period in samples.
double Period(const std::vector<uint8_t>& out) {
  int first = -1, last = -1, edges = 0;
  for (size_t i = 1; i < out.size(); ++i) {
    if (out[i] > out[i - 1] + 50) {
      if (first < 0) {
        first = static_cast<int>(i);
      } else {
        ++edges;
      }
      last = static_cast<int>(i);
    }
  }
  return edges ? static_cast<double>(last - first) / edges : 0;
}

TEST_F(AudioBlock, SquareSubsSoundOneAndTwoOctavesBelowOscillator1) {
  const struct {
    uint8_t shape;
    double hz;
  } cases[] = {{kSubSquare1, 220}, {kSubSquare2, 110}, {kSubPulse2, 110}};
  for (const auto& c : cases) {
    part.Init();
    SetUp();
    Patch& patch = part.patch();
    patch.osc1Shape = kShapeNone;  // only the sub is heard
    patch.osc2Shape = kShapeNone;
    patch.mixSubShape = c.shape;
    patch.mixSubLevel = 63;
    part.NoteOn(kA4, 100);  // oscillator 1 at 440 Hz
    EXPECT_NEAR(Period(Render(200)), kSampleRate / c.hz, 1.0)
        << "sub shape " << int(c.shape);
  }
}

TEST_F(AudioBlock, Crush8HoldsEightSampleSteps) {
  Patch& patch = part.patch();
  patch.mixOperator = kOperatorCrush8;
  patch.mixSubLevel = 40;  // the sub is crushed with the oscillators
  part.NoteOn(kA4, 100);
  const std::vector<uint8_t> out = Render(20);
  int changes_inside_steps = 0, changes_between_steps = 0;
  for (size_t i = 1; i < out.size(); ++i) {
    if (out[i] != out[i - 1]) {
      (i % 8 == 0 ? changes_between_steps : changes_inside_steps) += 1;
    }
  }
  EXPECT_EQ(changes_inside_steps, 0);
  EXPECT_GT(changes_between_steps, 50);

  // With noise the steps are no longer flat: noise is added after the crush.
  patch.mixNoiseLevel = 20;
  const std::vector<uint8_t> noisy = Render(20);
  changes_inside_steps = 0;
  for (size_t i = 1; i < noisy.size(); ++i) {
    changes_inside_steps += i % 8 != 0 && noisy[i] != noisy[i - 1];
  }
  EXPECT_GT(changes_inside_steps, 100);
}

TEST_F(AudioBlock, DuoWithOneKeyLeavesOscillator2Silent) {
  part.patch().mixOperator = kOperatorDuo;
  part.patch().mixBalance = 63;  // almost all oscillator 2
  part.NoteOn(kA4, 100);
  const std::vector<uint8_t> single = Render(5);
  EXPECT_EQ(part.oscillator(1).shape(), kShapeNone);
  // Only oscillator 1's 3/256 share moves the mix.
  int lo = 255, hi = 0;
  for (uint8_t s : single) {
    lo = s < lo ? s : lo;
    hi = s > hi ? s : hi;
  }
  EXPECT_LE(hi - lo, 3);

  part.NoteOn(kA4 + 7, 100);  // now oscillator 1 plays A, oscillator 2 E
  Render(1);
  EXPECT_EQ(part.oscillator(1).shape(), part.patch().osc2Shape);
  EXPECT_EQ(part.oscillator(0).note(), kA4);
}

// The share of samples that come back within a small tolerance one
// `period` later.
double RepeatsAtPeriod(const std::vector<uint8_t>& out, double period) {
  const int p = static_cast<int>(period + 0.5);
  int same = 0, total = 0;
  for (size_t i = 0; i + p < out.size(); ++i) {
    same += std::abs(out[i] - out[i + p]) <= 24;
    ++total;
  }
  return static_cast<double>(same) / total;
}

TEST_F(AudioBlock, SyncResetsOscillator2WithOscillator1) {
  Patch& patch = part.patch();
  patch.mixOperator = kOperatorSync;
  patch.mixBalance = 63;
  patch.osc2Range = 5;  // a fourth above, restarted at oscillator 1's rate
  part.NoteOn(kA4, 100);
  // With sync the mix repeats at oscillator 1's period (440 Hz) although
  // oscillator 2 runs at another pitch; without it, it does not.
  EXPECT_GT(RepeatsAtPeriod(Render(200), kSampleRate / 440), 0.8);
  patch.mixOperator = kOperatorSum;
  EXPECT_LT(RepeatsAtPeriod(Render(200), kSampleRate / 440), 0.5);
}

// Oscillator 1 switched under "Sync" to a model that has no cycle to sync
// to: oscillator 2 must run free, not go on restarting where the previous
// model's cycles wrapped. Restarts at fixed places in every control block
// would repeat the block (40 samples, a 980 Hz buzz).
TEST_F(AudioBlock, ModelsWithoutSyncOutputReleaseOscillator2) {
  for (const uint8_t shape : {kShapeNone, kShapeFilteredNoise, kShapeVowel}) {
    SCOPED_TRACE(static_cast<int>(shape));
    part.Init();
    SetUp();
    Patch& patch = part.patch();
    patch.mixOperator = kOperatorSync;
    // "Offset" pushes the balance to its top: the mix is oscillator 2 alone.
    patch.modulation[4] = {kSourceOffset, kDestinationMixBalance, 63};
    patch.osc1Shape = kShapeAnalogSaw;
    patch.osc1Range = 24;  // 1760 Hz: oscillator 1 wraps in every block
    patch.osc2Range = 0;
    part.NoteOn(kA4, 100);
    Render(20);

    patch.osc1Shape = shape;
    const std::vector<uint8_t> out = Render(20);
    int repeated_blocks = 0;
    for (size_t b = 1; b < 20; ++b) {
      repeated_blocks += std::equal(out.begin() + (b - 1) * kBlock, out.begin() + b * kBlock,
                                    out.begin() + b * kBlock);
    }
    EXPECT_EQ(repeated_blocks, 0);
  }
}

}  // namespace
}  // namespace ostra
