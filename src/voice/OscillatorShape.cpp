/*
 * Gives the display name of each oscillator shape in enum order, so a shape byte from the patch
 * indexes its name directly. The array length is tied to kNumOscillatorShapes.
 */
#include "voice/OscillatorShape.h"

namespace ostra {

// "Wavetable 9" to "Wavetable 18" follow "Vowel" at 25–34, matching the enum's split ranges.
const char* const kOscillatorShapeNames[kNumOscillatorShapes] = {
    "None",          "Analog Saw",     "Analog Square", "Analog Triangle",
    "CZ Saw",        "CZ Resonant",    "CZ Triangle",   "CZ Pulse",
    "CZ Sync",       "Quad Saw Pad",   "Linear FM",     "Wavetable 1",
    "Wavetable 2",   "Wavetable 3",    "Wavetable 4",   "Wavetable 5",
    "Wavetable 6",   "Wavetable 7",    "Wavetable 8",   "User Wavetable",
    "8-bit Land",    "Crushed Sine",   "Dirty PWM",     "Filtered Noise",
    "Vowel",         "Wavetable 9",    "Wavetable 10",  "Wavetable 11",
    "Wavetable 12",  "Wavetable 13",   "Wavetable 14",  "Wavetable 15",
    "Wavetable 16",  "Wavetable 17",   "Wavetable 18",
};

}  // namespace ostra
