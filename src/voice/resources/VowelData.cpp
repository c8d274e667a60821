// Vowel records of the "Vowel" model: formant 1, 2, 3 frequency values (the
// formant phase increment is 8 times the value), formant 1, 2, 3 levels
// (0 ... 15) and the noise depth.

#include "voice/resources/Resources.h"

namespace ostra {

const uint8_t wav_res_vowel_data[kVowelDataSize] = {
    27, 40, 89, 15, 13, 1, 0,
    18, 51, 62, 13, 12, 6, 0,
    15, 69, 93, 14, 12, 7, 0,
    10, 84, 110, 13, 10, 8, 0,
    23, 44, 87, 15, 12, 1, 0,
    13, 29, 80, 13, 8, 0, 0,
    6, 46, 81, 12, 3, 0, 0,
    9, 51, 95, 15, 3, 0, 3,
    6, 73, 99, 7, 3, 14, 9,
};

}  // namespace ostra
