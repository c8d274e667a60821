#pragma once

#include "processor/FactoryPresetTypes.h"

namespace nimbra
{

// Programs 11-50: raw patch images.
constexpr int kNumOstraFactoryPresets = 40;
extern const RawPatchPreset kOstraFactoryPresets[kNumOstraFactoryPresets];

// Programs 51-75: parameter lists.
constexpr int kNumUserFactoryPresets = 25;
extern const FactoryParamPreset kUserFactoryPresets[kNumUserFactoryPresets];

// Parameter lists that replace the conversion of some raw patch images,
// matched by name in this order.
constexpr int kNumHaldenFactoryOverrides = 11;
extern const FactoryParamPreset kHaldenFactoryOverrides[kNumHaldenFactoryOverrides];

// Programs 0-10 are defined in the loading code.
constexpr int kNumBuiltInPrograms = 11;
extern const char* const kBuiltInProgramNames[kNumBuiltInPrograms];

constexpr int kFirstOstraProgram = kNumBuiltInPrograms;
constexpr int kFirstUserFactoryProgram = kFirstOstraProgram + kNumOstraFactoryPresets;
constexpr int kNumFactoryPrograms = kFirstUserFactoryProgram + kNumUserFactoryPresets;

// Name of factory program `index`, or nullptr outside 0-75.
const char* factoryProgramName (int index) noexcept;

} // namespace nimbra
