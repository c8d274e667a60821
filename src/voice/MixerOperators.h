#pragma once

#include <cstdint>

namespace ostra {

// The operators that combine the two oscillators (patch address 3), in the
// order the editor lists them.
enum MixerOperator : uint8_t {
  kOperatorSum = 0,
  kOperatorSync = 1,
  kOperatorRing = 2,
  kOperatorXor = 3,
  kOperatorFuzz = 4,
  kOperatorCrush4 = 5,
  kOperatorCrush8 = 6,
  kOperatorFold = 7,
  kOperatorBits = 8,
  kOperatorDuo = 9,
  kOperatorPing2 = 10,
  kOperatorPing4 = 11,
  kOperatorPing8 = 12,
  kOperatorPingSeq = 13,
  kNumMixerOperators = 14,
};

// The "Ping" operators switch the sound sources on and off from note to
// note with a 4-bit code.
enum PingCodeBit : uint8_t {
  kPingOscillator2 = 1,
  kPingOscillator1 = 2,
  kPingSub = 4,
  kPingNoise = 8,
};

// Stands for "no Ping code": every source sounds at its own level.
constexpr uint8_t kNoPingCode = 0xff;

inline bool IsPingOperator(uint8_t op) {
  return op >= kOperatorPing2 && op <= kOperatorPingSeq;
}

// The Ping code of this block for operator `op`: kNoPingCode for operators
// that are not Ping operators. `note_counter` is the voice's count of
// triggered notes, `seq` the value of the "Seq" source.
uint8_t PingCode(uint8_t op, uint8_t note_counter, uint8_t seq);

// Mixes 40 samples of oscillator 2 (`x2`) into oscillator 1's buffer (`x1`)
// with operator `op` at balance `b` (0–255). Operators without a mixing rule
// of their own (and codes above 13) mix by balance.
void MixOscillators(uint8_t op, uint8_t b, uint8_t ping_code, uint8_t* x1,
                    const uint8_t* x2, int size);

// The sub-oscillator level (0–127) and the noise level (0–63) after the
// Ping code.
uint8_t PingSubLevel(uint8_t level, uint8_t ping_code);
uint8_t PingNoiseLevel(uint8_t level, uint8_t ping_code);

// "Crush 4" and "Crush 8": every group of `group` samples takes the value of
// its first sample.
void CrushSamples(uint8_t* buffer, int size, int group);

}  // namespace ostra
