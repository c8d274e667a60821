#pragma once

#include "ui/SkinPalette.h"
#include "ui/SkinTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace nimbra::ui
{

// The drawing of the optional separator decoration, in the palette's colour;
// null for "Legacy" (the skin's braid is drawn instead).
class DecorationAssetCache
{
public:
    void load (DecorationId id, const SkinPalette& palette);

    const juce::Drawable* get() const noexcept { return drawing.get(); }

private:
    std::unique_ptr<juce::Drawable> drawing;
};

} // namespace nimbra::ui
