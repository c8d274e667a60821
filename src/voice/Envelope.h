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

  // One control block: advances the phase, moves to the next stage when it
  // wraps, follows the exponential segment curve and returns the output
  // byte. In the sustain stage the level is the live sustain target, so a
  // sustain change acts at once and a release starts from it.
  uint8_t Advance();

  // The output byte without advancing (the value Advance last returned).
  uint8_t Output() const {
    return stage == kStageSustain ? stageTarget[kStageDecay]
                                  : static_cast<uint8_t>(level >> 8);
  }

  // Derived values from time values 0–127 (larger values take 127): the
  // attack, decay and release increments from the envelope/portamento
  // table and the decay and sustain targets = 2 · sustain (8-bit). The
  // sustain and dead increments are left alone, and so is the increment
  // of the stage in progress.
  void SetTimes(uint8_t attack, uint8_t decay, uint8_t sustain,
                uint8_t release);
};

}  // namespace ostra
