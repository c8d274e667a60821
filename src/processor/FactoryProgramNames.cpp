/*
 * Maps a factory program index to its name across three consecutive catalogues: built-in names for
 * 0-10, raw patch images for 11-50 and parameter lists for 51-75.
 */
#include "processor/FactoryCatalogues.h"

namespace nimbra
{

const char* const kBuiltInProgramNames[kNumBuiltInPrograms] = {
    "Saw Bass",   "Pulse Lead", "Wavetable Tone",   "CZ Metallic",   "FM Bell",         "Vowel Formant",
    "8-Bit Land", "Noise Perc", "Sequenced Motion", "Resonant Bass", "Self-Osc Filter",
};

const char* factoryProgramName (int index) noexcept
{
    if (index < 0 || index >= kNumFactoryPrograms)
        return nullptr;
    if (index < kFirstOstraProgram)
        return kBuiltInProgramNames[index];
    // Example: index 12 gives kOstraFactoryPresets[1].
    if (index < kFirstUserFactoryProgram)
        return kOstraFactoryPresets[index - kFirstOstraProgram].name;
    return kUserFactoryPresets[index - kFirstUserFactoryProgram].name;
}

} // namespace nimbra
