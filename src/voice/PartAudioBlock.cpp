// One control block of the part: time and modulation move on, and the two
// oscillators, the mixer, the sub-oscillator and the noise fill 40 samples
// of the audio ring.

#include "voice/Part.h"

#include "voice/RandomState.h"

namespace ostra {

namespace {

// The ring holds 512 bytes, and indices wrap by masking. For example, index 511 plus one gives 0.
constexpr uint16_t kAudioRingMask = 511;

}  // namespace

// Time moves first, so a clock tick can start or stop notes before modulation is computed. The LFO
// and noise sources are then set before the voice's control block runs. With render false,
// everything still advances except the audio and the per-block step of the random state.
void Part::ProcessBlockInternal(bool render) {
  AdvanceTempoGenerator();
  ProcessLfoBlock();
  voice_.ProcessControlBlock();
  if (render) {
    RenderAudioBlock();
  }
}

void Part::RenderAudioBlock() {
  voice_.StepGlide();
  RenderOscillators();

  const Patch& patch = image_.patch;
  const uint8_t op = patch.mixOperator;
  // All three destination reads below use different shifts. For example, a destination of 0x3FC0
  // gives balance 255, sub level 127 and noise level 63.
  const uint8_t ping_code = PingCode(op, voice_.note_counter(),
                                     voice_.source(kSourceSeq));
  const uint8_t balance =
      static_cast<uint8_t>(voice_.destination(kDestinationMixBalance) >> 6);
  MixOscillators(op, balance, ping_code, osc1_buffer_, osc2_buffer_,
                 kBlockSize);

  const uint8_t sub_level = PingSubLevel(
      static_cast<uint8_t>(voice_.destination(kDestinationMixSub) >> 7),
      ping_code);
  // From here on, osc1_buffer_ holds the mixed signal. The sub-oscillator, the crush and the noise
  // all work on it in place.
  sub_oscillator_.Render(patch.mixSubShape, sub_level, osc1_buffer_,
                         kBlockSize);

  if (op == kOperatorCrush4) {
    CrushSamples(osc1_buffer_, kBlockSize, 4);
  } else if (op == kOperatorCrush8) {
    CrushSamples(osc1_buffer_, kBlockSize, 8);
  }
  // The voice gets the first sample of the block after crushing but before noise is mixed in.
  voice_.set_audio_sample(osc1_buffer_[0]);

  WriteNoiseAndOutput(PingNoiseLevel(
      static_cast<uint8_t>(voice_.destination(kDestinationMixNoise) >> 8),
      ping_code));
}

void Part::RenderOscillators() {
  const Patch& patch = image_.patch;
  const uint8_t op = patch.mixOperator;

  Oscillator& osc1 = oscillator_[0];
  osc1.SetPitch(voice_.OscillatorPitch(0));
  osc1.set_shape(patch.osc1Shape);
  osc1.set_sync_in(no_sync_);
  osc1.set_sync_out(osc1_sync_out_);
  osc1.Render(osc1_buffer_);
  // Half of oscillator 1's increment puts the sub-oscillator one octave below it.
  sub_oscillator_.set_increment(osc1.increment() >> 1);

  Oscillator& osc2 = oscillator_[1];
  // duo_pitch_ is 0 when the mono stack's oldest and newest notes are the same. Oscillator 2 is
  // then filled with 128, the unsigned 8-bit midpoint. It keeps its previous pitch and sync
  // settings.
  if (op == kOperatorDuo && duo_pitch_ == 0) {
    // A single key with "Duo": oscillator 1 plays it alone.
    osc2.set_shape(kShapeNone);
    for (uint8_t& sample : osc2_buffer_) {
      sample = 128;
    }
    return;
  }
  osc2.SetPitch(voice_.OscillatorPitch(1));
  osc2.set_shape(patch.osc2Shape);
  // Only the "Sync" operator feeds oscillator 1's sync output into oscillator 2.
  osc2.set_sync_in(op == kOperatorSync ? osc1_sync_out_ : no_sync_);
  osc2.set_sync_out(osc2_sync_out_);
  osc2.Render(osc2_buffer_);
}

// The shared random state steps once per block, and its high byte seeds a per-sample generator
// (n·73+1 mod 256). Each output is (s·(255−L) + n·L)>>8. For example, s=200, n=100, L=64 gives
// 174. Without a ring or a write index, nothing is written, but the random state still steps.
void Part::WriteNoiseAndOutput(uint8_t noise_level) {
  uint8_t n = 0;
  if (random_state_) {
    *random_state_ = NextRandomState(*random_state_);
    n = static_cast<uint8_t>(*random_state_ >> 8);
  }
  if (!audio_ring_ || !audio_ring_write_index_) {
    return;
  }
  uint16_t index = *audio_ring_write_index_ & kAudioRingMask;
  for (int i = 0; i < kBlockSize; ++i) {
    n = static_cast<uint8_t>(n * 73 + 1);
    audio_ring_[index] = static_cast<uint8_t>(
        (osc1_buffer_[i] * (255 - noise_level) + n * noise_level) >> 8);
    index = static_cast<uint16_t>((index + 1) & kAudioRingMask);
  }
  *audio_ring_write_index_ = index;
}

}  // namespace ostra
