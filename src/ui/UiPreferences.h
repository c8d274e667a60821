#pragma once

#include "ui/SkinTypes.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace nimbra::ui
{

// The editor's look, remembered per user across instances and projects in
// ~/Corvanta/Nimbra/Nimbra.settings (JUCE's properties XML). Every read and
// write opens the file afresh; nothing is cached between calls. A missing or
// unreadable file reads as defaults (pastel, legacy, medium); a failed write
// is ignored. Message thread only.
struct UiPreferences
{
    static juce::PropertiesFile::Options options();

    // The settings file as it is now. A file that is not one of ours (too
    // large, not XML text, or text JUCE's XML reader cannot take safely) is
    // moved aside to "Nimbra.settings.unreadable" and reads as empty.
    static std::unique_ptr<juce::PropertiesFile> open();

    static SkinId readSkin();
    static DecorationId readDecoration();
    static GuiSize readGuiSize();

    // Writes the three look keys; other keys in the file are kept.
    static void save (SkinId, DecorationId, GuiSize);

    // Writes "filter_quality" ("high", "normal" or "eco"). Nothing reads it
    // back: the processor's own state restores the quality.
    static void saveFilterQuality (int quality);

    // The stored texts and what they read as (exact, case-sensitive).
    static SkinId skinFromKey (const juce::String&);
    static DecorationId decorationFromKey (const juce::String&);
    static GuiSize guiSizeFromKey (const juce::String&);
    static const char* decorationKey (DecorationId);
    static const char* guiSizeKey (GuiSize);
};

} // namespace nimbra::ui
