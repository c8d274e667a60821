// The step clock of the part: starting it, its ticks and the arpeggiator.

#include "voice/Part.h"

namespace ostra {

void Part::Start(bool /*started_by_key*/) {
  for (Lfo& l : lfo_) {
    l.syncTickCounter = 0;
  }
  const SequencerSettings& seq = image_.sequencer;
  if (seq.seqMode == kSeqModeArp || seq.seqMode == kSeqModeSequence) {
    mono_stack_.Clear();
    sequencer_stack_.Clear();
    voice_.Release();
  }
  running_ = 1;
  latch_ = 0;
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

// The tick handling and the arpeggiator steps are not written yet: until
// they are, a tick leaves the pattern and the voice alone.
void Part::Clock(bool /*internal*/) {}

void Part::ClockArpeggiator() {}

}  // namespace ostra
