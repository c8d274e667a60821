#pragma once

#include <cstdint>

#include "voice/Envelope.h"
#include "voice/ModulationIndices.h"

namespace ostra {

class Part;

// The monophonic voice: pitch and glide, the two envelopes, the modulation
// sources and destinations. The part owns it and offers it notes.
class Voice {
 public:
  static constexpr int kNumEnvelopes = 2;

  // Power-on state; `part` supplies the patch, the LFOs, the oscillators and
  // the shared random state.
  void Init(Part* part);

  // Starts (trigger) or continues (legato) a note. `pitch` is in 1/128
  // semitone and never 0; `portamento` is a glide time index 0–63.
  void NoteOn(uint16_t pitch, uint8_t velocity, uint8_t portamento,
              bool trigger);

  // Both envelopes enter their release from the present level; "Gate" 0.
  void Release();

  // One control block of glide towards the target pitch: lands exactly on
  // the target at the first block that reaches or passes it.
  void StepGlide();

  uint16_t target_pitch() const { return target_pitch_; }
  uint16_t current_pitch() const { return current_pitch_; }
  int16_t glide_increment() const { return glide_increment_; }
  uint8_t note_counter() const { return note_counter_; }

  Envelope& envelope(int i) { return envelope_[i]; }
  const Envelope& envelope(int i) const { return envelope_[i]; }

  uint8_t source(int i) const { return source_values_[i]; }
  void set_source(int i, uint8_t value) { source_values_[i] = value; }
  uint16_t destination(int i) const { return destination_values_[i]; }

  uint8_t vca_level() const { return vca_level_; }
  uint8_t midi_volume() const { return midi_volume_; }
  void set_midi_volume(uint8_t volume) { midi_volume_ = volume; }

  // Whether a modulation slot routed a non-zero amount to "Trig Env 1/2" in
  // the last control block; such an envelope ignores note triggers.
  bool envelope_trigger_routed(int i) const {
    return envelope_trigger_routed_[i] != 0;
  }
  void set_envelope_trigger_routed(int i, bool routed) {
    envelope_trigger_routed_[i] = routed ? 1 : 0;
  }

 private:
  Part* part_ = nullptr;

  Envelope envelope_[kNumEnvelopes];
  uint16_t target_pitch_ = 0;
  uint16_t current_pitch_ = 0;
  int16_t glide_increment_ = 0;
  uint8_t note_counter_ = 0;

  uint8_t source_values_[kNumModulationSources] = {};
  uint16_t destination_values_[kNumModulationDestinations] = {};
  uint8_t vca_level_ = 0;
  uint8_t midi_volume_ = 255;
  uint8_t envelope_trigger_edge_[kNumEnvelopes] = {};
  uint8_t envelope_trigger_routed_[kNumEnvelopes] = {};
};

}  // namespace ostra
