#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nimbra::ui::ArtworkColours
{

// The key colours the shared drawings are made of; loading a skin replaces
// them with colours of its palette.
inline const juce::Colour gold { 0xFFE7CA83 };
inline const juce::Colour darkGold { 0xFF8E6B29 };
inline const juce::Colour red { 0xFFE42523 };
inline const juce::Colour white { 0xFFFFFFFF };
inline const juce::Colour headerPlate { 0xFFD9DADB };
inline const juce::Colour headerLettering { 0xFF1A171B };

} // namespace nimbra::ui::ArtworkColours
