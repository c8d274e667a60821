#pragma once

#include <cstdint>

namespace ostra {

// How a row's value is scaled and checked. Kinds other than raw, signed and
// tempo are unsigned and only name the list the value is shown from.
enum ParameterValueKind : uint8_t {
  kValueRaw = 0,            // the controller value 0–127 written as is
  kValueNumber = 1,
  kValueSigned = 2,         // minimum, maximum and checks are two's-complement
  kValueOnOff = 3,
  kValueOscillatorShape = 4,
  kValueSubShape = 5,
  kValueOperator = 6,
  kValueLfoWaveform = 7,
  kValueLfoRate = 8,
  kValueTempo = 14,         // scaled result forced even below 239, else 240
};

// One row of the controller and parameter-number map: which byte of the
// parameter image a controller writes and the range a value must keep.
struct ParameterDefinition {
  uint8_t address;
  uint8_t valueKind;
  uint8_t minValue;  // signed rows store two's-complement bytes
  uint8_t maxValue;
  uint8_t midiCc;     // 0 = none
  uint8_t midiCcAlt;  // 0 = none
  uint8_t displayName;  // display indices: carried, read by nothing here
  uint8_t displayUnit;

  bool isSigned() const { return valueKind == kValueSigned; }
};

constexpr int kNumParameters = 90;

extern const ParameterDefinition parameters[kNumParameters];

// The first row whose controller or alternate controller is `cc`; -1 when
// no row names it (controller number 0 never matches).
int FindParameterByController(uint8_t cc);

// The first row that writes `address`; -1 when none does.
int FindParameterByAddress(uint8_t address);

}  // namespace ostra
