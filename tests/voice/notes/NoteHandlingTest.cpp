/*
 * These tests play keys through Part and check what reaches the single voice. They cover last-note
 * priority with a return to earlier keys, legato and portamento, the eight-key limit, scale
 * tunings, the sustain latch, the Duo operator, hand-over to the sequencer and arpeggiator,
 * per-note resets, and Init. Keys are kept in two stacks. held_stack holds what the player holds,
 * including latched keys, and mono_stack holds the keys the voice takes its pitch from. The tests
 * read both stacks together with the voice's target pitch, note counter and envelope stages. The
 * fixture sets tempo 0, so the clock stays stopped and keys go straight to the voice.
 */
#include <gtest/gtest.h>

#include "voice/Part.h"
#include "voice/RandomState.h"
#include "voice/resources/Resources.h"

namespace ostra {
namespace {

constexpr uint8_t kC = 60, kD = 62, kE = 64, kG = 67;

// Equal-tempered pitch with no scale offset: 128 per semitone, so C 60 is 7680.
uint16_t Pitch(uint8_t note) { return static_cast<uint16_t>(note * 128); }

// A part on the external clock with the clock stopped, so keys reach the
// voice directly.
class NoteHandling : public ::testing::Test {
 protected:
  void SetUp() override {
    part.AttachRandomState(&random);
    part.sequencer_settings().tempo = 0;
  }

  Voice& voice() { return part.voice(); }
  uint8_t stage(int envelope) { return voice().envelope(envelope).stage; }
  // A voice counts as released only when both envelopes are in release and the gate source has
  // dropped to 0.
  bool released() {
    return stage(0) == kStageRelease && stage(1) == kStageRelease &&
           voice().source(kSourceGate) == 0;
  }

