#pragma once

#include <cstdint>

namespace ostra {

// Kinds of the two modulation operators (patch addresses 96 and 99).
enum ModulationOperatorKind : uint8_t {
  kModOperatorOff = 0,
  kModOperatorAverage = 1,
  kModOperatorProduct = 2,
  kModOperatorMaximum = 3,
  kModOperatorMinimum = 4,
  kModOperatorXor = 5,
  kModOperatorGreater = 6,
  kModOperatorLessOrEqual = 7,
  kModOperatorQuantise = 8,
  kModOperatorLag = 9,
  kNumModOperatorKinds = 10,
};

// The operator's output for operands `a` and `b` (source values). `previous`
// is the operator's last output: kind 0 ("off") and unknown kinds keep it,
// and "lag" smooths from it.
uint8_t EvaluateModulationOperator(uint8_t kind, uint8_t a, uint8_t b,
                                   uint8_t previous);

}  // namespace ostra
