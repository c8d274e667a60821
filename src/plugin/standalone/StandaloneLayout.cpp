/*
 * Derives the standalone editor's size from the front panel's window bounds, adding the keyboard
 * strip's height scaled in proportion to the panel's height.
 */
#include "plugin/standalone/StandaloneLayout.h"

#include "ui/NimbraAudioProcessorEditor.h"

namespace nimbra::standalone
{

int stripHeightFor (int panelHeight) noexcept
{
    // The product is taken in double and rounded once; for example, a panel twice the design
    // height, 1042 pixels, gives 84 * 1042 / 521 = 168.
    return juce::roundToInt (static_cast<double> (stripDesignHeight) * panelHeight
                             / NimbraAudioProcessorEditor::designHeight);
}

juce::Rectangle<int> standaloneEditorBounds (nimbra::ui::GuiSize size, bool stripShown)
{
    const auto panel = NimbraAudioProcessorEditor::windowBounds (size);
    return panel.withHeight (panel.getHeight() + (stripShown ? stripHeightFor (panel.getHeight()) : 0));
}

} // namespace nimbra::standalone