  uint16_t random = kRandomStateReset;
  Part part;
};

TEST_F(NoteHandling, ReleasingTheNewestKeyReturnsToTheNextNewest) {
  part.NoteOn(kC, 100);
  part.NoteOn(kE, 100);
  part.NoteOn(kG, 100);
  EXPECT_EQ(voice().current_pitch(), Pitch(kG));
  // Portamento is set only after the three keys, so the return to E is the first move that glides.
  part.system_settings().portamento = 10;
  const uint8_t notes = voice().note_counter();

  part.NoteOff(kG, 0);
  EXPECT_EQ(voice().target_pitch(), Pitch(kE));
  EXPECT_EQ(voice().note_counter(), notes + 1);  // retriggered, legato off
  EXPECT_LT(voice().glide_increment(), 0);       // glides down to E
  EXPECT_EQ(stage(0), kStageAttack);

  part.NoteOff(kE, 0);
  EXPECT_EQ(voice().target_pitch(), Pitch(kC));
  // C is still held, so the voice moves to it instead of releasing.
  EXPECT_FALSE(released());

  part.NoteOff(kC, 0);
  EXPECT_TRUE(released());
  EXPECT_TRUE(part.held_stack().empty());
  EXPECT_TRUE(part.mono_stack().empty());
}

TEST_F(NoteHandling, LegatoStartsAPhraseCleanlyAndGlidesOverlappingKeys) {
  part.system_settings().legato = 1;
  part.system_settings().portamento = 20;
  // The voice already played a note, so a glide from it would be visible if a new phrase did not
  // start cleanly.
  voice().NoteOn(Pitch(48), 1, 0, true);  // something played before

  part.NoteOn(kC, 100);
  EXPECT_EQ(voice().current_pitch(), Pitch(kC));  // no glide
  const uint8_t notes = voice().note_counter();

  part.NoteOn(kE, 100);
  EXPECT_EQ(voice().note_counter(), notes);  // no retrigger
  EXPECT_EQ(voice().target_pitch(), Pitch(kE));
  EXPECT_EQ(voice().current_pitch(), Pitch(kC));
  EXPECT_GT(voice().glide_increment(), 0);

  part.NoteOff(kE, 0);  // back to C, still legato
  EXPECT_EQ(voice().note_counter(), notes);
  EXPECT_EQ(voice().target_pitch(), Pitch(kC));
}

TEST_F(NoteHandling, ANinthKeyDropsTheFirstWhoseReleaseThenChangesNothing) {
  for (uint8_t n = 60; n <= 68; ++n) {
    part.NoteOn(n, 100);
  }
  // The ninth key pushes out the first one, which leaves 8 entries in each stack.
  EXPECT_EQ(part.held_stack().size(), 8);
  EXPECT_EQ(part.mono_stack().size(), 8);
  const uint8_t notes = voice().note_counter();

  // Key 60 is no longer in either stack, so releasing it changes neither the pitch nor the note
  // counter.
  part.NoteOff(60, 0);
  EXPECT_EQ(part.held_stack().size(), 8);
  EXPECT_EQ(part.mono_stack().size(), 8);
  EXPECT_EQ(voice().target_pitch(), Pitch(68));
  EXPECT_EQ(voice().note_counter(), notes);
  EXPECT_FALSE(released());
}

TEST_F(NoteHandling, PressingTheSoundingKeyAgainLeavesTheVoiceAlone) {
  part.NoteOn(kC, 100);
  const uint8_t notes = voice().note_counter();
  const uint16_t random_before = random;
  part.NoteOn(kC, 50);
  EXPECT_EQ(voice().note_counter(), notes);
  // The velocity source keeps the first press's 200, which is 100 doubled, rather than taking the
  // new 50. An unchanged random state shows nothing was reseeded.
  EXPECT_EQ(voice().source(kSourceVelocity), 200);
  EXPECT_EQ(random, random_before);
}

TEST_F(NoteHandling, KeysOutsideTheScaleAreNotSounded) {
  part.system_settings().tuning = 6;  // a raga scale without D
  ASSERT_EQ(ScaleTable(6)[2], kNoteOutsideScale);
  part.NoteOn(kC, 100);
  // The sounded pitch includes the scale's offset for C, which is entry 0 of the table.
  const uint16_t c_pitch = Pitch(kC) + static_cast<uint16_t>(ScaleTable(6)[0]);
  EXPECT_EQ(voice().target_pitch(), c_pitch);
  const uint8_t notes = voice().note_counter();

  part.NoteOn(kD, 100);
  EXPECT_EQ(voice().target_pitch(), c_pitch);
  EXPECT_EQ(voice().note_counter(), notes);

  // D never entered the voice, so its release leaves C sounding.
  part.NoteOff(kD, 0);
  EXPECT_EQ(voice().target_pitch(), c_pitch);
  EXPECT_FALSE(released());
}

TEST_F(NoteHandling, NotePitchAddsTheScaleOffset) {
  const struct {
    uint8_t tuning;
    uint8_t note;
    uint16_t pitch;
  } cases[] = {
      {0, 60, 7680},
      {1, 64, 64 * 128 - 17},  // just major third
      {2, 71, 71 * 128 + 12},  // Pythagorean seventh
      {3, 76, 76 * 128 - 64},  // quarter-tone E
      {6, 62, 0},              // outside the scale
      {0, 0, 0},               // pitch 0 is never sounded
      {33, 61, 61 * 128},      // no such table: equal temperament
  };
  // NotePitch returns 0 both for keys outside the scale and for note 0, so 0 marks a pitch that is
  // not sounded.
  for (const auto& c : cases) {
    part.system_settings().tuning = c.tuning;
    EXPECT_EQ(part.NotePitch(c.note), c.pitch)
        << "tuning " << int(c.tuning) << " note " << int(c.note);
  }
}

TEST_F(NoteHandling, TheSustainPedalHoldsExactlyTheKeysReleasedMeanwhile) {
  part.NoteOn(kC, 100);
  part.set_latched(true);
  part.NoteOn(kE, 100);
  part.NoteOn(kG, 100);
  // While latched, releasing C and G keeps all three in held_stack, and the voice keeps G.
  part.NoteOff(kC, 0);
  part.NoteOff(kG, 0);
  EXPECT_EQ(part.held_stack().size(), 3);
  EXPECT_EQ(voice().target_pitch(), Pitch(kG));
  EXPECT_FALSE(released());

  part.NoteOn(kG, 90);  // pressed again while marked: held normally
  part.set_latched(false);
  // Only C, which was released under the latch, is removed. G was pressed again, so it stays with
  // its new velocity 90, and E was never released.
  part.ReleaseLatchedNotes();
  ASSERT_EQ(part.held_stack().size(), 2);
  EXPECT_EQ(part.held_stack().sorted(0).note, kE);
  EXPECT_EQ(part.held_stack().sorted(1).note, kG);
  EXPECT_EQ(part.held_stack().sorted(1).velocity, 90);
  EXPECT_EQ(voice().target_pitch(), Pitch(kG));
  EXPECT_FALSE(released());

  part.NoteOff(kG, 0);
  EXPECT_EQ(voice().target_pitch(), Pitch(kE));
  part.NoteOff(kE, 0);
  EXPECT_TRUE(released());
}

TEST_F(NoteHandling, ReleasingLatchedKeysWithThePedalStillDownOnlyMarksThem) {
  part.set_latched(true);
  part.NoteOn(kC, 100);
  part.NoteOff(kC, 0);
  // With the latch still on, C stays in the stack. The top bit of its velocity marks it as
  // released.
  part.ReleaseLatchedNotes();
  ASSERT_EQ(part.held_stack().size(), 1);
  EXPECT_EQ(part.held_stack().most_recent().velocity, 100 | 0x80);
  EXPECT_FALSE(released());
}

TEST_F(NoteHandling, TheFirstNoteAfterResetGlidesUpFromZero) {
  part.system_settings().portamento = 20;
  part.NoteOn(kC, 100);
  EXPECT_EQ(voice().current_pitch(), 0);
  // The glide increment is the table entry for time 20 times the full distance from 0 to 7680, >>
  // 16. Two steps cover twice that distance.
  const int expected = (lut_res_env_portamento_increments[20] * Pitch(kC)) >> 16;
  ASSERT_GT(expected, 0);
  EXPECT_EQ(voice().glide_increment(), expected);
  voice().StepGlide();
  voice().StepGlide();
  EXPECT_EQ(voice().current_pitch(), 2 * expected);
}

TEST_F(NoteHandling, DuoPlaysTheOldestKeyAndHoldsBothPitchesUntilTheLast) {
  part.patch().mixOperator = kOperatorDuo;
  part.NoteOn(kC, 100);
  // A single key gives no Duo pitch, which reads 0.
  EXPECT_EQ(part.duo_pitch(), 0);
  part.NoteOn(kG, 100);
  EXPECT_EQ(part.duo_pitch(), Pitch(kC));
  EXPECT_EQ(voice().target_pitch(), Pitch(kG));

  part.NoteOff(kG, 0);
  // Releasing the newer key keeps both the Duo pitch and the voice's target. The voice releases
  // only when the last key goes.
  EXPECT_EQ(part.duo_pitch(), Pitch(kC));
  EXPECT_EQ(voice().target_pitch(), Pitch(kG));
  EXPECT_FALSE(released());

  part.NoteOff(kC, 0);
  EXPECT_TRUE(released());
}

TEST_F(NoteHandling, AllNotesOffForgetsTheKeysButNotTheSequencerNotes) {
  // This puts a note in the sequencer stack, which AllNotesOff must leave there.
  part.sequencer_stack().NoteOn(kE, 50);
  part.set_latched(true);
  part.NoteOn(kC, 100);
  part.AllNotesOff();
  EXPECT_TRUE(part.held_stack().empty());
  EXPECT_TRUE(part.mono_stack().empty());
  EXPECT_EQ(part.sequencer_stack().size(), 1);
  EXPECT_FALSE(part.latched());
  EXPECT_TRUE(released());
}

TEST_F(NoteHandling, StoppingSequencerNotesWithdrawsThemFromTheVoice) {
  for (uint8_t n : {kG, kC}) {
    part.sequencer_stack().NoteOn(n, 64);
    // Each note is put both in the sequencer stack and on the voice, the way sequencer playback
    // would.
    part.InternalNoteOn(n, 64);
  }
  part.StopSequencerArpeggiatorNotes();
  EXPECT_TRUE(part.sequencer_stack().empty());
  EXPECT_TRUE(part.mono_stack().empty());
  EXPECT_TRUE(released());
}

TEST_F(NoteHandling, WhileTheClockOwnsTheVoiceKeysOnlyFeedTheHeldStack) {
  part.set_running(true);
  part.sequencer_settings().seqMode = kSeqModeArp;
  // With the clock running in arpeggiator mode, a key only joins held_stack and never reaches
  // mono_stack.
  part.NoteOn(kC, 100);
  EXPECT_EQ(part.held_stack().size(), 1);
  EXPECT_TRUE(part.mono_stack().empty());

  part.sequencer_settings().seqMode = kSeqModeStep;  // keys play directly
  part.NoteOn(kE, 100);
  EXPECT_EQ(voice().target_pitch(), Pitch(kE));
  part.sequencer_settings().seqMode = kSeqModeSequence;
  // A release in sequence mode does not withdraw E from mono_stack.
  part.NoteOff(kE, 0);
  EXPECT_EQ(part.mono_stack().size(), 1);  // not withdrawn
  EXPECT_EQ(part.held_stack().size(), 1);
}

TEST_F(NoteHandling, AKeyStartsTheInternalClockAndPlaysInStepMode) {
  // A nonzero tempo selects the internal clock. The key starts it and still sets the voice's
  // pitch.
  part.sequencer_settings().tempo = 120;
  part.NoteOn(kC, 100);
  EXPECT_TRUE(part.running());
  EXPECT_EQ(voice().target_pitch(), Pitch(kC));
}

TEST_F(NoteHandling, ATriggeredNoteResetsThePerNoteState) {
  // LFO 1 retriggers and LFO 2 runs free. The note must reset LFO 1's phase and flags, but only
  // LFO 2's fade.
  part.lfo(0).retriggerMode = kLfoRetrigger;
  part.lfo(0).phase = 1000;
  part.lfo(0).wrapped = 0;
  part.lfo(0).oneShotArmed = 0;
  part.lfo(0).fadeLevel = 5000;
  part.lfo(1).retriggerMode = kLfoFreePhase;
  part.lfo(1).phase = 2000;
  part.lfo(1).fadeLevel = 6000;

  random = 0x1234;
  part.NoteOn(kC, 100);

  EXPECT_EQ(voice().source(kSourceVelocity), 200);
  EXPECT_EQ(voice().source(kSourceGate), 255);
  // The random source takes the high byte of the state before the note draws anything.
  EXPECT_EQ(voice().source(kSourceRandom), 0x12);
  EXPECT_EQ(voice().note_counter(), 1);
  EXPECT_EQ(part.transient_countdown(), 255);
  EXPECT_EQ(stage(0), kStageAttack);
  EXPECT_EQ(stage(1), kStageAttack);

  // The note draws twice, once for each oscillator in order. Each seed is the new state's high
  // byte plus 1.
  const uint16_t first = NextRandomState(0x1234);
  const uint16_t second = NextRandomState(first);
  EXPECT_EQ(part.oscillator(0).seed(), (first >> 8) + 1);
  EXPECT_EQ(part.oscillator(1).seed(), (second >> 8) + 1);
  EXPECT_EQ(random, second);

  EXPECT_EQ(part.lfo(0).phase, 0);
  EXPECT_EQ(part.lfo(0).wrapped, 1);
  EXPECT_EQ(part.lfo(0).oneShotArmed, 1);
  EXPECT_EQ(part.lfo(0).fadeLevel, 0);
  EXPECT_EQ(part.lfo(1).phase, 2000);
  EXPECT_EQ(part.lfo(1).fadeLevel, 0);
}

TEST_F(NoteHandling, VelocityWrapsAtEightBitsAndSeedsFallBackWithoutRandomState) {
  part.AttachRandomState(nullptr);
  part.InternalNoteOn(kC, 0xc0);  // a marked velocity: 0x180 wraps to 0x80
  EXPECT_EQ(voice().source(kSourceVelocity), 0x80);
  EXPECT_EQ(voice().source(kSourceRandom), 0);
  // Without random state, the random source reads 0 and both oscillators get the same seed.
  EXPECT_EQ(part.oscillator(0).seed(), 34);
  EXPECT_EQ(part.oscillator(1).seed(), 34);
}

TEST_F(NoteHandling, AMatrixTriggeredEnvelopeIgnoresNoteTriggers) {
  voice().set_envelope_trigger_routed(0, true);
  part.NoteOn(kC, 100);
  // The routed envelope stays dead and waits for its matrix trigger, while the other one starts.
  EXPECT_EQ(stage(0), kStageDead);
  EXPECT_EQ(stage(1), kStageAttack);
}

TEST_F(NoteHandling, InitReturnsToASilentPartThatHasNeverPlayed) {
  part.set_latched(true);
  part.NoteOn(kC, 100);
  part.sequencer_stack().NoteOn(kE, 10);
  // This puts the arpeggiator setting into a non-initial state, which Init must undo: the
  // parameter back to 0 and the step direction back to 1.
  part.SetParameter(104, kArpDown);
  part.Init();
  EXPECT_TRUE(part.held_stack().empty());
  EXPECT_TRUE(part.mono_stack().empty());
  EXPECT_TRUE(part.sequencer_stack().empty());
  EXPECT_FALSE(part.latched());
  EXPECT_FALSE(part.running());
  EXPECT_EQ(part.arp_step_direction(), 1);
  EXPECT_EQ(part.GetParameter(104), 0);
  EXPECT_EQ(voice().current_pitch(), 0);
  EXPECT_EQ(voice().note_counter(), 0);
  for (int i = 0; i < Voice::kNumEnvelopes; ++i) {
    EXPECT_EQ(voice().envelope(i).stage, kStageDead);
    EXPECT_EQ(voice().envelope(i).level, 0);
  }
  // The user wavetable is reloaded from the built-in waves. This checks the first entry of the
  // second row.
  EXPECT_EQ(part.user_wavetable()[kWaveSize], wav_res_waves[kWaveSize]);
  EXPECT_EQ(part.random_state(), &random);  // attachments survive
}

TEST(VoiceEnvelopes, NoteAndReleaseStartFromThePresentLevel) {
  Part part;
  Voice& voice = part.voice();
  Envelope& env = voice.envelope(0);
  env.stageIncrement[kStageAttack] = 1000;
  env.stageIncrement[kStageRelease] = 300;
  env.level = 0x7f40;
  env.phase = 999;
  voice.NoteOn(Pitch(kC), 64, 0, true);
  EXPECT_EQ(env.stage, kStageAttack);
  // The attack starts from the high byte of the present 16-bit level, with the phase cleared and
  // the increment taken from the stage table.
  EXPECT_EQ(env.startLevel, 0x7f);
  EXPECT_EQ(env.targetLevel, 255);
  EXPECT_EQ(env.increment, 1000);
  EXPECT_EQ(env.phase, 0);

  env.level = 0xc000;
  env.phase = 77;
  voice.Release();
  EXPECT_EQ(env.stage, kStageRelease);
  // The release also starts from the high byte of the level, 0xc000 giving 0xc0, and falls toward
  // 0.
  EXPECT_EQ(env.startLevel, 0xc0);
  EXPECT_EQ(env.targetLevel, 0);
  EXPECT_EQ(env.increment, 300);
  EXPECT_EQ(env.phase, 0);
}

}  // namespace
}  // namespace ostra
