#pragma once

namespace nimbra::ui
{

// The five colour schemes of the editor. The numbers are stored nowhere but
// the preferences keys below are.
enum class SkinId : int
{
    midnightGold = 0,
    neonCobalt = 1,
    pastel = 2,
    jungle = 3,
    rossocorsa = 4
};

// What the two column separators are drawn with.
enum class DecorationId : int
{
    legacy = 0,
    pcbTrace = 1
};

enum class GuiSize : int
{
    small = 0,
    medium = 1,
    large = 2
};

constexpr int numSkins = 5;

} // namespace nimbra::ui
