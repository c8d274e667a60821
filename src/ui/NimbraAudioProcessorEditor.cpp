/*
 * Builds the editor around a fixed 1113 x 521 design surface holding the preset bar, the brand
 * button and the main panel, scaled as a whole to the chosen window size. The constructor reads
 * the saved skin, decoration and size, binds the main panel and applies the skin; applySkin,
 * applyDecoration and applyGuiSize then change one setting each, reload what depends on it and
 * optionally save all three together.
 */
#include "ui/NimbraAudioProcessorEditor.h"

#include "ui/DesignCanvas.h"
#include "ui/SkinRegistry.h"
#include "ui/UiPreferences.h"

using namespace nimbra::ui;

namespace
{
// The scale is the window height over the design height: small gives 417 / 521, about 0.80, so
// 1113 design units become about 891 pixels, the small window's width.
float designScale (GuiSize size)
{
    switch (size)
    {
        case GuiSize::small: return 417.0f / 521.0f;
        case GuiSize::large: return 651.0f / 521.0f;
        case GuiSize::medium:
        default: return 1.0f;
    }
}
} // namespace

NimbraAudioProcessorEditor::NimbraAudioProcessorEditor (NimbraAudioProcessor& p)
    : AudioProcessorEditor (p), processor (p)
{
    skinAssets.load (SkinRegistry::get (skin));
    decorationAssets.load (decoration, SkinRegistry::get (skin).palette);

    setLookAndFeel (&lookAndFeel);
    setResizable (false, false);

    skin = UiPreferences::readSkin();
    decoration = UiPreferences::readDecoration();
    guiSize = UiPreferences::readGuiSize();
    activeSkin = skin;
    lookAndFeel.applySkin();

    filterQuality = static_cast<std::uint8_t> (processor.getEngine().getFilterQuality());

    addAndMakeVisible (designSurface);
    // Listening with children included lets a right-click anywhere on the surface reach mouseDown.
    designSurface.addMouseListener (this, true);

    presetBox.setJustificationType (juce::Justification::centred);
    presetBox.addListener (this);
    designSurface.addAndMakeVisible (presetBox);

    for (auto* button : { &previousPresetButton, &nextPresetButton, &savePresetButton })
    {
        designSurface.addAndMakeVisible (button);
        button->addListener (this);
    }
    previousPresetButton.getProperties().set (StyleProperty::presetNavigation, true);
    nextPresetButton.getProperties().set (StyleProperty::presetNavigation, true);
    savePresetButton.getProperties().set (StyleProperty::secondaryAction, true);

    designSurface.addAndMakeVisible (brandButton);
    brandButton.addListener (this);
    brandButton.setTooltip ("About Nimbra");

    designSurface.addAndMakeVisible (mainPanel);
    // The main panel covers the whole canvas, so it goes behind the preset bar and brand button to
    // keep them clickable.
    mainPanel.toBack();

    if (! mainPanel.isAttached())
        mainPanel.attach (processor);

    // Tooltips appear after 700 ms.
    tooltipWindow = std::make_unique<juce::TooltipWindow> (this, 700);

    // Not persisted: the skin was just read from the saved preferences.
    applySkin (skin, false);
    refreshPresetList();

    // setSize triggers resized, which scales the surface and lays out the panel.
    const auto size = windowBounds (guiSize);
    setSize (size.getWidth(), size.getHeight());
    startTimer (250);
}

NimbraAudioProcessorEditor::~NimbraAudioProcessorEditor()
{
    // The timer stops first so no callback runs while members are torn down.
    stopTimer();
    // Whatever is still open goes with the editor; callbacks that arrive
    // later find it gone and do nothing.
    juce::PopupMenu::dismissAllActiveMenus();
    if (auto* box = aboutBox.getComponent())
    {
        // JUCE owns the call-out and deletes it once it has left its modal state.
        designSurface.removeChildComponent (box);
        box->exitModalState (0);
    }
    dialog.reset();
    tooltipWindow.reset();

    designSurface.removeMouseListener (this);
    for (auto* button : { &previousPresetButton, &nextPresetButton, &savePresetButton })
        button->removeListener (this);
    brandButton.removeListener (this);
    presetBox.removeListener (this);
    // The look-and-feel is a member, so the editor's link to it is cleared before it is destroyed.
    setLookAndFeel (nullptr);
}

