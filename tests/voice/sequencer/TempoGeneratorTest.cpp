#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "voice/Part.h"
#include "voice/RandomState.h"

namespace ostra {
namespace {

// Control blocks per tick at 120 BPM: 2^31 of phase per tick, 105140799
// per block.
constexpr double kBlocksPerTickAt120 = 2147483648.0 / 105140799.0;

// Every tick of the step clock, running or not, counts on the LFOs'
// clock-sync counters; this reads the count so far.
int Ticks(const Part& part) { return part.lfo(0).syncTickCounter; }

class TempoGenerator : public ::testing::Test {
 protected:
  void SetUp() override { part.AttachRandomState(&random); }

  // Runs `blocks` control blocks without audio and returns the blocks at
  // which a tick happened (1-based).
  std::vector<int> TickBlocks(int blocks) {
    std::vector<int> at;
    int before = Ticks(part);
    for (int b = 1; b <= blocks; ++b) {
      part.ProcessBlockInternal(false);
      if (Ticks(part) != before) {
        at.push_back(b);
        before = Ticks(part);
      }
    }
    return at;
  }

  uint16_t random = kRandomStateReset;
  Part part;
};

TEST_F(TempoGenerator, At120BpmATickTakesAbout20Point4Blocks) {
  const std::vector<int> ticks = TickBlocks(1000);
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.front(), 21);  // the phase passes 2^31 in block 21
  // 48 ticks per second (24 per quarter note at 2 quarters per second);
  // 1000 blocks are 1.02 s.
  EXPECT_EQ(ticks.size(), 48u);
  for (size_t i = 1; i < ticks.size(); ++i) {
    const int interval = ticks[i] - ticks[i - 1];
    EXPECT_TRUE(interval == 20 || interval == 21) << interval;
  }
}

TEST_F(TempoGenerator, TempoTakesEffectAtTheNextTickAndStopsBelow40) {
  part.sequencer_settings().tempo = 240;
  // The first tick still comes at the old rate; from then on twice as fast.
  std::vector<int> ticks = TickBlocks(21 + 10 * 11);
  ASSERT_GE(ticks.size(), 2u);
  EXPECT_EQ(ticks[0], 21);
  const int interval = ticks[1] - ticks[0];
  EXPECT_TRUE(interval == 10 || interval == 11) << interval;

  part.sequencer_settings().tempo = 39;  // external clock
  EXPECT_TRUE(TickBlocks(500).empty());
}

// With the clock running, each interval between ticks is stretched by the
// groove offset of the step the clock stood on when the interval opened.
TEST_F(TempoGenerator, SwingStretchesAndShrinksTickIntervals) {
  part.sequencer_settings().grooveTemplate = 0;  // "Swing"
  part.sequencer_settings().grooveAmount = 127;
  part.NoteOn(60, 100);  // starts the clock: step 0 plays at once
  ASSERT_TRUE(part.running());

  int last_tick = 0;
  int ticks_before = Ticks(part);
  uint8_t position_at_last_tick = 0;
  bool have_interval = false;
  int stretched = 0, shrunk = 0;
  for (int b = 1; b <= 3000; ++b) {
    const uint8_t position = part.position();
    part.ProcessBlockInternal(false);
    if (Ticks(part) == ticks_before) {
      continue;
    }
    ticks_before = Ticks(part);
    if (have_interval) {
      // Swing: +31 on steps 0, 1, 4, 5 …, −32 on steps 2, 3, 6, 7 ….
      const bool late = (position_at_last_tick & 2) == 0;
      const int offset = late ? 31 : -32;
      const double expected = kBlocksPerTickAt120 * (128 + offset) / 128;
      EXPECT_NEAR(b - last_tick, expected, 1.0)
          << "interval opened on step " << int(position_at_last_tick);
      (late ? stretched : shrunk) += 1;
    }
    have_interval = true;
    last_tick = b;
    position_at_last_tick = position;
  }
  EXPECT_GT(stretched, 20);
  EXPECT_GT(shrunk, 20);
  EXPECT_TRUE(part.running());
}

TEST_F(TempoGenerator, GrooveAmountZeroKeepsTheGridStraight) {
  part.sequencer_settings().grooveTemplate = 4;  // "Human"
  part.sequencer_settings().grooveAmount = 0;
  part.NoteOn(60, 100);
  const std::vector<int> ticks = TickBlocks(2000);
  for (size_t i = 1; i < ticks.size(); ++i) {
    EXPECT_NEAR(ticks[i] - ticks[i - 1], kBlocksPerTickAt120, 1.0);
  }
}

}  // namespace
}  // namespace ostra
