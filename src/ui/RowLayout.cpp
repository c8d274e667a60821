/*
 * Places components side by side in a rectangle, cutting each cell and each following gap to the
 * width still left, so a row never spills past its area and late items may get zero width.
 */
#include "ui/RowLayout.h"

namespace nimbra::ui
{

void layoutRow (const std::vector<juce::Component*>& items, juce::Rectangle<int> area, int gap)
{
    const auto n = static_cast<int> (items.size());
    if (n == 0)
        return;
    // Example: width 208, three items, gap 3 gives (208 - 6) / 3 = 67 per cell.
    layoutRow (items, area, juce::jmax ((area.getWidth() - (n - 1) * gap) / n, 1), gap);
}

void layoutRow (const std::vector<juce::Component*>& items, juce::Rectangle<int> area, int cellWidth, int gap)
{
    auto x = area.getX();
    auto remaining = area.getWidth();
    for (auto* item : items)
    {
        const auto width = juce::jmin (remaining, cellWidth);
        if (item != nullptr)
            item->setBounds (x, area.getY(), width, area.getHeight());
        x += width;
        remaining -= width;
        const auto skip = juce::jmin (remaining, gap);
        x += skip;
        remaining -= skip;
    }
}

} // namespace nimbra::ui
