#pragma once

#include "ui/SkinPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nimbra::ui
{

// Component properties that choose how the look-and-feel draws a control.
namespace StyleProperty
{
    // Bool: the "<" and ">" preset buttons.
    inline const juce::Identifier presetNavigation { "nimbraPresetNavigation" };
    // Bool: quieter buttons ("SAVE", view switches, step buttons).
    inline const juce::Identifier secondaryAction { "nimbraSecondaryAction" };
    // String "standard" or "large": the knob's size class.
    inline const juce::Identifier knobSize { "nimbraKnobSize" };
} // namespace StyleProperty

// Where a knob is drawn inside the box a slider gives it: a square of at
// most 44 (standard) or 54 (large) pixels, centred, 2 pixels in from the edges.
struct KnobGeometry
{
    float diameter; // of the knob square, value arc included
    juce::Point<float> centre;

    static KnobGeometry within (int x, int y, int width, int height, bool large) noexcept;
};

// The bar of a bipolar depth slider: from the centre to the value.
struct DepthBarGeometry
{
    float centre; // x of the zero point
    float start;  // bar from start to end, start <= end
    float end;
    bool negative; // value below the zero point

    static DepthBarGeometry of (float sliderPos, float minSliderPos, float maxSliderPos) noexcept;
};

// How a button's background is drawn, from its style properties and state.
struct ButtonLook
{
    float corner;
    juce::Colour fill;
    juce::Colour outline;

    static ButtonLook of (const juce::NamedValueSet& properties, bool toggled, bool highlighted, bool down,
                          const SkinPalette& palette);
};

// WCAG contrast ratio of two colours (their alpha is ignored): 1 to 21.
float contrastRatio (juce::Colour a, juce::Colour b) noexcept;

// Text on `background` in the palette's `preferred` colour where that reads
// (at least 3:1); where it does not (the pastel skin puts dark wells and
// buttons on a light panel), the palette's text colour that reads best.
juce::Colour readableText (juce::Colour preferred, juce::Colour background, const SkinPalette& palette) noexcept;

// The instrument's own drawing of knobs, depth sliders, combo boxes and
// buttons, in the colours of the active skin, and the embedded typeface for
// every font of the editor.
class NimbraLookAndFeel : public juce::LookAndFeel_V4
{
public:
    NimbraLookAndFeel();

    // Pushes the active skin's palette into JUCE's colour ids. The caller
    // then sends a look-and-feel change to the editor.
    void applySkin();

    // The embedded typeface at `height` pixels.
    juce::Font regularFont (float height) const;

    // A combo box's body and arrow in a given state (for the look-and-feel
    // gallery too, which cannot hover a mouse over a box).
    static void paintComboBody (juce::Graphics&, int width, int height, bool down, bool hovered, bool focused);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    juce::Typeface::Ptr typeface;
};

// The shared well behind the traces: a rounded fill with a soft outline.
void paintInset (juce::Graphics&, juce::Rectangle<float>);

} // namespace nimbra::ui
