/*
 * Lays out and paints a module frame: a centred title plate at the top with a divider line broken
 * around it, and an optional second plate and divider at splitY whose line also leaves room for a
 * gap rectangle. resized sizes the plates from their text and places the content area under the
 * header. paint reads those label bounds, so layout has to run before painting. setSplit and
 * setGapBounds update their state and trigger the relayout or repaint themselves.
 */
#include "ui/NimbraModulePanel.h"

#include "ui/SkinRegistry.h"

namespace nimbra::ui
{

namespace
{
int plateWidth (const juce::String& title)
{
    // About 8 px per character plus 20 px of padding, never below 64: a 5-letter title gets 64 and
    // a 10-letter one 100.
    return juce::jmax (8 * title.length() + 20, 64);
}
} // namespace

std::vector<juce::Range<float>> dividerPieces (float width, juce::Rectangle<int> plate, juce::Rectangle<int> gap)
{
    std::vector<juce::Range<float>> pieces { { 0.0f, width } };
    // Removes the span from..to from every piece, keeping whatever lies left and right of it and
    // dropping pieces of zero length.
    auto cut = [&pieces] (float from, float to) {
        std::vector<juce::Range<float>> kept;
        for (const auto& piece : pieces)
        {
            if (from > piece.getStart())
                kept.emplace_back (piece.getStart(), juce::jmin (from, piece.getEnd()));
            if (to < piece.getEnd())
                kept.emplace_back (juce::jmax (to, piece.getStart()), piece.getEnd());
        }
        pieces.clear();
        for (const auto& piece : kept)
            if (piece.getLength() > 0.0f)
                pieces.push_back (piece);
    };
    // The plate stays clear by 7 px on each side: width 300 with a plate from 118 to 182 leaves
    // the pieces 0 to 111 and 189 to 300.
    cut (static_cast<float> (plate.getX()) - 7.0f, static_cast<float> (plate.getRight()) + 7.0f);
    if (! gap.isEmpty())
        cut (static_cast<float> (gap.getX()) - 5.0f, static_cast<float> (gap.getRight()) + 5.0f);
    return pieces;
}

void paintSplitDivider (juce::Graphics& g, float width, juce::Rectangle<int> plate, juce::Rectangle<int> gap)
{
    const auto& p = SkinRegistry::active().palette;
    g.setColour (p.headerFill);
    g.fillRoundedRectangle (plate.toFloat(), 5.0f);

    g.setColour (p.outline);
    // The 2.5 px line is centred on the plate's middle.
    const auto y = static_cast<float> (plate.getCentreY()) - 1.25f;
    for (const auto& piece : dividerPieces (width, plate, gap))
        g.fillRect (piece.getStart(), y, piece.getLength(), 2.5f);
}

NimbraModulePanel::NimbraModulePanel (const juce::String& title, const juce::String& secondTitle, int split)
    : splitY (split)
{
    for (auto* label : { &titleLabel, &secondTitleLabel })
    {
        label->setJustificationType (juce::Justification::centred);
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (label);
    }
    titleLabel.setText (title, juce::dontSendNotification);
    secondTitleLabel.setText (secondTitle, juce::dontSendNotification);
    addAndMakeVisible (content);
    lookAndFeelChanged();
}

void NimbraModulePanel::setSplit (bool shown)
{
    // Returns early when nothing changes, which avoids a needless relayout and repaint.
    if (hasSplit == shown)
        return;
    hasSplit = shown;
    secondTitleLabel.setVisible (shown);
    resized();
    repaint();
}

void NimbraModulePanel::setGapBounds (juce::Rectangle<int> gap)
{
    gapBounds = gap;
    repaint();
}

void NimbraModulePanel::resized()
{
    const auto w = getWidth();
    const auto title = titleLabel.getText();
    int header = 0;
    if (title.isNotEmpty())
    {
        const auto width = plateWidth (title);
        titleLabel.setBounds ((w - width) / 2, 1, width, 20);
        // The header is 22 px tall, or the whole height if the panel is shorter.
        header = juce::jmin (getHeight(), 22);
    }
    else
    {
        titleLabel.setBounds ({});
    }

    const auto second = secondTitleLabel.getText();
    // The second plate is placed only when the split is shown, it has a title and splitY is
    // positive; its 20 px plate is centred on splitY.
    if (hasSplit && second.isNotEmpty() && splitY > 0)
    {
        const auto width = plateWidth (second);
        secondTitleLabel.setBounds ((w - width) / 2, splitY - 10, width, 20);
    }
    else
    {
        secondTitleLabel.setBounds ({});
    }

    // Content sits 5 px in from each side below the header, with width and height clamped at zero
    // for tiny panels.
    content.setBounds (5, header + 5, juce::jmax (w - 10, 0), juce::jmax (getHeight() - header - 10, 0));
}

void NimbraModulePanel::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    if (titleLabel.getText().isNotEmpty())
        paintSplitDivider (g, width, titleLabel.getBounds(), {});
    // Relies on the bounds set in resized: a second plate left empty there paints no divider.
    if (hasSplit && secondTitleLabel.getText().isNotEmpty() && ! secondTitleLabel.getBounds().isEmpty())
        paintSplitDivider (g, width, secondTitleLabel.getBounds(), gapBounds);
}

void NimbraModulePanel::lookAndFeelChanged()
{
    const auto& p = SkinRegistry::active().palette;
    titleLabel.setColour (juce::Label::textColourId, p.headerText);
    secondTitleLabel.setColour (juce::Label::textColourId, p.headerText);
}

} // namespace nimbra::ui
