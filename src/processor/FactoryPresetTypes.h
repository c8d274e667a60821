#pragma once

#include <cstddef>
#include <cstdint>

namespace nimbra
{

// One host parameter assignment: the parameter ID and its plain value (Hz for
// "filter_cutoff", 0-1 for the other float parameters, the integer itself for
// integer parameters).
struct ApvtsFactoryParam
{
    const char* id;
    float value;
};

// A factory program stored as a list of parameter assignments.
struct FactoryParamPreset
{
    const char* name;
    const char* note;
    const ApvtsFactoryParam* params;
    std::size_t count;
};

// Size of a patch image in the voice core's stored patch format.
constexpr std::size_t kRawPatchSize = 92;

// A factory program stored as a raw patch image, converted into host
// parameter values when loaded.
struct RawPatchPreset
{
    const char* name;
    const char* author;
    const char* alternateName;
    std::uint8_t patch[kRawPatchSize];
};

} // namespace nimbra
