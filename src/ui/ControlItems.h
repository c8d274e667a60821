#pragma once

#include <juce_core/juce_core.h>

namespace nimbra::ui
{

// The item lists of the synth page's selectors, in the parameters' choice
// order (item id i selects choice i - 1).
namespace ControlItems
{
juce::StringArray oscillatorModels();
juce::StringArray mixerOperators();
juce::StringArray subShapes();
juce::StringArray lfoWaves();
juce::StringArray lfoRetrigger();
juce::StringArray lfoTiming();
juce::StringArray lfoDivisions();
juce::StringArray voiceModes();
juce::StringArray midiChannels();
} // namespace ControlItems

// `prefix`, a space and the numbers 1 to `count`: "Pattern 1" ... "Pattern 15".
juce::StringArray numberedNames (const juce::String& prefix, int count);

} // namespace nimbra::ui
