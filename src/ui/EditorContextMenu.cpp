/*
 * Builds, shows and handles the editor's right-click menu, and opens the About box. Each submenu
 * uses its own block of result ids (skins from 100, decorations 150 and 151, sizes 201 to 203,
 * qualities 301 to 303), so the handler can tell the submenu from the id alone, and ticks show the
 * editor's current state. Both the menu and the About box call back asynchronously through
 * SafePointers, so a call that arrives after the editor has gone does nothing.
 */
#include "ui/AboutPanel.h"
#include "ui/NimbraAudioProcessorEditor.h"
#include "ui/SkinRegistry.h"
#include "ui/UiPreferences.h"

using namespace nimbra::ui;

namespace
{
// Context-menu result ids.
constexpr int skinItemBase = 100;
constexpr int decorationItemBase = 150;
constexpr int sizeItemBase = 201;
constexpr int qualityItemBase = 301;
} // namespace

juce::PopupMenu NimbraAudioProcessorEditor::buildContextMenu()
{
    juce::PopupMenu skins;
    // An item's id is 100 plus the skin's enum value, so enum value 2 gives id 102; the handler
    // accepts 100 up to 100 + numSkins - 1, and that range stays clear of the decoration ids only
    // while numSkins is at most 50.
    for (auto id : { SkinId::pastel, SkinId::midnightGold, SkinId::neonCobalt, SkinId::jungle, SkinId::rossocorsa })
        skins.addItem (skinItemBase + static_cast<int> (id), SkinRegistry::get (id).displayName, true, skin == id);

    juce::PopupMenu decorations;
    decorations.addItem (decorationItemBase, "Legacy", true, decoration == DecorationId::legacy);
    decorations.addItem (decorationItemBase + 1, "PCB Trace", true, decoration == DecorationId::pcbTrace);

    juce::PopupMenu sizes;
    const char* sizeNames[] = { "Small", "Medium", "Large" };
    // The handler turns ids 201 to 203 back into GuiSize 0 to 2 by subtraction, so the order of
    // these names follows the enum's order.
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
    // A menu dismissed without a choice reports 0, which falls in no id range and is ignored.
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
        // "Eco" has id 303, which gives quality 2; the value is stored, passed to the engine and
        // saved to the preferences.
        filterQuality = static_cast<std::uint8_t> (result - qualityItemBase);
        processor.getEngine().setFilterQuality (static_cast<nimbra::FilterQuality> (filterQuality));
        UiPreferences::saveFilterQuality (filterQuality);
    }
}

void NimbraAudioProcessorEditor::showAboutPopup()
{
    // Only one box at a time; aboutBox is read through getComponent, so it reads null once the
    // callout box is deleted and a new one can then open.
    if (aboutBox != nullptr)
        return;

    juce::Component::SafePointer<NimbraAudioProcessorEditor> safeThis (this);
    // Both the editor and the box are checked, because either may already be gone when Close is
    // clicked.
    auto panel = createAboutPanel ([safeThis] {
        if (auto* editor = safeThis.getComponent())
            if (auto* box = editor->aboutBox.getComponent())
                box->dismiss();
    });
    // The box points at the brand button and is placed inside designSurface.
    aboutBox = &juce::CallOutBox::launchAsynchronously (std::move (panel), brandButton.getBounds(), &designSurface);
}
