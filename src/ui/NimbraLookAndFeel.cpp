/*
 * Draws the editor's controls in the active skin's colours. The constructor pushes the palette
 * into JUCE colour ids and installs the embedded typeface. The drawing code looks up
 * SkinRegistry::active() on each call, so a skin change needs only applySkin followed by a
 * look-and-feel change. Small helpers (KnobGeometry, DepthBarGeometry, ButtonLook, contrastRatio,
 * readableText) compute shapes and colours apart from the Graphics calls. Text colours pass
 * through readableText, which swaps in a palette text colour when the wanted one falls below 3:1
 * against its background.
 */
#include "ui/NimbraLookAndFeel.h"

#include "ui/EmbeddedResources.h"
#include "ui/SkinRegistry.h"

#include <cmath>

namespace nimbra::ui
{

namespace
{
// Read on every call and never cached, so drawing follows a skin switch with nothing to rebuild.
const SkinPalette& palette() { return SkinRegistry::active().palette; }

// Clamps width and height at zero, so insetting a very small component never yields a negative
// rectangle.
juce::Rectangle<float> nonNegative (float x, float y, float w, float h)
{
    return { x, y, juce::jmax (w, 0.0f), juce::jmax (h, 0.0f) };
}
} // namespace

float contrastRatio (juce::Colour a, juce::Colour b) noexcept
{
    // Relative luminance: each 8-bit channel is linearised with the sRGB curve, then the channels
    // are weighted with green counting most.
    auto luminance = [] (juce::Colour c) {
        auto channel = [] (juce::uint8 v) {
            const auto x = static_cast<float> (v) / 255.0f;
            return x <= 0.03928f ? x / 12.92f : std::pow ((x + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * channel (c.getRed()) + 0.7152f * channel (c.getGreen()) + 0.0722f * channel (c.getBlue());
    };
    const auto la = luminance (a), lb = luminance (b);
    // The 0.05 terms keep the ratio finite for black: black on white gives (1 + 0.05) / (0 + 0.05)
    // = 21, and two equal colours give 1.
    return (juce::jmax (la, lb) + 0.05f) / (juce::jmin (la, lb) + 0.05f);
}

juce::Colour readableText (juce::Colour preferred, juce::Colour background, const SkinPalette& p) noexcept
{
    // A preferred colour at 3:1 or better is kept as it is, so the common case costs one ratio.
    if (contrastRatio (preferred, background) >= 3.0f)
        return preferred;
    auto best = preferred;
    // Otherwise the highest-contrast colour among the preferred colour and three palette text
    // colours wins; only a strictly higher ratio replaces the current best, so ties keep the
    // earlier colour.
    for (auto candidate : { p.comboText, p.headerText, p.textPrimary })
        if (contrastRatio (candidate, background) > contrastRatio (best, background))
            best = candidate;
    // The chosen colour takes the preferred colour's alpha, so a translucent preferred colour
    // stays translucent.
    return best.withAlpha (preferred.getAlpha());
}

KnobGeometry KnobGeometry::within (int x, int y, int width, int height, bool large) noexcept
{
    // Insets the box by 2 px on each side, then takes the smaller side capped at 44 or 54. For
    // example, a 56 by 64 box gives a 52 by 60 area, so a standard knob is 44 across and a large
    // one 52.
    const auto area = nonNegative (static_cast<float> (x) + 2.0f, static_cast<float> (y) + 2.0f,
                                   static_cast<float> (width) - 4.0f, static_cast<float> (height) - 4.0f);
    const auto diameter = juce::jmin (area.getWidth(), area.getHeight(), large ? 54.0f : 44.0f);
    return { diameter, area.getCentre() };
}

DepthBarGeometry DepthBarGeometry::of (float sliderPos, float minSliderPos, float maxSliderPos) noexcept
{
    // The midpoint of the track is treated as zero, which is value 0 for a symmetric linear range
    // such as -63 to 63. For example, min 0, max 100 and pos 30 give centre 50, a bar from 30 to
    // 50, and negative true.
    const auto centre = (minSliderPos + maxSliderPos) * 0.5f;
    return { centre, juce::jmin (sliderPos, centre), juce::jmax (sliderPos, centre), centre > sliderPos };
}

NimbraLookAndFeel::NimbraLookAndFeel()
{
    applySkin();
    // This may yield null; regularFont then falls back to a default font, and the default
    // typefaces below are left unchanged.
    typeface = loadEmbeddedTypeface();

    // Fonts that name no typeface (those of alert windows, tooltips and text
    // editors among them) are resolved through the default look-and-feel, so
    // the embedded face is made the default there too: the editor then looks
    // the same on a machine with no fonts installed.
    if (typeface != nullptr)
    {
        setDefaultSansSerifTypeface (typeface);
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (typeface);
    }
}

void NimbraLookAndFeel::applySkin()
{
    const auto& skin = SkinRegistry::active();
    const auto& p = skin.palette;
    // The pastel skin uses combo text for popup and dialog text; every other skin uses the primary
    // text colour.
    const auto popupText = skin.id == SkinId::pastel ? p.comboText : p.textPrimary;

    // Dialogs, tooltips and text fields take their colours from the scheme:
    // light text on the dark combo-box fill reads well in every skin.
    setColourScheme ({ p.comboFill, p.comboFill, p.buttonFill, p.outline, p.comboText, p.accent, popupText,
                       p.accent.withAlpha (static_cast<juce::uint8> (0x59)), popupText });

    // Stock JUCE drawing reads these ids, and so do the findColour calls in the overrides below,
    // such as the text-button colours in drawButtonText. Each skin switch must call this again.
    setColour (juce::ResizableWindow::backgroundColourId, p.background);
    setColour (juce::Label::textColourId, p.textPrimary);
    setColour (juce::Slider::textBoxTextColourId, p.textPrimary);
    setColour (juce::Slider::textBoxBackgroundColourId, p.insetFill);
    setColour (juce::Slider::textBoxOutlineColourId, p.outline);
    setColour (juce::TextButton::buttonColourId, p.buttonFill);
    setColour (juce::TextButton::textColourOffId, p.textMuted);
    setColour (juce::TextButton::textColourOnId, p.textPrimary);
    setColour (juce::ComboBox::backgroundColourId, p.comboFill);
    setColour (juce::ComboBox::outlineColourId, p.comboOutline);
    setColour (juce::ComboBox::textColourId, p.comboText);
    setColour (juce::ComboBox::arrowColourId, p.comboArrow);
    setColour (juce::PopupMenu::backgroundColourId, p.buttonFill);
    setColour (juce::PopupMenu::textColourId, popupText);
    // The same translucent accent that is passed to the colour scheme above, so menu highlights
    // match other highlights.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, p.accent.withAlpha (static_cast<juce::uint8> (0x59)));
    setColour (juce::PopupMenu::highlightedTextColourId, popupText);
    setColour (juce::CaretComponent::caretColourId, p.accent);
}

juce::Font NimbraLookAndFeel::regularFont (float height) const
{
    // Without an embedded face, a default font of the requested height is used.
    if (typeface == nullptr)
        return juce::Font (height);
    return juce::Font (typeface).withHeight (height);
}

ButtonLook ButtonLook::of (const juce::NamedValueSet& properties, bool on, bool highlighted, bool down,
                           const SkinPalette& p)
{
    // A property missing from the set reads as false, so an unmarked button gets the default look.
    const bool navigation = properties[StyleProperty::presetNavigation];
    const bool secondary = properties[StyleProperty::secondaryAction];
    // Pressing brightens by 0.08 and hovering by 0.05; when both hold, the press wins.
    auto brightened = [&] (juce::Colour c) {
        return down ? c.brighter (0.08f) : (highlighted ? c.brighter (0.05f) : c);
    };

    // Navigation is checked first, so a button with both properties gets the 4 px navigation
    // corner, and the secondary flag only dims its off-state outline to 72 % alpha.
    if (navigation)
        return { 4.0f, brightened (p.presetFrameFill),
                 on ? p.accent
                    : (secondary ? p.presetFrameOutline.withMultipliedAlpha (0.72f) : p.presetFrameOutline) };
    if (secondary)
        return { 5.0f, brightened (p.presetFrameFill),
                 on ? p.accent : p.presetFrameOutline.withMultipliedAlpha (0.72f) };
    // On default buttons, a toggled button fills with translucent accent and is outlined in
    // accent; an untoggled one uses the plain button fill and outline.
    return { 5.0f, brightened (on ? p.accent.withAlpha (static_cast<juce::uint8> (0x47)) : p.buttonFill),
             on ? p.accent : p.outline };
}

// The background colour passed in is ignored: the fill always comes from ButtonLook and the
// palette.
void NimbraLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool highlighted, bool down)
{
    const auto look = ButtonLook::of (button.getProperties(), button.getToggleState(), highlighted, down, palette());
    // Inset by half a pixel, so the 1 px outline stroked along this rectangle stays within the
    // button's bounds.
    const auto r = nonNegative (0.5f, 0.5f, static_cast<float> (button.getWidth()) - 1.0f,
                                static_cast<float> (button.getHeight()) - 1.0f);
    g.setColour (look.fill);
    g.fillRoundedRectangle (r, look.corner);
    g.setColour (look.outline);
    g.drawRoundedRectangle (r, look.corner, 1.0f);
}

void NimbraLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    const auto& p = palette();
    // Recomputes the same ButtonLook as the background, so the contrast check tests the fill that
    // is actually drawn.
    const auto look = ButtonLook::of (button.getProperties(), button.getToggleState(), highlighted, down, p);
    const auto wanted = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                                    : juce::TextButton::textColourOffId);
    // The fill may be translucent, so it is composited over the panel background first and
    // readability is judged against the result.
    const auto colour = readableText (wanted, p.background.overlaidWith (look.fill), p);

    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    // Disabled buttons draw their text at half alpha, applied after readableText has chosen the
    // colour.
    g.setColour (colour.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    // Worked example for a 24 by 80 button: yIndent is min(4, 7) = 4, cornerSize is 12, fontHeight
    // rounds 12.48 × 0.6 to 7, and each side indent is min(7, 2 + 6) = 7, which leaves 66 px of
    // text width and 16 px of height.
    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const auto cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = button.getWidth() - leftIndent - rightIndent;
    // A button too narrow for its indents draws no text; otherwise the text is fitted onto at most
    // two lines.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, button.getHeight() - yIndent * 2,
                          juce::Justification::centred, 2);
}

juce::Label* NimbraLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // Keeps the stock text box and overrides only its text colour, checked against the slider's
    // own text-box background.
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);
    const auto& p = palette();
    label->setColour (juce::Label::textColourId,
                      readableText (slider.findColour (juce::Slider::textBoxTextColourId),
                                    slider.findColour (juce::Slider::textBoxBackgroundColourId), p));
    return label;
}

