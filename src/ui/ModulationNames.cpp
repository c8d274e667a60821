/*
 * Maps the voice core's numeric modulation source and destination ids to display names through two
 * fixed tables, with a generated name for any id outside them.
 */
#include "ui/ModulationNames.h"

namespace nimbra::ui
{

namespace
{
// The array bound ties each table to its count, so a table with too many names does not compile.
const char* const sourceNames[numModulationSources] = {
    "LFO 1", "LFO 2",    "Seq",        "Seq 1",    "Seq 2", "Step",  "Mod Wheel", "Aftertouch",
    "Pitch Bend", "Offset", "CV 1",    "CV 2",     "CV 3",  "CV 4",  "CC A",      "CC B",
    "CC C",  "CC D",     "Noise",      "Env 1",    "Env 2", "Velocity", "Random", "Note",
    "Gate",  "Audio",    "Op 1",       "Op 2",     "Value 4", "Value 8", "Value 16", "Value 32",
};

const char* const destinationNames[numModulationDestinations] = {
    "Filter Cutoff", "VCA",        "Timbre 1",   "Timbre 2",   "VCO 1",      "VCO 2",      "VCO Coarse",
    "VCO Fine",      "Mix Balance", "Mix Noise", "Mix Sub",    "Filter Res", "CV 1",       "CV 2",
    "Attack",        "LFO 1 Rate", "LFO 2 Rate", "Trig Env 1", "Trig Env 2", "Env1 A",     "Env1 D",
    "Env1 S",        "Env1 R",     "Env2 A",     "Env2 D",     "Env2 S",     "Env2 R",
};
} // namespace

juce::String modulationSourceName (int id)
{
    // Ids outside 0-31 fall back to a generated name, so 40 reads "Source 40".
    if (id >= 0 && id < numModulationSources)
        return sourceNames[id];
    return "Source " + juce::String (id);
}

juce::String modulationDestinationName (int id)
{
    // Likewise -1 reads "Dest -1".
    if (id >= 0 && id < numModulationDestinations)
        return destinationNames[id];
    return "Dest " + juce::String (id);
}

} // namespace nimbra::ui