juce::Rectangle<int> NimbraAudioProcessorEditor::windowBounds (GuiSize size)
{
    switch (size)
    {
        case GuiSize::small: return { 891, 417 };
        case GuiSize::large: return { 1391, 651 };
        case GuiSize::medium:
        // Medium is the design size itself; small and large keep its proportions.
        default: return { designWidth, designHeight };
    }
}

void NimbraAudioProcessorEditor::applySkin (SkinId id, bool persist)
{
    skin = id;
    activeSkin = id;
    const auto& active = SkinRegistry::get (id);
    skinAssets.load (active);
    decorationAssets.load (decoration, active.palette);
    lookAndFeel.applySkin();

    const auto& p = active.palette;
    previousPresetButton.setColour (juce::TextButton::textColourOffId, p.presetButtonText);
    nextPresetButton.setColour (juce::TextButton::textColourOffId, p.presetButtonText);
    savePresetButton.setColour (juce::TextButton::textColourOffId,
                                p.presetButtonText.withAlpha (static_cast<juce::uint8> (0xC7)));

    // The trace frame comes from the newly loaded skin assets, and the cached surface artwork is
    // dropped so the next paint redraws it in the new colours.
    mainPanel.setTraceFrame (skinAssets.get (ArtworkSlot::visualizerFrame));
    designSurface.forgetArtwork();
    // Lets the components below rerun their lookAndFeelChanged and pick up the new palette.
    sendLookAndFeelChange();
    repaint();

    if (persist)
        UiPreferences::save (skin, decoration, guiSize);
}

void NimbraAudioProcessorEditor::resized()
{
    // The surface always keeps the design size and only its transform changes; large scales by 651
    // / 521, about 1.25, filling the 1391 x 651 window.
    designSurface.setTransform (juce::AffineTransform::scale (designScale (guiSize)));
    designSurface.setBounds (0, 0, designWidth, designHeight);
    presetBox.setBounds (DesignCanvas::presetBox);
    previousPresetButton.setBounds (DesignCanvas::previousButton);
    nextPresetButton.setBounds (DesignCanvas::nextButton);
    savePresetButton.setBounds (DesignCanvas::saveButton);
    brandButton.setBounds (DesignCanvas::companyWordmark.toNearestInt());
    mainPanel.setBounds (0, 0, designWidth, designHeight);
    mainPanel.reflow();

}

void NimbraAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (SkinRegistry::get (skin).palette.background);
}

void NimbraAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    // Only a popup-menu click opens the context menu; other clicks are ignored here.
    if (e.mods.isPopupMenu())
        showContextMenu();
}

void NimbraAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == &brandButton)
        showAboutPopup();
    else if (button == &savePresetButton)
        promptForPresetName();
    else if (button == &previousPresetButton)
        stepPreset (false);
    else if (button == &nextPresetButton)
        stepPreset (true);
}

void NimbraAudioProcessorEditor::applyGuiSize (GuiSize size, bool persist)
{
    guiSize = size;
    const auto bounds = windowBounds (size);
    setSize (bounds.getWidth(), bounds.getHeight());
    resized(); // the scale changes even when a host keeps the old size
    if (persist)
        UiPreferences::save (skin, decoration, guiSize);
}

void NimbraAudioProcessorEditor::applyDecoration (DecorationId id, bool persist)
{
    decoration = id;
    // The decoration is drawn in the active skin's palette, and the surface artwork is dropped so
    // it is repainted with the new decoration.
    decorationAssets.load (decoration, SkinRegistry::active().palette);
    designSurface.forgetArtwork();
    repaint();
    if (persist)
        UiPreferences::save (skin, decoration, guiSize);
}

