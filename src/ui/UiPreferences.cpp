/*
 * Stores the editor's skin, decoration and size, plus a filter-quality text, as keys in a per-user
 * properties file. Each read or save goes through open(). open() first checks the file with
 * isReadable, moves an unfit file aside, then builds a fresh PropertiesFile. Stored texts map to
 * enum values through the key functions, and unknown text falls back to a default.
 */
#include "ui/UiPreferences.h"

#include "processor/XmlTextGuard.h"
#include "ui/SkinRegistry.h"

namespace nimbra::ui
{

namespace
{
const juce::String skinKey { "skin" };
const juce::String decorationKeyName { "decoration" };
const juce::String guiSizeKeyName { "gui_size" };
const juce::String filterQualityKey { "filter_quality" };

// Our file holds four short values; anything much larger is not ours.
constexpr juce::int64 largestReadableFile = 256 * 1024;

// A missing file counts as readable, so it is simply created; only an existing file that fails a
// check is moved aside by open().
bool isReadable (const juce::File& file)
{
    if (! file.existsAsFile())
        return true;
    if (file.getSize() > largestReadableFile)
        return false;

    juce::MemoryBlock content;
    if (! file.loadFileAsData (content))
        return true; // unreadable files read as empty without our help

    // XML text only: JUCE would also try its binary and compressed formats.
    const auto* text = static_cast<const char*> (content.getData());
    const std::string_view view (text, content.getSize());
    // Skips leading spaces, tabs, line breaks and the UTF-8 byte-order-mark bytes; a file holding
    // nothing else counts as readable.
    const auto first = view.find_first_not_of (" \t\r\n\xEF\xBB\xBF");
    if (first == std::string_view::npos)
        return true;
    // The first remaining character must open an XML tag, and the XmlTextGuard check must accept
    // the whole text.
    return view[first] == '<' && isSafeForXmlReader (text, content.getSize());
}

juce::String readValue (const juce::String& key, const juce::String& fallback)
{
    return UiPreferences::open()->getValue (key, fallback);
}
} // namespace

juce::PropertiesFile::Options UiPreferences::options()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "Nimbra";
    o.filenameSuffix = ".settings";
    o.folderName = "Corvanta/Nimbra";
    o.osxLibrarySubFolder = "Application Support";
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    o.millisecondsBeforeSaving = 3000;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.processLock = nullptr;
    return o;
}

std::unique_ptr<juce::PropertiesFile> UiPreferences::open()
{
    const auto o = options();
    const auto file = o.getDefaultFile();
    if (! isReadable (file))
        file.moveFileTo (file.withFileExtension (file.getFileExtension().substring (1) + ".unreadable"));
    return std::make_unique<juce::PropertiesFile> (file, o);
}

SkinId UiPreferences::skinFromKey (const juce::String& text)
{
    // Compares the text against each registered skin's stored key in id order; text that matches
    // none, such as a misspelled key, reads as pastel.
    for (int i = 0; i < numSkins; ++i)
    {
        const auto& skin = SkinRegistry::get (static_cast<SkinId> (i));
        if (text == skin.key)
            return skin.id;
    }
    return SkinId::pastel;
}

DecorationId UiPreferences::decorationFromKey (const juce::String& text)
{
    return text == "pcb_trace" ? DecorationId::pcbTrace : DecorationId::legacy;
}

GuiSize UiPreferences::guiSizeFromKey (const juce::String& text)
{
    if (text == "small")
        return GuiSize::small;
    if (text == "large")
        return GuiSize::large;
    return GuiSize::medium;
}

const char* UiPreferences::decorationKey (DecorationId id)
{
    return id == DecorationId::pcbTrace ? "pcb_trace" : "legacy";
}

const char* UiPreferences::guiSizeKey (GuiSize size)
{
    switch (size)
    {
        case GuiSize::small: return "small";
        case GuiSize::large: return "large";
        case GuiSize::medium:
        default: return "medium";
    }
}

SkinId UiPreferences::readSkin() { return skinFromKey (readValue (skinKey, "pastel")); }
DecorationId UiPreferences::readDecoration() { return decorationFromKey (readValue (decorationKeyName, "legacy")); }
GuiSize UiPreferences::readGuiSize() { return guiSizeFromKey (readValue (guiSizeKeyName, "medium")); }

void UiPreferences::save (SkinId skin, DecorationId decoration, GuiSize size)
{
    auto file = open();
    file->setValue (skinKey, SkinRegistry::get (skin).key);
    file->setValue (decorationKeyName, decorationKey (decoration));
    file->setValue (guiSizeKeyName, guiSizeKey (size));
    // Writes at once rather than waiting out the 3000 ms save delay set in options().
    file->saveIfNeeded();
}

void UiPreferences::saveFilterQuality (int quality)
{
    auto file = open();
    // 1 stores "normal", 2 stores "eco", and every other value, 0 and negatives included, stores
    // "high".
    file->setValue (filterQualityKey, quality == 1 ? "normal" : (quality == 2 ? "eco" : "high"));
    file->saveIfNeeded();
}

} // namespace nimbra::ui
