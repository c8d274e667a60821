#pragma once

#include <cstdint>

namespace ostra {

enum EnvelopeStage : uint8_t {
  kStageAttack = 0,
  kStageDecay = 1,
  kStageSustain = 2,
  kStageRelease = 3,
  kStageDead = 4,
  kNumEnvelopeStages = 5,
};

// One of the voice's two envelopes: a stage machine whose level follows an
// exponential segment from the start level to the stage's target.
struct Envelope {
  uint16_t stageIncrement[kNumEnvelopeStages];
  uint8_t stageTarget[kNumEnvelopeStages];
  uint8_t stage;
  uint8_t startLevel;
  uint8_t targetLevel;
  uint16_t increment;
  uint16_t phase;
  uint16_t level;

  // Power-on state: dead at level 0, attack target 255, release and dead
  // targets 0, no sustain or dead movement.
  void Init() {
    for (int i = 0; i < kNumEnvelopeStages; ++i) {
      stageIncrement[i] = 0;
      stageTarget[i] = 0;
    }
    stageTarget[kStageAttack] = 255;
    stage = kStageDead;
    startLevel = 0;
    targetLevel = 0;
    increment = 0;
    phase = 0;
    level = 0;
  }

  // Enters `new_stage` from the present level: phase 0, that stage's target
  // and increment.
  void Trigger(uint8_t new_stage) {
    stage = new_stage;
    phase = 0;
    startLevel = static_cast<uint8_t>(level >> 8);
    targetLevel = stageTarget[new_stage];
    increment = stageIncrement[new_stage];
  }

  void Attack() { Trigger(kStageAttack); }
  void Release() { Trigger(kStageRelease); }

  // Silent and idle: the state after an engine reset.
  void Kill() {
    stage = kStageDead;
    phase = 0;
    level = 0;
    startLevel = 0;
    targetLevel = stageTarget[kStageDead];
    increment = stageIncrement[kStageDead];
  }
};

}  // namespace ostra
