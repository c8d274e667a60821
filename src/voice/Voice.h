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

  // ---- Modulation --------------------------------------------------------

  // One control block of modulation, in this order: envelopes,
  // "Note"/"Gate"/"Audio", the two operators, the VCA level and the
  // destinations, the twelve slots, the filter offsets, the matrix envelope
  // triggers, the oscillator parameters and ranges, the LFO rate modulation
  // values and the envelope times for the next block. The part runs it in
  // step 6 of its audio block, after the LFOs have published "LFO 1" and
  // "LFO 2" and the "Noise" source has been written.
  void ProcessControlBlock();

  // The pitch oscillator `oscillator` (0 or 1) plays this block, signed
  // 16-bit in 1/128 semitone: the glide pitch (or, for oscillator 1 with the
  // "Duo" operator, the Duo pitch), fine tuning, "VCO Coarse", "VCO Fine",
  // range (not for "Linear FM") and octave, oscillator 2's detune and
  // "VCO 1"/"VCO 2". The audio block computes it after the glide step.
  int16_t OscillatorPitch(int oscillator) const;

  // Recomputes both envelopes' attack, decay and release increments and
  // decay/sustain targets from the current destinations and the "Attack"
  // modulation (step 9 of the control block).
  void UpdateEnvelopeTimes();

  // Restarts envelope `i` at its attack from the present level ("Env
  // master" LFOs, matrix triggers).
  void RetriggerEnvelope(int i) { envelope_[i].Attack(); }

  // Filter offsets the engine reads after each block: "Filter Cutoff" −
  // patch cutoff · 128 and "Filter Res" − patch resonance · 256.
  int16_t cutoff_offset() const { return cutoff_offset_; }
  int16_t resonance_offset() const { return resonance_offset_; }

  // High byte of "LFO 1 Rate" / "LFO 2 Rate" published by the last control
  // block (32 at rest); the audio block hands a change to the part's LFO.
  uint8_t lfo_rate_modulation(int lfo) const { return lfo_rate_modulation_[lfo]; }

  // First sample of the block's mix (before noise): the "Audio" source of
  // the next control block. The audio block stores it after mixing.
  void set_audio_sample(uint8_t sample) { audio_sample_ = sample; }

  // Whether a modulation slot routed a non-zero amount to "Trig Env 1/2" in
  // the last control block; such an envelope ignores note triggers.
  bool envelope_trigger_routed(int i) const {
    return envelope_trigger_routed_[i] != 0;
  }
  void set_envelope_trigger_routed(int i, bool routed) {
    envelope_trigger_routed_[i] = routed ? 1 : 0;
  }

 private:
  // Step 4: the destinations' bases from the patch (14-bit, clamped).
  void RebuildDestinations();
  // Applies one matrix slot with the (signed) amount `amount`.
  void ApplySlot(uint8_t source, uint8_t destination, int amount);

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
  int16_t cutoff_offset_ = 0;
  int16_t resonance_offset_ = 0;
  uint8_t lfo_rate_modulation_[2] = {32, 32};
  uint8_t audio_sample_ = 128;
};

}  // namespace ostra
