/*
 * Checks the embedded resources and the drawings made from them: that the resource table holds
 * exactly the font and SVG files listed below, that each SVG parses at its intrinsic size, and
 * that the embedded typeface draws every printable ASCII character, with drawn glyphs filling the
 * ones the raw font lacks. It then checks that the skin and decoration caches recolour their
 * drawings from a palette. Colours are compared by walking a drawable's component tree and
 * counting each solid fill and stroke colour by its ARGB value. The counts are checked against the
 * raw drawing or against the Midnight Gold baseline.
 */
#include "ui/DecorationAssetCache.h"
#include "ui/DrawnGlyphs.h"
#include "ui/EmbeddedResources.h"
#include "ui/SkinAssetCache.h"
#include "ui/SkinRegistry.h"

#include "UiTestSupport.h"

#include <BinaryData.h>

#include <cstring>
#include <map>

namespace nimbra::ui
{
namespace
{

// One embedded resource: the identifier BinaryData knows it by, the file it was built from, and
// the expected SVG size; a width of zero marks the font and makes the parse test skip it.
struct ResourceCase
{
    const char* name;
    const char* file;
    float width, height; // intrinsic size of the SVG (0 for the font)
};

// Eighteen rows, matching the count asserted in the first test; a new resource needs both a row
// here and a change to that count.
const ResourceCase resources[] = {
    { "din1451alt_ttf", "din1451alt.ttf", 0, 0 },
    { "braid_svg", "braid.svg", 7.35027f, 400.274f },
    { "company_wordmark_svg", "company_wordmark.svg", 163.43f, 21.464f },
    { "jam_ornament_svg", "jam_ornament.svg", 7.6434f, 7.6434f },
    { "midnight_backdrop_svg", "midnight_backdrop.svg", 1113.0f, 521.0f },
    { "midnight_product_lockup_svg", "midnight_product_lockup.svg", 246.674f, 44.282f },
    { "mod_matrix_frame_svg", "mod_matrix_frame.svg", 22.9723f, 15.0348f },
    { "visualizer_frame_svg", "visualizer_frame.svg", 25.5425f, 8.08f },
    { "neon_backdrop_svg", "neon_backdrop.svg", 1113.0f, 521.0f },
    { "neon_braid_svg", "neon_braid.svg", 7.35027f, 400.274f },
    { "neon_company_wordmark_svg", "neon_company_wordmark.svg", 163.43f, 21.464f },
    { "neon_jam_ornament_svg", "neon_jam_ornament.svg", 7.6434f, 7.6434f },
    { "neon_mod_matrix_frame_svg", "neon_mod_matrix_frame.svg", 22.9723f, 15.0348f },
    { "neon_product_lockup_svg", "neon_product_lockup.svg", 246.674f, 44.282f },
    { "neon_visualizer_frame_svg", "neon_visualizer_frame.svg", 25.5425f, 8.08f },
    { "vco1_header_svg", "vco1_header.svg", 24.3879f, 3.1428f },
    { "vco2_header_svg", "vco2_header.svg", 24.3879f, 3.1428f },
    { "pcb_trace_separator_svg", "pcb_trace_separator.svg", 27.8f, 503.4f },
};

TEST (EmbeddedResources, TableHoldsTheEighteenEntries)
{
    ASSERT_EQ (BinaryData::namedResourceListSize, 18);
    // std::map::operator[] inserts an empty string for a name the table lacks, so a missing
    // resource shows up as a failed comparison rather than a crash.
    std::map<juce::String, juce::String> table;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        table[BinaryData::namedResourceList[i]] = BinaryData::originalFilenames[i];

    for (const auto& r : resources)
    {
        EXPECT_EQ (table[r.name], r.file);
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (r.name), r.file);
        int size = 0;
        EXPECT_NE (BinaryData::getNamedResource (r.name, size), nullptr) << r.name;
        EXPECT_GT (size, 0) << r.name;
    }

    // Starts at a nonzero size so the test proves that a failed lookup resets it to zero.
    int size = 7;
    EXPECT_EQ (BinaryData::getNamedResource ("no_such_svg", size), nullptr);
    EXPECT_EQ (size, 0);
    EXPECT_EQ (BinaryData::getNamedResource ("", size), nullptr);
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("no_such_svg"), nullptr);
}

TEST (EmbeddedResources, EverySvgParsesAtItsIntrinsicSize)
{
    for (const auto& r : resources)
    {
        if (r.width == 0)
            continue;
        auto drawable = loadEmbeddedDrawable (r.name);
        ASSERT_NE (drawable, nullptr) << r.name;
        // The drawing must parse to a composite whose content area equals the listed width and
        // height to within 0.001, and it must hold at least one child shape.
        auto* composite = dynamic_cast<juce::DrawableComposite*> (drawable.get());
        ASSERT_NE (composite, nullptr) << r.name;
        EXPECT_NEAR (composite->getContentArea().getWidth(), r.width, 1e-3) << r.name;
        EXPECT_NEAR (composite->getContentArea().getHeight(), r.height, 1e-3) << r.name;
        EXPECT_GT (composite->getNumChildComponents(), 0) << r.name;
    }
}

