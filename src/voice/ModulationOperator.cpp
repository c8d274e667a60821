/*
 * Combines two 8-bit modulation source values into one output byte according to the operator kind.
 * Only "lag" and unknown kinds read `previous`, so the caller must feed each result back for lag
 * smoothing to build up.
 */
#include "voice/ModulationOperator.h"

namespace ostra {

namespace {

// Mask of the "quantise" kind: fewer levels kept for a smaller b.
uint8_t QuantiseMask(uint8_t b) {
  if (b >= 128) return 0xFE;
  if (b >= 64) return 0xFC;
  if (b >= 32) return 0xF8;
  if (b >= 16) return 0xF0;
  if (b >= 8) return 0xE0;
  if (b >= 4) return 0xC0;
  return 0x80;  // b is 2 or 3
}

}  // namespace

uint8_t EvaluateModulationOperator(uint8_t kind, uint8_t a, uint8_t b,
                                   uint8_t previous) {
  switch (kind) {
    case kModOperatorAverage:
      // Each operand is halved before adding, so the sum is at most 127 + 127 = 254 and cannot
      // overflow.
      return static_cast<uint8_t>((a >> 1) + (b >> 1));
    case kModOperatorProduct:
      // Scales the product by 1/256, so 255 · 255 = 65025 gives 254 and never 255.
      return static_cast<uint8_t>((a * b) >> 8);
    case kModOperatorMaximum:
      return a > b ? a : b;
    case kModOperatorMinimum:
      return a < b ? a : b;
    case kModOperatorXor:
      return static_cast<uint8_t>(a ^ b);
    case kModOperatorGreater:
      return a > b ? 255 : 0;
    case kModOperatorLessOrEqual:
      return a <= b ? 255 : 0;
    case kModOperatorQuantise:
      return b < 2 ? 0 : static_cast<uint8_t>(a & QuantiseMask(b));
    case kModOperatorLag: {
      const unsigned k = b >> 2;
      // k = b/4 (0–63) weights `a` against `previous`, and the two weights always sum to 256.
      // Example: previous 100, a 200, b 128 gives k 32, so (100·223 + 200·33) >> 8 = 28900 >> 8 =
      // 112.
      return static_cast<uint8_t>((previous * (255u - k) + a * (k + 1u)) >> 8);
    }
    default:
      return previous;
  }
}

}  // namespace ostra
