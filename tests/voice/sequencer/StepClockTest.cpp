#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "voice/Part.h"
#include "voice/RandomState.h"

namespace ostra {
namespace {

constexpr uint8_t kC = 60, kE = 64, kG = 67;
constexpr uint8_t kDivision16th = 7;  // 6 ticks per step
constexpr uint8_t kDivision64th = 11;  // 1 tick per step
constexpr uint8_t kGate = 0x80;
constexpr uint8_t kTie = 0x80;

// A part whose step clock is driven by hand, tick by tick, as the host
// transport would drive it.
class StepClock : public ::testing::Test {
 protected:
  void SetUp() override {
    part.AttachRandomState(&random);
    seq().tempo = 0;
    seq().clockDivision = kDivision16th;
    for (SequencerStep& s : seq().steps) {
      s = {0, 0};
    }
  }

  // A part that has never played, set up as above.
  void Reset() {
    part.Init();
    SetUp();
  }

  SequencerSettings& seq() { return part.sequencer_settings(); }
  void SetStep(int i, uint8_t a, uint8_t b) { seq().steps[i] = {a, b}; }

  // Clock ticks until the sequencer's note has stopped (at most `limit`):
  // the number of ticks it sounded, counting the tick that started it.
  int TicksSounding(int limit) {
    int ticks = 0;
    while (!part.sequencer_stack().empty() && ticks < limit) {
      part.Clock(false);
      ++ticks;
    }
    return ticks;
  }

  uint8_t SequencerNote() const { return part.sequencer_stack().most_recent().note; }

