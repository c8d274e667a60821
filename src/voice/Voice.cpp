#include "voice/Voice.h"

#include "voice/Part.h"
#include "voice/RandomState.h"
#include "voice/resources/Resources.h"

namespace ostra {

namespace {

// Seed of the per-note noise when no random state is attached.
constexpr uint16_t kDetachedSeed = 34;

}  // namespace

void Voice::Init(Part* part) {
  part_ = part;
  for (Envelope& e : envelope_) {
    e.Init();
  }
  target_pitch_ = 0;
  current_pitch_ = 0;
  glide_increment_ = 0;
  note_counter_ = 0;
  for (uint8_t& s : source_values_) {
    s = 0;
  }
  source_values_[kSourcePitchBend] = 128;
  source_values_[kSourceOffset] = 255;
  source_values_[kSourceValue4] = 4;
  source_values_[kSourceValue8] = 8;
  source_values_[kSourceValue16] = 16;
  source_values_[kSourceValue32] = 32;
  vca_level_ = 0;
  midi_volume_ = 255;
  for (int i = 0; i < kNumEnvelopes; ++i) {
    envelope_trigger_edge_[i] = 0;
    envelope_trigger_routed_[i] = 0;
  }
  cutoff_offset_ = 0;
  resonance_offset_ = 0;
  audio_sample_ = 128;
  // Destinations at their unmodulated bases and envelope times from the
  // patch, so that a note arriving before the first control block already
  // has its attack.
  RebuildDestinations();
  for (int i = 0; i < Part::kNumLfos; ++i) {
    lfo_rate_modulation_[i] =
        static_cast<uint8_t>(destination_values_[kDestinationLfo1Rate + i] >> 8);
  }
  UpdateEnvelopeTimes();
}

void Voice::NoteOn(uint16_t pitch, uint8_t velocity, uint8_t portamento,
                   bool trigger) {
  target_pitch_ = pitch;

  if (trigger || current_pitch_ == 0) {
    for (int i = 0; i < kNumEnvelopes; ++i) {
      if (!envelope_trigger_routed_[i]) {
        envelope_[i].Attack();
      }
    }
    ++note_counter_;
    source_values_[kSourceGate] = 255;
    for (int i = 0; i < Part::kNumLfos; ++i) {
      part_->lfo(i).NoteTrigger();
    }
    source_values_[kSourceVelocity] = static_cast<uint8_t>(velocity << 1);
    part_->set_transient_countdown(255);

    uint16_t* random = part_->random_state();
    source_values_[kSourceRandom] =
        random ? static_cast<uint8_t>(*random >> 8) : 0;
    for (int i = 0; i < Part::kNumOscillators; ++i) {
      uint16_t seed = kDetachedSeed;
      if (random) {
        *random = NextRandomState(*random);
        seed = static_cast<uint16_t>((*random >> 8) + 1);
      }
      part_->oscillator(i).set_seed(seed);
    }
  }

  if (portamento) {
    // The table holds 128 glide times; larger bytes (only reachable through
    // raw parameter writes) take the slowest one.
    const uint8_t time = portamento < kEnvPortamentoIncrementsSize
                             ? portamento
                             : static_cast<uint8_t>(kEnvPortamentoIncrementsSize - 1);
    const int16_t delta =
        static_cast<int16_t>(static_cast<uint16_t>(target_pitch_ - current_pitch_));
    const int32_t scaled =
        static_cast<int32_t>(lut_res_env_portamento_increments[time]) *
        delta;
    // Arithmetic shift of a negative product, written without relying on
    // implementation-defined right shifts.
    int32_t increment = scaled >= 0 ? (scaled >> 16) : -((-scaled + 0xffff) >> 16);
    if (increment == 0) {
      increment = delta >= 0 ? 1 : -1;
    }
    glide_increment_ = static_cast<int16_t>(increment);
  } else {
    current_pitch_ = target_pitch_;
    glide_increment_ = 1;
  }
}

void Voice::Release() {
  for (Envelope& e : envelope_) {
    e.Release();
  }
  source_values_[kSourceGate] = 0;
}

void Voice::StepGlide() {
  const uint16_t next =
      static_cast<uint16_t>(current_pitch_ + static_cast<uint16_t>(glide_increment_));
  const bool rising = glide_increment_ > 0;
  const bool below_target =
      static_cast<int16_t>(next) < static_cast<int16_t>(target_pitch_);
  if (rising != below_target) {
    current_pitch_ = target_pitch_;
    glide_increment_ = 0;
  } else {
    current_pitch_ = next;
  }
}

}  // namespace ostra
