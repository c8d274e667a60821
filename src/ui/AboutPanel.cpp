/*
 * Builds the About box as a fixed 360 x 270 component that paints a rounded well, a title and the
 * credit lines, with a support hyperlink and a Close button placed at fixed coordinates. Its
 * colours are read from SkinRegistry::active() each time it paints or its look and feel changes,
 * and each text colour is passed through readableText against the well's fill. The panel never
 * closes itself: the Close button only calls the callback handed to createAboutPanel.
 */
#include "ui/AboutPanel.h"

#include "ui/NimbraLookAndFeel.h"
#include "ui/SkinRegistry.h"

namespace nimbra::ui
{

const char* const supportAddress = "support@corvanta.example";

// A new array is built on each call; the empty entries become blank lines once paint joins the
// lines with newlines.
juce::StringArray aboutLines()
{
    return { "Corvanta",
             "Designed and built by the Nimbra developers",
             "Copyright (C) 2026 Corvanta",
             "",
             "Free software under the GNU General Public License, version 3 or later",
             "",
             "Voice: ostra, Nimbra's own integer voice core,",
             "an 8-bit oscillator, modulation and sequencer engine",
             "",
             "Version: 1.2.0" };
}

namespace
{
// Lives in an anonymous namespace, so callers only reach it through createAboutPanel, as a plain
// juce::Component.
class AboutPanel final : public juce::Component, private juce::Button::Listener
{
public:
    explicit AboutPanel (std::function<void()> closeCallback) : onClose (std::move (closeCallback))
    {
        setSize (360, 270);
        addAndMakeVisible (link);
        addAndMakeVisible (closeButton);
        closeButton.addListener (this);
        // Run once by hand so the link and button have skin colours before any look-and-feel
        // change arrives.
        lookAndFeelChanged();
    }

    ~AboutPanel() override { closeButton.removeListener (this); }

    void lookAndFeelChanged() override
    {
        const auto& p = SkinRegistry::active().palette;
        link.setColour (juce::HyperlinkButton::textColourId, readableText (p.accent, p.insetFill, p));
        closeButton.setColour (juce::TextButton::buttonColourId, p.backgroundAccent);
        closeButton.setColour (juce::TextButton::textColourOffId, readableText (p.textPrimary, p.backgroundAccent, p));
    }

    void paint (juce::Graphics& g) override
    {
        const auto& p = SkinRegistry::active().palette;
        const auto bounds = getLocalBounds().toFloat();
        g.setColour (p.insetFill);
        g.fillRoundedRectangle (bounds, 8.0f);
        g.setColour (p.outline);
        g.drawRoundedRectangle (bounds.reduced (0.75f), 8.0f, 1.5f);

        // The box is a dark well in every skin; pastel's text colours are
        // meant for its light panel.
        g.setColour (readableText (p.textPrimary, p.insetFill, p));
        g.setFont (font (21.0f));
        g.drawText ("NIMBRA", juce::Rectangle<int> (20, 14, 320, 28), juce::Justification::centred, true);

        g.setColour (readableText (p.textMuted, p.insetFill, p));
        g.setFont (font (12.5f));
        // Ten lines at most, matching the ten entries of aboutLines; the box spans y 45 to 219,
        // between the title and the link.
        g.drawFittedText (aboutLines().joinIntoString ("\n"), juce::Rectangle<int> (22, 45, 316, 174),
                          juce::Justification::centred, 10);
    }

    void resized() override
    {
        // Both controls are centred on x 180, half the 360 width, and the button ends at y 265,
        // inside the 270 height.
        link.setBounds (52, 218, 256, 22);
        closeButton.setBounds (150, 243, 60, 22);
    }

private:
    juce::Font font (float height) const
    {
        // Any look and feel other than NimbraLookAndFeel gets JUCE's default font at the same
        // height.
        if (auto* nimbraLookAndFeel = dynamic_cast<NimbraLookAndFeel*> (&getLookAndFeel()))
            return nimbraLookAndFeel->regularFont (height);
        return juce::Font (height);
    }

    // Only closeButton is registered, so any click here is a Close click; an empty callback makes
    // it do nothing.
    void buttonClicked (juce::Button*) override
    {
        if (onClose)
            onClose();
    }

    std::function<void()> onClose;
    // The link is given at construction: JUCE's URL assignment copies an
    // empty block through memcpy with null pointers.
    juce::HyperlinkButton link { juce::String ("Support: ") + supportAddress,
                                 juce::URL (juce::String ("mailto:") + supportAddress) };
    juce::TextButton closeButton { "Close" };
};
} // namespace

// The caller owns the panel.
std::unique_ptr<juce::Component> createAboutPanel (std::function<void()> onClose)
{
    return std::make_unique<AboutPanel> (std::move (onClose));
}

} // namespace nimbra::ui
