#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace nimbra::ui
{

// A horizontal divider through a title plate: the pieces of the line from 0
// to `width` that stay clear of the plate (7 units each side) and of `gap`
// (5 units each side) when it is not empty.
std::vector<juce::Range<float>> dividerPieces (float width, juce::Rectangle<int> plate, juce::Rectangle<int> gap);

// Fills a title plate and draws its divider across `width`.
void paintSplitDivider (juce::Graphics&, float width, juce::Rectangle<int> plate, juce::Rectangle<int> gap);

// A framed module of the synth page: a title plate with a divider, an
// optional second titled section starting at `splitY`, and a content area
// that parents the module's controls.
class NimbraModulePanel : public juce::Component
{
public:
    NimbraModulePanel (const juce::String& title, const juce::String& secondTitle, int splitY);

    juce::Label titleLabel;
    juce::Label secondTitleLabel;
    juce::Component content;

    // Whether the second section (title and divider) is shown.
    void setSplit (bool shown);
    bool hasSplitSection() const noexcept { return hasSplit; }

    // An area the lower divider leaves free (the view toggle sits there).
    void setGapBounds (juce::Rectangle<int> gap);
    juce::Rectangle<int> getGapBounds() const noexcept { return gapBounds; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

private:
    const int splitY;
    bool hasSplit = true;
    juce::Rectangle<int> gapBounds;
};

} // namespace nimbra::ui
