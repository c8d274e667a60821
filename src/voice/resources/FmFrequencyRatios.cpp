// Two-operator FM: modulator / carrier frequency ratio in 1/256, indexed by
// range + 12 (range -12 ... 12): from 1/8 up to 8, with the musically useful
// ratios (fifths, octaves, slightly detuned unisons) in between.

#include "voice/resources/Resources.h"

namespace ostra {

const uint16_t lut_res_fm_frequency_ratios[kFmFrequencyRatiosSize] = {
    32, 64, 128, 129, 181, 201, 256, 257, 362, 402, 448, 512, 514,
    576, 704, 724, 768, 804, 886, 1024, 1086, 1206, 1280, 1448, 2048,
};

}  // namespace ostra
