#pragma once

#include <cstddef>
#include <cstdint>

namespace ostra {

// The part's parameter image: 158 bytes, addressed 0–157, made of the patch
// (0–99), the sequencer settings (100–141) and the system settings (142–157)
// stored back to back. Every field is one byte; signed fields are read as
// two's-complement 8-bit values.

struct ModulationSlot {
  uint8_t source;       // modulation source index 0–31
  uint8_t destination;  // modulation destination index 0–26
  int8_t amount;        // −63…63; 0 disables the slot
};

struct ModulationOperator {
  uint8_t operand[2];  // source indices a and b
  uint8_t kind;        // 0 = off, 1–9
};

struct EnvelopeSettings {
  uint8_t attack;
  uint8_t decay;
  uint8_t sustain;
  uint8_t release;
};

struct LfoSettings {
  uint8_t waveform;
  uint8_t rate;  // 0–15 clock-synced, 16 and up free-running
  uint8_t attack;
  uint8_t retriggerMode;
};

constexpr int kNumModulationSlots = 12;
constexpr int kNumModulationOperators = 2;
constexpr int kPatchNameLength = 8;

struct Patch {
  uint8_t osc1Shape;      // 0
  uint8_t osc1Parameter;  // 1
  int8_t osc1Range;       // 2
  uint8_t mixOperator;    // 3
  uint8_t osc2Shape;      // 4
  uint8_t osc2Parameter;  // 5
  int8_t osc2Range;       // 6
  uint8_t osc2Detune;     // 7
  uint8_t mixBalance;     // 8
  uint8_t mixSubLevel;    // 9
  uint8_t mixNoiseLevel;  // 10
  uint8_t mixSubShape;    // 11
  uint8_t filterCutoff;     // 12
  uint8_t filterResonance;  // 13
  int8_t filterEnvAmount;   // 14, carried only
  int8_t filterLfoAmount;   // 15, carried only
  EnvelopeSettings envelope[2];                        // 16–23
  LfoSettings lfo[2];                                  // 24–31
  ModulationSlot modulation[kNumModulationSlots];      // 32–67
  char name[kPatchNameLength];                         // 68–75
  uint8_t reserved1[8];                                // 76–83
  uint8_t expansionA;                                  // 84
  uint8_t expansionB;                                  // 85
  uint8_t reserved2[8];                                // 86–93
  ModulationOperator modulationOperator[kNumModulationOperators];  // 94–99
};

// One step of the pattern. Byte A: bit 7 gate, bits 0–6 note. Byte B: bit 7
// tie, bits 4–6 velocity, bits 0–3 step value.
struct SequencerStep {
  uint8_t dataA;
  uint8_t dataB;

  bool gate() const { return (dataA & 0x80) != 0; }
  uint8_t note() const { return dataA & 0x7f; }
  bool tie() const { return (dataB & 0x80) != 0; }
  uint8_t velocity() const { return dataB & 0x70; }
  uint8_t value() const { return dataB & 0x0f; }
};

constexpr int kNumSequencerSteps = 16;

struct SequencerSettings {
  uint8_t seqMode;          // 100: 0 "Step", 1 "Arp", 2 "Sequence"
  uint8_t tempo;            // 101: BPM; 39 or less means external clock
  uint8_t grooveTemplate;   // 102
  uint8_t grooveAmount;     // 103
  uint8_t arpDirection;     // 104
  uint8_t arpRange;         // 105: octaves, 1–4
  uint8_t arpPattern;       // 106
  uint8_t clockDivision;    // 107
  uint8_t patternLength;    // 108
  uint8_t patternRotation;  // 109
  SequencerStep steps[kNumSequencerSteps];  // 110–141
};

struct SystemSettings {
  int8_t octave;                // 142: −2…2
  uint8_t tuning;               // 143: 0 equal temperament, 1–32 scale tables
  uint8_t portamento;           // 144: 0–63
  uint8_t legato;               // 145
  int8_t fineTuning;            // 146: 1/128 semitone
  uint8_t midiChannel;          // 147: carried only
  uint8_t voiceAllocationMode;  // 148: below 5 = single voice
  uint8_t system149;            // 149: not read
  uint8_t system150;            // 150: not read
  uint8_t expansionSelector;    // 151
  uint8_t system152[6];         // 152–157: not read
};

struct ParameterImage {
  Patch patch;
  SequencerSettings sequencer;
  SystemSettings system;
};

// Addresses of the records and of the fields other code refers to by number.
enum ParameterAddress : uint8_t {
  kAddressPatch = 0,
  kAddressMixOperator = 3,
  kAddressFilterCutoff = 12,
  kAddressFilterResonance = 13,
  kAddressEnvelopeFirst = 16,
  kAddressLfoFirst = 24,
  kAddressLfoLast = 31,
  kAddressModulationSlots = 32,
  kAddressModulationOperators = 94,
  kAddressSequencer = 100,
  kAddressTempo = 101,
  kAddressArpDirection = 104,
  kAddressSteps = 110,
  kAddressSystem = 142,
  kAddressPortamento = 144,
  kAddressLegato = 145,
  kParameterImageSize = 158,
};

constexpr size_t kPatchSize = 100;
constexpr size_t kSequencerSettingsSize = 42;
constexpr size_t kSystemSettingsSize = 16;

static_assert(sizeof(Patch) == kPatchSize, "patch is 100 bytes");
static_assert(sizeof(SequencerSettings) == kSequencerSettingsSize,
              "sequencer settings are 42 bytes");
static_assert(sizeof(SystemSettings) == kSystemSettingsSize,
              "system settings are 16 bytes");
static_assert(sizeof(ParameterImage) == kParameterImageSize,
              "the parameter image is 158 bytes");
static_assert(offsetof(Patch, envelope) == kAddressEnvelopeFirst, "");
static_assert(offsetof(Patch, lfo) == kAddressLfoFirst, "");
static_assert(offsetof(Patch, modulation) == kAddressModulationSlots, "");
static_assert(offsetof(Patch, name) == 68, "");
static_assert(offsetof(Patch, expansionA) == 84, "");
static_assert(offsetof(Patch, modulationOperator) ==
                  kAddressModulationOperators, "");
static_assert(offsetof(ParameterImage, sequencer) == kAddressSequencer, "");
static_assert(offsetof(ParameterImage, sequencer) +
                  offsetof(SequencerSettings, steps) == kAddressSteps, "");
static_assert(offsetof(ParameterImage, system) == kAddressSystem, "");
static_assert(offsetof(ParameterImage, system) +
                  offsetof(SystemSettings, expansionSelector) == 151, "");

}  // namespace ostra