TEST (EmbeddedResources, MissingOrEmptyNamesGiveNoDrawing)
{
    EXPECT_EQ (loadEmbeddedDrawable (""), nullptr);
    EXPECT_EQ (loadEmbeddedDrawable (nullptr), nullptr);
    EXPECT_EQ (loadEmbeddedDrawable ("no_such_svg"), nullptr);
    // The font is a valid resource but not an SVG, so no drawable may be made from it.
    EXPECT_EQ (loadEmbeddedDrawable ("din1451alt_ttf"), nullptr); // not an image
}

TEST (EmbeddedResources, TypefaceLoadsFromTheResource)
{
    auto typeface = loadEmbeddedTypeface();
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "OSP-DIN");
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font (typeface).withHeight (20.0f), "NIMBRA", 0, 0);
    // Six letters at height 20 must span more than 30 units, which fails if glyphs load with no
    // outlines or no advances.
    EXPECT_GT (glyphs.getBoundingBox (0, -1, true).getWidth(), 30.0f);
}

// The outline the typeface draws for `c`, through its own glyph lookup.
juce::Path outlineOf (juce::Typeface& typeface, char c)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
    juce::Path outline;
    if (! glyphs.isEmpty())
        typeface.getOutlineForGlyph (glyphs.getFirst(), outline);
    return outline;
}

TEST (EmbeddedResources, TypefaceDrawsEveryPrintableCharacterOfAscii)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("din1451alt_ttf", size);
    ASSERT_NE (data, nullptr);
    // face is the raw font from the resource; typeface is the loaded one that adds the drawn
    // glyphs, and the test compares the two.
    auto face = juce::Typeface::createSystemTypefaceFor (data, static_cast<std::size_t> (size));
    auto typeface = loadEmbeddedTypeface();
    ASSERT_NE (face, nullptr);
    ASSERT_NE (typeface, nullptr);

    // The width of the 'I' stem is the yardstick: every glyph's smaller side must exceed half of
    // it, so a blank or dot-sized placeholder fails.
    const auto stem = outlineOf (*typeface, 'I').getBounds().getWidth();
    juce::Rectangle<float> faceInk; // where the face's own glyphs reach
    // '!' to '~' covers the 94 printable ASCII characters. The union of their bounds gives the box
    // that any drawn glyph must stay inside.
    for (char c = '!'; c <= '~'; ++c)
        faceInk = faceInk.getUnion (outlineOf (*face, c).getBounds());

    for (char c = '!'; c <= '~'; ++c)
    {
        const bool drawnHere = std::strchr (drawnGlyphCharacters, c) != nullptr;
        // The raw font must lack exactly the characters in drawnGlyphCharacters: if the font gains
        // one, or the list gains one the font already has, this fails.
        EXPECT_EQ (outlineOf (*face, c).isEmpty(), drawnHere) << "the face itself lacks exactly the drawn ones: " << c;

        const auto outline = outlineOf (*typeface, c);
        const auto ink = outline.getBounds();
        EXPECT_FALSE (outline.isEmpty()) << c;
        EXPECT_GT (juce::jmin (ink.getWidth(), ink.getHeight()), 0.5f * stem) << c;
        if (drawnHere)
        {
            EXPECT_TRUE (faceInk.contains (ink)) << c;
            // A drawn glyph's advance must reach past its ink, so it does not overlap the next
            // character.
            EXPECT_GE (typeface->getStringWidth (juce::String::charToString (c)), ink.getRight()) << c;
        }
    }

    // Where the dollar's bar overlaps its S, and where the hash's strokes
    // cross, the shapes add up instead of cancelling out.
    const auto s = outlineOf (*typeface, 'S').getBounds();
    const auto dollar = outlineOf (*typeface, '$');
    EXPECT_TRUE (dollar.contains (s.getCentreX(), s.getY() + 0.2f * stem));
    EXPECT_TRUE (dollar.contains (s.getCentreX(), s.getBottom() - 0.2f * stem));
    const auto hash = outlineOf (*typeface, '#').getBounds();
    // The point a third of the way across and down the hash lies where two of its strokes cross.
    EXPECT_TRUE (outlineOf (*typeface, '#').contains (hash.getX() + 0.33f * hash.getWidth(), hash.getY() + 0.34f * hash.getHeight()));
}

// Every solid colour used by the shapes of a drawing, with its count.
void collectColours (const juce::Component& component, std::map<juce::uint32, int>& colours)
{
    if (auto* shape = dynamic_cast<const juce::DrawableShape*> (&component))
    {
        for (const auto* fill : { &shape->getFill(), &shape->getStrokeFill() })
            if (fill->isColour() && ! fill->colour.isTransparent())
                ++colours[fill->colour.getARGB()];
    }
    for (auto* child : component.getChildren())
        collectColours (*child, colours);
}

