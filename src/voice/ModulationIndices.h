/*
 * Numbers the modulation sources and destinations consecutively from 0. Each row of init_patch's
 * modulation list gives the source number first and the destination number second, so {19, 5, 0}
 * is Env 1 to VCO 2. The static_asserts fix both counts, so adding or removing an entry stops the
 * build until they are changed.
 */
#pragma once

#include <cstdint>

namespace ostra {

// Modulation sources (8-bit values), in the order the editor lists them.
enum ModulationSource : uint8_t {
  kSourceLfo1 = 0,
  kSourceLfo2,
  kSourceSeq,
  kSourceSeq1,
  kSourceSeq2,
  kSourceStep,
  kSourceModWheel,
  kSourceAftertouch,
  kSourcePitchBend,
  kSourceOffset,
  kSourceCv1,
  kSourceCv2,
  kSourceCv3,
  kSourceCv4,
  kSourceCcA,
  kSourceCcB,
  kSourceCcC,
  kSourceCcD,
  kSourceNoise,
  // Env 1, Env 2 and Velocity are 19, 20 and 21, the source numbers the init patch's modulation
  // rows use.
  kSourceEnv1,
  kSourceEnv2,
  kSourceVelocity,
  kSourceRandom,
  kSourceNote,
  kSourceGate,
  kSourceAudio,
  kSourceOp1,
  kSourceOp2,
  kSourceValue4,
  kSourceValue8,
  kSourceValue16,
  kSourceValue32,
  kNumModulationSources,
};

// Modulation destinations (14-bit values, 8192 = centre for the bipolar
// ones), in the order the editor lists them.
enum ModulationDestination : uint8_t {
  kDestinationFilterCutoff = 0,
  // VCA is 1, so {21, 1, 16} in init_patch routes Velocity to the VCA.
  kDestinationVca,
  kDestinationTimbre1,
  kDestinationTimbre2,
  kDestinationVco1,
  kDestinationVco2,
  kDestinationVcoCoarse,
  kDestinationVcoFine,
  kDestinationMixBalance,
  kDestinationMixNoise,
  kDestinationMixSub,
  kDestinationFilterResonance,
  kDestinationCv1,
  kDestinationCv2,
  kDestinationAttack,
  kDestinationLfo1Rate,
  kDestinationLfo2Rate,
  kDestinationTriggerEnv1,
  kDestinationTriggerEnv2,
  kDestinationEnv1Attack,
  kDestinationEnv1Decay,
  kDestinationEnv1Sustain,
  kDestinationEnv1Release,
  kDestinationEnv2Attack,
  kDestinationEnv2Decay,
  kDestinationEnv2Sustain,
  kDestinationEnv2Release,
  kNumModulationDestinations,
};

static_assert(kNumModulationSources == 32, "32 sources");
static_assert(kNumModulationDestinations == 27, "27 destinations");

}  // namespace ostra
