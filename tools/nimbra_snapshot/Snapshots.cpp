/*
 * Builds offscreen images of the plugin editor and its widgets with JUCE component snapshots, then
 * tiles them into labelled contact sheets. renderEditor builds a new processor and editor on each
 * call and sets skin, decoration, size and page views before painting. renderGallery and
 * renderDrawings paint sample widgets and skin artwork while SkinScope swaps the global active
 * skin. editorShots runs renderEditor over a fixed set of skins, views and sizes, and contactSheet
 * lays out any list of shots in a grid.
 */
#include "Snapshots.h"

#include "processor/NimbraAudioProcessor.h"
#include "ui/NimbraAudioProcessorEditor.h"
#include "ui/NimbraKnob.h"
#include "ui/NimbraDepthSlider.h"
#include "ui/DecorationAssetCache.h"
#include "ui/NimbraLookAndFeel.h"
#include "ui/SkinAssetCache.h"
#include "ui/SkinRegistry.h"

namespace nimbra::snapshot
{

using namespace nimbra::ui;

namespace
{
constexpr SkinId allSkins[] = { SkinId::pastel, SkinId::midnightGold, SkinId::neonCobalt, SkinId::jungle,
                                SkinId::rossocorsa };

juce::Image paint (juce::Component& component)
{
    // Paints the component and its children at scale 1 into an image of the component's own size;
    // nothing needs to be on screen.
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

// Sets the active skin for the life of a render.
class SkinScope
{
public:
    // The constructor saves the previous skin and the destructor puts it back, so it is restored
    // on every return path and scopes can nest.
    explicit SkinScope (SkinId id) : saved (activeSkin) { activeSkin = id; }
    ~SkinScope() { activeSkin = saved; }

private:
    SkinId saved;
};
} // namespace

// The returned words appear in shot and file names; any value not listed falls back to "synth".
const char* viewKey (EditorView view)
{
    switch (view)
    {
        case EditorView::arpeggiator: return "arp";
        case EditorView::stepEditor: return "steps";
        case EditorView::synth:
        default: return "synth";
    }
}

// Unlisted sizes fall back to "medium", like viewKey.
const char* sizeKey (GuiSize size)
{
    switch (size)
    {
        case GuiSize::small: return "small";
        case GuiSize::large: return "large";
        case GuiSize::medium:
        default: return "medium";
    }
}

juce::Image renderEditor (SkinId skin, GuiSize size, EditorView view, DecorationId decoration)
{
    // A new processor and editor per call, so no render inherits state changed by an earlier one.
    NimbraAudioProcessor processor;
    NimbraAudioProcessorEditor editor (processor);
    editor.applySkin (skin, false);
    editor.applyDecoration (decoration, false);
    editor.applyGuiSize (size, false);

    auto& panel = editor.getMainPanel();
    // Local views are on for both sequencer views and off for synth; the sequencer flag is then
    // true only for the step editor.
    panel.setLocalViews (view != EditorView::synth);
    panel.seqPanel->setEditorView (view == EditorView::stepEditor);
    return paint (editor);
}

juce::Image renderGallery (SkinId skin)
{
    // Set before the look-and-feel is built and held until the image is returned, so everything
    // painted here sees this skin.
    const SkinScope scope (skin);
    NimbraLookAndFeel lookAndFeel;
    const auto& p = SkinRegistry::get (skin).palette;

    juce::Component canvas;
    canvas.setLookAndFeel (&lookAndFeel);
    canvas.setSize (980, 330);
    std::vector<std::unique_ptr<juce::Component>> parts;
    // The vector owns the widgets and the canvas only holds them as children; the lambda returns
    // the widget it has placed.
    auto add = [&] (std::unique_ptr<juce::Component> c, juce::Rectangle<int> bounds) -> juce::Component& {
        c->setBounds (bounds);
        canvas.addAndMakeVisible (*c);
        parts.push_back (std::move (c));
        return *parts.back();
    };

    // Knobs: standard and large, five positions, enabled and disabled.
    const double positions[] = { 0.0, 0.25, 0.5, 0.75, 1.0 };
    // Row 0 is enabled and row 1 is disabled, and slots 3 and 4 hold large knobs. Row 1 shifts the
    // positions by one, so its knobs show 0.25, 0.5, 0.75, 1.0 and 0.0.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i)
        {
            const bool large = i >= 3;
            auto knob = std::make_unique<NimbraKnob> (large ? "LARGE" : "KNOB", large ? KnobSize::large : KnobSize::standard);
            knob->slider.setRange (0.0, 1.0);
            knob->slider.setValue (positions[(i + row) % 5], juce::dontSendNotification);
            knob->setEnabled (row == 0);
            // Slots are 78 px apart and rows are 108 px apart; for example, slot 3 in row 1 is a
            // large knob at (254, 138), 66 by 102.
            add (std::move (knob), { 20 + i * 78, 30 + row * 108, large ? 66 : 56, large ? 102 : 92 });
        }

    // Depth sliders below, at and above their centre.
    const double depths[] = { -40.0, 0.0, 25.0, 63.0 };
    for (int i = 0; i < 4; ++i)
    {
        auto depth = std::make_unique<NimbraDepthSlider>();
        depth->slider.setValue (depths[i], juce::dontSendNotification);
        // Stacked 30 px apart in one column starting at x 440.
        add (std::move (depth), { 440, 30 + i * 30, 200, 22 });
    }

    // Buttons: plain, navigation and secondary, off and on.
    const std::pair<const char*, const juce::Identifier*> styles[] = {
        { "PLAIN", nullptr }, { "<", &StyleProperty::presetNavigation }, { "SEQ", &StyleProperty::secondaryAction } };
    for (int s = 0; s < 3; ++s)
        for (int on = 0; on < 2; ++on)
        {
            auto button = std::make_unique<juce::TextButton> (styles[s].first);
            // The "PLAIN" button has no style property, so it shows the default button look.
            if (styles[s].second != nullptr)
                button->getProperties().set (*styles[s].second, true);
            button->setToggleState (on == 1, juce::dontSendNotification);
            // Columns are 70 px apart for each style; the "on" copy sits 30 px below the "off"
            // one.
            add (std::move (button), { 440 + s * 70, 160 + on * 30, 62, 22 });
        }

    // The parts were made before they had the canvas's look-and-feel.
    canvas.sendLookAndFeelChange();
    // The snapshot holds only the widgets, with transparent pixels elsewhere.
    auto image = paint (canvas);
    // The canvas has no background of its own: put the skin's under it.
    juce::Image withBackground (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
    {
        // Later drawing goes over the widget image, so the combo boxes, inset and captions are
        // painted on top of it.
        juce::Graphics bg (withBackground);
        bg.fillAll (p.background);
        bg.drawImageAt (image, 0, 0);
        // Combo boxes: plain, hovered, focused and pressed.
        const char* states[] = { "plain", "hovered", "focused", "pressed" };
        for (int i = 0; i < 4; ++i)
        {
            // Restores the origin after each combo box, so the offsets do not add up from one box
            // to the next.
            juce::Graphics::ScopedSaveState save (bg);
            bg.setOrigin (680, 30 + i * 34);
            // The three flags are true for i = 3, 1 and 2 in turn, matching the labels pressed,
            // hovered and focused; i = 0 has none set.
            NimbraLookAndFeel::paintComboBody (bg, 160, 23, i == 3, i == 1, i == 2);
            bg.setColour (p.comboText);
            bg.setFont (lookAndFeel.regularFont (12.0f));
            bg.drawText (states[i], 9, 1, 124, 21, juce::Justification::centredLeft);
        }
        paintInset (bg, { 680.0f, 180.0f, 160.0f, 60.0f });
        bg.setColour (p.textMuted);
        bg.setFont (lookAndFeel.regularFont (12.0f));
        bg.drawText (SkinRegistry::get (skin).displayName, 20, 6, 300, 16, juce::Justification::centredLeft);
        bg.drawText ("inset well", 690, 246, 140, 14, juce::Justification::centredLeft);
    }
    // Detaches the look-and-feel before the local objects start being destroyed.
    canvas.setLookAndFeel (nullptr);
    return withBackground;
}

juce::Image renderDrawings (SkinId skin)
{
    const SkinScope scope (skin);
    const auto& record = SkinRegistry::get (skin);
    NimbraLookAndFeel lookAndFeel;
    // Loads this skin's artwork; the decoration is always the PCB trace, coloured from the same
    // palette.
    SkinAssetCache cache;
    cache.load (record);
    DecorationAssetCache decoration;
    decoration.load (DecorationId::pcbTrace, record.palette);

    juce::Image image (juce::Image::ARGB, 1500, 150, true);
    juce::Graphics g (image);
    g.fillAll (record.palette.background);
    g.setFont (lookAndFeel.regularFont (11.0f));

    int x = 10;
    // Draws a drawing into the next slot at y 22 with its caption at y 6, or a faint outline where
    // the cache returned null. Each slot moves x by at least 60 px plus a 14 px gap, so narrow
    // drawings still leave room for their caption; the 10 px braid moves x by 74.
    auto cell = [&] (const juce::Drawable* drawing, int width, int height, const char* caption, bool stretch) {
        const juce::Rectangle<float> area (static_cast<float> (x), 22.0f, static_cast<float> (width),
                                           static_cast<float> (height));
        if (drawing != nullptr)
            drawing->drawWithin (g, area,
                                 stretch ? juce::RectanglePlacement::stretchToFit : juce::RectanglePlacement::centred,
                                 1.0f);
        else
        {
            g.setColour (record.palette.textMuted.withAlpha (0.4f));
            g.drawRect (area);
        }
        g.setColour (record.palette.textMuted);
        g.drawText (caption, x, 6, juce::jmax (width, 60), 14, juce::Justification::centredLeft);
        x += juce::jmax (width, 60) + 14;
    };

    // Stretched drawings fill their box exactly, and the others are fitted and centred at their
    // own proportions.
    cell (cache.get (ArtworkSlot::backdrop), 230, 108, "backdrop", true);
    cell (cache.get (ArtworkSlot::companyWordmark), 165, 24, "wordmark", false);
    cell (cache.get (ArtworkSlot::productLockup), 247, 44, "lockup", true);
    cell (cache.get (ArtworkSlot::braid), 10, 118, "braid", false);
    cell (cache.get (ArtworkSlot::jamOrnament), 40, 40, "ornament", false);
    cell (cache.get (ArtworkSlot::modMatrixFrame), 92, 60, "matrix frame", false);
    cell (cache.get (ArtworkSlot::visualizerFrame), 152, 48, "trace frame", true);
    cell (decoration.get(), 28, 118, "PCB trace", false);
    cell (cache.get (ArtworkSlot::vco1Header), 122, 16, "osc 1 plate", false);
    cell (cache.get (ArtworkSlot::vco2Header), 122, 16, "osc 2 plate", false);
    g.setColour (record.palette.textMuted);
    g.drawText (juce::String (record.displayName), 10, 132, 300, 14, juce::Justification::centredLeft);
    return image;
}

juce::Image contactSheet (const std::vector<Shot>& shots, int columns, float scale)
{
    // At least one column, so the row count below never divides by zero.
    columns = juce::jmax (1, columns);
    int cellWidth = 0, cellHeight = 0;
    for (const auto& shot : shots)
    {
        // Every cell takes the size of the largest scaled shot, so shots of different sizes share
        // one grid.
        cellWidth = juce::jmax (cellWidth, juce::roundToInt (shot.image.getWidth() * scale));
        cellHeight = juce::jmax (cellHeight, juce::roundToInt (shot.image.getHeight() * scale));
    }
    constexpr int labelHeight = 20, gap = 10;
    // Ceiling division: editorShots' 18 shots in 3 columns make 6 rows, and 5 shots in 1 column
    // make 5.
    const auto rows = (static_cast<int> (shots.size()) + columns - 1) / columns;
    juce::Image sheet (juce::Image::RGB, gap + columns * (cellWidth + gap), gap + rows * (cellHeight + labelHeight + gap),
                       true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff202024));
    NimbraLookAndFeel lookAndFeel;
    g.setFont (lookAndFeel.regularFont (14.0f));
    for (std::size_t i = 0; i < shots.size(); ++i)
    {
        // Shot i goes to column i mod columns and row i / columns; its name fills the top 20 px of
        // the cell and the image sits below it.
        const auto x = gap + static_cast<int> (i % static_cast<std::size_t> (columns)) * (cellWidth + gap);
        const auto y = gap + static_cast<int> (i / static_cast<std::size_t> (columns)) * (cellHeight + labelHeight + gap);
        g.setColour (juce::Colours::white);
        g.drawText (shots[i].name, x, y, cellWidth, labelHeight, juce::Justification::centredLeft);
        const auto& image = shots[i].image;
        // Draws the whole source image into its scaled size; a smaller shot sits at the top left
        // of its larger cell.
        g.drawImage (image, x, y + labelHeight, juce::roundToInt (image.getWidth() * scale),
                     juce::roundToInt (image.getHeight() * scale), 0, 0, image.getWidth(), image.getHeight());
    }
    return sheet;
}

// Five skins times three views at medium size, then midnight gold at small and large, then one
// PCB-trace render: 18 shots in all. Their names become file names under "all".
std::vector<Shot> editorShots()
{
    std::vector<Shot> shots;
    for (auto skin : allSkins)
        for (auto view : { EditorView::synth, EditorView::arpeggiator, EditorView::stepEditor })
            shots.push_back ({ juce::String (SkinRegistry::get (skin).key) + "-medium-" + viewKey (view),
                               renderEditor (skin, GuiSize::medium, view) });
    for (auto size : { GuiSize::small, GuiSize::large })
        shots.push_back ({ juce::String ("midnight_gold-") + sizeKey (size) + "-synth",
                           renderEditor (SkinId::midnightGold, size, EditorView::synth) });
    shots.push_back ({ "rossocorsa-medium-synth-pcb_trace",
                       renderEditor (SkinId::rossocorsa, GuiSize::medium, EditorView::synth, DecorationId::pcbTrace) });
    return shots;
}

} // namespace nimbra::snapshot
