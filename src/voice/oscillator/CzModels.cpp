// Phase-distortion models: the bent sine of "CZ Saw" and the resonant formant
// family, a sine at a higher rate restarted at every cycle of the main phase
// and shaped by a window.

#include "voice/Oscillator.h"
#include "voice/oscillator/Arithmetic.h"
#include "voice/resources/Resources.h"

namespace ostra {

void Oscillator::RenderCzSaw(uint8_t* buffer) {
  uint8_t* const sync_out = SyncOut();
  const uint32_t q = static_cast<uint8_t>(parameter_ * 2);
  for (int j = 0; j < kBlockSize; ++j) {
    sync_out[j] = Advance(sync_in_[j]);
    const uint32_t k = phase_ >> 16;
    // The bent phase runs eight times faster through the first eighth of the
    // cycle, then stays at the sine's end; q blends it in.
    const uint32_t r = k < 32 ? k * 8 : 255;
    buffer[j] = wav_res_sine[((255 - q) * k + q * r) >> 8];
  }
}

void Oscillator::RenderCzReso(uint8_t* buffer) {
  uint8_t* const sync_out = SyncOut();
  const uint16_t inc = increment_hi();
  const uint16_t formant_increment =
      static_cast<uint16_t>(inc + ((static_cast<uint32_t>(parameter_) * inc) >> 3));
  uint16_t formant = state_.secondary_phase;
  const uint8_t shape = shape_;

  for (int j = 0; j < kBlockSize; ++j) {
    const uint8_t sync = sync_in_[j];
    const uint8_t wrapped = Advance(sync);
    sync_out[j] = wrapped;
    if (!sync && wrapped) {
      formant = formant_increment;
    } else {
      formant = static_cast<uint16_t>(formant + formant_increment);
    }
    const uint16_t h = phase_hi();
    const uint8_t o = Interpolate(wav_res_sine, static_cast<uint8_t>(formant >> 8),
                                  static_cast<uint8_t>(formant));
    uint8_t out;
    if (shape == kShapeCzTriangle) {
      const uint8_t ramp = static_cast<uint8_t>(h >> 7);
      const uint8_t window = h < 0x8000 ? ramp : static_cast<uint8_t>(255 - ramp);
      out = static_cast<uint8_t>((o * window) >> 8);
    } else if (shape == kShapeCzSync) {
      out = h < 0x8000 ? o : 128;
    } else {
      // Saw window: full at the cycle start, fading to nothing at its end.
      out = static_cast<uint8_t>((o * (255 - (h >> 8))) >> 8);
    }
    buffer[j] = out;
  }
  state_.secondary_phase = formant;
}

void Oscillator::RenderCzPulseReso(uint8_t* buffer) {
  uint8_t* const sync_out = SyncOut();
  const uint16_t inc = increment_hi();
  const uint16_t formant_increment = static_cast<uint16_t>(
      2 * (inc + ((static_cast<uint32_t>(parameter_) * inc) >> 3)));
  uint16_t formant = state_.secondary_phase;

  for (int j = 0; j < kBlockSize; ++j) {
    const uint8_t sync = sync_in_[j];
    const uint8_t wrapped = Advance(sync);
    sync_out[j] = wrapped;
    if (!sync && wrapped) {
      formant = static_cast<uint16_t>(0x8000 + formant_increment);
    } else {
      formant = static_cast<uint16_t>(formant + formant_increment);
    }
    const uint16_t h = phase_hi();
    const uint8_t v = static_cast<uint8_t>((wav_res_sine[formant >> 8] >> 1) + 128);
    uint8_t out;
    if (h <= 0x3FFF) {
      out = v;
    } else if (h >= 0x8000) {
      // The second half is pulled all the way down, not to the centre.
      out = 0;
    } else {
      // Ramp from 255 down to 0 across the second quarter.
      const uint32_t ramp = 255 - ((h - 0x4000u) >> 6);
      out = static_cast<uint8_t>((v * ramp) >> 8);
    }
    buffer[j] = out;
  }
  state_.secondary_phase = formant;
}

}  // namespace ostra
