#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nimbra::ui
{

// The characters of printable ASCII that the editor's typeface has no glyph
// for (it draws nothing for them).
inline constexpr const char* drawnGlyphCharacters = "#$&*@_";

// Gives `typeface` glyphs for drawnGlyphCharacters, drawn in its own style:
// strokes as thick as its stems, on its cap height and digit width, and the
// dollar built from its own S. Call it before the typeface is used; it does
// nothing to a typeface whose glyphs cannot be added to.
void addDrawnGlyphs (juce::Typeface& typeface);

} // namespace nimbra::ui
