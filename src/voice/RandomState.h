#pragma once

#include <cstdint>

namespace ostra {

// The engine's shared 16-bit random state: 33 after reset; one step is a
// Galois shift with the tap mask 0xB400.
constexpr uint16_t kRandomStateReset = 33;

constexpr uint16_t NextRandomState(uint16_t state) {
  return static_cast<uint16_t>((state >> 1) ^ ((state & 1) ? 0xB400 : 0));
}

}  // namespace ostra