juce::Font NimbraLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Button text scales with the button at 52 % of its height, for example 12.48 px on a 24 px
    // button.
    return regularFont (0.52f * static_cast<float> (buttonHeight));
}

juce::Font NimbraLookAndFeel::getPopupMenuFont() { return regularFont (13.0f); }
juce::Font NimbraLookAndFeel::getComboBoxFont (juce::ComboBox&) { return regularFont (12.0f); }
juce::Font NimbraLookAndFeel::getLabelFont (juce::Label&) { return regularFont (12.0f); }

void NimbraLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int,
                                      int, juce::ComboBox& box)
{
    // Passing true includes the box's children, so hovering over or focusing its text label also
    // counts for the box; the button geometry arguments are unused.
    paintComboBody (g, width, height, isButtonDown, box.isMouseOver (true), box.hasKeyboardFocus (true));
}

void NimbraLookAndFeel::paintComboBody (juce::Graphics& g, int width, int height, bool down, bool hovered, bool focused)
{
    const auto& p = palette();
    const auto r = nonNegative (0.5f, 0.5f, static_cast<float> (width) - 1.0f, static_cast<float> (height) - 1.0f);

    auto fill = p.comboFill;
    // A press brightens the fill; otherwise a hover lays a faint comboHover tint over it. The
    // press takes precedence.
    if (down)
        fill = fill.brighter (0.1f);
    else if (hovered)
        fill = fill.overlaidWith (p.comboHover.withAlpha (static_cast<juce::uint8> (0x38)));
    g.setColour (fill);
    g.fillRoundedRectangle (r, 4.0f);

    // Keyboard focus changes the outline colour and thickens it from 1 to 1.5 px.
    g.setColour (focused ? p.comboFocusOutline : p.comboOutline);
    g.drawRoundedRectangle (r, 4.0f, focused ? 1.5f : 1.0f);

    // The chevron is 8 px wide and centred 14.5 px from the right edge at mid-height; the label
    // placed by positionComboBoxText ends at width minus 27, clear of it.
    const auto ax = static_cast<float> (width) - 14.5f;
    const auto cy = static_cast<float> (height) * 0.5f;
    juce::Path arrow;
    arrow.startNewSubPath (ax - 4.0f, cy - 2.0f);
    arrow.lineTo (ax, cy + 3.0f);
    arrow.lineTo (ax + 4.0f, cy - 2.0f);
    g.setColour (p.comboArrow);
    g.strokePath (arrow, juce::PathStrokeType (1.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void NimbraLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label starts 9 px in and loses 36 px of width in total, each subtraction clamped at
    // zero; a 120 px box gives a label 84 px wide starting at x 9.
    label.setBounds (9, 1, juce::jmax (juce::jmax (box.getWidth() - 18, 0) - 18, 0),
                     juce::jmax (box.getHeight() - 2, 0));
    label.setJustificationType (juce::Justification::centredLeft);
    const auto font = getComboBoxFont (box);
    // Comparing first avoids calling setFont again on every layout pass when the font is already
    // right.
    if (label.getFont() != font)
        label.setFont (font);
}

juce::PopupMenu::Options NimbraLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Popups are at least 210 px wide with items at least 24 px high, even for a narrow or short
    // box.
    return LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label)
        .withMinimumWidth (juce::jmax (box.getWidth(), 210))
        .withStandardItemHeight (juce::jmax (label.getHeight(), 24));
}

void NimbraLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float minSliderPos, float maxSliderPos,
                                          juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Only the horizontal style gets the bipolar bar; every other linear style is drawn by
    // LookAndFeel_V4.
    if (style != juce::Slider::LinearHorizontal)
    {
        LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                          slider);
        return;
    }

    const auto& p = palette();
    const auto bar = DepthBarGeometry::of (sliderPos, minSliderPos, maxSliderPos);
    // Every part is centred vertically in the slider's box.
    const auto cy = static_cast<float> (y) + static_cast<float> (height) * 0.5f;

    g.setColour (p.depthTrack);
    // A 3 px track runs the full width, and the 4 px value bar from centre to thumb is drawn over
    // it.
    g.fillRoundedRectangle (static_cast<float> (x), cy - 1.5f, static_cast<float> (width), 3.0f, 1.5f);

    // Values left of centre take the negative colour; exactly at centre the bar has zero length
    // and takes the positive colour.
    g.setColour (bar.negative ? p.depthNegative : p.depthPositive);
    g.fillRoundedRectangle (bar.start, cy - 2.0f, bar.end - bar.start, 4.0f, 2.0f);
    g.fillEllipse (sliderPos - 4.0f, cy - 4.0f, 8.0f, 8.0f);

    // The zero tick is drawn last, so it stays visible over the bar and the thumb.
    g.setColour (p.depthCentre.withAlpha (static_cast<juce::uint8> (0xCC)));
    const auto tickX = std::round (bar.centre);
    g.drawLine (tickX, cy - 6.0f, tickX, cy + 6.0f, 1.0f);
}

void NimbraLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float startAngle, float endAngle, juce::Slider& slider)
{
    const auto& p = palette();
    // The size class comes from the string property NimbraKnob sets; any other or missing value
    // draws a standard knob.
    const bool large = slider.getProperties()[StyleProperty::knobSize].toString() == "large";
    const auto knob = KnobGeometry::within (x, y, width, height, large);
    const auto d = knob.diameter;
    const auto r = d * 0.5f;
    const auto cx = knob.centre.x;
    const auto cy = knob.centre.y;
    // sliderPos runs from 0 to 1; with the knob's 1.25π to 2.75π sweep, a value of 0.5 gives 2π,
    // which points straight up.
    const auto angle = startAngle + sliderPos * (endAngle - startAngle);
    const auto lineWidth = large ? 3.2f : 2.6f;

    const auto arcRadius = r - 2.0f;
    // The arcs are skipped when the knob is 4 px or less across, where the radius would be zero or
    // negative.
    if (arcRadius > 0.0f)
    {
        juce::Path track;
        // The full track is drawn first, then the value arc from the start to the current angle
        // over it, in accent or in arcDisabled on a disabled slider.
        track.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, startAngle, endAngle, true);
        g.setColour (p.knobTrack.withMultipliedAlpha (0.42f));
        g.strokePath (track, { lineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt });

        juce::Path value;
        value.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, startAngle, angle, true);
        g.setColour (slider.isEnabled() ? p.accent : p.arcDisabled);
        g.strokePath (value, { lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
    }

    const auto square = juce::Rectangle<float> (d, d).withCentre (knob.centre);
    // The body takes the middle 64 % of the square (0.18 of it off each side), leaving the outer
    // ring for the arc. For d = 44, the body is 28.16 px and the cap 21.12 px across.
    const auto body = square.reduced (0.18f * d);
    g.setColour (p.knobBody);
    g.fillEllipse (body);

    g.setColour (p.knobCap);
    g.fillEllipse (body.reduced (0.08f * d));

    g.setColour (p.knobRing.withMultipliedAlpha (0.9f));
    g.drawEllipse (body, 1.1f);

    const auto pointerWidth = large ? 2.8f : 2.3f;
    juce::Path pointer;
    // The pointer is built around the origin pointing up, reaching from 0.34 to 0.7 of the radius
    // out, then rotated by the value angle and moved to the knob centre.
    pointer.addRoundedRectangle (-pointerWidth * 0.5f, -0.7f * r, pointerWidth, 0.36f * r, large ? 1.4f : 1.15f);
    g.setColour (p.knobPointer);
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (cx, cy));
}

void paintInset (juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto& p = palette();
    g.setColour (p.insetFill);
    g.fillRoundedRectangle (r, 5.0f);

    // The outline is drawn at 65 % of the palette outline's alpha, capped at 255.
    const auto alpha = juce::jmin (255, juce::roundToInt (p.outline.getAlpha() * 0.65f));
    g.setColour (p.outline.withAlpha (static_cast<juce::uint8> (alpha)));
    // Inset by half a pixel like the button outlines, and clamped so a tiny well still gives a
    // valid rectangle.
    g.drawRoundedRectangle (nonNegative (r.getX() + 0.5f, r.getY() + 0.5f, r.getWidth() - 1.0f, r.getHeight() - 1.0f),
                            5.0f, 1.0f);
}

} // namespace nimbra::ui
