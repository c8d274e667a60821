/*
 * Checks that NimbraLookAndFeel takes its colours from the active skin and uses the embedded
 * typeface everywhere. It also pins the free geometry and styling helpers (knob placement, depth
 * bars, button looks, inset painting) against worked cases. ActiveSkinScope swaps the global
 * activeSkin for the length of a scope and puts the previous value back on exit, so a test that
 * changes the skin leaves later tests on the skin they started with. Colour checks create or
 * re-skin the look-and-feel inside such a scope.
 */
#include "ui/NimbraLookAndFeel.h"
#include "ui/SkinRegistry.h"

#include "UiTestSupport.h"

namespace nimbra::ui
{
namespace
{

class ActiveSkinScope
{
public:
    // Saves the current skin in the initialiser before overwriting it; nested scopes unwind in
    // reverse, each restoring what was active before it.
    explicit ActiveSkinScope (SkinId id) : saved (activeSkin) { activeSkin = id; }
    ~ActiveSkinScope() { activeSkin = saved; }

private:
    SkinId saved;
};

TEST (NimbraLookAndFeel, PopupMenuTextIsTheComboTextOnlyInPastel)
{
    // The cast assumes skin ids run contiguously from 0 to numSkins - 1.
    for (int i = 0; i < numSkins; ++i)
    {
        const auto id = static_cast<SkinId> (i);
        ActiveSkinScope scope (id);
        NimbraLookAndFeel lookAndFeel;
        const auto& p = SkinRegistry::get (id).palette;
        // Only pastel shows popup text in its combo text colour; every other skin uses its primary
        // text colour, and highlighted text matches plain text.
        const auto expected = id == SkinId::pastel ? p.comboText : p.textPrimary;
        EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::textColourId), expected) << i;
        EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedTextColourId), expected) << i;
        EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId).getAlpha(), 0x59) << i;
    }
    // Pins pastel's combo text to one exact colour, so any change to that palette entry shows up
    // here.
    EXPECT_EQ (SkinRegistry::pastel().palette.comboText.getARGB(), 0xFFF7E8BDu);
}

TEST (NimbraLookAndFeel, ApplySkinFollowsTheActiveSkin)
{
    NimbraLookAndFeel lookAndFeel;
    {
        ActiveSkinScope scope (SkinId::jungle);
        // The look-and-feel was built before this scope, so applySkin is what picks up the jungle
        // colours.
        lookAndFeel.applySkin();
        EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::backgroundColourId), SkinRegistry::jungle().palette.comboFill);
        EXPECT_EQ (lookAndFeel.findColour (juce::CaretComponent::caretColourId), SkinRegistry::jungle().palette.accent);
    }
    // The first scope has already restored the old skin; re-skinning the same object a second time
    // shows that applySkin overwrites earlier colours.
    ActiveSkinScope scope (SkinId::neonCobalt);
    lookAndFeel.applySkin();
    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::backgroundColourId),
               SkinRegistry::neonCobalt().palette.comboFill);
    EXPECT_EQ (lookAndFeel.findColour (juce::TextButton::textColourOffId),
               SkinRegistry::neonCobalt().palette.textMuted);
}

TEST (KnobGeometry, DiameterIsCappedByAreaAndSizeClass)
{
    struct Case
    {
        int x, y, w, h;
        bool large;
        float diameter, cx, cy;
    };
    // The expected diameters fit the shorter side minus 4, capped at 54 for large and 44 for
    // standard and floored at 0: 30x80 gives 26, 80x40 gives 36, 100x100 gives 54 or 44, 3x3 gives
    // 0. Centres include the area's offset, e.g. (15, 40) for 30x80 and (50, 40) for 80x40 at (10,
    // 20).
    for (const auto& c : { Case { 0, 0, 30, 80, false, 26.0f, 15.0f, 40.0f }, Case { 0, 0, 100, 100, true, 54.0f, 50.0f, 50.0f },
                           Case { 0, 0, 100, 100, false, 44.0f, 50.0f, 50.0f },
                           Case { 10, 20, 80, 40, true, 36.0f, 50.0f, 40.0f },
                           Case { 0, 0, 3, 3, false, 0.0f, 2.0f, 2.0f } })
    {
        const auto knob = KnobGeometry::within (c.x, c.y, c.w, c.h, c.large);
        EXPECT_FLOAT_EQ (knob.diameter, c.diameter) << c.w << "x" << c.h;
        EXPECT_EQ (knob.centre, juce::Point<float> (c.cx, c.cy)) << c.w << "x" << c.h;
    }
}

TEST (DepthBarGeometry, RunsFromTheCentreToTheValue)
{
    // The bar starts at the midpoint of the range: 50 for 0..100 and 60 for 10..110. A value below
    // the midpoint gives a negative bar from the value up to it.
    const auto atCentre = DepthBarGeometry::of (50.0f, 0.0f, 100.0f);
    EXPECT_FLOAT_EQ (atCentre.start, atCentre.end);
    EXPECT_FALSE (atCentre.negative); // drawn in the positive colour

    const auto below = DepthBarGeometry::of (20.0f, 0.0f, 100.0f);
    EXPECT_TRUE (below.negative);
    EXPECT_FLOAT_EQ (below.start, 20.0f);
    EXPECT_FLOAT_EQ (below.end, 50.0f);

    const auto above = DepthBarGeometry::of (90.0f, 10.0f, 110.0f);
    EXPECT_FALSE (above.negative);
    EXPECT_FLOAT_EQ (above.start, 60.0f);
    EXPECT_FLOAT_EQ (above.end, 90.0f);
}

