#pragma once

#include <cstdint>

namespace ostra {

struct SequencerSettings;

enum LfoWaveform : uint8_t {
  kLfoTriangle = 0,
  kLfoSquare = 1,
  kLfoSampleHold = 2,
  kLfoRamp = 3,
  kLfoStepSeq = 4,
  kLfoWave1 = 5,  // "Wave 1" … "Wave 16" are 5–20
  kNumLfoWaveforms = 21,
};

enum LfoRetriggerMode : uint8_t {
  kLfoFreePhase = 0,
  kLfoRetrigger = 1,
  kLfoEnvMaster = 2,
  kLfoOneShot = 3,
};

// One of the part's two LFOs, with the registers of its clock-sync loop and
// the host-synced increment the engine writes.
struct Lfo {
  uint16_t increment;
  uint16_t previousPhase;   // for the clock-sync loop
  uint16_t fadeIncrement;
  uint16_t fadeLevel;       // 0–16383
  uint16_t phase;
  uint8_t waveform;
  uint8_t retriggerMode;
  uint8_t wrapped;
  uint8_t oneShotArmed;
  uint8_t sampleHoldValue;
  uint8_t oneShotHeldValue;

  uint8_t hostSync;             // written by the engine
  uint16_t hostSyncedIncrement; // written by the engine
  uint16_t syncTickCounter;
  uint16_t syncPeriod;
  uint16_t syncStep;            // 65536 / period
  uint8_t rateModulation;       // last rate-modulation value seen

  // What a triggered note does: every LFO fades in again; those that do not
  // run free restart their cycle.
  void NoteTrigger() {
    if (retriggerMode != kLfoFreePhase) {
      phase = 0;
      wrapped = 1;
      oneShotArmed = 1;
    }
    fadeLevel = 0;
  }

  // One control block: fade-in, wrapped flag, the
  // raw value of the waveform at the phase before this block's addition,
  // the phase addition and the one-shot rule. Returns the 8-bit output
  // (128 = centre). "Sample/Hold" advances `random_state` (when attached)
  // at each wrap; "Step Seq" reads the unrotated pattern of `sequencer`.
  uint8_t Update(uint16_t* random_state, const SequencerSettings& sequencer);

  // One step-clock tick of the clock-sync loop for an LFO whose rate byte
  // is 0–15 (`rate`), at clock division `division` (0–11; larger values
  // take 11): locks the phase to one cycle per clock_divisions[division] ·
  // (rate + 1) ticks, the increment kept within 6–1040.
  void ClockSync(uint8_t rate, uint8_t division);

  // Counts one step-clock tick; wraps to 0 at 1536 (every LFO counts,
  // clock-synced or not).
  void CountTick() {
    if (++syncTickCounter >= kSyncTickCounterWrap) {
      syncTickCounter = 0;
    }
  }

  static constexpr uint16_t kSyncTickCounterWrap = 1536;
  static constexpr uint16_t kMinSyncedIncrement = 6;
  static constexpr uint16_t kMaxSyncedIncrement = 1040;
  static constexpr uint16_t kFadeLevelMax = 16383;
};

}  // namespace ostra
