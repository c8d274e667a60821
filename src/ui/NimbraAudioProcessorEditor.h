#pragma once

#include "processor/NimbraAudioProcessor.h"
#include "ui/DecorationAssetCache.h"
#include "ui/InlineDialog.h"
#include "ui/MainPanel.h"
#include "ui/NimbraLookAndFeel.h"
#include "ui/SkinAssetCache.h"
#include "ui/SkinTypes.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace nimbra::ui
{
class EditorTestAccess;
}

// The instrument's front panel: a fixed design canvas of 1113 x 521 units
// scaled as a whole to one of three window sizes, with the preset bar, the
// synthesis pages and a right-click menu for skin, decoration, size and
// filter quality. Everything here runs on the message thread.
class NimbraAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   private juce::Button::Listener,
                                   private juce::ComboBox::Listener,
                                   private juce::Timer
{
public:
    static constexpr int designWidth = 1113;
    static constexpr int designHeight = 521;

    explicit NimbraAudioProcessorEditor (NimbraAudioProcessor&);
    ~NimbraAudioProcessorEditor() override;

    // Switches the whole editor to a skin; with `persist` the choice is saved.
    void applySkin (nimbra::ui::SkinId id, bool persist);

    // Switches the window size; with `persist` the choice is saved.
    void applyGuiSize (nimbra::ui::GuiSize size, bool persist);
    // Switches the separator decoration; with `persist` the choice is saved.
    void applyDecoration (nimbra::ui::DecorationId id, bool persist);

    nimbra::ui::MainPanel& getMainPanel() noexcept { return mainPanel; }

    void showContextMenu();
    void showAboutPopup();

    // The window size in pixels for each GUI size.
    static juce::Rectangle<int> windowBounds (nimbra::ui::GuiSize size);

    // Rebuilds the preset box and selects the current preset.
    void refreshPresetList();
    // Validates and writes a user preset; asks before replacing one.
    void savePresetWithName (const juce::String& name, bool allowOverwrite);
    // Asks for a name, then saves.
    void promptForPresetName();
    void showPresetError (const juce::String& message);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    friend class nimbra::ui::EditorTestAccess;

    // Paints the panel background and the brand artwork in design units.
    // They change only with the skin, the decoration and the scale, so they
    // are drawn once into an image at the window's pixel scale; the repaints
    // of the controls and traces above only copy from it.
    class DesignSurface final : public juce::Component
    {
    public:
        explicit DesignSurface (NimbraAudioProcessorEditor& owner) : editor (owner) {}
        void paint (juce::Graphics&) override;
        void paintArtwork (juce::Graphics&);
        void forgetArtwork() { artwork = {}; }

    private:
        NimbraAudioProcessorEditor& editor;
        juce::Image artwork;
        float artworkScale = 0.0f;
    };

    // A transparent click area over the maker's wordmark.
    class BrandButton final : public juce::Button
    {
    public:
        BrandButton() : juce::Button ("Corvanta About") {}
        void paintButton (juce::Graphics&, bool, bool) override {}
    };

    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void timerCallback() override;

    juce::PopupMenu buildContextMenu();
    void handleContextMenuResult (int result);
    void stepPreset (bool forward);

    // The name prompt, the overwrite question and preset errors are shown
    // inside the editor window (hosts do not always pass keys to separate
    // windows of a plug-in); one at a time, replacing any other.
    void showDialog (std::unique_ptr<nimbra::ui::InlineDialog> dialog, std::function<void (int)> onResult);
    void closeDialog();

    NimbraAudioProcessor& processor;
    nimbra::ui::NimbraLookAndFeel lookAndFeel;
    nimbra::ui::SkinId skin = nimbra::ui::SkinId::pastel;
    nimbra::ui::DecorationId decoration = nimbra::ui::DecorationId::legacy;
    nimbra::ui::GuiSize guiSize = nimbra::ui::GuiSize::medium;
    std::uint8_t filterQuality = 1;
    nimbra::ui::SkinAssetCache skinAssets;
    nimbra::ui::DecorationAssetCache decorationAssets;
    DesignSurface designSurface { *this };
    juce::ComboBox presetBox;
    juce::TextButton previousPresetButton { "<" };
    juce::TextButton nextPresetButton { ">" };
    juce::TextButton savePresetButton { "SAVE" };
    BrandButton brandButton;
    nimbra::ui::MainPanel mainPanel;
    std::vector<NimbraAudioProcessor::PresetEntry> presetEntries;

    bool rebuildingPresetBox = false;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    std::unique_ptr<nimbra::ui::InlineDialog> dialog;
    juce::Component::SafePointer<juce::CallOutBox> aboutBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NimbraAudioProcessorEditor)
};