// Empty artwork slots return null and add nothing.
std::map<juce::uint32, int> coloursOf (const SkinAssetCache& cache)
{
    std::map<juce::uint32, int> colours;
    for (int i = 0; i < numArtworkSlots; ++i)
        if (auto* d = cache.get (static_cast<ArtworkSlot> (i)))
            collectColours (*d, colours);
    return colours;
}

TEST (SkinAssetCache, BorrowingSkinsRecolourEveryKeyColour)
{
    SkinAssetCache midnight;
    midnight.load (SkinRegistry::midnightGold());
    const auto original = coloursOf (midnight);
    // Midnight Gold draws the shared drawings in their own colours, so its counts are the baseline
    // that the other skins are compared with.
    ASSERT_GT (original.count (0xFFE7CA83), 0u) << "the shared drawings are drawn in gold";

    for (auto id : { SkinId::pastel, SkinId::jungle, SkinId::rossocorsa })
    {
        const auto& skin = SkinRegistry::get (id);
        SkinAssetCache cache;
        cache.load (skin);
        auto colours = coloursOf (cache);
        // None of these drawing colours may survive in a skin that borrows the shared drawings.
        // The first two are the header colours that the Neon test below replaces.
        for (auto key : { 0xFFD9DADBu, 0xFF1A171Bu, 0xFF8E6B29u, 0xFFE42523u, 0xFFFFFFFFu })
            EXPECT_EQ (colours.count (key), 0u) << skin.key << std::hex << " " << key;

        // Gold survives only where the palette puts it back: pastel's accentAlt
        // is gold, so the red details become gold there.
        auto count = [&] (juce::uint32 argb) { return original.count (argb) ? original.at (argb) : 0; };
        // Example: for Pastel, whose accentAlt is gold, the expected gold count equals the
        // baseline's count of the red detail colour; for the other skins it is zero.
        const int expectedGold = skin.palette.accentAlt.getARGB() == 0xFFE7CA83 ? count (0xFFE42523) : 0;
        EXPECT_EQ (colours.count (0xFFE7CA83) ? colours.at (0xFFE7CA83) : 0, expectedGold) << skin.key;
        EXPECT_GT (colours.count (skin.palette.textPrimary.getARGB()), 0u) << skin.key;
    }
}

TEST (SkinAssetCache, NeonKeepsItsOwnColoursApartFromTheHeaderPlates)
{
    // For Neon, only the header fill and header text are recoloured: after the same two
    // replacements, the raw drawing must have exactly the colour counts of the cached one.
    const auto& neon = SkinRegistry::neonCobalt();
    SkinAssetCache cache;
    cache.load (neon);
    for (int i = 0; i < numArtworkSlots; ++i)
    {
        const auto slot = static_cast<ArtworkSlot> (i);
        auto raw = loadEmbeddedDrawable (neon.artworkName (slot));
        ASSERT_NE (raw, nullptr) << neon.artworkName (slot);
        ASSERT_NE (cache.get (slot), nullptr);
        raw->replaceColour (juce::Colour (0xFFD9DADB), neon.palette.headerFill);
        raw->replaceColour (juce::Colour (0xFF1A171B), neon.palette.headerText);
        std::map<juce::uint32, int> expected, actual;
        collectColours (*raw, expected);
        collectColours (*cache.get (slot), actual);
        EXPECT_EQ (actual, expected) << neon.artworkName (slot);
    }
}

// A reload replaces every slot. Pastel names no backdrop, so Neon's backdrop must not linger after
// switching.
TEST (SkinAssetCache, EmptySlotsStayEmpty)
{
    SkinAssetCache cache;
    cache.load (SkinRegistry::neonCobalt());
    EXPECT_NE (cache.get (ArtworkSlot::backdrop), nullptr);
    cache.load (SkinRegistry::pastel());
    EXPECT_EQ (cache.get (ArtworkSlot::backdrop), nullptr);
    EXPECT_NE (cache.get (ArtworkSlot::braid), nullptr);
}

// The PCB trace drawing must lose all its white and gain the palette's trace colour. Switching to
// the legacy decoration leaves no drawing at all.
TEST (DecorationAssetCache, PcbTraceTakesThePaletteAndLegacyClearsIt)
{
    const auto& palette = SkinRegistry::jungle().palette;
    DecorationAssetCache cache;
    cache.load (DecorationId::pcbTrace, palette);
    ASSERT_NE (cache.get(), nullptr);
    std::map<juce::uint32, int> colours;
    collectColours (*cache.get(), colours);
    EXPECT_EQ (colours.count (0xFFFFFFFF), 0u);
    EXPECT_GT (colours.count (palette.decorationTrace.getARGB()), 0u);

    cache.load (DecorationId::legacy, palette);
    EXPECT_EQ (cache.get(), nullptr);
}

} // namespace
} // namespace nimbra::ui
