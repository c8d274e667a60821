#include "voice/ParameterDefinition.h"

namespace ostra {

namespace {

// Signed bounds are stored as their two's-complement bytes.
constexpr uint8_t S(int value) { return static_cast<uint8_t>(value & 0xff); }

}  // namespace

// Columns: address, kind, minimum, maximum, controller, alternate
// controller, display name and display unit. Several rows share a controller
// or an address; lookups take the first match, so later duplicates never win.
const ParameterDefinition parameters[kNumParameters] = {
    {0, 4, 0, 34, 20, 0, 0, 0},             // 0 oscillator 1 shape
    {1, 0, 0, 127, 21, 0, 0, 0},            // 1 oscillator 1 parameter
    {2, 2, S(-24), 24, 22, 0, 0, 0},        // 2 oscillator 1 range
    {11, 5, 0, 10, 23, 0, 0, 0},            // 3 sub shape
    {4, 4, 0, 34, 24, 0, 0, 0},             // 4 oscillator 2 shape
    {5, 0, 0, 127, 25, 0, 0, 0},            // 5 oscillator 2 parameter
    {6, 2, S(-24), 24, 26, 0, 0, 0},        // 6 oscillator 2 range
    {7, 0, 0, 127, 27, 0, 0, 0},            // 7 oscillator 2 detune
    {3, 6, 0, 13, 28, 0, 0, 0},             // 8 operator
    {8, 1, 0, 63, 29, 0, 0, 0},             // 9 mix balance
    {9, 1, 0, 63, 30, 0, 0, 0},             // 10 sub level
    {10, 1, 0, 63, 31, 0, 0, 0},            // 11 noise level
    {12, 0, 0, 127, 14, 74, 0, 0},          // 12 filter cutoff
    {13, 1, 0, 63, 15, 71, 0, 0},           // 13 filter resonance
    {14, 2, 0, 63, 102, 0, 0, 0},           // 14 filter envelope amount
    {15, 2, 0, 63, 103, 0, 0, 0},           // 15 filter LFO amount
    {16, 0, 0, 127, 104, 0, 0, 0},          // 16 envelope 1 attack
    {17, 0, 0, 127, 105, 0, 0, 0},          // 17 envelope 1 decay
    {18, 0, 0, 127, 106, 0, 0, 0},          // 18 envelope 1 sustain
    {19, 0, 0, 127, 107, 0, 0, 0},          // 19 envelope 1 release
    {20, 0, 0, 127, 108, 73, 0, 0},         // 20 envelope 2 attack
    {21, 0, 0, 127, 109, 0, 0, 0},          // 21 envelope 2 decay
    {22, 0, 0, 127, 110, 0, 0, 0},          // 22 envelope 2 sustain
    {23, 0, 0, 127, 111, 72, 0, 0},         // 23 envelope 2 release
    {24, 7, 0, 20, 112, 0, 0, 0},           // 24 LFO 1 waveform
    {25, 8, 0, 143, 113, 0, 0, 0},          // 25 LFO 1 rate
    {26, 0, 0, 127, 114, 0, 0, 0},          // 26 LFO 1 attack
    {27, 20, 0, 3, 115, 0, 0, 0},           // 27 LFO 1 retrigger mode
    {28, 7, 0, 20, 116, 0, 0, 0},           // 28 LFO 2 waveform
    {29, 8, 0, 143, 117, 0, 0, 0},          // 29 LFO 2 rate
    {30, 0, 0, 127, 118, 0, 0, 0},          // 30 LFO 2 attack
    {31, 20, 0, 3, 119, 0, 0, 0},           // 31 LFO 2 retrigger mode
    {35, 9, 0, 11, 0, 0, 0, 0},             // 32 slot 2 source byte
    {32, 10, 0, 27, 0, 0, 0, 0},            // 33 slot source (generic)
    {33, 11, 0, 26, 0, 0, 0, 0},            // 34 slot destination (generic)
    {34, 2, S(-63), 63, 0, 0, 0, 0},        // 35 slot amount (generic)
    {100, 16, 0, 2, 75, 0, 0, 0},           // 36 sequencer mode
    {101, 14, 39, 240, 0, 0, 0, 0},         // 37 tempo
    {102, 18, 0, 5, 76, 0, 0, 0},           // 38 groove template
    {103, 0, 0, 127, 77, 0, 0, 0},          // 39 groove amount
    {104, 12, 0, 4, 78, 0, 0, 0},           // 40 arpeggiator direction
    {105, 2, 1, 4, 79, 0, 0, 0},            // 41 arpeggiator range
    {106, 19, 0, 15, 80, 0, 0, 0},          // 42 arpeggiator pattern
    {107, 17, 0, 11, 81, 0, 0, 0},          // 43 clock division
    {142, 2, S(-2), 2, 82, 0, 0, 0},        // 44 octave shift
    {143, 13, 0, 32, 83, 0, 0, 0},          // 45 tuning table
    {144, 1, 0, 63, 84, 5, 0, 0},           // 46 portamento
    {145, 3, 0, 1, 68, 0, 0, 0},            // 47 legato
    {146, 2, S(-127), 127, 0, 0, 0, 0},     // 48 fine tuning
    {147, 1, 0, 16, 0, 0, 0, 0},            // 49 MIDI channel
    {148, 15, 0, 12, 0, 0, 0, 0},           // 50 voice allocation mode
    {148, 15, 0, 12, 0, 0, 0, 0},           // 51 voice allocation mode
    {150, 22, 0, 31, 0, 0, 0, 0},           // 52 system byte 150
    {153, 3, 0, 1, 0, 0, 0, 0},             // 53 system byte 153
    {151, 23, 0, 7, 0, 0, 0, 0},            // 54 expansion selector
    {149, 21, 0, 2, 0, 0, 0, 0},            // 55 system byte 149
    {109, 1, 0, 15, 0, 0, 0, 0},            // 56 pattern rotation
    {108, 1, 1, 16, 0, 0, 0, 0},            // 57 pattern length
    {97, 9, 0, 1, 0, 0, 0, 0},              // 58 operator 2 operand a byte
    {94, 10, 0, 31, 0, 0, 0, 0},            // 59 operator operand a
    {95, 10, 0, 31, 0, 0, 0, 0},            // 60 operator operand b
    {96, 26, 0, 9, 0, 0, 0, 0},             // 61 operator kind
    {12, 0, 0, 127, 14, 0, 0, 0},           // 62 filter cutoff
    {13, 1, 0, 63, 15, 0, 0, 0},            // 63 filter resonance
    {14, 2, 0, 63, 102, 0, 0, 0},           // 64 filter envelope amount
    {84, 0, 0, 127, 12, 0, 0, 0},           // 65 expansion value A
    {84, 0, 0, 127, 12, 0, 0, 0},           // 66 expansion value A
    {85, 1, 0, 63, 13, 0, 0, 0},            // 67 expansion value B
    {92, 24, 0, 5, 85, 0, 0, 0},            // 68 patch byte 92
    {93, 25, 0, 5, 86, 0, 0, 0},            // 69 patch byte 93
    {92, 28, 0, 4, 87, 0, 0, 0},            // 70 patch byte 92
    {93, 27, 0, 15, 88, 0, 0, 0},           // 71 patch byte 93
    {84, 0, 0, 127, 12, 0, 0, 0},           // 72 expansion value A
    {85, 1, 0, 63, 13, 0, 0, 0},            // 73 expansion value B
    {12, 0, 0, 127, 14, 0, 0, 0},           // 74 filter cutoff
    {92, 24, 0, 1, 89, 0, 0, 0},            // 75 patch byte 92
    {84, 3, 0, 1, 90, 0, 0, 0},             // 76 expansion value A
    {85, 3, 0, 1, 91, 0, 0, 0},             // 77 expansion value B
    {12, 0, 0, 127, 14, 0, 0, 0},           // 78 filter cutoff
    {13, 1, 0, 63, 15, 0, 0, 0},            // 79 filter resonance
    {92, 29, 0, 14, 92, 0, 0, 0},           // 80 patch byte 92
    {93, 30, 0, 3, 93, 0, 0, 0},            // 81 patch byte 93
    {84, 0, 0, 127, 12, 0, 0, 0},           // 82 expansion value A
    {85, 1, 0, 63, 13, 0, 0, 0},            // 83 expansion value B
    {92, 1, 0, 15, 94, 0, 0, 0},            // 84 patch byte 92
    {93, 1, 0, 15, 95, 0, 0, 0},            // 85 patch byte 93
    {12, 0, 0, 127, 14, 0, 0, 0},           // 86 filter cutoff
    {13, 1, 0, 63, 15, 0, 0, 0},            // 87 filter resonance
    {92, 31, 0, 3, 96, 0, 0, 0},            // 88 patch byte 92
    {84, 0, 0, 127, 12, 0, 0, 0},           // 89 expansion value A
};

int FindParameterByController(uint8_t cc) {
  if (cc == 0) {
    return -1;
  }
  for (int i = 0; i < kNumParameters; ++i) {
    if (parameters[i].midiCc == cc || parameters[i].midiCcAlt == cc) {
      return i;
    }
  }
  return -1;
}

int FindParameterByAddress(uint8_t address) {
  for (int i = 0; i < kNumParameters; ++i) {
    if (parameters[i].address == address) {
      return i;
    }
  }
  return -1;
}

}  // namespace ostra
