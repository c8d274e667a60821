/*
 * Wraps a reference to a NimbraAudioProcessorEditor and returns its preset controls, design
 * surface, main panel, skin and size state, preset list, dialog and about box straight from the
 * editor's members, so tests can click, inspect and reset them. It also builds the editor's
 * context menu and passes a chosen result back through the editor's own handler.
 */
#pragma once

#include "ui/NimbraAudioProcessorEditor.h"

namespace nimbra::ui
{

// Reaches into the editor the way a user would through its widgets and
// menus, without a window manager in between.
class EditorTestAccess
{
public:
    // Holds only a reference, so the editor must outlive this object.
    explicit EditorTestAccess (NimbraAudioProcessorEditor& e) : editor (e) {}

    juce::ComboBox& presetBox() { return editor.presetBox; }
    juce::TextButton& previousButton() { return editor.previousPresetButton; }
    juce::TextButton& nextButton() { return editor.nextPresetButton; }
    juce::TextButton& saveButton() { return editor.savePresetButton; }
    juce::Button& brandButton() { return editor.brandButton; }
    juce::Component& designSurface() { return editor.designSurface; }

    // The surface's background and artwork drawn afresh (not from its cache).
    juce::Image paintSurfaceArtwork()
    {
        // Sized to the surface's current bounds and cleared to transparent, so pixels the artwork
        // leaves untouched read as zero alpha.
        juce::Image image (juce::Image::ARGB, editor.designSurface.getWidth(), editor.designSurface.getHeight(), true);
        juce::Graphics g (image);
        editor.designSurface.paintArtwork (g);
        return image;
    }
    MainPanel& mainPanel() { return editor.mainPanel; }
    SkinAssetCache& skinAssets() { return editor.skinAssets; }
    SkinId skin() const { return editor.skin; }
    DecorationId decoration() const { return editor.decoration; }
    GuiSize guiSize() const { return editor.guiSize; }
    const juce::Drawable* decorationDrawing() const { return editor.decorationAssets.get(); }
    InlineDialog* dialog() { return editor.dialog.get(); }
    juce::CallOutBox* aboutBox() { return editor.aboutBox.getComponent(); }
    std::size_t presetCount() const { return editor.presetEntries.size(); }
    void clearPresetEntries() { editor.presetEntries.clear(); }

    juce::PopupMenu contextMenu() { return editor.buildContextMenu(); }
    // Takes a menu item result as if the user had picked it from the menu that contextMenu()
    // builds.
    void chooseFromContextMenu (int result) { editor.handleContextMenuResult (result); }

private:
    NimbraAudioProcessorEditor& editor;
};

} // namespace nimbra::ui
