/*
 * Unpacks a skin's 35 packed ARGB words into named colours. The constructor reads the array
 * strictly by position, so argb[i] must appear in the same order as the fields are declared.
 */
#include "ui/SkinPalette.h"

namespace nimbra::ui
{

// Each colour is built from its 32-bit word with alpha in the top byte; reordering the fields, or
// a skin's table, shifts every later colour.
SkinPalette::SkinPalette (const std::array<std::uint32_t, numColours>& argb)
    : background (argb[0]),
      backgroundAccent (argb[1]),
      buttonFill (argb[2]),
      insetFill (argb[3]),
      textPrimary (argb[4]),
      textSecondary (argb[5]),
      textMuted (argb[6]),
      headerFill (argb[7]),
      headerText (argb[8]),
      outline (argb[9]),
      decorationTrace (argb[10]),
      artworkShade (argb[11]),
      knobRing (argb[12]),
      knobBody (argb[13]),
      knobCap (argb[14]),
      knobTrack (argb[15]),
      knobPointer (argb[16]),
      accent (argb[17]),
      comboFill (argb[18]),
      comboOutline (argb[19]),
      comboText (argb[20]),
      comboArrow (argb[21]),
      presetFrameFill (argb[22]),
      presetButtonText (argb[23]),
      presetFrameOutline (argb[24]),
      spareAccent (argb[25]),
      accentAlt (argb[26]),
      traceGrid (argb[27]),
      depthTrack (argb[28]),
      depthCentre (argb[29]),
      depthPositive (argb[30]),
      depthNegative (argb[31]),
      comboFocusOutline (argb[32]),
      comboHover (argb[33]),
      arcDisabled (argb[34])
{
}

} // namespace nimbra::ui
