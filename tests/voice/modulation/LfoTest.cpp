/*
 * Each call to Step updates the part's LFOs and returns the LFO 1 source the voice sees, so one
 * call stands for one block of LFO output. The tests cover the one-shot, retrigger, free-phase and
 * envelope-master modes, where several waveforms start, the wave-table rows, sample-and-hold, the
 * fade-in ramp and how the rate is clamped. Any rate change goes through SetLfo1, which ends with
 * UpdateLfoRate, before the increment is read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "voice/modulation/ModulationFixture.h"
#include "voice/resources/Resources.h"

namespace ostra {
namespace {

class Lfos : public ModulationFixture {
 protected:
  // Writes the waveform, rate, attack and mode bytes, then recomputes the rate so the increment
  // the tests read matches the new bytes.
  void SetLfo1(uint8_t waveform, uint8_t rate, uint8_t attack, uint8_t mode) {
    patch().lfo[0] = {waveform, rate, attack, mode};
    part.UpdateLfoRate(0);
  }
  Lfo& lfo1() { return part.lfo(0); }
  // Only the LFOs are updated here. The voice's control block is not run, so the other sources
  // keep whatever the test wrote.
  uint8_t Step() {
    part.UpdateLfos();
    return voice().source(kSourceLfo1);
  }
};

TEST_F(Lfos, OneShotRampGivesOneExcursionAndRests) {
  SetLfo1(kLfoRamp, 127, 0, kLfoOneShot);
  ASSERT_EQ(lfo1().increment, lut_res_lfo_increments[127]);
  voice().NoteOn(60 * 128, 100, 0, true);

  std::vector<uint8_t> out;
  for (int i = 0; i < 60; ++i) {
    out.push_back(Step());
  }
  EXPECT_EQ(out[0], 254);  // W = 127 at full fade
  // The number of blocks one 16-bit phase cycle takes, rounded up. An increment of 10000 would
  // give 7 blocks.
  const int cycle = (65536 + lfo1().increment - 1) / lfo1().increment;
  // Between the first and the last block of the cycle, the ramp never rises and stays above the
  // centre 128.
  for (int i = 1; i < cycle - 1; ++i) {
    EXPECT_LE(out[i], out[i - 1]) << "block " << i;
    EXPECT_GT(out[i], 128) << "block " << i;
  }
  // From the cycle's last block to the end of the 60 blocks, the one-shot rests at the centre.
  for (size_t i = cycle - 1; i < out.size(); ++i) {
    EXPECT_EQ(out[i], 128) << "block " << i;
  }

  // The next note arms it again.
  voice().NoteOn(62 * 128, 100, 0, true);
  // The new note rearms the one-shot, so the very next Step is back at the top value.
  EXPECT_EQ(Step(), 254);
}

TEST_F(Lfos, OneShotStepSeqRisesAndRestsAtTheCentre) {
  SetLfo1(kLfoStepSeq, 127, 0, kLfoOneShot);
  part.sequencer_settings().steps[0].dataB = 0x0F;  // value 15
  voice().NoteOn(60 * 128, 100, 0, true);
  // The step value shows up as 240. Then 240 >> 1 = 120, 255 · 120 >> 8 = 119, and adding the
  // centre 128 gives 247.
  EXPECT_EQ(Step(), ((255 * (240 >> 1)) >> 8) + 128);
  for (int i = 0; i < 20; ++i) {
    Step();
  }
  // After 21 more steps the one-shot has run out and rests at 128.
  EXPECT_EQ(Step(), 128);
}

TEST_F(Lfos, TriangleStartsAtTheTopAndSquareAtTheBottom) {
  SetLfo1(kLfoTriangle, 80, 0, kLfoRetrigger);
  voice().NoteOn(60 * 128, 100, 0, true);
  EXPECT_EQ(Step(), 254);
  // Setting the phase to half a cycle directly shows the opposite extreme of each wave without
  // stepping there.
  lfo1().phase = 0x8000;
  EXPECT_EQ(Step(), 0);  // K = 0: W = −128

  SetLfo1(kLfoSquare, 80, 0, kLfoRetrigger);
  voice().NoteOn(62 * 128, 100, 0, true);
  EXPECT_EQ(Step(), 0);
  lfo1().phase = 0x8000;
  EXPECT_EQ(Step(), 254);
}

TEST_F(Lfos, WavesReadTheirRowOfTheWaveTable) {
  // "Wave 1" is the sine row 3; "Wave n" is row n + 15 from "Wave 2" on.
  const struct {
    uint8_t waveform;
    int row;
  } cases[] = {{kLfoWave1, 3}, {kLfoWave1 + 1, 17}, {kLfoWave1 + 15, 31}};
  for (const auto& c : cases) {
    // The phases cover the start, an arbitrary point, a quarter cycle and the last phase value.
    for (const uint16_t phase : {0x0000, 0x2200, 0x4000, 0xFFFF}) {
      SetLfo1(c.waveform, 80, 0, kLfoFreePhase);
      lfo1().fadeLevel = 16383;  // full scale: out = floor(255 · (K − 128) / 256) + 128
      lfo1().phase = phase;
      // phase >> 9 keeps the top 7 bits, which is an entry from 0 to 127 of the row. For example,
      // 0x2200 reads entry 17.
      const int scaled = 255 * (wav_res_waves[c.row * kWaveSize + (phase >> 9)] - 128);
      // This spells out the floor that the formula needs, because C++ division truncates toward
      // zero. A scaled value of −255 must give −1, not 0.
      const int expected = (scaled >= 0 ? scaled / 256 : -((-scaled + 255) / 256)) + 128;
      EXPECT_EQ(Step(), expected) << "waveform " << int(c.waveform) << " phase " << phase;
    }
  }
  // The sine's peak at a quarter cycle.
  SetLfo1(kLfoWave1, 80, 0, kLfoFreePhase);
  lfo1().phase = 0x4000;
  // Only a lower bound is checked: the peak must come within 2 of the top value 255.
  EXPECT_GE(Step(), 253);
}

TEST_F(Lfos, SampleAndHoldTakesANewValueOnlyWhenItWraps) {
  SetLfo1(kLfoSampleHold, 40, 0, kLfoRetrigger);
  voice().NoteOn(60 * 128, 100, 0, true);
  const uint16_t before = random;
  const uint8_t first = Step();
  const uint16_t after = random;
  // The first Step draws exactly one new random state and holds its high byte.
  EXPECT_EQ(after, NextRandomState(before));
  EXPECT_EQ(lfo1().sampleHoldValue, after >> 8);
  // At rate 40 the next five steps do not wrap, so the held value and the random state stay as
  // they are.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Step(), first);
  }
  EXPECT_EQ(random, after);
}

TEST_F(Lfos, FadeInRisesUntilItsHighByteReaches63) {
  SetLfo1(kLfoSquare, 80, 32, kLfoRetrigger);
  // The fade increment is half the envelope-time table entry for the attack byte 32.
  const uint16_t increment = lut_res_env_portamento_increments[32] >> 1;
  EXPECT_EQ(lfo1().fadeIncrement, increment);
  voice().NoteOn(60 * 128, 100, 0, true);
  // A note restarts the fade from 0, and each Step adds exactly one increment.
  EXPECT_EQ(lfo1().fadeLevel, 0);
  Step();
  EXPECT_EQ(lfo1().fadeLevel, increment);
  for (int i = 0; i < 200; ++i) {
    Step();
  }
  const uint16_t level = lfo1().fadeLevel;
  EXPECT_EQ(level >> 8, 63);
  EXPECT_EQ(level % increment, 0);  // stopped, not topped up to 16383
  // The step before the last one was still below 63 << 8 = 16128, so the fade stops at the first
  // multiple of the increment whose high byte reaches 63.
  EXPECT_LT(level - increment, 63 << 8);
}

TEST_F(Lfos, EnvMasterRestartsItsEnvelopeAtEachCycle) {
  SetLfo1(kLfoTriangle, 127, 0, kLfoEnvMaster);
  patch().lfo[1] = {kLfoTriangle, 127, 0, kLfoRetrigger};
  part.UpdateLfoRate(1);
  for (int e = 0; e < 2; ++e) {
    // Both envelopes are parked in sustain with no increment, so only a restart from an LFO can
    // change their stage.
    voice().envelope(e).stage = kStageSustain;
    voice().envelope(e).increment = 0;
  }
  // With both phases at 0 the block sees a cycle start. Only LFO 1, in envelope-master mode,
  // restarts envelope 1; LFO 2 in retrigger mode leaves envelope 2 alone.
  lfo1().phase = 0;
  part.lfo(1).phase = 0;
  part.ProcessLfoBlock();
  EXPECT_EQ(voice().envelope(0).stage, kStageAttack);
  EXPECT_EQ(voice().envelope(1).stage, kStageSustain);

  // The envelope is parked again, so the block that follows, which is not at a cycle start, must
  // leave it as it is.
  voice().envelope(0).stage = kStageSustain;
  part.ProcessLfoBlock();  // mid-cycle
  EXPECT_EQ(voice().envelope(0).stage, kStageSustain);
}

// rate is the patch byte, modulation is the LFO's rateModulation, and index is the expected entry
// of lut_res_lfo_increments.
struct RateCase {
  uint8_t rate;
  uint8_t modulation;
  int index;
};

class LfoRates : public Lfos, public ::testing::WithParamInterface<RateCase> {};

TEST_P(LfoRates, ClampToTheTable) {
  const RateCase c = GetParam();
  // This is set before SetLfo1 because the rate recompute reads it.
  lfo1().rateModulation = c.modulation;
  SetLfo1(kLfoTriangle, c.rate, 0, kLfoFreePhase);
  EXPECT_EQ(lfo1().increment, lut_res_lfo_increments[c.index]);
}

// The index is rate + modulation − 32, clamped to 0–127. For example, 80 + 50 − 32 = 98, 20 + 0 −
// 32 clamps to 0, and 255 + 63 − 32 clamps to 127.
INSTANTIATE_TEST_SUITE_P(
    Table, LfoRates,
    ::testing::Values(RateCase{16, 32, 16}, RateCase{80, 32, 80},
                      RateCase{127, 32, 127}, RateCase{143, 32, 127},
                      RateCase{255, 63, 127}, RateCase{20, 0, 0},
                      RateCase{16, 31, 15}, RateCase{80, 50, 98}));

TEST_F(Lfos, SlowestFreeRateAndClockSyncedRatesKeepTheirIncrement) {
  SetLfo1(kLfoTriangle, 16, 0, kLfoFreePhase);
  EXPECT_EQ(lfo1().increment, 10);  // about 0.15 Hz

  // The increment is written by hand to show that rates 0–15 do not recompute it.
  lfo1().increment = 777;
  for (uint8_t rate = 0; rate < 16; ++rate) {
    SetLfo1(kLfoTriangle, rate, 0, kLfoFreePhase);
    EXPECT_EQ(lfo1().increment, 777);
  }
}

TEST_F(Lfos, HostSyncOverridesTheRateUntilTurnedOff) {
  SetLfo1(kLfoTriangle, 80, 0, kLfoFreePhase);
  part.SetLfoHostSync(0, true, 134);
  EXPECT_EQ(lfo1().increment, 134);
  part.SetParameter(25, 100);  // a rate change reloads the host increment
  EXPECT_EQ(lfo1().increment, 134);
  part.ClockSyncLfos();  // and the clock-sync loop leaves it alone
  part.SetParameter(25, 3);
  part.ClockSyncLfos();
  EXPECT_EQ(lfo1().increment, 134);

  part.SetLfoHostSync(0, true, 0);  // a zero increment is not taken
  EXPECT_EQ(lfo1().increment, 134);
  part.SetParameter(25, 90);
  // Turning sync off recomputes from the rate that was written while sync was on, which is table
  // entry 90.
  part.SetLfoHostSync(0, false, 0);
  EXPECT_EQ(lfo1().increment, lut_res_lfo_increments[90]);
}

}  // namespace
}  // namespace ostra
