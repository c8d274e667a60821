#include <gtest/gtest.h>

#include "voice/modulation/ModulationFixture.h"
#include "voice/resources/Resources.h"

namespace ostra {
namespace {

using Envelopes = ModulationFixture;

// Blocks after the note until each envelope leaves its attack, for a few
// attack time values: the attack increment must wrap the 16-bit phase.
struct AttackCase {
  uint8_t attack;
  int decay_block;  // first block that shows the decay stage
};

class AttackTiming : public ModulationFixture,
                     public ::testing::WithParamInterface<AttackCase> {};

TEST_P(AttackTiming, LeavesTheAttackWhenThePhaseWraps) {
  const AttackCase c = GetParam();
  patch().envelope[0].attack = c.attack;
  patch().envelope[1].attack = c.attack;
  Block();  // the new times reach the envelopes at the end of a block
  voice().NoteOn(60 * 128, 100, 0, true);
  for (int block = 1; block < c.decay_block; ++block) {
    Block();
    ASSERT_EQ(voice().envelope(0).stage, kStageAttack) << "block " << block;
    ASSERT_EQ(voice().envelope(1).stage, kStageAttack) << "block " << block;
  }
  Block();
  EXPECT_EQ(voice().envelope(0).stage, kStageDecay);
  EXPECT_EQ(voice().envelope(1).stage, kStageDecay);
}

INSTANTIATE_TEST_SUITE_P(Table, AttackTiming,
                         ::testing::Values(AttackCase{0, 2}, AttackCase{1, 4},
                                           AttackCase{2, 4}, AttackCase{8, 9},
                                           AttackCase{16, 22}));

TEST_F(Envelopes, AttackZeroIsNearlyFullInTheFirstBlockAndDecaysFromTheSecond) {
  voice().NoteOn(60 * 128, 100, 0, true);
  Block();
  // Phase 65535: the curve's last point (254/255) times the target 255.
  EXPECT_EQ(voice().envelope(0).level, 254 * 255);
  EXPECT_EQ(voice().source(kSourceEnv1), 253);
  EXPECT_EQ(voice().source(kSourceEnv2), 253);
  EXPECT_EQ(voice().envelope(0).stage, kStageAttack);

  Block();
  const Envelope& e = voice().envelope(0);
  EXPECT_EQ(e.stage, kStageDecay);
  EXPECT_EQ(e.startLevel, 254);  // (255 · 255) >> 8
  EXPECT_EQ(e.targetLevel, 40);  // 2 · the initial sustain 20
  EXPECT_EQ(e.increment, lut_res_env_portamento_increments[50]);
}

TEST_F(Envelopes, SustainChangesShowAtOnceWithoutASegment) {
  voice().NoteOn(60 * 128, 100, 0, true);
  for (int i = 0; i < 2000 && voice().envelope(0).stage != kStageSustain; ++i) {
    Block();
  }
  ASSERT_EQ(voice().envelope(0).stage, kStageSustain);
  Block();
  EXPECT_EQ(voice().source(kSourceEnv1), 40);

  // The new sustain reaches the stage targets at the end of the next
  // block and is the output of the block after it, in one jump.
  part.SetParameter(18, 100);
  Block();
  Block();
  EXPECT_EQ(voice().source(kSourceEnv1), 200);
  part.SetParameter(18, 3);
  Block();
  Block();
  EXPECT_EQ(voice().source(kSourceEnv1), 6);
  EXPECT_EQ(voice().envelope(0).stage, kStageSustain);

  // An engine-side recompute shows in the very next block.
  voice().envelope(0).SetTimes(0, 50, 64, 60);
  part.SetParameter(18, 64);
  Block();
  EXPECT_EQ(voice().source(kSourceEnv1), 128);
}

TEST_F(Envelopes, ReleaseFallsFromThePresentLevelToSilence) {
  voice().NoteOn(60 * 128, 100, 0, true);
  Block();
  Block();
  voice().Release();
  const Envelope& e = voice().envelope(1);
  EXPECT_EQ(e.stage, kStageRelease);
  EXPECT_EQ(e.startLevel, 253);  // the decay's first level, 254 · 255
  uint8_t previous = 255;
  int blocks = 0;
  while (e.stage == kStageRelease && blocks < 100000) {
    Block();
    EXPECT_LE(voice().source(kSourceEnv2), previous);
    previous = voice().source(kSourceEnv2);
    ++blocks;
  }
  EXPECT_EQ(e.stage, kStageDead);
  EXPECT_EQ(e.level, 0);
  EXPECT_EQ(voice().source(kSourceEnv2), 0);
  // Release 30: one segment of 65536 / increment blocks.
  const int increment = lut_res_env_portamento_increments[30];
  EXPECT_EQ(blocks, (65536 + increment - 1) / increment);
}

// The release takes over from the level that was sounding, also when the
// sustain moved while the note was held: from the patch or from the matrix.
TEST_F(Envelopes, ReleaseStartsFromTheSustainThatWasSounding) {
  const struct {
    const char* name;
    uint8_t sustain_before;
    uint8_t sustain_after;  // patch byte written while sustaining
    int8_t offset_amount;   // "Offset" → "Env2 S", written with it
    uint8_t sounding;       // Env 2 once the change has arrived
  } cases[] = {
      {"sustain lowered", 90, 10, 0, 20},
      {"sustain raised", 10, 100, 0, 200},
      {"matrix lowers the sustain", 90, 90, -40, 20},  // 11520 − 10200 = 1320
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    part.Init();
    SetUp();
    part.SetParameter(22, c.sustain_before);
    Block();
    voice().NoteOn(60 * 128, 100, 0, true);
    const Envelope& e = voice().envelope(1);
    for (int i = 0; i < 2000 && e.stage != kStageSustain; ++i) {
      Block();
    }
    ASSERT_EQ(e.stage, kStageSustain);

    part.SetParameter(22, c.sustain_after);
    Route(1, kSourceOffset, kDestinationEnv2Sustain, c.offset_amount);
    for (int i = 0; i < 3; ++i) {
      Block();
    }
    ASSERT_EQ(voice().source(kSourceEnv2), c.sounding);

    voice().Release();
    // The segment starts one step below the sustain, as from an unchanged
    // sustain: (2s · 255) >> 8.
    EXPECT_EQ(e.startLevel, c.sounding - 1);
    uint8_t previous = c.sounding;
    while (e.stage == kStageRelease) {
      Block();
      ASSERT_LE(voice().source(kSourceEnv2), previous);
      previous = voice().source(kSourceEnv2);
    }
  }
}

TEST_F(Envelopes, AttackModulationShortensOrLengthensBothAttacks) {
  patch().envelope[0].attack = 64;
  patch().envelope[1].attack = 10;
  // "Offset" · 16 = +4080: "Attack" 12272, a = 95 · 2 − 128 = 62.
  Route(1, kSourceOffset, kDestinationAttack, 16);
  Block();
  EXPECT_EQ(voice().envelope(0).stageIncrement[kStageAttack],
            lut_res_env_portamento_increments[2]);
  EXPECT_EQ(voice().envelope(1).stageIncrement[kStageAttack],
            lut_res_env_portamento_increments[0]);

  // −4080: a = −64, so 64 + 64 clamps to the slowest time.
  Route(1, kSourceOffset, kDestinationAttack, -16);
  Block();
  EXPECT_EQ(voice().envelope(0).stageIncrement[kStageAttack],
            lut_res_env_portamento_increments[127]);
  EXPECT_EQ(voice().envelope(1).stageIncrement[kStageAttack],
            lut_res_env_portamento_increments[74]);
}

TEST_F(Envelopes, MatrixTriggerStartsOnTheRisingEdgeAndBlocksNoteTriggers) {
  // "Gate" → "Trig Env 1": 255 · 30 = 7650 > 6000 while a note is held.
  Route(3, kSourceGate, kDestinationTriggerEnv1, 30);
  Block();
  EXPECT_TRUE(voice().envelope_trigger_routed(0));
  EXPECT_FALSE(voice().envelope_trigger_routed(1));

  voice().NoteOn(60 * 128, 100, 0, true);
  EXPECT_EQ(voice().envelope(0).stage, kStageDead);    // routed: no note trigger
  EXPECT_EQ(voice().envelope(1).stage, kStageAttack);  // not routed
  Block();
  EXPECT_EQ(voice().envelope(0).stage, kStageAttack);  // the matrix edge
  for (int i = 0; i < 3; ++i) {
    Block();
  }
  EXPECT_NE(voice().envelope(0).stage, kStageAttack);  // no retrigger while high

  voice().Release();
  Block();  // trigger falls below the threshold: edge cleared
  voice().NoteOn(62 * 128, 100, 0, true);
  EXPECT_EQ(voice().envelope(0).stage, kStageRelease);
  Block();
  EXPECT_EQ(voice().envelope(0).stage, kStageAttack);
}

}  // namespace
}  // namespace ostra
