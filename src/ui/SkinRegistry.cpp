/*
 * Defines the built-in skins and maps a skin id to one of them. Each record pairs an id, a key
 * string, a display name, a 35-colour palette and nine artwork resource names. The records are
 * function-local statics, so each is built once on first use, and the returned references stay
 * valid for the rest of the program.
 */
#include "ui/SkinRegistry.h"

namespace nimbra::ui
{

// The current skin id; it starts as pastel.
SkinId activeSkin = SkinId::pastel;

// Each record is built on its first request. The pastel, jungle and
// rossocorsa skins show the midnight-gold drawings recoloured to their
// palettes; the neon skin has its own set.
const NimbraSkin& SkinRegistry::midnightGold() noexcept
{
    // The palette words go to SkinPalette by position, five per row in field order, and a
    // misplaced word silently colours another role. The second list gives the artwork names in
    // slot order; SkinAssetCache::load loads slot i from entry i.
    static const NimbraSkin skin {
        SkinId::midnightGold, "midnight_gold", "Midnight Gold",
        SkinPalette (std::array<std::uint32_t, SkinPalette::numColours> {
            0xFF0B0912, 0xFF151126, 0xFF1B1630, 0xFF100D1B, 0xFFE7CA83,
            0xFFC8AA66, 0xFF99886B, 0xFFC7A753, 0xFF0B0912, 0xFF8E6B29,
            0xFFE7CA83, 0xFF8E6B29, 0xFF8E6B29, 0xFF15141C, 0xFF08070C,
            0xFF8E6B29, 0xFFE7CA83, 0xFFE7CA83, 0xFF100D1B, 0xFF8E6B29,
            0xFFE7CA83, 0xFFE7CA83, 0xFF100D1B, 0xFFE7CA83, 0xFF8E6B29,
            0xFFE7CA83, 0xFFA64CFF, 0xFF342843, 0xFF493C4D, 0xFFE7CA83,
            0xFFA64CFF, 0xFFC48448, 0xFFA64CFF, 0xFFD9B862, 0xFF5C5665
        }),
        { { "midnight_backdrop_svg", "company_wordmark_svg", "midnight_product_lockup_svg", "braid_svg",
              "jam_ornament_svg", "mod_matrix_frame_svg", "visualizer_frame_svg", "vco1_header_svg",
              "vco2_header_svg" } }
    };
    // Returns the same object on every call, so callers may keep the reference.
    return skin;
}

const NimbraSkin& SkinRegistry::neonCobalt() noexcept
{
    // Neon names its own drawings for every slot except the two oscillator headers, which every
    // skin shares.
    static const NimbraSkin skin {
        SkinId::neonCobalt, "neon_cobalt", "Neon Cobalt",
        SkinPalette (std::array<std::uint32_t, SkinPalette::numColours> {
            0xFF060B18, 0xFF07152F, 0xFF0A1030, 0xFF050B15, 0xFFF2F7FF,
            0xFFD9E8FF, 0xFF9DB6D6, 0xFF318FDF, 0xFF060B18, 0xFF318FDF,
            0xFF00C9FF, 0xFF318FDF, 0xFF204D83, 0xFF071322, 0xFF03060C,
            0xFF00C9FF, 0xFFF2F7FF, 0xFF09D7FF, 0xFF071322, 0xFF00C9FF,
            0xFFF2F7FF, 0xFF72E7FF, 0xFF050B15, 0xFFF2F7FF, 0xFF00C9FF,
            0xFF00C9FF, 0xFF8D54FF, 0xFF1C293B, 0xFF315A89, 0xFFF2F7FF,
            0xFF00C9FF, 0xFF8D54FF, 0xFF00C9FF, 0xFF43BBFF, 0xFF50627A
        }),
        { { "neon_backdrop_svg", "neon_company_wordmark_svg", "neon_product_lockup_svg", "neon_braid_svg",
              "neon_jam_ornament_svg", "neon_mod_matrix_frame_svg", "neon_visualizer_frame_svg",
              "vco1_header_svg", "vco2_header_svg" } }
    };
    return skin;
}

const NimbraSkin& SkinRegistry::pastel() noexcept
{
    // Pastel, jungle and rossocorsa share one artwork list, which differs from midnight gold's
    // only in the first entry. Whether SkinAssetCache recolours the gold drawings depends on where
    // the id falls relative to SkinId::pastel.
    static const NimbraSkin skin {
        SkinId::pastel, "pastel", "Pastel",
        SkinPalette (std::array<std::uint32_t, SkinPalette::numColours> {
            0xFFF7E8BD, 0xFFE7CA83, 0xFFC89432, 0xFF130D14, 0xFF542044,
            0xFF7C355F, 0xFF7A654F, 0xFFC58E2F, 0xFF160D15, 0xFFB9852B,
            0xFFC58E2F, 0xFFB9852B, 0xFF542044, 0xFF181018, 0xFF050508,
            0xFFB9852B, 0xFFF7E8BD, 0xFFD951A5, 0xFF160D15, 0xFFB9852B,
            0xFFF7E8BD, 0xFFD951A5, 0xFF100B11, 0xFFF7E8BD, 0xFFC58E2F,
            0xFFD951A5, 0xFFE7CA83, 0xFF5B3F54, 0xFF8A6B77, 0xFF542044,
            0xFFD951A5, 0xFF8A3D75, 0xFFD951A5, 0xFFE7CA83, 0xFF9C8B7D
        }),
        { { "", "company_wordmark_svg", "midnight_product_lockup_svg", "braid_svg", "jam_ornament_svg",
              "mod_matrix_frame_svg", "visualizer_frame_svg", "vco1_header_svg", "vco2_header_svg" } }
    };
    return skin;
}

const NimbraSkin& SkinRegistry::jungle() noexcept
{
    static const NimbraSkin skin {
        SkinId::jungle, "jungle", "Jungle",
        SkinPalette (std::array<std::uint32_t, SkinPalette::numColours> {
            0xFF080C08, 0xFF101710, 0xFF354124, 0xFF080C08, 0xFFE2D8AA,
            0xFFAA9862, 0xFF817657, 0xFF6F8444, 0xFF080C08, 0xFF647042,
            0xFFAA9862, 0xFF817657, 0xFF647042, 0xFF172017, 0xFF080C08,
            0xFF647042, 0xFFE2D8AA, 0xFF48C7A8, 0xFF0D150F, 0xFF6F8444,
            0xFFE2D8AA, 0xFF48C7A8, 0xFF080C08, 0xFFE2D8AA, 0xFFAA9862,
            0xFF48C7A8, 0xFFAA9862, 0xFF354124, 0xFF647042, 0xFFE2D8AA,
            0xFF48C7A8, 0xFFAA9862, 0xFF48C7A8, 0xFF6F8444, 0xFF59624D
        }),
        { { "", "company_wordmark_svg", "midnight_product_lockup_svg", "braid_svg", "jam_ornament_svg",
              "mod_matrix_frame_svg", "visualizer_frame_svg", "vco1_header_svg", "vco2_header_svg" } }
    };
    return skin;
}

const NimbraSkin& SkinRegistry::rossocorsa() noexcept
{
    static const NimbraSkin skin {
        SkinId::rossocorsa, "rossocorsa", "Rossocorsa",
        SkinPalette (std::array<std::uint32_t, SkinPalette::numColours> {
            0xFF08090A, 0xFF111214, 0xFF251516, 0xFF090A0B, 0xFFF1EEE7,
            0xFFB9B2A7, 0xFF6F6965, 0xFFD31D17, 0xFFF1EEE7, 0xFF7E1B18,
            0xFFD31D17, 0xFF6F6965, 0xFF3D1110, 0xFF151617, 0xFF08090A,
            0xFF3D1110, 0xFFF1EEE7, 0xFFEF2B22, 0xFF0C0D0E, 0xFF7E1B18,
            0xFFF1EEE7, 0xFFEF2B22, 0xFF090A0B, 0xFFF1EEE7, 0xFFD31D17,
            0xFFEF2B22, 0xFFF1EEE7, 0xFF3D1110, 0xFF6F6965, 0xFFF1EEE7,
            0xFFEF2B22, 0xFF9C1D19, 0xFFEF2B22, 0xFFD31D17, 0xFF575351
        }),
        { { "", "company_wordmark_svg", "midnight_product_lockup_svg", "braid_svg", "jam_ornament_svg",
              "mod_matrix_frame_svg", "visualizer_frame_svg", "vco1_header_svg", "vco2_header_svg" } }
    };
    return skin;
}

// midnightGold, and any value outside the listed cases, fall through to midnight gold, so an
// unknown id still yields a skin.
const NimbraSkin& SkinRegistry::get (SkinId id) noexcept
{
    switch (id)
    {
        case SkinId::neonCobalt: return neonCobalt();
        case SkinId::pastel: return pastel();
        case SkinId::jungle: return jungle();
        case SkinId::rossocorsa: return rossocorsa();
        case SkinId::midnightGold:
        default: return midnightGold();
    }
}

} // namespace nimbra::ui
