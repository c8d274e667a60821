#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the editor shell puts the preset bar and the brand artwork on its
// design canvas of 1113 x 521 units.
namespace nimbra::ui::DesignCanvas
{

inline const juce::Rectangle<int> presetBox { 447, 64, 218, 25 };
inline const juce::Rectangle<int> previousButton { 419, 64, 24, 25 };
inline const juce::Rectangle<int> nextButton { 669, 64, 24, 25 };
inline const juce::Rectangle<int> saveButton { 625, 90, 40, 18 };
inline const juce::Rectangle<float> companyWordmark { 474.0f, 20.0f, 165.0f, 23.5f };
inline const juce::Rectangle<float> presetFrame { 414.0f, 58.0f, 284.0f, 52.0f };
inline const juce::Rectangle<float> productLockup { 433.34f, 146.59f, 246.674f, 44.282f };

// The two column separators: centred on these x, from y 4, 513 high.
constexpr float separatorCentres[] = { 362.0f, 750.0f };
constexpr float separatorTop = 4.0f;
constexpr float separatorHeight = 513.0f;

} // namespace nimbra::ui::DesignCanvas