TEST (ButtonLook, StyleFlagsChooseCornerFillAndOutline)
{
    const auto& p = SkinRegistry::midnightGold().palette;
    juce::NamedValueSet plain, navigation, secondary, both;
    navigation.set (StyleProperty::presetNavigation, true);
    secondary.set (StyleProperty::secondaryAction, true);
    both.set (StyleProperty::presetNavigation, true);
    both.set (StyleProperty::secondaryAction, true);

    // With both flags the navigation corner of 4 wins while the outline takes the 0.72 alpha;
    // setting the second argument to true swaps the outline for the accent.
    const auto b = ButtonLook::of (both, false, false, false, p);
    EXPECT_FLOAT_EQ (b.corner, 4.0f);
    EXPECT_EQ (b.fill, p.presetFrameFill);
    EXPECT_EQ (b.outline, p.presetFrameOutline.withMultipliedAlpha (0.72f));
    EXPECT_EQ (ButtonLook::of (both, true, false, false, p).outline, p.accent);

    const auto n = ButtonLook::of (navigation, false, false, false, p);
    EXPECT_FLOAT_EQ (n.corner, 4.0f);
    EXPECT_EQ (n.outline, p.presetFrameOutline);

    const auto s = ButtonLook::of (secondary, false, true, false, p);
    EXPECT_FLOAT_EQ (s.corner, 5.0f);
    EXPECT_EQ (s.fill, p.presetFrameFill.brighter (0.05f));
    EXPECT_EQ (s.outline, p.presetFrameOutline.withMultipliedAlpha (0.72f));

    // Without style flags, the first two arguments true give an accent fill at alpha 0x47
    // brightened by 0.05 and a full accent outline; the last two true give buttonFill brightened
    // by 0.08.
    const auto onDown = ButtonLook::of (plain, true, true, false, p);
    EXPECT_FLOAT_EQ (onDown.corner, 5.0f);
    EXPECT_EQ (onDown.fill, p.accent.withAlpha (static_cast<juce::uint8> (0x47)).brighter (0.05f));
    EXPECT_EQ (onDown.outline, p.accent);
    EXPECT_EQ (ButtonLook::of (plain, false, true, true, p).fill, p.buttonFill.brighter (0.08f));
}

TEST (NimbraLookAndFeel, ComboTextSitsLeftOfTheArrowAtTwelvePixels)
{
    NimbraLookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.setBounds (0, 0, 120, 23);
    juce::Label label;
    lookAndFeel.positionComboBoxText (box, label);
    // In a 120x23 box the text leaves 1 px above and below and ends at x 93, 27 px short of the
    // right edge.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (9, 1, 84, 21));
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 12.0f);

    const auto options = lookAndFeel.getOptionsForComboBoxPopupMenu (box, label);
    // The popup is wider than the 120 px box it opens from.
    EXPECT_EQ (options.getMinimumWidth(), 210);
    EXPECT_EQ (options.getStandardItemHeight(), 24);
    box.setLookAndFeel (nullptr);
}

TEST (NimbraLookAndFeel, EveryFontIsTheEmbeddedTypeface)
{
    NimbraLookAndFeel lookAndFeel;
    const auto font = lookAndFeel.regularFont (17.0f);
    EXPECT_FLOAT_EQ (font.getHeight(), 17.0f);
    ASSERT_NE (font.getTypefacePtr(), nullptr);
    EXPECT_EQ (font.getTypefacePtr()->getName(), "OSP-DIN");

    // Fonts that name no typeface (alert windows, tooltips) resolve to it too.
    EXPECT_EQ (juce::Font (14.0f).getTypefacePtr()->getName(), "OSP-DIN");
    EXPECT_EQ (juce::Font (14.0f, juce::Font::bold).getTypefacePtr()->getName(), "OSP-DIN");
}

TEST (PaintInset, FillsTheWellAndSoftensTheOutline)
{
    // paintInset takes no palette, so the active skin decides its colours.
    ActiveSkinScope scope (SkinId::midnightGold);
    const auto& p = SkinRegistry::midnightGold().palette;
    juce::Image image (juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics g (image);
        paintInset (g, { 0.0f, 0.0f, 40.0f, 20.0f });
    }
    EXPECT_EQ (image.getPixelAt (20, 10), p.insetFill);
    // The outline is drawn at 65 % opacity over the fill.
    const auto expectedEdge = p.insetFill.overlaidWith (p.outline.withAlpha (static_cast<juce::uint8> (166)));
    const auto edge = image.getPixelAt (20, 0);
    // A tolerance of 3 per channel allows for rounding when the outline is blended over the fill;
    // 166 is 0.65 × 255 rounded.
    EXPECT_NEAR (edge.getRed(), expectedEdge.getRed(), 3);
    EXPECT_NEAR (edge.getGreen(), expectedEdge.getGreen(), 3);
    EXPECT_NEAR (edge.getBlue(), expectedEdge.getBlue(), 3);
}

} // namespace
} // namespace nimbra::ui
