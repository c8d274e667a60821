#pragma once

#include "ui/SkinTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Offscreen renders of the editor and its parts, painted into images with no
// window on screen (JUCE's software renderer).
namespace nimbra::snapshot
{

enum class EditorView
{
    synth,       // the synthesis page with the modulation matrix
    arpeggiator, // the sequencer page, arpeggiator view
    stepEditor   // the sequencer page, step editor
};

const char* viewKey (EditorView);
const char* sizeKey (ui::GuiSize);

// The whole editor on a fresh processor (factory program 0), at its window
// size, in the given skin, decoration and view.
juce::Image renderEditor (ui::SkinId skin, ui::GuiSize size, EditorView view,
                          ui::DecorationId decoration = ui::DecorationId::legacy);

// Knobs, depth sliders, combo boxes, buttons and an inset well, on the skin's
// background.
juce::Image renderGallery (ui::SkinId skin);

// Every drawing a skin shows, recoloured for it, on its background.
juce::Image renderDrawings (ui::SkinId skin);

struct Shot
{
    juce::String name;
    juce::Image image;
};

// The shots one above the other (or in `columns` columns), scaled by
// `scale`, each with its name.
juce::Image contactSheet (const std::vector<Shot>& shots, int columns, float scale);

// Every editor render the visual regression compares: each skin at medium
// size in each view, and one skin at each size.
std::vector<Shot> editorShots();

} // namespace nimbra::snapshot
