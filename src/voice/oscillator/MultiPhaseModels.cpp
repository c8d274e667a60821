// Models with free-running phases beside the main one: the detuned saw pad
// and the two-operator phase modulation.

#include "voice/Oscillator.h"
#include "voice/oscillator/Arithmetic.h"
#include "voice/resources/Resources.h"

namespace ostra {

namespace {

constexpr uint8_t kFmLowestRatio = 32;    // 1/8, for ranges below the table
constexpr uint8_t kFmTableFirstRange = 12;  // range byte of the table's entry 0
constexpr uint8_t kFmTableLastRange = 36;

}  // namespace

void Oscillator::RenderQuadSawPad(uint8_t* buffer) {
  uint8_t* const sync_out = SyncOut();
  const uint16_t inc = increment_hi();
  const uint16_t spread = static_cast<uint16_t>((static_cast<uint32_t>(parameter_) * inc) >> 13);
  const uint16_t inc1 = static_cast<uint16_t>(inc + spread + 1);
  const uint16_t inc2 = static_cast<uint16_t>(inc + 2 * spread + 2);
  const uint16_t inc3 = static_cast<uint16_t>(inc + 3 * spread + 3);
  uint16_t p1 = state_.pad_phase[0];
  uint16_t p2 = state_.pad_phase[1];
  uint16_t p3 = state_.pad_phase[2];

  for (int j = 0; j < kBlockSize; ++j) {
    // The detuned saws are not reset by sync.
    sync_out[j] = Advance(sync_in_[j]);
    p1 = static_cast<uint16_t>(p1 + inc1);
    p2 = static_cast<uint16_t>(p2 + inc2);
    p3 = static_cast<uint16_t>(p3 + inc3);
    buffer[j] = static_cast<uint8_t>((p1 >> 10) + (p2 >> 10) + (p3 >> 10) + (phase_hi() >> 10));
  }
  state_.pad_phase[0] = p1;
  state_.pad_phase[1] = p2;
  state_.pad_phase[2] = p3;
}

void Oscillator::RenderFm(uint8_t* buffer) {
  uint8_t* const sync_out = SyncOut();
  // The range byte selects the modulator/carrier ratio in 1/256.
  uint32_t ratio = kFmLowestRatio;
  if (range_ >= kFmTableFirstRange) {
    const uint8_t r = range_ < kFmTableLastRange ? range_ : kFmTableLastRange;
    ratio = lut_res_fm_frequency_ratios[r - kFmTableFirstRange];
  }
  const uint16_t inc = increment_hi();
  const uint16_t modulator_increment = static_cast<uint16_t>((ratio * inc) >> 8);
  const uint32_t depth = static_cast<uint8_t>(parameter_ * 2);
  uint16_t modulator = state_.secondary_phase;

  phase_ &= 0xFFFF00;
  for (int j = 0; j < kBlockSize; ++j) {
    sync_out[j] = Advance(sync_in_[j]);
    modulator = static_cast<uint16_t>(modulator + modulator_increment);
    const uint32_t m = Interpolate(wav_res_sine, static_cast<uint8_t>(modulator >> 8),
                                   static_cast<uint8_t>(modulator));
    const uint16_t theta = static_cast<uint16_t>(phase_hi() + m * depth);
    buffer[j] = Interpolate(wav_res_sine, static_cast<uint8_t>(theta >> 8),
                            static_cast<uint8_t>(theta));
  }
  state_.secondary_phase = modulator;
}

}  // namespace ostra
