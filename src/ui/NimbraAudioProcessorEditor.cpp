#include "ui/NimbraAudioProcessorEditor.h"

#include "processor/PresetBrowsing.h"
#include "ui/AboutPanel.h"
#include "ui/SkinRegistry.h"
#include "ui/UiPreferences.h"

using namespace nimbra::ui;

namespace
{
// Design-canvas positions of the preset bar and the brand artwork.
const juce::Rectangle<int> presetBoxBounds { 447, 64, 218, 25 };
const juce::Rectangle<int> previousButtonBounds { 419, 64, 24, 25 };
const juce::Rectangle<int> nextButtonBounds { 669, 64, 24, 25 };
const juce::Rectangle<int> saveButtonBounds { 625, 90, 40, 18 };
const juce::Rectangle<float> companyWordmarkBounds { 474.0f, 20.0f, 165.0f, 23.5f };
const juce::Rectangle<float> presetFrameBounds { 414.0f, 58.0f, 284.0f, 52.0f };
const juce::Rectangle<float> productLockupBounds { 433.34f, 146.59f, 246.674f, 44.282f };
constexpr float separatorCentres[] = { 362.0f, 750.0f };
constexpr float separatorTop = 4.0f;
constexpr float separatorHeight = 513.0f;

// Context-menu result ids.
constexpr int skinItemBase = 100;
constexpr int decorationItemBase = 150;
constexpr int sizeItemBase = 201;
constexpr int qualityItemBase = 301;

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
    mainPanel.toBack();

    if (! mainPanel.isAttached())
        mainPanel.attach (processor);

    tooltipWindow = std::make_unique<juce::TooltipWindow> (this, 700);

    applySkin (skin, false);
    refreshPresetList();

    const auto size = windowBounds (guiSize);
    setSize (size.getWidth(), size.getHeight());
    startTimer (250);
}

NimbraAudioProcessorEditor::~NimbraAudioProcessorEditor()
{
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
    setLookAndFeel (nullptr);
}

juce::Rectangle<int> NimbraAudioProcessorEditor::windowBounds (GuiSize size)
{
    switch (size)
    {
        case GuiSize::small: return { 891, 417 };
        case GuiSize::large: return { 1391, 651 };
        case GuiSize::medium:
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

    mainPanel.setTraceFrame (skinAssets.get (ArtworkSlot::visualizerFrame));
    designSurface.forgetArtwork();
    sendLookAndFeelChange();
    repaint();

    if (persist)
        UiPreferences::save (skin, decoration, guiSize);
}

void NimbraAudioProcessorEditor::resized()
{
    designSurface.setTransform (juce::AffineTransform::scale (designScale (guiSize)));
    designSurface.setBounds (0, 0, designWidth, designHeight);
    presetBox.setBounds (presetBoxBounds);
    previousPresetButton.setBounds (previousButtonBounds);
    nextPresetButton.setBounds (nextButtonBounds);
    savePresetButton.setBounds (saveButtonBounds);
    brandButton.setBounds (companyWordmarkBounds.toNearestInt());
    mainPanel.setBounds (0, 0, designWidth, designHeight);
    mainPanel.reflow();

}

void NimbraAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (SkinRegistry::get (skin).palette.background);
}

