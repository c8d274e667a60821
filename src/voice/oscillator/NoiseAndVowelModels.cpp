// Noise-based models: the filtered noise register and the three-formant vowel
// synthesiser with its random pitch jitter.

#include "voice/Oscillator.h"
#include "voice/oscillator/Arithmetic.h"
#include "voice/resources/Resources.h"

namespace ostra {

namespace {

constexpr uint8_t kLastVowelBlend = 7;  // vowel 7 blends towards vowel 8

}  // namespace

void Oscillator::RenderFilteredNoise(uint8_t* buffer) {
  const uint8_t p = parameter_;
  uint8_t coefficient = static_cast<uint8_t>(p * 4);
  if (coefficient < 4) {
    coefficient = 4;
  }
  const bool high_pass = p > 63;
  uint16_t lfsr = state_.lfsr;
  uint32_t lp = state_.lowpass;
  // The phase does not move and no sync flag is written: the noise has no
  // pitch, but a sync pulse restarts the same per-note sequence.
  ClearSyncOut();
  for (int j = 0; j < kBlockSize; ++j) {
    if (sync_in_[j]) {
      lfsr = state_.seed;
    }
    if (lfsr == 0) {
      lfsr = 1;
    }
    lfsr = GaloisStep(lfsr);
    const uint32_t noise = lfsr >> 8;
    lp = (lp * (255 - coefficient) + noise * coefficient) >> 8;
    buffer[j] = high_pass ? static_cast<uint8_t>(noise + 128 - lp) : static_cast<uint8_t>(lp);
  }
  state_.lfsr = lfsr;
  state_.lowpass = static_cast<uint8_t>(lp);
}

void Oscillator::RenderVowel(uint8_t* buffer) {
  // The pitch period restarts the formants but gives no sync flags.
  ClearSyncOut();
  // The formant set is refreshed every fourth block.
  state_.vowel_counter = static_cast<uint8_t>((state_.vowel_counter + 1) & 3);
  if (state_.vowel_counter == 0) {
    uint8_t vowel = parameter_ >> 4;
    uint32_t b = parameter_ & 15;
    if (vowel > kLastVowelBlend) {
      vowel = kLastVowelBlend;
      b = 15;
    }
    const uint8_t* r = wav_res_vowel_data + vowel * kVowelRecordSize;
    const uint8_t* s = r + kVowelRecordSize;
    auto blend = [&](int i) -> uint32_t { return s[i] * b + r[i] * (15 - b); };
    for (int i = 0; i < 3; ++i) {
      state_.formant_increment[i] = static_cast<uint16_t>(blend(i) * 8);
      state_.formant_level[i] = static_cast<uint8_t>(blend(3 + i) >> 4);
    }
    state_.vowel_noise = static_cast<uint8_t>(blend(6) >> 4);
  }

  const uint16_t inc = increment_hi();
  uint16_t main = phase_hi();
  uint16_t f1 = state_.formant_phase[0];
  uint16_t f2 = state_.formant_phase[1];
  uint16_t f3 = state_.formant_phase[2];
  const uint16_t i1 = state_.formant_increment[0];
  const uint16_t i2 = state_.formant_increment[1];
  const uint16_t i3 = state_.formant_increment[2];
  const uint8_t l1 = state_.formant_level[0];
  const uint8_t l2 = state_.formant_level[1];
  const uint8_t l3 = state_.formant_level[2];
  // The random state is read here, not advanced; it moves once per block.
  const int32_t jitter =
      random_state_ ? static_cast<int8_t>(state_.vowel_noise) *
                          static_cast<int8_t>(static_cast<uint8_t>(*random_state_ >> 8))
                    : 0;

  for (int j = 0; j < kBlockSize; j += 2) {
    f1 = static_cast<uint16_t>(f1 + i1);
    f2 = static_cast<uint16_t>(f2 + i2);
    f3 = static_cast<uint16_t>(f3 + i3);
    const int8_t s1 = static_cast<int8_t>(wav_res_formant_sine[((f1 >> 8) & 0xF0) | l1]);
    const int8_t s2 = static_cast<int8_t>(wav_res_formant_sine[((f2 >> 8) & 0xF0) | l2]);
    const int8_t s3 = static_cast<int8_t>(wav_res_formant_square[((f3 >> 8) & 0xF0) | l3]);
    const int8_t sum = static_cast<int8_t>(static_cast<uint8_t>(s1 + s2 + s3));
    // Each pitch period decays: the formants are windowed by a falling ramp.
    const int32_t y = ShiftRightFloor(sum * (255 - (main >> 8)), 8);

    main = static_cast<uint16_t>(main + inc);
    if (jitter + main < inc) {
      f1 = f2 = f3 = 0;
    }

    const int32_t y4 = 4 * y;
    uint8_t out;
    if (y4 < -128) {
      out = 0;
    } else if (y4 >= 128) {
      out = 255;
    } else {
      out = static_cast<uint8_t>(y4 + 128);
    }
    buffer[j] = out;
    buffer[j + 1] = out;
  }

  phase_ = (static_cast<uint32_t>(main) << 8) | (phase_ & 0xFF);
  state_.formant_phase[0] = f1;
  state_.formant_phase[1] = f2;
  state_.formant_phase[2] = f3;
}

}  // namespace ostra
