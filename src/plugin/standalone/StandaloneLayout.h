#pragma once

#include "ui/SkinTypes.h"

#include <juce_graphics/juce_graphics.h>

namespace nimbra::standalone
{

// The keyboard strip is 84 units tall on the front panel's design canvas
// (521 units) and scales with the panel, like everything on it.
constexpr int stripDesignHeight = 84;

// The strip's height under a front panel `panelHeight` pixels tall.
int stripHeightFor (int panelHeight) noexcept;

// The size of the standalone app's editor (the window's content): the front
// panel at `size`, with the strip under it when `stripShown`.
juce::Rectangle<int> standaloneEditorBounds (nimbra::ui::GuiSize size, bool stripShown);

} // namespace nimbra::standalone
