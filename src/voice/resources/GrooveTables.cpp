// Groove templates: timing offset of each of the 16 steps. Only the low byte
// is used, read as a signed 8-bit value.

#include "voice/resources/Resources.h"

namespace ostra {

const int16_t lut_res_groove_swing[kGrooveSize] = {
    127, 127, -127, -127, 127, 127, -127, -127,
    127, 127, -127, -127, 127, 127, -127, -127,
};

const int16_t lut_res_groove_shuffle[kGrooveSize] = {
    127, -127, 127, -127, 127, -127, 127, -127,
    127, -127, 127, -127, 127, -127, 127, -127,
};

const int16_t lut_res_groove_push[kGrooveSize] = {
    -63, -63, 127, 0, -127, 0, 0, 88, 0, 0, 88, -50, -88, 0, 88, 0,
};

const int16_t lut_res_groove_lag[kGrooveSize] = {
    19, 44, 93, -4, 32, -53, -90, -127, 117, 32, -102, -53, 105, -53, 93, -53,
};

const int16_t lut_res_groove_human[kGrooveSize] = {
    88, -101, 107, -95, 88, -88, 50, -38, 65, -88, 101, -95, 101, -127, 63, -31,
};

const int16_t lut_res_groove_monkey[kGrooveSize] = {
    70, -84, 84, -112, 84, -98, 112, -98, 54, -70, 127, -84, 127, -112, 84, -84,
};

}  // namespace ostra