  uint16_t random = kRandomStateReset;
  Part part;
};

// ---- Gate countdown -------------------------------------------------------

TEST_F(StepClock, GateLengthSetsHowManyTicksAnArpeggioNoteLasts) {
  const struct {
    uint8_t gate_length;
    int ticks;
  } cases[] = {{100, 6}, {50, 3}, {5, 1}};
  for (const auto& c : cases) {
    SetUp();
    seq().seqMode = kSeqModeArp;
    seq().arpPattern = 5;  // steps 0, 3, 8, 11: a rest follows step 0
    part.set_gate_length(c.gate_length);
    part.Start(false);
    part.NoteOn(kC, 100);
    part.Clock(false);  // step 0
    ASSERT_EQ(SequencerNote(), kC);
    EXPECT_EQ(TicksSounding(20), c.ticks) << "gate " << int(c.gate_length);
  }
}

// ---- "Sequence" mode ------------------------------------------------------

TEST_F(StepClock, SequenceIsTransposedByTheMostRecentKey) {
  seq().seqMode = kSeqModeSequence;
  seq().clockDivision = kDivision64th;
  seq().patternLength = 2;
  SetStep(0, kGate | 48, 0x40);
  SetStep(1, kGate | 100, 0x40);

  const struct {
    uint8_t key;
    uint8_t first;
    uint8_t second;
  } cases[] = {
      {60, 48, 100},  // C4 plays the pattern as written
      {72, 60, 112},  // C5 an octave up
      {90, 78, 118},  // 100 + 30 = 130 folds down an octave
      {20, 8, 60},    // 48 − 40 = 8
      {0, 0, 40},     // 48 − 60 folds up: −12 → 0
  };
  for (const auto& c : cases) {
    part.Start(false);
    part.NoteOn(c.key, 100);
    part.Clock(false);
    EXPECT_EQ(SequencerNote(), c.first) << "key " << int(c.key);
    part.Clock(false);
    EXPECT_EQ(SequencerNote(), c.second) << "key " << int(c.key);
    part.NoteOff(c.key, 0);
  }
}

TEST_F(StepClock, SequenceKeepsTheLastTranspositionAfterTheKeysAreReleased) {
  seq().seqMode = kSeqModeSequence;
  seq().clockDivision = kDivision64th;
  seq().patternLength = 1;
  SetStep(0, kGate | 60, 0x70);
  part.Start(false);
  part.NoteOn(72, 100);
  part.Clock(false);
  EXPECT_EQ(SequencerNote(), 72);
  part.NoteOff(72, 0);
  part.Clock(false);
  EXPECT_EQ(SequencerNote(), 72);
  EXPECT_EQ(part.voice().source(kSourceVelocity), 0x70 * 2);
}

// A tie continues the note of the step before it, whatever the gate length:
// the note must still be sounding when the clock reaches the tied step, so
// it is lengthened by a step as soon as the next step is known to be tied.
// Gate lengths at 1/16 (6 ticks per step): 100 → 6 ticks, 50 → 3, 5 → 1.
TEST_F(StepClock, TiedRestsHoldTheNoteAtAnyGateLength) {
  const struct {
    uint8_t gate_length;
    int tied_rests;
    int ticks;  // the note sounds the tied steps and then its own gate
  } cases[] = {
      {100, 1, 12}, {50, 1, 9}, {5, 1, 7},  //
      {100, 2, 18}, {50, 2, 15}, {5, 2, 13},
      {50, 0, 3},   {5, 0, 1},  // no tie: the gate alone
  };
  for (const auto& c : cases) {
    Reset();
    seq().seqMode = kSeqModeSequence;
    seq().patternLength = 8;
    SetStep(0, kGate | 60, 0);
    for (int i = 1; i <= c.tied_rests; ++i) {
      SetStep(i, 60, kTie);
    }
    part.set_gate_length(c.gate_length);
    part.Start(false);
    part.NoteOn(kC, 100);
    part.Clock(false);  // step 0
    ASSERT_EQ(SequencerNote(), kC);
    EXPECT_EQ(TicksSounding(40), c.ticks)
        << "gate " << int(c.gate_length) << ", " << c.tied_rests << " tied rests";
  }
}

TEST_F(StepClock, TiedStepHoldsTheNoteAndGlidesLegatoToANewPitch) {
  const struct {
    uint8_t gate_length;
    int gate_ticks;
  } cases[] = {{100, 6}, {50, 3}, {5, 1}};
  for (const auto& c : cases) {
    Reset();
    seq().seqMode = kSeqModeSequence;
    seq().patternLength = 4;
    SetStep(0, kGate | 60, 0);
    SetStep(1, 60, kTie);          // tie without a note: hold through
    SetStep(2, kGate | 64, kTie);  // tie to a new note: legato
    SetStep(3, 0, 0);              // rest
    part.set_gate_length(c.gate_length);
    part.Start(false);
    part.NoteOn(kC, 100);

    part.Clock(false);  // step 0
    const uint8_t notes = part.voice().note_counter();
    for (int t = 1; t < 12; ++t) {
      part.Clock(false);
      ASSERT_EQ(SequencerNote(), kC) << "gate " << int(c.gate_length) << ", tick " << t;
      ASSERT_EQ(part.voice().source(kSourceGate), 255)
          << "gate " << int(c.gate_length) << ", tick " << t;
    }
    part.Clock(false);  // step 2: E reached without a release in between
    EXPECT_EQ(SequencerNote(), 64);
    EXPECT_EQ(part.voice().target_pitch(), 64 * 128);
    EXPECT_EQ(part.sequencer_stack().size(), 1);
    EXPECT_EQ(part.voice().source(kSourceGate), 255);
    EXPECT_EQ(part.voice().note_counter(), notes + 1);
    // E keeps its own gate; the rest on step 3 lets it end.
    EXPECT_EQ(TicksSounding(20), c.gate_ticks) << "gate " << int(c.gate_length);
  }
}

// ---- Sequencer sources ------------------------------------------------------

TEST_F(StepClock, StepValuesFeedTheSeqSourcesWithRotation) {
  seq().clockDivision = kDivision64th;
  for (int i = 0; i < kNumSequencerSteps; ++i) {
    SetStep(i, 0, static_cast<uint8_t>(i));  // value nibble = step number
  }
  seq().patternRotation = 3;
  part.Start(false);
  for (int pos = 0; pos < 16; ++pos) {
    part.Clock(false);
    const int r = pos + 3;
    EXPECT_EQ(part.voice().source(kSourceSeq), (r % 16) * 16);
    EXPECT_EQ(part.voice().source(kSourceSeq1), (r % 8) * 16);
    EXPECT_EQ(part.voice().source(kSourceSeq2), (8 + r % 8) * 16);
  }
}

// ---- Arpeggiator ----------------------------------------------------------

// Arpeggiates the keys pressed in `keys` order, one step per tick, and
// returns the first `count` notes started (the rhythm pattern skips steps).
std::vector<int> Arpeggiate(Part& part, uint8_t direction, uint8_t range,
                            std::vector<uint8_t> keys, int count) {
  SequencerSettings& seq = part.sequencer_settings();
  seq.seqMode = kSeqModeArp;
  seq.clockDivision = kDivision64th;
  part.SetParameter(kAddressArpDirection, direction);
  seq.arpRange = range;
  for (uint8_t k : keys) {
    part.NoteOn(k, 100);
  }
  part.Start(false);
  std::vector<int> notes;
  for (int tick = 0; tick < 64 && static_cast<int>(notes.size()) < count; ++tick) {
    part.Clock(false);
    if (part.voice().source(kSourceStep) == 255) {
      notes.push_back(part.sequencer_stack().most_recent().note);
    }
  }
  return notes;
}

TEST_F(StepClock, ArpeggiatorDirectionsOverCEGWithTwoOctaves) {
  const int c = kC, e = kE, g = kG, C = kC + 12, E = kE + 12, G = kG + 12;
  const struct {
    uint8_t direction;
    std::vector<uint8_t> keys;
    std::vector<int> notes;
  } cases[] = {
      {kArpUp, {kC, kE, kG}, {c, e, g, C, E, G, c, e, g, C}},
      {kArpDown, {kC, kE, kG}, {G, E, C, g, e, c, G, E, C, g}},
      {kArpUpDown, {kC, kE, kG}, {c, e, g, C, E, G, E, C, g, e, c, e, g, C}},
      {kArpPlayed, {kG, kC, kE}, {g, c, e, G, C, E, g, c}},
  };
  for (const auto& tc : cases) {
    part.Init();
    seq().tempo = 0;
    EXPECT_EQ(Arpeggiate(part, tc.direction, 2, tc.keys,
                         static_cast<int>(tc.notes.size())),
              tc.notes)
        << "direction " << int(tc.direction);
  }
}

TEST_F(StepClock, RandomArpeggioStaysOnTheHeldKeysAndOctaves) {
  const std::vector<int> notes =
      Arpeggiate(part, kArpRandom, 2, {kC, kE, kG}, 32);
  const std::vector<int> allowed = {kC, kE, kG, kC + 12, kE + 12, kG + 12};
  int changes = 0;
  for (size_t i = 0; i < notes.size(); ++i) {
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), notes[i]), allowed.end())
        << notes[i];
    changes += i > 0 && notes[i] != notes[i - 1];
  }
  EXPECT_GT(changes, 8);
}

