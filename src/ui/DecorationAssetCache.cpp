/*
 * Loads the separator drawing for a decoration, recolouring the embedded PCB trace's white to the
 * palette's decorationTrace; any other id leaves it null.
 */
#include "ui/DecorationAssetCache.h"

#include "ui/ArtworkColours.h"
#include "ui/EmbeddedResources.h"

namespace nimbra::ui
{

void DecorationAssetCache::load (DecorationId id, const SkinPalette& palette)
{
    drawing.reset();
    if (id != DecorationId::pcbTrace)
        return;

    drawing = loadEmbeddedDrawable ("pcb_trace_separator_svg");
    if (drawing != nullptr)
        drawing->replaceColour (ArtworkColours::white, palette.decorationTrace);
}

} // namespace nimbra::ui
