/*
 * Lists the parameter-list entries that loadFactoryPreset checks, by exact name, before it
 * converts a raw patch image; a matching name makes it apply that entry's params instead.
 */
#include "processor/FactoryCatalogues.h"

namespace nimbra
{

const FactoryParamPreset kHaldenFactoryOverrides[kNumHaldenFactoryOverrides] = {
    { "Mud bass", "", nullptr, 0 },
    { "ElectroB", "", nullptr, 0 },
    { "woblbass", "", nullptr, 0 },
    { "digobass", "", nullptr, 0 },
    { "noleleva", "", nullptr, 0 },
    { "repliknt", "", nullptr, 0 },
    { "bitbass", "", nullptr, 0 },
    { "shorty", "", nullptr, 0 },
    { "wowwy", "", nullptr, 0 },
    { "simplBra", "", nullptr, 0 },
    { "pwmBrass", "", nullptr, 0 },
};

} // namespace nimbra
