#pragma once

#include <cstdint>

namespace ostra {

// Oscillator models in the order the editor lists them; the value is what the
// patch stores at the oscillator shape addresses.
enum OscillatorShape : uint8_t {
  kShapeNone = 0,
  kShapeAnalogSaw = 1,
  kShapeAnalogSquare = 2,
  kShapeAnalogTriangle = 3,
  kShapeCzSaw = 4,
  kShapeCzResonant = 5,
  kShapeCzTriangle = 6,
  kShapeCzPulse = 7,
  kShapeCzSync = 8,
  kShapeQuadSawPad = 9,
  kShapeLinearFm = 10,
  kShapeWavetable1 = 11,  // "Wavetable 1" … "Wavetable 8" are 11–18
  kShapeWavetable8 = 18,
  kShapeUserWavetable = 19,
  kShape8BitLand = 20,
  kShapeCrushedSine = 21,
  kShapeDirtyPwm = 22,
  kShapeFilteredNoise = 23,
  kShapeVowel = 24,
  kShapeWavetable9 = 25,  // "Wavetable 9" … "Wavetable 18" are 25–34
  kShapeWavetable18 = 34,
  kNumOscillatorShapes = 35,
};

// Display names, indexed by shape.
extern const char* const kOscillatorShapeNames[kNumOscillatorShapes];

}  // namespace ostra
