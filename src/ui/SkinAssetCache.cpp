#include "ui/SkinAssetCache.h"

#include "ui/ArtworkColours.h"
#include "ui/EmbeddedResources.h"

namespace nimbra::ui
{

void SkinAssetCache::load (const NimbraSkin& skin)
{
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i] = loadEmbeddedDrawable (skin.artwork[i]);

    const auto& p = skin.palette;
    auto replace = [this] (juce::Colour key, juce::Colour replacement) {
        for (auto& drawable : slots)
            if (drawable != nullptr)
                drawable->replaceColour (key, replacement);
    };

    // The header plates follow every skin.
    replace (ArtworkColours::headerPlate, p.headerFill);
    replace (ArtworkColours::headerLettering, p.headerText);

    // The shared gold drawings take the colours of the skins that borrow them.
    // The order matters where a palette colour equals a later key.
    if (static_cast<int> (skin.id) >= static_cast<int> (SkinId::pastel))
    {
        replace (ArtworkColours::gold, p.textPrimary);
        replace (ArtworkColours::darkGold, p.artworkShade);
        replace (ArtworkColours::red, p.accentAlt);
        replace (ArtworkColours::white, p.knobRing);
    }
}

} // namespace nimbra::ui
