#pragma once

#include <cstdint>

#include "voice/OscillatorShape.h"

namespace ostra {

// One of the voice's two oscillators. Every control block the part sets the
// pitch (or the increment and note directly), the shape and the sync buffers,
// then calls Render() for 40 unsigned 8-bit samples centred on 128.
//
// The phase is a 24-bit accumulator: its high 16 bits are the "phase_hi" the
// models read, its top byte the coarse table index. All arithmetic is integer
// and the 8/16-bit wrap-around of the models is deliberate.
class Oscillator {
 public:
  static constexpr int kBlockSize = 40;
  static constexpr uint32_t kPhaseMask = 0xFFFFFF;

  Oscillator();

  // Back to the power-on state: phases, model registers and seed cleared; the
  // attached pointers are kept.
  void Init();

  // Pitch in 1/128 semitone (note · 128) to the 24-bit increment and to the
  // table-zone note. Pitches above 16383 fold down by octaves.
  static void PitchToIncrement(int16_t pitch, uint32_t* increment, uint8_t* note);
  void SetPitch(int16_t pitch) { PitchToIncrement(pitch, &increment_, &note_); }

  // Renders one block with the model selected by shape(). Shape 0 ("None")
  // writes silence and leaves the phase alone. Models without a cycle of
  // their own ("None", "Filtered Noise", "Vowel") write no sync flags: their
  // sync output is all zero, so a synced oscillator runs free.
  void Render(uint8_t* buffer);

  // The individual models; Render() dispatches to them.
  void RenderSilence(uint8_t* buffer);
  void RenderSimpleWavetable(uint8_t* buffer);
  void RenderPulseWidthModulation(uint8_t* buffer);
  void RenderCzSaw(uint8_t* buffer);
  void RenderCzReso(uint8_t* buffer);
  void RenderCzPulseReso(uint8_t* buffer);
  void RenderQuadSawPad(uint8_t* buffer);
  void RenderFm(uint8_t* buffer);
  void RenderInterpolatedWavetable(uint8_t* buffer);
  void RenderSweepingWavetableRam(uint8_t* buffer);
  void RenderBitwise(uint8_t* buffer);
  void RenderCrushedSine(uint8_t* buffer);
  void RenderDirtyPwm(uint8_t* buffer);
  void RenderFilteredNoise(uint8_t* buffer);
  void RenderVowel(uint8_t* buffer);

  // Per-block settings.
  void set_shape(uint8_t shape) { shape_ = shape; }
  void set_parameter(uint8_t parameter) { parameter_ = parameter; }
  void set_range(uint8_t range) { range_ = range; }
  void set_note(uint8_t note) { note_ = note; }
  void set_increment(uint32_t increment) { increment_ = increment & kPhaseMask; }
  // 40 flags each; a null pointer detaches (reads zeros / writes to scratch).
  void set_sync_in(const uint8_t* sync_in);
  void set_sync_out(uint8_t* sync_out);

  // Attachments made once by the owner.
  void set_random_state(const uint16_t* random_state) { random_state_ = random_state; }
  // 8 waves of 129 samples; null selects the first eight constant waves.
  void set_user_wavetable(const uint8_t* user_wavetable);
  // Written at each triggered note; "Filtered Noise" reloads it on sync.
  void set_seed(uint16_t seed) { state_.seed = seed; }

  uint8_t shape() const { return shape_; }
  uint8_t parameter() const { return parameter_; }
  uint8_t range() const { return range_; }
  uint8_t note() const { return note_; }
  uint32_t increment() const { return increment_; }
  uint32_t phase() const { return phase_; }
  void set_phase(uint32_t phase) { phase_ = phase & kPhaseMask; }
  uint16_t seed() const { return state_.seed; }

 private:
  // Registers of the individual models. They persist across blocks and notes.
  struct ModelState {
    uint16_t secondary_phase;  // formant ("CZ" models) or modulator ("Linear FM")
    uint16_t pad_phase[3];     // "Quad Saw Pad" detuned saws
    uint8_t crush_counter;     // "Crushed Sine"
    uint8_t crush_held;
    uint16_t lfsr;             // "Filtered Noise"
    uint8_t lowpass;
    uint16_t seed;             // per-note noise seed
    uint8_t vowel_counter;     // "Vowel": 2-bit call counter
    uint8_t vowel_noise;
    uint16_t formant_increment[3];
    uint16_t formant_phase[3];
    uint8_t formant_level[3];
  };

  // Advances the 24-bit phase by one sample and returns the wrap flag. A set
  // sync flag restarts the phase at zero before the step.
  inline uint8_t Advance(uint8_t sync) {
    if (sync) {
      phase_ = increment_;
      return 0;
    }
    phase_ += increment_;
    const uint8_t wrapped = static_cast<uint8_t>(phase_ >> 24);
    phase_ &= kPhaseMask;
    return wrapped;
  }
  // Writes a block of zero sync flags (no wrap) to the sync output.
  void ClearSyncOut();
  // Where the sync flags go: the attached buffer, or this oscillator's own
  // scratch (resolved per block, so that copies never share a scratch).
  uint8_t* SyncOut() { return sync_out_ ? sync_out_ : scratch_sync_out_; }
  uint16_t phase_hi() const { return static_cast<uint16_t>(phase_ >> 8); }
  uint16_t increment_hi() const { return static_cast<uint16_t>(increment_ >> 8); }

  uint32_t phase_ = 0;      // 24 bits
  uint32_t increment_ = 0;  // 24 bits
  uint8_t shape_ = kShapeNone;
  uint8_t parameter_ = 0;
  uint8_t range_ = 24;
  uint8_t note_ = 12;
  ModelState state_{};

  const uint16_t* random_state_ = nullptr;
  const uint8_t* user_wavetable_;
  const uint8_t* sync_in_;
  uint8_t* sync_out_ = nullptr;
  uint8_t scratch_sync_out_[kBlockSize] = {};
};

}  // namespace ostra
