#pragma once

#include <cstdint>

namespace ostra {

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
};

}  // namespace ostra
