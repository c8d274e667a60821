// The LFO's per-block update and its clock-sync loop.

#include "voice/Lfo.h"

#include "voice/Patch.h"
#include "voice/RandomState.h"
#include "voice/resources/Resources.h"

namespace ostra {

namespace {

// The waveform bytes above "Wave 16" (only reachable through raw writes)
// play "Wave 16".
constexpr uint8_t kLastLfoWaveform = kNumLfoWaveforms - 1;

// Row of wav_res_waves that "Wave n" plays: 3 (the sine) for "Wave 1",
// n + 15 for "Wave 2" … "Wave 16".
int WaveRow(uint8_t waveform) {
  const int n = waveform - kLfoWave1 + 1;
  return n == 1 ? 3 : n + 15;
}

uint8_t RawValue(Lfo& lfo, uint8_t waveform, uint16_t* random_state,
                 const SequencerSettings& sequencer) {
  const uint16_t phase = lfo.phase;
  switch (waveform) {
    case kLfoTriangle: {
      const uint8_t ramp = static_cast<uint8_t>(phase >> 7);
      return phase < 0x8000 ? static_cast<uint8_t>(255 - ramp) : ramp;
    }
    case kLfoSquare:
      return phase < 0x8000 ? 0 : 255;
    case kLfoSampleHold:
      if (lfo.wrapped && random_state) {
        *random_state = NextRandomState(*random_state);
        lfo.sampleHoldValue = static_cast<uint8_t>(*random_state >> 8);
      }
      return lfo.sampleHoldValue;
    case kLfoRamp:
      return static_cast<uint8_t>(phase >> 8);
    case kLfoStepSeq: {
      uint8_t length = sequencer.patternLength;
      if (length > kNumSequencerSteps) {
        length = kNumSequencerSteps;
      }
      const int step = ((phase >> 8) * length) >> 8;
      return static_cast<uint8_t>(sequencer.steps[step].value() << 4);
    }
    default:
      return wav_res_waves[WaveRow(waveform) * kWaveSize + (phase >> 9)];
  }
}

}  // namespace

uint8_t Lfo::Update(uint16_t* random_state, const SequencerSettings& sequencer) {
  // 1. Fade-in, until the level's high byte reaches 63.
  if ((fadeLevel >> 8) != 63) {
    const uint32_t faded = static_cast<uint32_t>(fadeLevel) + fadeIncrement;
    fadeLevel = static_cast<uint16_t>(faded < kFadeLevelMax ? faded : kFadeLevelMax);
  }

  // 2. The last addition wrapped, or a note reset the phase.
  wrapped = phase < increment ? 1 : 0;

  // 3. Raw value at the phase before this block's addition.
  const uint8_t shape = waveform <= kLastLfoWaveform ? waveform : kLastLfoWaveform;
  const uint8_t k = RawValue(*this, shape, random_state, sequencer);

  // 4. Phase addition.
  const uint32_t advanced = static_cast<uint32_t>(phase) + increment;
  phase = static_cast<uint16_t>(advanced);
  const bool carry = advanced > 0xFFFF;

  // 5. Signed value.
  int w;
  if (retriggerMode != kLfoOneShot) {
    w = k - 128;
  } else {
    if (oneShotArmed && carry) {
      oneShotArmed = 0;
      switch (shape) {
        case kLfoTriangle:
        case kLfoSquare:
        case kLfoRamp:
          oneShotHeldValue = 255;
          break;
        case kLfoStepSeq:
          oneShotHeldValue = 0;
          break;
        default:
          oneShotHeldValue = k;
          break;
      }
    }
    const uint8_t v = oneShotArmed ? k : oneShotHeldValue;
    w = shape == kLfoStepSeq ? (v >> 1) : 127 - (v >> 1);
  }

  // 6. Scaled by the fade-in level (arithmetic shift: floor).
  const int fade = (fadeLevel >> 6) & 0xFF;
  const int scaled = fade * w;
  const int shifted = scaled >= 0 ? (scaled >> 8) : ~((~scaled) >> 8);
  return static_cast<uint8_t>(shifted + 128);
}

void Lfo::ClockSync(uint8_t rate, uint8_t division) {
  if (division >= kNumClockDivisions) {
    division = kNumClockDivisions - 1;
  }
  // 1.–3. The period in ticks and the phase step per tick; the step is a
  // 16-bit value, so a period of one tick gives a step of 0.
  const uint16_t period =
      static_cast<uint16_t>(clock_divisions[division] * (rate + 1));
  if (syncTickCounter >= period) {
    syncTickCounter = static_cast<uint16_t>(syncTickCounter % period);
  }
  if (period != syncPeriod) {
    syncPeriod = period;
    syncStep = static_cast<uint16_t>(65536u / period);
  }

  // 4. Phase error against the previous tick's phase and against the ideal
  // phase at this tick.
  const int16_t drift =
      static_cast<int16_t>(static_cast<uint16_t>(previousPhase + syncStep - phase));
  const int16_t offset = static_cast<int16_t>(
      static_cast<uint16_t>(syncStep * syncTickCounter - phase));
  const int32_t error = static_cast<int32_t>(drift) + offset;
  const int32_t correction = error >= 0 ? (error >> 8) : ~((~error) >> 8);
  int32_t corrected = static_cast<int32_t>(increment) + correction;
  if (corrected < kMinSyncedIncrement) {
    corrected = kMinSyncedIncrement;
  } else if (corrected > kMaxSyncedIncrement) {
    corrected = kMaxSyncedIncrement;
  }
  increment = static_cast<uint16_t>(corrected);
  previousPhase = phase;
}

}  // namespace ostra