TEST_F(StepClock, HighOctavesFoldBelowNote128) {
  const std::vector<int> notes = Arpeggiate(part, kArpUp, 4, {120}, 4);
  EXPECT_EQ(notes, (std::vector<int>{120, 120, 120, 120}));
}

TEST_F(StepClock, RhythmPatternsChooseTheSoundingSteps) {
  const struct {
    uint8_t pattern;
    uint16_t sounding;
  } cases[] = {
      {5, 0x0909},   // steps 0, 3, 8, 11
      {0, 0x5555},
      {15, 0x5555},  // the initial pattern's own steps: gates without ties
  };
  for (const auto& c : cases) {
    part.Init();
    seq().tempo = 0;
    seq().arpPattern = c.pattern;
    Arpeggiate(part, kArpUp, 1, {kC}, 0);
    for (int step = 0; step < 16; ++step) {
      const uint8_t notes = part.voice().note_counter();
      part.Clock(false);
      const bool sounds = (c.sounding >> step) & 1;
      EXPECT_EQ(part.voice().note_counter() != notes, sounds)
          << "pattern " << int(c.pattern) << " step " << step;
      EXPECT_EQ(part.voice().source(kSourceStep), sounds ? 255 : 0)
          << "pattern " << int(c.pattern) << " step " << step;
    }
  }
}

