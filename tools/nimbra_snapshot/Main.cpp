// nimbra-snapshot: offscreen renders of the editor as PNG files.
//
//   nimbra-snapshot editor <file.png> [--skin KEY] [--size small|medium|large] [--view synth|arp|steps]
//                                     [--decoration legacy|pcb_trace]
//   nimbra-snapshot gallery <file.png>     look-and-feel gallery of every skin
//   nimbra-snapshot drawings <file.png>    every drawing, recoloured, on every skin
//   nimbra-snapshot sheet <file.png>       the contact sheet of every editor render
//   nimbra-snapshot all <folder>           every editor render, one file each, and their contact sheet
#include "Snapshots.h"

#include "ui/SkinRegistry.h"
#include "ui/UiPreferences.h"

#include <iostream>

using namespace nimbra;

namespace
{
// Prints the syntax to stderr and returns 2, the exit code for every malformed command line, as
// opposed to 1 for a failed write.
int usage()
{
    std::cerr << "usage: nimbra-snapshot editor <file.png> [--skin KEY] [--size small|medium|large]\n"
                 "                        [--view synth|arp|steps] [--decoration legacy|pcb_trace]\n"
                 "       nimbra-snapshot gallery <file.png>\n"
                 "       nimbra-snapshot drawings <file.png>\n"
                 "       nimbra-snapshot sheet <file.png>\n"
                 "       nimbra-snapshot all <folder>\n";
    return 2;
}

// Creates missing folders and deletes any old file first, because FileOutputStream appends to an
// existing file. Each written path goes to stdout and each failure to stderr.
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (! out.openedOk() || ! png.writeImageToStream (image, out))
    {
        std::cerr << "nimbra-snapshot: cannot write " << file.getFullPathName() << "\n";
        return false;
    }
    std::cout << file.getFullPathName() << "\n";
    return true;
}

// Renders one image per skin, in a fixed order of five, each labelled with the skin's display
// name, for the single-column sheets.
std::vector<snapshot::Shot> perSkin (juce::Image (*render) (ui::SkinId))
{
    std::vector<snapshot::Shot> shots;
    for (auto id : { ui::SkinId::pastel, ui::SkinId::midnightGold, ui::SkinId::neonCobalt, ui::SkinId::jungle,
                     ui::SkinId::rossocorsa })
        shots.push_back ({ ui::SkinRegistry::get (id).displayName, render (id) });
    return shots;
}
} // namespace

int main (int argc, char** argv)
{
    // Needed before any component, font or image work, even though no window is ever opened.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);
    // Every command needs both a command word and a target, so fewer than two arguments is a usage
    // error.
    if (args.size() < 2)
        return usage();

    const auto command = args[0];
    // A relative target resolves against the working directory; for "all" it is the output folder.
    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (args[1]);

    if (command == "editor")
    {
        auto skin = ui::SkinId::pastel;
        auto size = ui::GuiSize::medium;
        auto view = snapshot::EditorView::synth;
        auto decoration = ui::DecorationId::legacy;
        // Options are read in pairs after the target, and a later option overrides an earlier one.
        // A trailing option with no value never enters the loop: for "editor a.png --skin", i = 2
        // fails 3 < 3, so it is ignored.
        for (int i = 2; i + 1 < args.size(); i += 2)
        {
            const auto& option = args[i];
            const auto& value = args[i + 1];
            // Key strings are turned into values by UiPreferences. Any other option, and any
            // --view other than the three names, ends in usage.
            if (option == "--skin")
                skin = ui::UiPreferences::skinFromKey (value);
            else if (option == "--size")
                size = ui::UiPreferences::guiSizeFromKey (value);
            else if (option == "--decoration")
                decoration = ui::UiPreferences::decorationFromKey (value);
            else if (option == "--view" && (value == "synth" || value == "arp" || value == "steps"))
                view = value == "arp" ? snapshot::EditorView::arpeggiator
                                      : (value == "steps" ? snapshot::EditorView::stepEditor : snapshot::EditorView::synth);
            else
                return usage();
        }
        // Exit code 0 on success, 1 if the PNG could not be written.
        return writePng (snapshot::renderEditor (skin, size, view, decoration), target) ? 0 : 1;
    }
    if (command == "gallery")
        return writePng (snapshot::contactSheet (perSkin (snapshot::renderGallery), 1, 1.0f), target) ? 0 : 1;
    if (command == "drawings")
        return writePng (snapshot::contactSheet (perSkin (snapshot::renderDrawings), 1, 1.0f), target) ? 0 : 1;
    if (command == "sheet")
        return writePng (snapshot::contactSheet (snapshot::editorShots(), 3, 0.5f), target) ? 0 : 1;
    if (command == "all")
    {
        const auto shots = snapshot::editorShots();
        bool ok = true;
        for (const auto& shot : shots)
            ok = writePng (shot.image, target.getChildFile (shot.name + ".png")) && ok;
        // The sheet is built from the same images just written, so it is not rendered a second
        // time.
        ok = writePng (snapshot::contactSheet (shots, 3, 0.5f), target.getChildFile ("contact-sheet.png")) && ok;
        return ok ? 0 : 1;
    }
    // An unknown command word also gets the usage text.
    return usage();
}
