#include <gtest/gtest.h>

#include "voice/Part.h"
#include "voice/resources/Resources.h"

namespace ostra {
namespace {

// Glides from `from` to `to` at glide time `time` and counts the control
// blocks until the pitch lands; fails if it ever passes the target.
int BlocksToLand(uint16_t from, uint16_t to, uint8_t time, int16_t* increment) {
  Part part;
  Voice& voice = part.voice();
  voice.NoteOn(from, 100, 0, true);
  voice.NoteOn(to, 100, time, false);
  *increment = voice.glide_increment();
  const bool rising = to > from;
  for (int blocks = 1; blocks < 100000; ++blocks) {
    voice.StepGlide();
    if (voice.current_pitch() == to) {
      // Landed; a falling glide clears its increment one block later, when
      // it would go below the target.
      voice.StepGlide();
      EXPECT_EQ(voice.current_pitch(), to);
      EXPECT_EQ(voice.glide_increment(), 0);
      return blocks;
    }
    if ((voice.current_pitch() < to) != rising) {
      ADD_FAILURE() << "passed the target at block " << blocks;
      return -1;
    }
  }
  return -1;
}

TEST(Glide, IncrementAndLandingFollowTheGlideTime) {
  const struct {
    uint16_t from;
    uint16_t to;
    uint8_t time;
    int16_t increment;
    int blocks;
  } cases[] = {
      // Increment magnitude rounds to 0: one unit per block.
      {7680, 7808, 127, 1, 128},
      {7808, 7680, 127, -1, 128},
      // (18904 · 1536) >> 16 = 443: the fourth block overshoots and lands.
      {6144, 7680, 1, 443, 4},
      // (18904 · −1536) >> 16 rounds down to −444.
      {7680, 6144, 1, -444, 4},
      // A glide time past the table takes its slowest entry.
      {1000, 9000, 200, 1, 8000},
  };
  for (const auto& c : cases) {
    int16_t increment = 0;
    const int blocks = BlocksToLand(c.from, c.to, c.time, &increment);
    EXPECT_EQ(increment, c.increment) << c.from << " -> " << c.to;
    EXPECT_EQ(blocks, c.blocks) << c.from << " -> " << c.to;
  }
}

TEST(Glide, NoPortamentoJumpsStraightToTheTarget) {
  Part part;
  Voice& voice = part.voice();
  voice.NoteOn(5000, 100, 0, true);
  EXPECT_EQ(voice.current_pitch(), 5000);
  voice.StepGlide();
  EXPECT_EQ(voice.current_pitch(), 5000);
  EXPECT_EQ(voice.glide_increment(), 0);
}

}  // namespace
}  // namespace ostra
