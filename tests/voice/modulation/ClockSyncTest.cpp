/*
 * Tests how Part locks its LFOs to the sequencer clock, using the ModulationFixture part and
 * patch. ClockSyncLfos runs once per clock tick. It advances each LFO's tick counter, folds that
 * counter into the current sync period and sets a new phase increment. UpdateLfos advances the
 * phase once per block. The tests check that the increment stays within its bounds and that the
 * counter wraps and folds. A parameterised case simulates 120 BPM and checks that the LFO cycle
 * settles onto the tick grid.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "voice/modulation/ModulationFixture.h"
#include "voice/resources/Resources.h"

namespace ostra {
namespace {

using ClockSync = ModulationFixture;

TEST_F(ClockSync, IncrementStaysWithinItsBoundsWhateverThePhase) {
  // A fixed-seed linear congruential generator, so the random phases are the same on every run;
  // only its top 16 bits are used as the phase.
  uint32_t noise = 12345;
  auto next = [&noise] {
    noise = noise * 1664525u + 1013904223u;
    return static_cast<uint16_t>(noise >> 16);
  };
  for (uint8_t division = 0; division < kNumClockDivisions; ++division) {
    for (uint8_t rate = 0; rate < 16; ++rate) {
      // The start values include both bounds and values below and above them, so the check covers
      // starting from either side.
      for (const uint16_t start : {0, 1, 6, 500, 1040, 6684, 65535}) {
        part.sequencer_settings().clockDivision = division;
        patch().lfo[0].rate = rate;
        part.lfo(0).increment = start;
        for (int tick = 0; tick < 64; ++tick) {
          part.lfo(0).phase = next();
          part.ClockSyncLfos();
          ASSERT_GE(part.lfo(0).increment, 6)
              << "division " << int(division) << " rate " << int(rate);
          ASSERT_LE(part.lfo(0).increment, 1040)
              << "division " << int(division) << " rate " << int(rate);
        }
      }
    }
  }
}

TEST_F(ClockSync, TickCounterWrapsAt1536AndCountsForFreeLfosToo) {
  patch().lfo[0].rate = 80;  // free-running
  patch().lfo[1].rate = 15;  // clock-synced: 16 · 96 = 1536 ticks at "1/1"
  part.sequencer_settings().clockDivision = 0;
  part.UpdateLfoRate(0);
  for (int tick = 0; tick < 1535; ++tick) {
    part.ClockSyncLfos();
  }
  // The free-running LFO 0 counts ticks too, even though its increment comes from its rate.
  EXPECT_EQ(part.lfo(0).syncTickCounter, 1535);
  EXPECT_EQ(part.lfo(1).syncTickCounter, 1535);
  EXPECT_EQ(part.lfo(1).syncPeriod, 1536);
  part.ClockSyncLfos();
  EXPECT_EQ(part.lfo(0).syncTickCounter, 0);
  EXPECT_EQ(part.lfo(1).syncTickCounter, 0);
  // A free LFO's increment is its rate's.
  EXPECT_EQ(part.lfo(0).increment, lut_res_lfo_increments[80]);
}

TEST_F(ClockSync, CounterIsFoldedIntoAShorterPeriod) {
  patch().lfo[0].rate = 0;
  part.sequencer_settings().clockDivision = 7;  // 6 ticks per cycle
  part.lfo(0).syncTickCounter = 100;
  part.ClockSyncLfos();
  EXPECT_EQ(part.lfo(0).syncPeriod, 6);
  EXPECT_EQ(part.lfo(0).syncStep, 65536 / 6);
  // The counter 100 is beyond the new period: 100 % 6 = 4, plus one for this tick, gives 5.
  EXPECT_EQ(part.lfo(0).syncTickCounter, 100 % 6 + 1);
}

// Runs the LFOs block by block at 120 BPM with a tick every time the tempo
// generator's phase passes 2^31, as the step clock does.
struct LockCase {
  uint8_t division;
  uint8_t rate;
};

class ClockSyncLock : public ModulationFixture,
                      public ::testing::WithParamInterface<LockCase> {};

TEST_P(ClockSyncLock, LocksTheCycleToTheClock) {
  const LockCase c = GetParam();
  part.sequencer_settings().clockDivision = c.division;
  patch().lfo[0] = {kLfoRamp, c.rate, 0, kLfoFreePhase};
  part.UpdateLfoRate(0);
  Lfo& lfo = part.lfo(0);
  // The increment starts far from the ideal value, so the test shows that it converges.
  lfo.increment = 100;

  const uint32_t tempo_increment = lut_res_tempo_phase_increment[120 - kTempoMin];
  // The number of UpdateLfos calls between two ticks: 2^31 divided by the tempo generator's
  // increment per block.
  const double blocks_per_tick = 2147483648.0 / tempo_increment;
  const int period = clock_divisions[c.division] * (c.rate + 1);
  // The phase increment per block that completes one 65536-unit cycle in `period` ticks.
  const double ideal = 65536.0 / (period * blocks_per_tick);

  uint32_t clock = 0;
  int ticks = 0;
  int worst_error = 0;
  while (ticks < 40 * period + 400) {
    part.UpdateLfos();
    clock += tempo_increment;
    if (clock >= 0x80000000u) {
      clock -= 0x80000000u;
      part.ClockSyncLfos();
      ++ticks;
      // After settling, at each cycle start the phase must be near 0.
      if (ticks > 20 * period + 200 && lfo.syncTickCounter == 1) {
        // Reading the phase as int16 gives its signed distance from the cycle start, so a phase
        // just short of the wrap counts as a small negative error.
        const int error = static_cast<int16_t>(lfo.phase);
        worst_error = std::max(worst_error, std::abs(error));
      }
    }
  }
  EXPECT_NEAR(lfo.increment, ideal, ideal * 0.1 + 3);
  EXPECT_LT(worst_error, 65536 / 16);
}

// The cases range from the shortest period (division 7, rate 0) to long ones such as division 5 at
// rate 15.
INSTANTIATE_TEST_SUITE_P(Table, ClockSyncLock,
                         ::testing::Values(LockCase{7, 0}, LockCase{7, 3},
                                           LockCase{3, 1}, LockCase{0, 0},
                                           LockCase{5, 15}));

}  // namespace
}  // namespace ostra
