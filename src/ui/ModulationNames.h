#pragma once

#include <juce_core/juce_core.h>

namespace nimbra::ui
{

// The voice core's modulation sources (0-31) and destinations (0-26) by name;
// any other id reads "Source <id>" or "Dest <id>".
juce::String modulationSourceName (int id);
juce::String modulationDestinationName (int id);

constexpr int numModulationSources = 32;
constexpr int numModulationDestinations = 27;

// Sources and destinations the matrix does not offer (the CV inputs).
constexpr bool isOfferedSource (int id) noexcept { return id < 10 || id > 13; }
constexpr bool isOfferedDestination (int id) noexcept { return id != 12 && id != 13; }

} // namespace nimbra::ui
