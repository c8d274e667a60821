/*
 * Checks the skin registry's lookups. get serves the record for an id and answers unknown ids such
 * as 5 and -1 with Midnight Gold. active() follows the shared activeSkin setting, and record
 * addresses stay fixed. Three skins borrow Midnight Gold's artwork, and two palettes keep their
 * colour order. Tests that change activeSkin restore it, because every test shares it.
 */
#include "ui/SkinRegistry.h"

#include <gtest/gtest.h>

namespace nimbra::ui
{
namespace
{

struct RegistryCase
{
    // A raw int rather than a SkinId, so out-of-range values can be cast and looked up.
    int id;
    SkinId expected;
    const char* key;
    const char* displayName;
};

class SkinRegistryLookup : public ::testing::TestWithParam<RegistryCase>
{
};

TEST_P (SkinRegistryLookup, ServesTheSkinOrMidnightGold)
{
    const auto& c = GetParam();
    const auto& skin = SkinRegistry::get (static_cast<SkinId> (c.id));
    EXPECT_EQ (skin.id, c.expected);
    EXPECT_STREQ (skin.key, c.key);
    EXPECT_STREQ (skin.displayName, c.displayName);
}

INSTANTIATE_TEST_SUITE_P (Ids, SkinRegistryLookup,
                          ::testing::Values (RegistryCase { 0, SkinId::midnightGold, "midnight_gold", "Midnight Gold" },
                                             RegistryCase { 1, SkinId::neonCobalt, "neon_cobalt", "Neon Cobalt" },
                                             RegistryCase { 2, SkinId::pastel, "pastel", "Pastel" },
                                             RegistryCase { 3, SkinId::jungle, "jungle", "Jungle" },
                                             RegistryCase { 4, SkinId::rossocorsa, "rossocorsa", "Rossocorsa" },
                                             RegistryCase { 5, SkinId::midnightGold, "midnight_gold", "Midnight Gold" },
                                             RegistryCase { -1, SkinId::midnightGold, "midnight_gold", "Midnight Gold" }));

TEST (SkinRegistry, ActiveFollowsTheActiveSkinAndRecordsAreStable)
{
    // activeSkin is shared by every test, so the saved value is put back before the test ends.
    const auto saved = activeSkin;
    activeSkin = SkinId::jungle;
    EXPECT_EQ (&SkinRegistry::active(), &SkinRegistry::jungle());
    // An id with no skin, 9, makes active() fall back to the Midnight Gold record.
    activeSkin = static_cast<SkinId> (9);
    EXPECT_EQ (&SkinRegistry::active(), &SkinRegistry::midnightGold());
    activeSkin = saved;

    // get and the named accessor return the same object, so records can be compared by address.
    EXPECT_EQ (&SkinRegistry::get (SkinId::pastel), &SkinRegistry::pastel());
}

TEST (SkinRegistry, BorrowingSkinsShowTheMidnightDrawingsWithoutABackdrop)
{
    // Pastel, Jungle and Rossocorsa have no backdrop artwork name and reuse Midnight Gold's
    // artwork for every slot from 1 up.
    for (auto id : { SkinId::pastel, SkinId::jungle, SkinId::rossocorsa })
    {
        const auto& skin = SkinRegistry::get (id);
        EXPECT_STREQ (skin.artworkName (ArtworkSlot::backdrop), "");
        for (int slot = 1; slot < numArtworkSlots; ++slot)
            EXPECT_STREQ (skin.artwork[static_cast<std::size_t> (slot)],
                          SkinRegistry::midnightGold().artwork[static_cast<std::size_t> (slot)]);
    }
    // Neon Cobalt names its own braid artwork.
    EXPECT_STREQ (SkinRegistry::neonCobalt().artworkName (ArtworkSlot::braid), "neon_braid_svg");
    EXPECT_STREQ (SkinRegistry::neonCobalt().artworkName (ArtworkSlot::vco1Header), "vco1_header_svg");
}

TEST (SkinRegistry, PalettesKeepTheirFieldOrder)
{
    // First, middle and last colour of two skins: a shifted field would move them.
    EXPECT_EQ (SkinRegistry::midnightGold().palette.background.getARGB(), 0xFF0B0912u);
    EXPECT_EQ (SkinRegistry::midnightGold().palette.accent.getARGB(), 0xFFE7CA83u);
    EXPECT_EQ (SkinRegistry::midnightGold().palette.arcDisabled.getARGB(), 0xFF5C5665u);
    EXPECT_EQ (SkinRegistry::rossocorsa().palette.background.getARGB(), 0xFF08090Au);
    EXPECT_EQ (SkinRegistry::rossocorsa().palette.accent.getARGB(), 0xFFEF2B22u);
    EXPECT_EQ (SkinRegistry::rossocorsa().palette.arcDisabled.getARGB(), 0xFF575351u);
}

} // namespace
} // namespace nimbra::ui
