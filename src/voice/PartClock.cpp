// The step clock of the part: the internal tempo generator with its groove,
// starting the clock, its ticks and the step of the "Sequence" mode.

#include "voice/Part.h"

#include "voice/oscillator/Arithmetic.h"
#include "voice/resources/Resources.h"

namespace ostra {

namespace {

// Internal-clock ticks without a held key after which the clock stops
// itself (half a quarter note).
constexpr uint8_t kIdleTicksBeforeStop = 11;

}  // namespace

uint8_t Part::ticks_per_step() const {
  const uint8_t division = image_.sequencer.clockDivision;
  return clock_divisions[division < kNumClockDivisions
                             ? division
                             : kNumClockDivisions - 1];
}

const SequencerStep& Part::step_at(uint8_t position) const {
  const SequencerSettings& seq = image_.sequencer;
  return seq.steps[static_cast<uint8_t>(position + seq.patternRotation) &
                   (kNumSequencerSteps - 1)];
}

uint16_t Part::GateTicks() const {
  return static_cast<uint16_t>((ticks_per_step() * gate_length_ + 99) / 100);
}

void Part::AdvanceTempoGenerator() {
  const SequencerSettings& seq = image_.sequencer;
  if (seq.tempo < kTempoMin) {
    return;
  }
  clock_phase_ += clock_increment_;
  const int threshold = 127 + groove_offset_;
  if (static_cast<int>(clock_phase_ >> 24) <= threshold) {
    return;
  }
  clock_phase_ -= static_cast<uint32_t>(threshold + 1) << 24;

  // The interval that this tick opens is stretched by the groove offset of
  // the step the clock stands on. Before the first step (position 0xFF) the
  // last row of the template applies.
  int8_t groove_step = 0;
  if (const int16_t* groove = GrooveTable(seq.grooveTemplate)) {
    groove_step = static_cast<int8_t>(
        groove[position_ & (kGrooveSize - 1)] & 0xff);
  }
  const int8_t scaled =
      static_cast<int8_t>(ShiftRightFloor(groove_step * seq.grooveAmount, 8));
  groove_offset_ = static_cast<int8_t>(ShiftRightFloor(scaled, 1));

  Clock(true);

  const uint8_t tempo = seq.tempo < kTempoMax ? seq.tempo : kTempoMax;
  clock_increment_ = lut_res_tempo_phase_increment[tempo - kTempoMin];
}

void Part::Start(bool /*started_by_key*/) {
  for (Lfo& l : lfo_) {
    l.syncTickCounter = 0;
  }
  const SequencerSettings& seq = image_.sequencer;
  if (seq.seqMode == kSeqModeArp || seq.seqMode == kSeqModeSequence) {
    // The arpeggiator and the sequencer start from nothing, the sustain
    // pedal included. In "Step" mode the clock starts with the first key of
    // every phrase, and a pedal pressed before it keeps holding.
    mono_stack_.Clear();
    sequencer_stack_.Clear();
    voice_.Release();
    latch_ = 0;
  }
  running_ = 1;
  tick_counter_ = 0;
  position_ = 0xff;
  previous_arp_note_ = 0;
  transposition_base_ = 0;

  if (seq.arpDirection == kArpDown) {
    arp_step_direction_ = -1;
    arp_note_index_ = static_cast<int8_t>(held_stack_.size() - 1);
    arp_octave_ = static_cast<int8_t>(seq.arpRange - 1);
  } else {
    arp_step_direction_ = 1;
    arp_note_index_ = 0;
    arp_octave_ = 0;
  }
}

void Part::Clock(bool internal) {
  const SequencerSettings& seq = image_.sequencer;
  if (running_) {
    if (internal) {
      if (!held_stack_.empty()) {
        idle_ticks_ = 0;
      } else if (++idle_ticks_ > kIdleTicksBeforeStop) {
        // The arpeggiator and the sequencer end their notes and forget the
        // pedal; in "Step" mode the pedal stays down for the next phrase.
        running_ = 0;
        if (seq.seqMode == kSeqModeArp || seq.seqMode == kSeqModeSequence) {
          StopSequencerArpeggiatorNotes();
          AllNotesOff();
        }
        return;
      }
    }
    if (tick_counter_ == 0) {
      ClockStep();
    }
    if (gate_countdown_) {
      --gate_countdown_;
    } else if (!sequencer_stack_.empty()) {
      StopSequencerArpeggiatorNotes();
    }
  }

  ClockSyncLfos();

  if (++tick_counter_ >= ticks_per_step()) {
    tick_counter_ = 0;
  }
}

void Part::ExtendGateOverNextTie() {
  const SequencerSettings& seq = image_.sequencer;
  uint8_t next = static_cast<uint8_t>(position_ + 1);
  if (next >= seq.patternLength) {
    next = 0;
  }
  if (step_at(next).tie()) {
    gate_countdown_ = static_cast<uint16_t>(gate_countdown_ + ticks_per_step());
  }
}

void Part::ClockStep() {
  const SequencerSettings& seq = image_.sequencer;
  ++position_;
  if (position_ >= seq.patternLength) {
    position_ = 0;
  }
  const bool sequence_mode = seq.seqMode == kSeqModeSequence;
  const SequencerStep& step = step_at(position_);

  ClockArpeggiator();

  const uint8_t r = static_cast<uint8_t>(position_ + seq.patternRotation);
  voice_.set_source(kSourceSeq,
                    static_cast<uint8_t>(seq.steps[r & 15].value() << 4));
  voice_.set_source(kSourceSeq1,
                    static_cast<uint8_t>(seq.steps[r & 7].value() << 4));
  voice_.set_source(kSourceSeq2,
                    static_cast<uint8_t>(seq.steps[8 + (r & 7)].value() << 4));

  if (!sequence_mode) {
    return;
  }
  if (!step.gate()) {
    // A rest leaves the running note to its countdown; a tied rest holds it
    // on into the next step when that one is tied too.
    if (step.tie() && !sequencer_stack_.empty()) {
      ExtendGateOverNextTie();
    }
    return;
  }
  if (!held_stack_.empty()) {
    transposition_base_ =
        static_cast<int8_t>(held_stack_.most_recent().note - 60);
  }
  int note = step.note() + transposition_base_;
  while (note < 0) {
    note += 12;
  }
  while (note > 127) {
    note -= 12;
  }
  const uint8_t velocity = step.velocity();
  if (!step.tie()) {
    StopSequencerArpeggiatorNotes();
    InternalNoteOn(static_cast<uint8_t>(note), velocity);
  } else if (sequencer_stack_.most_recent().note != note) {
    // A tied step reaches its new pitch legato: the new note sounds before
    // the old one is let go.
    InternalNoteOn(static_cast<uint8_t>(note), velocity);
    StopSequencerArpeggiatorNotes();
  }
  sequencer_stack_.NoteOn(static_cast<uint8_t>(note), velocity);
  gate_countdown_ = GateTicks();
  ExtendGateOverNextTie();
}

}  // namespace ostra
