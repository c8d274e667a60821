/*
 * Keeps the part's LFOs in step with the patch, the clock and the voice. Once per control block,
 * ProcessLfoBlock writes each LFO's output into the voice's LFO sources and publishes the noise
 * source from the shared random state. It then picks up changed rate modulation and lets wrapped
 * LFOs in envelope-master mode retrigger their envelopes. ClockSyncLfos runs on every clock tick
 * and sets the increments of clock-synced rates. Host sync, set through SetLfoHostSync, overrides
 * both paths.
 */
#include "voice/Part.h"
#include "voice/resources/Resources.h"

namespace ostra {

namespace {

// Rate bytes below this are clock-synced: the clock-sync loop sets their
// increment.
constexpr uint8_t kFirstFreeRunningRate = 16;
// The rate modulation value with no modulation applied.
constexpr int kRateModulationCentre = 32;

}  // namespace

void Part::UpdateLfoRate(uint8_t index) {
  Lfo& l = lfo_[index];
  const LfoSettings& settings = image_.patch.lfo[index];
  l.waveform = settings.waveform;
  l.retriggerMode = settings.retriggerMode;

  // An attack past the table end is clamped to the table's last entry.
  const uint8_t attack = settings.attack < kEnvPortamentoIncrementsSize
                             ? settings.attack
                             : static_cast<uint8_t>(kEnvPortamentoIncrementsSize - 1);
  l.fadeIncrement = static_cast<uint16_t>(lut_res_env_portamento_increments[attack] >> 1);

  uint16_t increment = 0;
  if (l.hostSync) {
    increment = l.hostSyncedIncrement;
  } else if (settings.rate < kFirstFreeRunningRate) {
    // A clock-synced rate leaves the increment to ClockSyncLfos.
    return;
  } else {
    // Modulation is centred on 32. For example, rate 40 with modulation 50 reads entry 58, clamped
    // to the table range.
    int rate = settings.rate + l.rateModulation - kRateModulationCentre;
    if (rate < 0) {
      rate = 0;
    } else if (rate > kLfoIncrementsSize - 1) {
      rate = kLfoIncrementsSize - 1;
    }
    increment = lut_res_lfo_increments[rate];
  }
  // A zero increment, for example a host-synced increment of 0, keeps the previous rate.
  if (increment != 0) {
    l.increment = increment;
  }
}

}  // namespace ostra

namespace ostra {

void Part::UpdateLfos() {
  for (int i = 0; i < kNumLfos; ++i) {
    voice_.set_source(kSourceLfo1 + i,
                      lfo_[i].Update(random_state_, image_.sequencer));
  }
}

void Part::UpdateLfoRateModulation() {
  for (uint8_t i = 0; i < kNumLfos; ++i) {
    const uint8_t modulation = voice_.lfo_rate_modulation(i);
    // Increments are recomputed only when the modulation value changed.
    if (modulation != lfo_[i].rateModulation) {
      lfo_[i].rateModulation = modulation;
      UpdateLfoRate(i);
    }
  }
}

void Part::RetriggerEnvelopesFromLfos() {
  for (int i = 0; i < kNumLfos; ++i) {
    // LFO i retriggers envelope i, so both indices must stay paired.
    if (lfo_[i].retriggerMode == kLfoEnvMaster && lfo_[i].wrapped) {
      voice_.RetriggerEnvelope(i);
    }
  }
}

void Part::ProcessLfoBlock() {
  UpdateLfos();
  voice_.set_source(kSourceNoise,
                    random_state_ ? static_cast<uint8_t>(*random_state_ >> 8) : 0);
  UpdateLfoRateModulation();
  RetriggerEnvelopesFromLfos();
}

void Part::ClockSyncLfos() {
  for (int i = 0; i < kNumLfos; ++i) {
    Lfo& l = lfo_[i];
    const uint8_t rate = image_.patch.lfo[i].rate;
    // A host-synced LFO takes its increment from the host tempo instead.
    if (rate < kFirstFreeRunningRate && !l.hostSync) {
      l.ClockSync(rate, image_.sequencer.clockDivision);
    }
    l.CountTick();
  }
}

void Part::SetLfoHostSync(uint8_t index, bool enabled, uint16_t increment) {
  Lfo& l = lfo_[index];
  l.hostSync = enabled ? 1 : 0;
  l.hostSyncedIncrement = increment;
  UpdateLfoRate(index);
}

}  // namespace ostra
