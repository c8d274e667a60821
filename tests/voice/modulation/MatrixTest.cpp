/*
 * Each test routes a few matrix slots through the fixture's Route, runs one voice control block,
 * and reads the destinations, the VCA level, the filter offsets or the LFO rate modulation. The
 * tests pin which sources are centred, how amounts scale them, and that slots are applied and
 * clamped one at a time in slot order. They also pin that VCA slots multiply instead of adding,
 * and that slot twelve's amount is scaled by the mod wheel. HoldEnvelope2 freezes envelope 2 so
 * that its output is a known value during the block.
 */
#include <gtest/gtest.h>

#include "voice/modulation/ModulationFixture.h"

namespace ostra {
namespace {

using Matrix = ModulationFixture;

// Holds envelope 2 in its sustain stage at output `level` (an even value).
void HoldEnvelope2(Part& part, uint8_t level) {
  // Both the stage target and the patch sustain (half the output level) are written, so a
  // recompute of the targets from the patch gives the same level again.
  Envelope& e = part.voice().envelope(1);
  e.stage = kStageSustain;
  e.increment = 0;
  e.stageTarget[kStageDecay] = level;
  part.patch().envelope[1].sustain = level / 2;
}

struct VcaCase {
  int8_t amount;
  uint8_t env2;
  uint8_t midi_volume;
  uint8_t vca;
};

class VcaAmounts : public ModulationFixture,
                   public ::testing::WithParamInterface<VcaCase> {};

TEST_P(VcaAmounts, ScaleTheMidiVolumeByTheSource) {
  const VcaCase c = GetParam();
  Route(9, kSourceEnv2, kDestinationVca, c.amount);
  HoldEnvelope2(part, c.env2);
  voice().set_midi_volume(c.midi_volume);
  Block();
  ASSERT_EQ(voice().source(kSourceEnv2), c.env2);
  // The VCA level is the MIDI volume times the slot's scaled source, >> 8. With amount 63, Env 2
  // at 100 and volume 255, this is 255 · 100 >> 8 = 99.
  EXPECT_EQ(voice().vca_level(), c.vca);
}

// 63 passes "Env 2" unchanged, 62 is (s · 248 + 7 · 255) >> 8, −63 follows
// 255 − "Env 2", 16 leaves most of the level in place.
INSTANTIATE_TEST_SUITE_P(
    Table, VcaAmounts,
    ::testing::Values(VcaCase{63, 100, 255, 99}, VcaCase{63, 0, 255, 0},
                      VcaCase{63, 254, 255, 253}, VcaCase{62, 100, 255, 102},
                      VcaCase{62, 0, 255, 5}, VcaCase{-63, 100, 255, 154},
                      VcaCase{-63, 254, 255, 0}, VcaCase{16, 100, 255, 214},
                      VcaCase{63, 100, 200, 78}, VcaCase{-62, 100, 128, 78}));

TEST_F(Matrix, VcaSlotsMultiplyInSlotOrder) {
  Route(9, kSourceEnv2, kDestinationVca, 63);
  Route(10, kSourceVelocity, kDestinationVca, 16);
  HoldEnvelope2(part, 200);
  voice().NoteOn(60 * 128, 64, 0, true);  // "Velocity" 128
  // NoteOn restarted envelope 2, so it is parked in sustain again after the note.
  voice().envelope(1).stage = kStageSustain;
  voice().envelope(1).increment = 0;
  Block();
  // 255 · 200 >> 8 = 199, then s = (128 · 64 + 191 · 255) >> 8 = 222.
  EXPECT_EQ(voice().vca_level(), (199 * 222) >> 8);
}

TEST_F(Matrix, SlotTwelveIsScaledByTheModWheel) {
  Route(12, kSourceLfo1, kDestinationVcoCoarse, 16);
  voice().set_source(kSourceLfo1, 200);

  voice().set_source(kSourceModWheel, 0);
  Block();
  EXPECT_EQ(voice().destination(kDestinationVcoCoarse), 8192);

  voice().set_source(kSourceModWheel, 254);  // amount (16 · 254) >> 8 = 15
  Block();
  // LFO 1 at 200 centres to 72, so each unit of the scaled amount moves the destination by 72.
  EXPECT_EQ(voice().destination(kDestinationVcoCoarse), 8192 + 15 * 72);

  // A negative amount scales with an arithmetic shift: −4064 >> 8 = −16.
  Route(12, kSourceLfo1, kDestinationVcoCoarse, -16);
  Block();
  EXPECT_EQ(voice().destination(kDestinationVcoCoarse), 8192 - 16 * 72);

  // Slots 1–11 ignore the wheel.
  Route(12, kSourceLfo1, kDestinationVcoCoarse, 0);
  // The same amount in slot 1 is applied in full, even though the wheel is at zero.
  Route(1, kSourceLfo1, kDestinationVcoCoarse, 16);
  voice().set_source(kSourceModWheel, 0);
  Block();
  EXPECT_EQ(voice().destination(kDestinationVcoCoarse), 8192 + 16 * 72);
}

TEST_F(Matrix, SlotTwelveOnTheVcaStillAppliesAtModWheelZero) {
  Route(12, kSourceOffset, kDestinationVca, 10);
  voice().set_source(kSourceModWheel, 0);
  Block();
  // A scaled amount of 0 turns every source into 254.
  EXPECT_EQ(voice().vca_level(), (255 * 254) >> 8);

  Route(12, kSourceOffset, kDestinationVca, 0);
  Block();
  // A patch amount of 0 leaves the slot out entirely, so the level is the full 255. This differs
  // from a wheel-scaled zero, which still applies 254.
  EXPECT_EQ(voice().vca_level(), 255);
}

TEST_F(Matrix, EachSlotIsClampedBeforeTheNext) {
  patch().osc1Parameter = 64;  // "Timbre 1" base 8192
  patch().osc2Parameter = 64;
  Route(1, kSourceOffset, kDestinationTimbre1, 63);   // 8192 + 16065 → 16383
  Route(2, kSourceOffset, kDestinationTimbre1, -63);  // 16383 − 16065
  Route(3, kSourceOffset, kDestinationTimbre2, -63);  // 8192 − 16065 → 0
  Route(4, kSourceOffset, kDestinationTimbre2, 63);   // 0 + 16065
  Block();
  // 16383 − 16065 = 318. Without the clamp after slot 1, the two slots would cancel back to 8192.
  EXPECT_EQ(voice().destination(kDestinationTimbre1), 318);
  EXPECT_EQ(voice().destination(kDestinationTimbre2), 16065);
  // The oscillator takes its parameter as the destination >> 7, so 318 gives 2.
  EXPECT_EQ(part.oscillator(0).parameter(), 318 >> 7);
  EXPECT_EQ(part.oscillator(1).parameter(), 16065 >> 7);
}

TEST_F(Matrix, BipolarSourcesAreCentredAndUnipolarOnesAreNot) {
  voice().set_source(kSourceLfo1, 100);
  voice().set_source(kSourcePitchBend, 160);
  voice().set_source(kSourceCcA, 100);
  Route(1, kSourceLfo1, kDestinationMixBalance, 10);      // −280
  Route(2, kSourcePitchBend, kDestinationMixNoise, 10);   // +320
  Route(3, kSourceCcA, kDestinationMixSub, 10);           // +1000
  Route(4, kSourceValue32, kDestinationFilterCutoff, 1);  // +32
  Block();
  // LFO 1 at 100 centres to −28 and pitch bend at 160 centres to +32, while CC A's 100 and
  // Value32's 32 are used as they are. Each is multiplied by its slot's amount.
  EXPECT_EQ(voice().destination(kDestinationMixBalance), 32 * 256 - 280);
  EXPECT_EQ(voice().destination(kDestinationMixNoise), 0 * 256 + 320);
  EXPECT_EQ(voice().destination(kDestinationMixSub), 0 * 256 + 1000);
  EXPECT_EQ(voice().destination(kDestinationFilterCutoff), 96 * 128 + 32);
}

TEST_F(Matrix, FilterOffsetsAreTheModulationAboveThePatchBases) {
  patch().filterResonance = 32;
  Route(1, kSourceOffset, kDestinationFilterCutoff, 10);
  Route(2, kSourceLfo1, kDestinationFilterResonance, 10);
  voice().set_source(kSourceLfo1, 0);
  Block();
  // The Offset source is 255, so 255 · 10 = 2550. LFO 1 at 0 centres to −128, so −128 · 10 =
  // −1280.
  EXPECT_EQ(voice().cutoff_offset(), 2550);
  EXPECT_EQ(voice().resonance_offset(), -1280);

  // A destination clamped at the top shortens the offset.
  Route(1, kSourceOffset, kDestinationFilterCutoff, 63);
  Block();
  // The cutoff clamps at 16383, so the offset is only 16383 minus the base 96 · 128, which is
  // 4095.
  EXPECT_EQ(voice().cutoff_offset(), 16383 - 96 * 128);

  Route(1, kSourceOffset, kDestinationFilterCutoff, 0);
  Route(2, kSourceOffset, kDestinationFilterResonance, 0);
  Block();
  EXPECT_EQ(voice().cutoff_offset(), 0);
  EXPECT_EQ(voice().resonance_offset(), 0);
}

TEST_F(Matrix, RateModulationReachesTheLfoInTheNextBlock) {
  patch().lfo[0].rate = 40;
  part.UpdateLfoRate(0);
  EXPECT_EQ(part.lfo(0).increment, lut_res_lfo_increments[40]);
  // "Offset" · 8 = +2040: "LFO 1 Rate" 10232, high byte 39 = 32 + 7.
  Route(1, kSourceOffset, kDestinationLfo1Rate, 8);
  Block();
  EXPECT_EQ(voice().lfo_rate_modulation(0), 39);
  // LFO 2 gets no routing. Its 32 adds nothing to the rate index.
  EXPECT_EQ(voice().lfo_rate_modulation(1), 32);
  part.ProcessLfoBlock();
  // The new increment appears only once ProcessLfoBlock runs. The index is 40 + 39 − 32 = 47.
  EXPECT_EQ(part.lfo(0).increment, lut_res_lfo_increments[47]);
}

TEST_F(Matrix, InitialPatchAtRestLeavesEveryDestinationAtItsBase) {
  // This part has no random state attached and no fixture changes, so the initial patch's own
  // matrix slots are what runs.
  Part fresh;
  fresh.voice().ProcessControlBlock();
  const Voice& v = fresh.voice();
  EXPECT_EQ(v.destination(kDestinationFilterCutoff), 96 * 128);
  EXPECT_EQ(v.destination(kDestinationTimbre2), 16 * 128);
  EXPECT_EQ(v.destination(kDestinationVcoCoarse), 8192);  // bend at rest
  EXPECT_EQ(v.destination(kDestinationMixBalance), 32 * 256);
  EXPECT_EQ(v.destination(kDestinationEnv1Decay), 50 * 128);
  EXPECT_EQ(v.destination(kDestinationEnv2Sustain), 90 * 128);
  // Velocity 0 → "VCA" 16: (0 · 64 + 191 · 255) >> 8 = 190; "Env 2" 0 at 63.
  EXPECT_EQ(v.vca_level(), 0);
  EXPECT_EQ(v.cutoff_offset(), 0);
  // The range is stored offset by 24, so −12 is kept as 12.
  EXPECT_EQ(fresh.oscillator(1).range(), static_cast<uint8_t>(-12 + 24));
}

}  // namespace
}  // namespace ostra
