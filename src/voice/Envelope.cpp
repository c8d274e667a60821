// The envelope's per-block advance and its derived stage values.

#include "voice/Envelope.h"

#include "voice/resources/Resources.h"

namespace ostra {

namespace {

uint16_t StageIncrement(uint8_t time) {
  const uint8_t index = time < kEnvPortamentoIncrementsSize
                            ? time
                            : static_cast<uint8_t>(kEnvPortamentoIncrementsSize - 1);
  return lut_res_env_portamento_increments[index];
}

}  // namespace

uint8_t Envelope::Advance() {
  const uint32_t advanced = static_cast<uint32_t>(phase) + increment;
  phase = static_cast<uint16_t>(advanced);
  if (advanced > 0xFFFF) {
    // The segment is complete: the next stage starts where this one aimed.
    const uint8_t old_target = targetLevel;
    if (stage < kStageDead) {
      ++stage;
    }
    level = static_cast<uint16_t>(old_target * 255);
    startLevel = static_cast<uint8_t>(level >> 8);
    targetLevel = stageTarget[stage];
    increment = stageIncrement[stage];
    phase = 0;
    if (stage == kStageDead) {
      level = 0;
      startLevel = 0;
    }
  }
  if (stage == kStageSustain) {
    // The level follows the live sustain, as the output does, so that a
    // release takes over from the level that was sounding, as it does from
    // a sustain that never moved (target · 255).
    level = static_cast<uint16_t>(stageTarget[kStageDecay] * 255);
  } else if (increment != 0) {
    const uint8_t* curve = wav_res_env_expo;
    const uint8_t i = static_cast<uint8_t>(phase >> 8);
    const uint8_t f = static_cast<uint8_t>(phase & 0xFF);
    const uint32_t e = (curve[i] * (255u - f) + curve[i + 1] * f) >> 8;
    level = static_cast<uint16_t>((255u - e) * startLevel + e * targetLevel);
  }
  return Output();
}

void Envelope::SetTimes(uint8_t attack, uint8_t decay, uint8_t sustain,
                        uint8_t release) {
  stageIncrement[kStageAttack] = StageIncrement(attack);
  stageIncrement[kStageDecay] = StageIncrement(decay);
  stageIncrement[kStageRelease] = StageIncrement(release);
  const uint8_t target = static_cast<uint8_t>(sustain << 1);
  stageTarget[kStageDecay] = target;
  stageTarget[kStageSustain] = target;
}

}  // namespace ostra
