#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace nimbra::ui
{

// Places `items` left to right across `area`: each takes the cell width
// max((width - gaps) / n, 1) or what is left, followed by a gap of `gap` or
// what is left. Null items keep their cell empty.
void layoutRow (const std::vector<juce::Component*>& items, juce::Rectangle<int> area, int gap);

// The same with a given cell width instead of an equal share.
void layoutRow (const std::vector<juce::Component*>& items, juce::Rectangle<int> area, int cellWidth, int gap);

} // namespace nimbra::ui
