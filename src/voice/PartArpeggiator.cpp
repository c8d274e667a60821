// The arpeggiator: the rhythm of the pattern, the walk over the held keys
// and their octaves, and the "Duo" pair of the last two notes.

#include "voice/Part.h"

#include "voice/resources/Resources.h"

namespace ostra {

namespace {

// The rhythm pattern that takes its rhythm from the pattern's own steps.
constexpr uint8_t kStepRhythmPattern = 15;

}  // namespace

void Part::AdvanceArpeggiator() {
  const SequencerSettings& seq = image_.sequencer;
  const int keys = held_stack_.size();
  // A range of 0 (only reachable through raw writes) plays one octave.
  const int range = seq.arpRange ? seq.arpRange : 1;
  int index = arp_note_index_;
  int octave = arp_octave_;
  int direction = arp_step_direction_;

  if (keys == 1 && range == 1) {
    index = 0;
    octave = 0;
  } else if (seq.arpDirection == kArpRandom) {
    const uint16_t r = random_state_ ? *random_state_ : 0;
    index = (r >> 12) % keys;
    octave = ((r >> 8) & 15) % range;
  } else if (seq.arpDirection == kArpUpDown) {
    while (true) {
      if (index >= keys || index < 0) {
        octave += direction;
        index = direction > 0 ? 0 : keys - 1;
      }
      if (octave >= 0 && octave < range) {
        break;
      }
      // Turn round at either end without repeating the end note.
      direction = -direction;
      if (direction < 0) {
        octave = range - 1;
        index = keys - 2;
      } else {
        octave = 0;
        index = 1;
      }
    }
  } else {
    if (index >= keys || index < 0) {
      octave += direction;
      index = direction > 0 ? 0 : keys - 1;
      if (octave >= range || octave < 0) {
        octave = direction > 0 ? 0 : range - 1;
      }
    }
  }
  arp_note_index_ = static_cast<int8_t>(index);
  arp_octave_ = static_cast<int8_t>(octave);
  arp_step_direction_ = static_cast<int8_t>(direction);
}

void Part::ClockArpeggiator() {
  const SequencerSettings& seq = image_.sequencer;
  const bool arp_mode = seq.seqMode == kSeqModeArp;
  const uint8_t step_index = position_ & (kNumSequencerSteps - 1);

  if (seq.arpPattern < kStepRhythmPattern) {
    if (!((lut_res_arpeggiator_patterns[seq.arpPattern] >> step_index) & 1)) {
      voice_.set_source(kSourceStep, 0);
      return;
    }
  } else {
    const SequencerStep& step = step_at(position_);
    if (!step.gate() || step.tie()) {
      voice_.set_source(kSourceStep, 0);
      if (arp_mode && !held_stack_.empty()) {
        ExtendGateOverNextTie();
      }
      return;
    }
  }

  voice_.set_source(kSourceStep, 255);
  if (!arp_mode || held_stack_.empty()) {
    return;
  }

  AdvanceArpeggiator();
  StopSequencerArpeggiatorNotes();

  const uint8_t index = static_cast<uint8_t>(arp_note_index_);
  const NoteStack::Entry& key =
      seq.arpDirection == kArpPlayed
          ? held_stack_.played(static_cast<uint8_t>(held_stack_.size() - 1 - index))
          : held_stack_.sorted(index);
  int note = key.note + 12 * arp_octave_;
  while (note > 127) {
    note -= 12;
  }
  const uint8_t velocity = key.velocity & 0x7f;
  sequencer_stack_.NoteOn(static_cast<uint8_t>(note), velocity);
  InternalNoteOn(static_cast<uint8_t>(note), velocity);

  // "Duo" sounds the last two arpeggiator notes together.
  if (image_.patch.mixOperator == kOperatorDuo && previous_arp_note_ != 0 &&
      previous_arp_note_ != note) {
    sequencer_stack_.NoteOn(previous_arp_note_, velocity);
    InternalNoteOn(previous_arp_note_, velocity);
  }

  arp_note_index_ = static_cast<int8_t>(arp_note_index_ + arp_step_direction_);
  previous_arp_note_ = static_cast<uint8_t>(note);
  gate_countdown_ = GateTicks();

  if (seq.arpPattern >= kStepRhythmPattern) {
    ExtendGateOverNextTie();
  }
}

}  // namespace ostra
