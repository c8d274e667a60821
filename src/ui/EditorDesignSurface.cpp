/*
 * Paints the editor's background artwork through a cached image. paint draws the cache at the
 * surface bounds and rebuilds it only when it is invalid or the display's physical pixel scale
 * changes. paintArtwork draws layers in order, so each later one lies on top: base fill, a
 * skin-specific gradient, the backdrop drawing, the outline, the two separators, the wordmark, the
 * preset frame and the product lockup.
 */
#include "ui/DesignCanvas.h"
#include "ui/NimbraAudioProcessorEditor.h"
#include "ui/SkinRegistry.h"

using namespace nimbra::ui;

void NimbraAudioProcessorEditor::DesignSurface::paint (juce::Graphics& g)
{
    // The cache is sized in physical pixels: at scale 2, a 1113 x 521 surface gives a 2226 x 1042
    // image, and jmax keeps a zero-sized surface at 1 x 1.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (! artwork.isValid() || ! juce::approximatelyEqual (scale, artworkScale))
    {
        artworkScale = scale;
        artwork = juce::Image (juce::Image::RGB, juce::jmax (1, juce::roundToInt (getWidth() * scale)),
                               juce::jmax (1, juce::roundToInt (getHeight() * scale)), false);
        juce::Graphics cached (artwork);
        // Maps component units onto image pixels, so paintArtwork can draw in the surface's own
        // coordinates.
        cached.addTransform (juce::AffineTransform::scale (static_cast<float> (artwork.getWidth()) / static_cast<float> (getWidth()),
                                                           static_cast<float> (artwork.getHeight()) / static_cast<float> (getHeight())));
        paintArtwork (cached);
    }
    g.drawImage (artwork, getLocalBounds().toFloat());
}

void NimbraAudioProcessorEditor::DesignSurface::paintArtwork (juce::Graphics& g)
{
    const auto& skin = SkinRegistry::get (editor.skin);
    const auto& p = skin.palette;
    const auto r = getLocalBounds().toFloat();

    g.fillAll (p.background);

    // Midnight Gold gets a vertical gradient and a faint glow over its top 34 units, Neon Cobalt
    // keeps only the flat fill, and every other skin gets a diagonal gradient with seven soft
    // ellipses.
    if (skin.id == SkinId::midnightGold)
    {
        g.setGradientFill (juce::ColourGradient::vertical (p.background.brighter (0.055f), r.getY(),
                                                           p.background.darker (0.045f), r.getBottom()));
        g.fillRect (r);
        juce::ColourGradient glow (juce::Colour (0x24251C38), r.getCentreX(), r.getY(),
                                   juce::Colours::transparentBlack, r.getCentreX(), r.getY() + 34.0f, false);
        glow.addColour (0.55, juce::Colour (0x0F171226));
        g.setGradientFill (glow);
        g.fillRect (r);
    }
    else if (skin.id != SkinId::neonCobalt)
    {
        const bool pastel = skin.id == SkinId::pastel;
        const auto from = pastel ? p.background.brighter (0.16f) : p.background.brighter (0.05f);
        const auto to = pastel ? p.backgroundAccent.darker (0.08f) : p.insetFill.darker (0.16f);
        g.setGradientFill (juce::ColourGradient (from, r.getTopLeft(), to, r.getBottomRight(), false));
        g.fillRect (r);

        g.setColour (p.backgroundAccent.withAlpha (pastel ? 0.15f : 0.10f));
        for (int i = 0; i < 7; ++i)
            g.fillEllipse (static_cast<float> (205 * i - 80), static_cast<float> (35 + (73 * i) % 260), 310.0f, 92.0f);
    }

    // Midnight Gold draws no backdrop, even when its skin provides one.
    if (skin.id != SkinId::midnightGold)
        if (auto* backdrop = editor.skinAssets.get (ArtworkSlot::backdrop))
            backdrop->drawWithin (g, r, juce::RectanglePlacement::stretchToFit, 1.0f);

    g.setColour (p.outline);
    g.drawRect (r.reduced (0.5f), 1.0f);

    // A decoration's drawing takes the place of the skin's braid; the braid is used only when no
    // decoration drawing is loaded, as with Legacy.
    const auto* separator = editor.decorationAssets.get();
    if (separator == nullptr)
        separator = editor.skinAssets.get (ArtworkSlot::braid);
    if (separator != nullptr)
    {
        const auto bounds = separator->getDrawableBounds();
        // Keeps the drawing's aspect at a height of 513: bounds of 10 x 500 give a width of 10.26,
        // and a drawing with no height gets 9.4.
        const auto width = bounds.getHeight() > 0.0f ? DesignCanvas::separatorHeight * bounds.getWidth() / bounds.getHeight() : 9.4f;
        for (auto x : DesignCanvas::separatorCentres)
            separator->drawWithin (g, { x - width / 2.0f, DesignCanvas::separatorTop, width, DesignCanvas::separatorHeight },
                                   juce::RectanglePlacement::centred, 1.0f);
    }

    if (auto* wordmark = editor.skinAssets.get (ArtworkSlot::companyWordmark))
        wordmark->drawWithin (g, DesignCanvas::companyWordmark, juce::RectanglePlacement::centred, 1.0f);

    // Drawn after the wordmark, so the frame covers anything of the wordmark's box that reaches
    // into it.
    g.setColour (p.presetFrameFill);
    g.fillRoundedRectangle (DesignCanvas::presetFrame, 8.0f);
    g.setColour (p.presetFrameOutline);
    g.drawRoundedRectangle (DesignCanvas::presetFrame, 8.0f, 1.2f);

    // The lockup is stretched to fill its box exactly, whatever its own aspect.
    if (auto* lockup = editor.skinAssets.get (ArtworkSlot::productLockup))
        lockup->drawWithin (g, DesignCanvas::productLockup, juce::RectanglePlacement::stretchToFit, 1.0f);
}
