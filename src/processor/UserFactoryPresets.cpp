/*
 * Defines a constant table of kNumUserFactoryPresets entries, each holding a display name followed
 * by an empty string, a null pointer and a zero.
 */
#include "processor/FactoryCatalogues.h"

namespace nimbra
{

// If the list has fewer initialisers than the declared size, the remaining entries are
// zero-initialised; if it has more, the file does not compile.
const FactoryParamPreset kUserFactoryPresets[kNumUserFactoryPresets] = {
    { "1996 Sub Bass", "", nullptr, 0 },
    { "1998", "", nullptr, 0 },
    { "Acid 2", "", nullptr, 0 },
    { "Acid 3", "", nullptr, 0 },
    { "Acid 4", "", nullptr, 0 },
    { "Acid", "", nullptr, 0 },
    { "Boom Sub", "", nullptr, 0 },
    { "Deja Vu", "", nullptr, 0 },
    { "Electronic Instrument", "", nullptr, 0 },
    { "Epic Bass", "", nullptr, 0 },
    { "Favola", "", nullptr, 0 },
    { "House", "", nullptr, 0 },
    { "Ibiza Bass", "", nullptr, 0 },
    { "Kick Drum 2", "", nullptr, 0 },
    { "Kick Drum 5", "", nullptr, 0 },
    { "Kick Drum 6", "", nullptr, 0 },
    { "Kick Drum", "", nullptr, 0 },
    { "Kick Gum", "", nullptr, 0 },
    { "Low Tom", "", nullptr, 0 },
    { "Percussive Bass", "", nullptr, 0 },
    { "Pong Fun", "", nullptr, 0 },
    { "Sport Sub", "", nullptr, 0 },
    { "Trip Drum", "", nullptr, 0 },
    { "Unwanted Truths", "", nullptr, 0 },
    { "Vowel drone", "", nullptr, 0 },
};

} // namespace nimbra