TEST_F(StepClock, StepSourceFollowsThePatternInStepModeToo) {
  seq().arpPattern = 5;
  seq().clockDivision = kDivision64th;
  part.Start(false);
  for (int step = 0; step < 16; ++step) {
    part.Clock(false);
    EXPECT_EQ(part.voice().source(kSourceStep), ((0x0909 >> step) & 1) ? 255 : 0);
  }
  EXPECT_TRUE(part.sequencer_stack().empty());
}

TEST_F(StepClock, DuoArpeggioSoundsTheLastTwoNotes) {
  part.patch().mixOperator = kOperatorDuo;
  Arpeggiate(part, kArpUp, 1, {kC, kG}, 1);
  EXPECT_EQ(part.duo_pitch(), 0);
  EXPECT_EQ(part.voice().target_pitch(), kC * 128);

  part.Clock(false);  // a rest of the rhythm pattern
  part.Clock(false);  // G, with C from the step before
  EXPECT_EQ(part.voice().target_pitch(), kC * 128);
  EXPECT_EQ(part.duo_pitch(), kG * 128);
  EXPECT_EQ(part.sequencer_stack().size(), 2);

  part.Clock(false);
  part.Clock(false);  // C, with G
  EXPECT_EQ(part.voice().target_pitch(), kG * 128);
  EXPECT_EQ(part.duo_pitch(), kC * 128);
}

TEST_F(StepClock, HostClockPlaysTheFirstKeyAtOnce) {
  seq().seqMode = kSeqModeArp;
  part.Start(false);
  part.Clock(false);
  part.Clock(false);
  EXPECT_TRUE(part.sequencer_stack().empty());
  part.NoteOn(kE, 100);
  EXPECT_EQ(SequencerNote(), kE);
}

// ---- Internal clock start and stop ------------------------------------------

TEST_F(StepClock, InternalClockStopsTwelveTicksAfterTheLastKey) {
  seq().tempo = 120;
  seq().seqMode = kSeqModeArp;
  part.NoteOn(kC, 100);  // starts the clock and plays step 0 at once
  ASSERT_TRUE(part.running());
  EXPECT_EQ(SequencerNote(), kC);
  part.NoteOff(kC, 0);
  for (int t = 1; t <= 11; ++t) {
    part.Clock(true);
    ASSERT_TRUE(part.running()) << "tick " << t;
  }
  part.Clock(true);
  EXPECT_FALSE(part.running());
  EXPECT_TRUE(part.sequencer_stack().empty());
  EXPECT_TRUE(part.mono_stack().empty());
  EXPECT_EQ(part.voice().envelope(0).stage, kStageRelease);
}

// The sustain pedal belongs to the player, not to the clock: in "Step" mode
// neither a clock that starts with a key nor one that stops for want of keys
// lets go of it. "Arp" and "Sequence" start and stop with fresh notes, and
// forget the pedal with them.
TEST_F(StepClock, OnlyTheArpeggiatorAndSequencerClocksForgetThePedal) {
  for (const uint8_t mode : {kSeqModeStep, kSeqModeArp, kSeqModeSequence}) {
    const bool kept = mode == kSeqModeStep;

    // Pedal down, then the first key starts the clock.
    Reset();
    seq().tempo = 120;
    seq().seqMode = mode;
    part.set_latched(true);
    part.NoteOn(kC, 100);
    ASSERT_TRUE(part.running());
    EXPECT_EQ(part.latched(), kept) << "mode " << int(mode) << ", clock start";

    // A phrase ends, the pedal goes down and the clock idles out.
    Reset();
    seq().tempo = 120;
    seq().seqMode = mode;
    part.NoteOn(kC, 100);
    part.NoteOff(kC, 0);
    part.set_latched(true);
    for (int t = 0; t < 12; ++t) {
      part.Clock(true);
    }
    ASSERT_FALSE(part.running()) << "mode " << int(mode);
    EXPECT_EQ(part.latched(), kept) << "mode " << int(mode) << ", idle stop";
  }
}

}  // namespace
}  // namespace ostra
