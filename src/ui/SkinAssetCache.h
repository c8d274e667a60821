#pragma once

#include "ui/NimbraSkin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace nimbra::ui
{

// The drawings of the current skin, recoloured to its palette. Empty slots
// (no artwork, or artwork that is missing or unparsable) hold null and are
// skipped by whatever paints them.
class SkinAssetCache
{
public:
    void load (const NimbraSkin& skin);

    const juce::Drawable* get (ArtworkSlot slot) const noexcept { return slots[static_cast<std::size_t> (slot)].get(); }

private:
    std::array<std::unique_ptr<juce::Drawable>, numArtworkSlots> slots;
};

} // namespace nimbra::ui
