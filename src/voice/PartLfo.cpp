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

  const uint8_t attack = settings.attack < kEnvPortamentoIncrementsSize
                             ? settings.attack
                             : static_cast<uint8_t>(kEnvPortamentoIncrementsSize - 1);
  l.fadeIncrement = static_cast<uint16_t>(lut_res_env_portamento_increments[attack] >> 1);

  uint16_t increment = 0;
  if (l.hostSync) {
    increment = l.hostSyncedIncrement;
  } else if (settings.rate < kFirstFreeRunningRate) {
    return;
  } else {
    int rate = settings.rate + l.rateModulation - kRateModulationCentre;
    if (rate < 0) {
      rate = 0;
    } else if (rate > kLfoIncrementsSize - 1) {
      rate = kLfoIncrementsSize - 1;
    }
    increment = lut_res_lfo_increments[rate];
  }
  if (increment != 0) {
    l.increment = increment;
  }
}

}  // namespace ostra
