/*
 * Exercises a Part's parameter image, the flat byte array behind its patch, sequencer and system
 * views. The tests check the power-on contents and how writes past the end are ignored. They also
 * check how signed bytes decode and which writes to SetParameter have side effects. Those side
 * effects are recomputing LFO rates and the arpeggiator step direction. UpdateLfoRate is then
 * driven directly, with its clamping and sync cases.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "voice/InitPatch.h"
#include "voice/Part.h"
#include "voice/resources/Resources.h"

namespace ostra {
namespace {

struct ImageByte {
  int address;
  int value;
};

TEST(ParameterImage, PowerOnImageHoldsTheInitialPatchSequenceAndSystem) {
  const Part part;
  // These are spot checks of (address, value) pairs, so addresses left out of the list are not
  // checked. Some bytes are character codes.
  const ImageByte expected[] = {
      {0, 1},     {1, 0},     {2, 0},     {3, 0},     {4, 1},    {5, 16},
      {6, 0xf4},  {7, 12},    {8, 32},    {9, 0},     {11, 0},   {12, 96},
      {13, 0},    {14, 32},   {15, 0},    {16, 0},    {17, 50},  {18, 20},
      {19, 60},   {20, 0},    {21, 40},   {22, 90},   {23, 30},  {24, 0},
      {25, 80},   {29, 3},    {32, 0},    {33, 4},    {34, 0},   {35, 19},
      {56, 20},   {57, 1},    {58, 63},   {59, 21},   {60, 1},   {61, 16},
      {62, 8},    {63, 6},    {64, 32},   {65, 0},    {66, 6},   {67, 16},
      {68, 'i'},  {71, 't'},  {72, ' '},  {75, ' '},  {84, 0},   {90, 0},
      {91, 33},   {92, 0},    {94, 0},    {99, 0},    {100, 0},  {101, 120},
      {104, 0},   {105, 1},   {107, 7},   {108, 16},  {109, 0},  {110, 176},
      {111, 112}, {124, 60},  {125, 95},  {136, 48},  {137, 84}, {140, 60},
      {141, 84},  {142, 0},   {146, 0},   {147, 1},   {148, 1},  {149, 0},
      {150, 8},   {151, 0},   {157, 0},
  };
  for (const ImageByte& b : expected) {
    EXPECT_EQ(part.GetParameter(static_cast<uint8_t>(b.address)), b.value)
        << "address " << b.address;
  }
  // The typed views read the same bytes as the image, so signed fields come back negative and step
  // fields are decoded from their packed bytes.
  EXPECT_EQ(part.patch().osc2Range, -12);
  EXPECT_EQ(part.patch().modulation[8].amount, 63);
  EXPECT_EQ(part.sequencer_settings().steps[13].note(), 48);
  EXPECT_FALSE(part.sequencer_settings().steps[13].gate());
  EXPECT_EQ(part.sequencer_settings().steps[5].velocity(), 0x50);
  EXPECT_EQ(part.sequencer_settings().steps[5].value(), 15);
  EXPECT_TRUE(part.sequencer_settings().steps[5].tie());
}

TEST(ParameterImage, AddressesPastTheImageChangeNothing) {
  Part part;
  uint8_t before[kParameterImageSize];
  std::memcpy(before, part.parameter_image(), sizeof(before));
  // Every address from the image size up to 255 must ignore writes and read back as 0. The memcmp
  // afterwards shows that no such write spilled into the image itself.
  for (int address = kParameterImageSize; address <= 255; ++address) {
    part.SetParameter(static_cast<uint8_t>(address), 0x5a);
    EXPECT_EQ(part.GetParameter(static_cast<uint8_t>(address)), 0);
  }
  EXPECT_EQ(std::memcmp(before, part.parameter_image(), sizeof(before)), 0);
}

TEST(ParameterImage, SignedFieldsReadTheStoredByteAsTwosComplement) {
  Part part;
  // 0xe8 (232) reads back as -24 and 0x81 (129) as -127. Address 157 is element 5 of system152,
  // counted from 152.
  part.SetParameter(2, 0xe8);
  part.SetParameter(146, 0x81);
  part.SetParameter(157, 7);
  EXPECT_EQ(part.patch().osc1Range, -24);
  EXPECT_EQ(part.system_settings().fineTuning, -127);
  EXPECT_EQ(part.system_settings().system152[5], 7);
}

TEST(ParameterImage, OnlyAChangedEnvelopeOrLfoByteRecomputesTheLfoRates) {
  Part part;
  // The value 7 is a sentinel, so any recomputation shows up as a changed increment.
  part.lfo(0).increment = 7;

  part.SetParameter(25, part.GetParameter(25));  // same rate
  part.SetParameter(17, part.GetParameter(17));  // same decay
  part.SetParameter(32, 5);                      // a modulation byte
  EXPECT_EQ(part.lfo(0).increment, 7);

  // The new increment comes from the rate byte at address 25, whose power-on value is 80, not from
  // the decay value 51.
  part.SetParameter(17, 51);  // envelope 1 decay
  EXPECT_EQ(part.lfo(0).increment, lut_res_lfo_increments[80]);

  part.lfo(0).increment = 7;
  part.SetParameter(25, 100);
  EXPECT_EQ(part.lfo(0).increment, lut_res_lfo_increments[100]);
  part.SetParameter(26, 8);  // LFO 1 attack
  // The fade increment is half the envelope increment that the attack byte selects.
  EXPECT_EQ(part.lfo(0).fadeIncrement, lut_res_env_portamento_increments[8] >> 1);
}

TEST(ParameterImage, ArpeggiatorDirectionByteSetsTheStepDirection) {
  const struct {
    uint8_t direction;
    int expected;
  } cases[] = {{1, -1}, {0, 1}, {2, 1}, {3, 1}, {4, 1}};
  for (const auto& c : cases) {
    Part part;
    // Writing a different value first makes the second write a real change. Without it, an
    // unchanged byte would do nothing.
    part.SetParameter(104, c.direction == 1 ? 0 : 1);  // make it a change
    part.SetParameter(104, c.direction);
    EXPECT_EQ(part.arp_step_direction(), c.expected)
        << "direction " << int(c.direction);
  }
}

TEST(ParameterImage, UpdateLfoRateFollowsTheRateByteAndItsModulation) {
  Part part;
  Lfo& lfo = part.lfo(0);
  const struct {
    uint8_t rate;
    uint8_t modulation;
    uint16_t expected;
  } cases[] = {
      {16, 32, lut_res_lfo_increments[16]},
      {127, 32, lut_res_lfo_increments[127]},
      {143, 32, lut_res_lfo_increments[127]},  // clamps at 100 Hz
      {40, 0, lut_res_lfo_increments[8]},
      {20, 0, lut_res_lfo_increments[0]},     // clamps at the slowest
      {100, 80, lut_res_lfo_increments[127]},
  };
  for (const auto& c : cases) {
    part.patch().lfo[0].rate = c.rate;
    lfo.rateModulation = c.modulation;
    part.UpdateLfoRate(0);
    EXPECT_EQ(lfo.increment, c.expected) << "rate " << int(c.rate);
  }

  // A clock-synced rate leaves the increment to the clock; host sync wins.
  lfo.increment = 300;
  lfo.rateModulation = 32;
  // With rate 5 the increment keeps its earlier value, while the waveform and retrigger mode are
  // still copied into the LFO.
  part.patch().lfo[0].rate = 5;
  part.patch().lfo[0].waveform = 3;
  part.patch().lfo[0].retriggerMode = 2;
  part.UpdateLfoRate(0);
  EXPECT_EQ(lfo.increment, 300);
  EXPECT_EQ(lfo.waveform, 3);
  EXPECT_EQ(lfo.retriggerMode, 2);
  lfo.hostSync = 1;
  lfo.hostSyncedIncrement = 999;
  part.UpdateLfoRate(0);
  EXPECT_EQ(lfo.increment, 999);
  // The previous host-synced increment of 999 stays in place.
  lfo.hostSyncedIncrement = 0;  // an increment of 0 is never stored
  part.UpdateLfoRate(0);
  EXPECT_EQ(lfo.increment, 999);
}

}  // namespace
}  // namespace ostra
