// Lo-fi models that work on the phase bits or hold samples: "8-bit Land",
// "Crushed Sine" and "Dirty PWM".

#include "voice/Oscillator.h"
#include "voice/oscillator/Arithmetic.h"
#include "voice/resources/Resources.h"

namespace ostra {

void Oscillator::RenderBitwise(uint8_t* buffer) {
  uint8_t* const sync_out = SyncOut();
  const uint8_t p = parameter_;
  const uint8_t doubled = static_cast<uint8_t>(p * 2);
  const uint8_t mask = static_cast<uint8_t>(~p);
  const uint8_t offset = p >> 1;
  for (int j = 0; j < kBlockSize; ++j) {
    sync_out[j] = Advance(sync_in_[j]);
    const uint8_t t = static_cast<uint8_t>(phase_ >> 16);
    buffer[j] = static_cast<uint8_t>(((doubled ^ t) & mask) + offset);
  }
}

void Oscillator::RenderCrushedSine(uint8_t* buffer) {
  uint8_t* const sync_out = SyncOut();
  // Up to 63 the sine is held 1 … 64 samples; from 64 the triangle is held
  // 64 … 1 samples.
  const uint8_t p = parameter_;
  const bool triangle = p >= 64;
  const uint8_t* table = triangle ? wav_res_bandlimited_triangle_0 : wav_res_sine;
  // Hold while counter <= limit: the sine side uses counter > p, the triangle
  // side counter >= 128 - p.
  const uint8_t limit = triangle ? static_cast<uint8_t>(127 - p) : p;
  uint8_t counter = state_.crush_counter;
  uint8_t held = state_.crush_held;
  for (int j = 0; j < kBlockSize; ++j) {
    sync_out[j] = Advance(sync_in_[j]);
    counter = static_cast<uint8_t>(counter + 1);
    if (counter > limit) {
      held = Interpolate(table, static_cast<uint8_t>(phase_ >> 16),
                         static_cast<uint8_t>(phase_ >> 8));
      counter = 0;
    }
    buffer[j] = held;
  }
  state_.crush_counter = counter;
  state_.crush_held = held;
}

void Oscillator::RenderDirtyPwm(uint8_t* buffer) {
  uint8_t* const sync_out = SyncOut();
  const uint32_t threshold = parameter_ + 126u;
  for (int j = 0; j < kBlockSize; ++j) {
    sync_out[j] = Advance(sync_in_[j]);
    buffer[j] = (phase_ >> 16) > threshold ? 255 : 0;
  }
}

}  // namespace ostra