void NimbraAudioProcessorEditor::DesignSurface::paint (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (! artwork.isValid() || ! juce::approximatelyEqual (scale, artworkScale))
    {
        artworkScale = scale;
        artwork = juce::Image (juce::Image::RGB, juce::jmax (1, juce::roundToInt (getWidth() * scale)),
                               juce::jmax (1, juce::roundToInt (getHeight() * scale)), false);
        juce::Graphics cached (artwork);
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

    if (skin.id != SkinId::midnightGold)
        if (auto* backdrop = editor.skinAssets.get (ArtworkSlot::backdrop))
            backdrop->drawWithin (g, r, juce::RectanglePlacement::stretchToFit, 1.0f);

    g.setColour (p.outline);
    g.drawRect (r.reduced (0.5f), 1.0f);

    const auto* separator = editor.decorationAssets.get();
    if (separator == nullptr)
        separator = editor.skinAssets.get (ArtworkSlot::braid);
    if (separator != nullptr)
    {
        const auto bounds = separator->getDrawableBounds();
        const auto width = bounds.getHeight() > 0.0f ? separatorHeight * bounds.getWidth() / bounds.getHeight() : 9.4f;
        for (auto x : separatorCentres)
            separator->drawWithin (g, { x - width / 2.0f, separatorTop, width, separatorHeight },
                                   juce::RectanglePlacement::centred, 1.0f);
    }

    if (auto* wordmark = editor.skinAssets.get (ArtworkSlot::companyWordmark))
        wordmark->drawWithin (g, companyWordmarkBounds, juce::RectanglePlacement::centred, 1.0f);

    g.setColour (p.presetFrameFill);
    g.fillRoundedRectangle (presetFrameBounds, 8.0f);
    g.setColour (p.presetFrameOutline);
    g.drawRoundedRectangle (presetFrameBounds, 8.0f, 1.2f);

    if (auto* lockup = editor.skinAssets.get (ArtworkSlot::productLockup))
        lockup->drawWithin (g, productLockupBounds, juce::RectanglePlacement::stretchToFit, 1.0f);
}

void NimbraAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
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

void NimbraAudioProcessorEditor::stepPreset (bool forward)
{
    const int count = static_cast<int> (presetEntries.size());
    if (count == 0)
        return;
    const int selected = presetBox.getSelectedId();
    const int id = forward ? nimbra::PresetBrowsing::nextId (selected, count)
                           : nimbra::PresetBrowsing::previousId (selected, count);
    presetBox.setSelectedId (id, juce::sendNotificationSync);
}

void NimbraAudioProcessorEditor::timerCallback()
{
    if (processor.currentPresetName() != presetBox.getText())
        refreshPresetList();
}

juce::PopupMenu NimbraAudioProcessorEditor::buildContextMenu()
{
    juce::PopupMenu skins;
    for (auto id : { SkinId::pastel, SkinId::midnightGold, SkinId::neonCobalt, SkinId::jungle, SkinId::rossocorsa })
        skins.addItem (skinItemBase + static_cast<int> (id), SkinRegistry::get (id).displayName, true, skin == id);

    juce::PopupMenu decorations;
    decorations.addItem (decorationItemBase, "Legacy", true, decoration == DecorationId::legacy);
    decorations.addItem (decorationItemBase + 1, "PCB Trace", true, decoration == DecorationId::pcbTrace);

    juce::PopupMenu sizes;
    const char* sizeNames[] = { "Small", "Medium", "Large" };
    for (int i = 0; i < 3; ++i)
        sizes.addItem (sizeItemBase + i, sizeNames[i], true, static_cast<int> (guiSize) == i);

    juce::PopupMenu qualities;
    const char* qualityNames[] = { "High", "Normal", "Eco" };
    for (int i = 0; i < 3; ++i)
        qualities.addItem (qualityItemBase + i, qualityNames[i], true, filterQuality == i);

    juce::PopupMenu menu;
    menu.addSubMenu ("Skin", skins);
    menu.addSubMenu ("Decoration", decorations);
    menu.addSubMenu ("GUI Size", sizes);
    menu.addSubMenu ("Filter Quality", qualities);
    return menu;
}

void NimbraAudioProcessorEditor::showContextMenu()
{
    juce::Component::SafePointer<NimbraAudioProcessorEditor> safeThis (this);
    buildContextMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                                      [safeThis] (int result) {
                                          if (auto* editor = safeThis.getComponent())
                                              editor->handleContextMenuResult (result);
                                      });
}

void NimbraAudioProcessorEditor::handleContextMenuResult (int result)
{
    if (result >= skinItemBase && result < skinItemBase + numSkins)
    {
        applySkin (static_cast<SkinId> (result - skinItemBase), true);
    }
    else if (result == decorationItemBase || result == decorationItemBase + 1)
    {
        applyDecoration (result == decorationItemBase ? DecorationId::legacy : DecorationId::pcbTrace, true);
    }
    else if (result >= sizeItemBase && result < sizeItemBase + 3)
    {
        applyGuiSize (static_cast<GuiSize> (result - sizeItemBase), true);
    }
    else if (result >= qualityItemBase && result < qualityItemBase + 3)
    {
        filterQuality = static_cast<std::uint8_t> (result - qualityItemBase);
        processor.getEngine().setFilterQuality (static_cast<nimbra::FilterQuality> (filterQuality));
        UiPreferences::saveFilterQuality (filterQuality);
    }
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
    decorationAssets.load (decoration, SkinRegistry::active().palette);
    designSurface.forgetArtwork();
    repaint();
    if (persist)
        UiPreferences::save (skin, decoration, guiSize);
}

void NimbraAudioProcessorEditor::showAboutPopup()
{
    if (aboutBox != nullptr)
        return;

    juce::Component::SafePointer<NimbraAudioProcessorEditor> safeThis (this);
    auto panel = createAboutPanel ([safeThis] {
        if (auto* editor = safeThis.getComponent())
            if (auto* box = editor->aboutBox.getComponent())
                box->dismiss();
    });
    aboutBox = &juce::CallOutBox::launchAsynchronously (std::move (panel), brandButton.getBounds(), &designSurface);
}

