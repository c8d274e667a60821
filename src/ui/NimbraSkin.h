#pragma once

#include "ui/SkinPalette.h"
#include "ui/SkinTypes.h"

#include <array>

namespace nimbra::ui
{

// The artwork slots of a skin, in the order the cache holds them.
enum class ArtworkSlot : int
{
    backdrop,
    companyWordmark,
    productLockup,
    braid,
    jamOrnament,
    modMatrixFrame,
    visualizerFrame,
    vco1Header,
    vco2Header
};

constexpr int numArtworkSlots = 9;

// One skin: its colours and the embedded drawings it shows. Records are
// read-only and live for the whole process.
struct NimbraSkin
{
    SkinId id;
    const char* key;         // preferences value, e.g. "midnight_gold"
    const char* displayName; // menu text, e.g. "Midnight Gold"
    SkinPalette palette;
    // Resource names of the drawings per slot; "" for an empty slot.
    std::array<const char*, numArtworkSlots> artwork;

    const char* artworkName (ArtworkSlot slot) const noexcept { return artwork[static_cast<std::size_t> (slot)]; }
};

} // namespace nimbra::ui
