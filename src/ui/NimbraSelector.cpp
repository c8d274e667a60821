/*
 * Pairs a caption label with the combo box below it. The caption colour follows the active skin
 * and is reapplied on each look-and-feel change; an emphasised selector uses primary text instead
 * of muted text.
 */
#include "ui/NimbraSelector.h"

#include "ui/SkinRegistry.h"

namespace nimbra::ui
{

NimbraSelector::NimbraSelector (const juce::String& caption, const juce::StringArray& items, bool isEmphasised)
    : emphasised (isEmphasised)
{
    label.setText (caption, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    // Item ids start at 1 because ComboBox reserves id 0 for no selection.
    box.addItemList (items, 1);
    box.setJustificationType (juce::Justification::centredLeft);
    box.setTooltip (caption);
    box.setWantsKeyboardFocus (true);
    addAndMakeVisible (box);
    lookAndFeelChanged();
}

void NimbraSelector::resized()
{
    const auto captionHeight = juce::jmin (getHeight(), 12);
    label.setBounds (0, 0, getWidth(), captionHeight);
    // The box is capped at 23 px high; any extra height in a taller selector stays empty below it.
    box.setBounds (0, captionHeight, getWidth(), juce::jmin (getHeight() - captionHeight, 23));
}

void NimbraSelector::lookAndFeelChanged()
{
    const auto& p = SkinRegistry::active().palette;
    label.setColour (juce::Label::textColourId, emphasised ? p.textPrimary : p.textMuted);
}

} // namespace nimbra::ui
