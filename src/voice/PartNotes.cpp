// Note handling of the part: held keys, the sustain pedal, the monophonic
// "most recent key wins" rule, tuning and the "Duo" second pitch.

#include "voice/Part.h"
#include "voice/resources/Resources.h"

namespace ostra {

namespace {

// Bit 7 of a held key's velocity marks a key released while the sustain
// pedal holds it.
constexpr uint8_t kLatchedMark = 0x80;

}  // namespace

uint16_t Part::NotePitch(uint8_t note) const {
  // Pitch is in 1/128 semitone. For example, note 60 gives 7680, and a scale offset of −10 makes
  // 7670. A result of 0 means the note is not played: a note outside the scale returns 0, and a
  // negative pitch is clamped to 0. Callers skip pitch 0.
  int32_t pitch = static_cast<int32_t>(note) << 7;
  const uint8_t tuning = image_.system.tuning;
  // Tuning bytes past the last scale (only reachable through raw writes)
  // play equal temperament.
  if (tuning != 0 && tuning <= kNumScales) {
    const int16_t offset = ScaleTable(tuning)[note % kScaleSize];
    if (offset == kNoteOutsideScale) {
      return 0;
    }
    pitch += offset;
  }
  return pitch > 0 ? static_cast<uint16_t>(pitch) : 0;
}

void Part::NoteOn(uint8_t note, uint8_t velocity) {
  const SequencerSettings& seq = image_.sequencer;
  const bool external_clock = seq.tempo <= kExternalClockTempo;
  // This is read before the key is stacked, because held_stack_ is no longer empty afterwards.
  // Under an external clock, the first arpeggiator key then sounds at once instead of waiting for
  // the next tick.
  const bool kick_arpeggiator = seq.seqMode == kSeqModeArp && external_clock &&
                                held_stack_.empty() && running_;

  held_stack_.NoteOn(note, velocity);

  if (!running_) {
    if (external_clock) {
      InternalNoteOn(note, velocity);
    } else {
      // A key with the internal clock stopped starts it and runs the first step at once. In "Step"
      // mode the key plays itself, while the arpeggiator or sequencer step supplies notes in the
      // other modes.
      Start(true);
      Clock(true);
      if (seq.seqMode == kSeqModeStep || !running_) {
        InternalNoteOn(note, velocity);
      }
    }
  } else if (seq.seqMode == kSeqModeStep) {
    InternalNoteOn(note, velocity);
  }

  if (kick_arpeggiator) {
    ClockArpeggiator();
  }
}

void Part::NoteOff(uint8_t note, uint8_t /*velocity*/) {
  // With the pedal down, released keys stay held and only gain the latched mark. Entries with
  // velocity 0 are skipped.
  if (latch_) {
    for (uint8_t i = 1; i <= NoteStack::kCapacity; ++i) {
      NoteStack::Entry& e = held_stack_.mutable_pool(i);
      if (e.note == note && e.velocity != 0) {
        e.velocity |= kLatchedMark;
      }
    }
    return;
  }
  held_stack_.NoteOff(note);
  if (!clock_owns_voice()) {
    InternalNoteOff(note);
  }
}

void Part::ReleaseLatchedNotes() {
  for (uint8_t i = 1; i <= NoteStack::kCapacity; ++i) {
    const NoteStack::Entry& e = held_stack_.pool(i);
    if (e.note == NoteStack::kFreeNote || !(e.velocity & kLatchedMark)) {
      continue;
    }
    const uint8_t note = e.note;
    // Pedal up: marked keys leave the held stack. The voice is released only when no clock owns
    // it. Pedal still down: every pool entry with the same note is marked, duplicates included.
    if (!latch_) {
      held_stack_.NoteOff(note);
      if (image_.sequencer.seqMode == kSeqModeStep || !running_) {
        InternalNoteOff(note);
      }
    } else {
      for (uint8_t j = 1; j <= NoteStack::kCapacity; ++j) {
        NoteStack::Entry& other = held_stack_.mutable_pool(j);
        if (other.note == note) {
          other.velocity |= kLatchedMark;
        }
      }
    }
  }
}

void Part::InternalNoteOn(uint8_t note, uint8_t velocity) {
  // Every voice allocation mode plays this single voice.
  const uint8_t before = mono_stack_.most_recent().note;
  mono_stack_.NoteOn(note, velocity);
  const NoteStack::Entry& recent = mono_stack_.most_recent();
  if (recent.note == before) {
    return;
  }

  const SystemSettings& sys = image_.system;
  uint8_t portamento = sys.portamento;
  bool trigger = true;
  // With legato, a lone note starts without glide. Overlapping notes glide without retriggering.
  if (sys.legato) {
    if (mono_stack_.size() == 1) {
      portamento = 0;
    } else {
      trigger = false;
    }
  }

  const uint16_t pitch = NotePitch(recent.note);
  if (pitch != 0) {
    voice_.NoteOn(pitch, recent.velocity, portamento, trigger);
  }

  const uint8_t oldest = mono_stack_.oldest().note;
  // The oldest held note gives the "Duo" second pitch, or 0 when only one note is in the stack.
  duo_pitch_ = oldest != recent.note ? NotePitch(oldest) : 0;
}

void Part::InternalNoteOff(uint8_t note) {
  const uint8_t before = mono_stack_.most_recent().note;
  mono_stack_.NoteOff(note);

  if (mono_stack_.empty()) {
    voice_.Release();
    return;
  }
  const NoteStack::Entry& recent = mono_stack_.most_recent();
  // Under "Duo", releasing the newer key leaves the voice's pitch unchanged.
  if (recent.note == before || image_.patch.mixOperator == kOperatorDuo) {
    return;
  }
  const uint16_t pitch = NotePitch(recent.note);
  if (pitch == 0) {
    return;
  }
  const SystemSettings& sys = image_.system;
  voice_.NoteOn(pitch, recent.velocity, sys.portamento, sys.legato == 0);
}

void Part::AllNotesOff() {
  held_stack_.Clear();
  mono_stack_.Clear();
  voice_.Release();
  latch_ = 0;
}

void Part::StopSequencerArpeggiatorNotes() {
  while (!sequencer_stack_.empty()) {
    // The lowest note is removed first until the stack is empty. Each note also leaves the mono
    // stack.
    const uint8_t note = sequencer_stack_.sorted(0).note;
    sequencer_stack_.NoteOff(note);
    InternalNoteOff(note);
  }
}

}  // namespace ostra
