#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace nimbra
{

// The 88 host parameters in host index order. Their IDs, order, ranges and
// defaults are a stored format (host sessions, state blobs, preset files):
// never rename or reorder them.
juce::AudioProcessorValueTreeState::ParameterLayout createNimbraParameterLayout();

constexpr int numParameters = 88;
constexpr int numModulationRows = 12;

// Default source, destination and amount of modulation rows 1-12; they match
// the voice core's initial modulation slots.
constexpr int kModRowDefaultSource[numModulationRows] = { 0, 19, 19, 0, 1, 2, 21, 21, 20, 21, 8, 0 };
constexpr int kModRowDefaultDestination[numModulationRows] = { 4, 5, 2, 3, 8, 8, 2, 3, 1, 1, 6, 6 };
constexpr int kModRowDefaultAmount[numModulationRows] = { 0, 0, 0, 0, 0, 0, 0, 0, 63, 16, 32, 16 };

// "mod.row<k>.source" / ".destination" / ".amount" for k = 1-12.
juce::String modRowSourceId (int row);
juce::String modRowDestinationId (int row);
juce::String modRowAmountId (int row);

} // namespace nimbra
