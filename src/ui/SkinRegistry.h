#pragma once

#include "ui/NimbraSkin.h"

namespace nimbra::ui
{

// The skin the editor shows. Only the editor writes it (when it opens and
// when the user picks a skin); everything that paints reads its colours
// through it at paint time. Message thread only.
extern SkinId activeSkin;

struct SkinRegistry
{
    // Ids 1 to 4 give neon cobalt, pastel, jungle and rossocorsa; every
    // other value, 0 included, gives midnight gold.
    static const NimbraSkin& get (SkinId id) noexcept;
    static const NimbraSkin& active() noexcept { return get (activeSkin); }

    static const NimbraSkin& midnightGold() noexcept;
    static const NimbraSkin& neonCobalt() noexcept;
    static const NimbraSkin& pastel() noexcept;
    static const NimbraSkin& jungle() noexcept;
    static const NimbraSkin& rossocorsa() noexcept;
};

} // namespace nimbra::ui
