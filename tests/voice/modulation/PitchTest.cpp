/*
 * These tests check Voice::OscillatorPitch, which builds each oscillator's pitch in 128ths of a
 * semitone. It combines the note, the system octave and fine tuning, each oscillator's range, and
 * the initial patch's detune. The tests also cover the matrix's pitch destinations, pitch bend
 * through slot 11, and the Duo mix operator. Some checks call OscillatorPitch right after changing
 * settings, with no new block, which shows those settings are read when the pitch is computed.
 */
#include <gtest/gtest.h>

#include "voice/modulation/ModulationFixture.h"
#include "voice/MixerOperators.h"
#include "voice/OscillatorShape.h"

namespace ostra {
namespace {

// The oscillators' pitch with the initial patch: oscillator 2 is an octave
// down (range −12) and 12/128 semitone sharp (detune 12).
class Pitch : public ModulationFixture {
 protected:
  // A MIDI note times 128, so note 60 is 7680.
  void Note(uint8_t note) {
    voice().NoteOn(static_cast<uint16_t>(note * 128), 100, 0, true);
  }
};

TEST_F(Pitch, ComposesGlidePitchRangeOctaveTuningAndDetune) {
  Note(60);
  Block();
  // Oscillator 2 is 12 · 128 = 1536 lower for its range of −12, and 12 higher for its detune.
  EXPECT_EQ(voice().OscillatorPitch(0), 7680);
  EXPECT_EQ(voice().OscillatorPitch(1), 7680 - 1536 + 12);

  part.system_settings().fineTuning = -5;
  part.system_settings().octave = 2;
  patch().osc1Range = 7;
  // With octave 2, the range term becomes 128 · (range + 24), and the fine tuning of −5 is added
  // directly.
  EXPECT_EQ(voice().OscillatorPitch(0), 7680 - 5 + 128 * (7 + 24));
  EXPECT_EQ(voice().OscillatorPitch(1), 7680 - 5 + 128 * (-12 + 24) + 12);

  // "Linear FM" takes its range as a frequency ratio, not a transposition.
  patch().osc1Shape = kShapeLinearFm;
  // Oscillator 1's range of 7 drops out, leaving only the octave term.
  EXPECT_EQ(voice().OscillatorPitch(0), 7680 - 5 + 128 * 24);
}

TEST_F(Pitch, PitchDestinationsUseArithmeticShifts) {
  Note(60);
  voice().set_source(kSourceLfo1, 0);                // −128 when centred
  Route(1, kSourceOffset, kDestinationVcoCoarse, 1);  // +255 >> 4 = 15
  Route(2, kSourceLfo1, kDestinationVcoFine, 1);      // −128 >> 7 = −1
  Route(3, kSourceLfo1, kDestinationVco1, 1);         // −128 >> 2 = −32
  Route(4, kSourceOffset, kDestinationVco2, 63);      // 8191 >> 2 = 2047
  Block();
  EXPECT_EQ(voice().OscillatorPitch(0), 7680 + 15 - 1 - 32);
  EXPECT_EQ(voice().OscillatorPitch(1), 7680 + 15 - 1 - 1536 + 12 + 2047);

  // Full-scale coarse modulation is about ±7.8 semitones.
  Route(1, kSourceOffset, kDestinationVcoCoarse, 63);
  Route(2, kSourceOffset, kDestinationVcoFine, 0);
  Route(3, kSourceOffset, kDestinationVco1, 0);
  Block();
  EXPECT_EQ(voice().OscillatorPitch(0), 7680 + (8191 >> 4));
  Route(1, kSourceOffset, kDestinationVcoCoarse, -63);
  Block();
  EXPECT_EQ(voice().OscillatorPitch(0), 7680 - (8192 >> 4));
}

TEST_F(Pitch, PitchBendThroughSlotElevenBendsBothOscillators) {
  part.Init();
  part.AttachRandomState(&random);
  // Tempo 0 keeps the clock stopped, so Part::NoteOn reaches the voice directly.
  part.sequencer_settings().tempo = 0;
  part.NoteOn(60, 100);
  voice().set_source(kSourcePitchBend, 255);  // slot 11: +127 · 32 = 4064
  Block();
  EXPECT_EQ(voice().OscillatorPitch(0), 7680 + (4064 >> 4));
  voice().set_source(kSourcePitchBend, 0);  // −4096
  Block();
  EXPECT_EQ(voice().OscillatorPitch(0), 7680 - (4096 >> 4));
}

TEST_F(Pitch, DuoPlaysTheOldestKeyOnOscillatorOne) {
  part.sequencer_settings().tempo = 0;
  patch().mixOperator = kOperatorDuo;
  part.NoteOn(60, 100);
  Block();
  // A single key gives no Duo pitch, so oscillator 1 follows the note.
  EXPECT_EQ(voice().OscillatorPitch(0), 7680);  // no Duo pitch yet
  part.NoteOn(67, 100);
  Block();
  EXPECT_EQ(voice().OscillatorPitch(0), 7680);
  // With two keys, oscillator 1 keeps the older C at 7680, while oscillator 2 plays G with its
  // range and detune.
  EXPECT_EQ(voice().OscillatorPitch(1), 67 * 128 - 1536 + 12);

  // Other operators ignore the Duo pitch.
  patch().mixOperator = 0;
  // No block is needed: the operator is read when the pitch is computed, and oscillator 1 then
  // follows G.
  EXPECT_EQ(voice().OscillatorPitch(0), 67 * 128);
}

}  // namespace
}  // namespace ostra
