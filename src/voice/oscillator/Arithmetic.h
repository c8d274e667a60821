#pragma once

#include <cstdint>

namespace ostra {

// Linear interpolation between table[i] and table[i + 1] with an 8-bit
// fraction; the weights sum to 255, so the result always fits a byte.
inline uint8_t Interpolate(const uint8_t* table, uint8_t i, uint8_t f) {
  return static_cast<uint8_t>((table[i] * (255 - f) + table[i + 1] * f) >> 8);
}

// Crossfade of two samples with an 8-bit balance (0 = all a).
inline uint8_t Crossfade(uint8_t a, uint8_t b, uint8_t balance) {
  return static_cast<uint8_t>((a * (255 - balance) + b * balance) >> 8);
}

// Right shift that rounds towards minus infinity for negative values too.
inline int32_t ShiftRightFloor(int32_t x, int n) {
  return x >= 0 ? (x >> n) : ~((~x) >> n);
}

// One step of the 16-bit Galois noise register.
inline uint16_t GaloisStep(uint16_t state) {
  return static_cast<uint16_t>((state >> 1) ^ ((state & 1) ? 0xB400 : 0));
}

}  // namespace ostra