void NimbraAudioProcessorEditor::refreshPresetList()
{
    auto listing = nimbra::PresetBrowsing::list (processor, processor.userPresetDirectory());
    presetEntries = std::move (listing.entries);

    rebuildingPresetBox = true;
    presetBox.clear (juce::dontSendNotification);
    presetBox.addSectionHeading ("FACTORY");
    for (std::size_t i = 0; i < presetEntries.size(); ++i)
    {
        if (static_cast<int> (i) == listing.firstUserIndex)
        {
            presetBox.addSeparator();
            presetBox.addSectionHeading ("USER");
        }
        presetBox.addItem (presetEntries[i].name, static_cast<int> (i) + 1);
    }

    if (listing.selectedIndex >= 0)
        presetBox.setSelectedId (listing.selectedIndex + 1, juce::dontSendNotification);
    else
        presetBox.setText (listing.currentName, juce::dontSendNotification);
    rebuildingPresetBox = false;
}

void NimbraAudioProcessorEditor::comboBoxChanged (juce::ComboBox* box)
{
    if (rebuildingPresetBox || box != &presetBox)
        return;

    const auto message = nimbra::PresetBrowsing::choose (processor, presetEntries, presetBox.getSelectedId() - 1);
    if (message.isNotEmpty())
        showPresetError (message);
}

void NimbraAudioProcessorEditor::promptForPresetName()
{
    auto prompt = std::make_unique<InlineDialog> ("Save user preset", "Enter a name for the complete Nimbra state.",
                                                  InlineDialog::Icon::none);
    prompt->addTextField (processor.currentPresetName(), "Preset name");
    prompt->addButton ("Save", 1, { juce::KeyPress (juce::KeyPress::returnKey) });
    prompt->addButton ("Cancel", 0, { juce::KeyPress (juce::KeyPress::escapeKey) });
    auto* shown = prompt.get();
    showDialog (std::move (prompt), [this, shown] (int result) {
        const auto name = shown->getText();
        closeDialog();
        if (result == 1)
            savePresetWithName (name, false);
    });
}

void NimbraAudioProcessorEditor::savePresetWithName (const juce::String& name, bool allowOverwrite)
{
    using nimbra::PresetBrowsing::SaveStep;
    const auto outcome = nimbra::PresetBrowsing::save (processor, processor.userPresetDirectory(), name, allowOverwrite);
    if (outcome.step == SaveStep::saved)
    {
        refreshPresetList();
        return;
    }
    if (outcome.step == SaveStep::failed)
    {
        showPresetError (outcome.message);
        return;
    }

    auto question = std::make_unique<InlineDialog> ("Replace user preset?", outcome.message + " Replace it?",
                                                    InlineDialog::Icon::question);
    question->addButton ("Replace", 1, { juce::KeyPress (juce::KeyPress::returnKey) });
    question->addButton ("Cancel", 0, { juce::KeyPress (juce::KeyPress::escapeKey) });
    showDialog (std::move (question), [this, name] (int result) {
        closeDialog();
        if (result == 1)
            savePresetWithName (name, true);
    });
}

void NimbraAudioProcessorEditor::showPresetError (const juce::String& message)
{
    auto alert = std::make_unique<InlineDialog> ("Preset error", message, InlineDialog::Icon::warning);
    alert->addButton ("OK", 1, { juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey) });
    showDialog (std::move (alert), [this] (int) { closeDialog(); });
}

// The callbacks run only while the editor and their own dialog are alive: a
// dialog that is closed or replaced, or an editor the host has closed, drops
// its answer.
void NimbraAudioProcessorEditor::showDialog (std::unique_ptr<InlineDialog> newDialog, std::function<void (int)> onResult)
{
    closeDialog();
    dialog = std::move (newDialog);

    juce::Component::SafePointer<InlineDialog> safeDialog (dialog.get());
    juce::Component::SafePointer<NimbraAudioProcessorEditor> safeThis (this);
    dialog->show (*this, juce::ModalCallbackFunction::create ([safeThis, safeDialog, onResult] (int result) {
                      if (safeThis == nullptr || safeDialog == nullptr || safeThis->dialog.get() != safeDialog.getComponent())
                          return;
                      onResult (result);
                  }));
}

void NimbraAudioProcessorEditor::closeDialog()
{
    if (dialog == nullptr)
        return;
    auto closing = std::move (dialog);
    if (closing->isCurrentlyModal (false))
        closing->exitModalState (0);
}
