// Sequencer rhythm tables: arpeggiator step patterns, clock divisions and the
// Ping operator codes.

#include "voice/resources/Resources.h"

namespace ostra {

// Bit s set = step s sounds.
const uint16_t lut_res_arpeggiator_patterns[kNumArpeggiatorPatterns] = {
    0x5555, 0x7777, 0xF5F5, 0xB5B5, 0x6F6F, 0x0909, 0x4949, 0x5249,
    0x4925, 0xDBDB, 0x76DF, 0xA911, 0xD519, 0x6FC1, 0xD101,
};

// Ticks per step at 24 ticks per quarter note:
// "1/1", "1/2", "1/2T", "1/4", "1/4T", "1/8", "1/8T", "1/16", "1/16T",
// "1/32", "1/32T", "1/64".
const uint8_t clock_divisions[kNumClockDivisions] = {
    96, 48, 32, 24, 16, 12, 8, 6, 4, 3, 2, 1,
};

// Ping 4 and Ping 8 codes by note counter.
const uint8_t four_step_sequence[kFourStepSequenceSize] = {4, 1, 8, 2};
const uint8_t eight_step_sequence[kEightStepSequenceSize] = {4, 1, 8, 8, 2, 4, 8, 2};

}  // namespace ostra
