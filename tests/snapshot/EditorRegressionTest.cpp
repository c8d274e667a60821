// Visual regression of the editor: every render of nimbra-snapshot's set (each
// skin at medium size in each view, one skin at each size) against its
// reference in tests/fixtures/editor. The tolerance absorbs anti-aliasing
// differences between compilers: the mean difference per channel, and the
// share of pixels that differ strongly. After an intended change of look,
// regenerate the references and review them before committing:
//
//   NIMBRA_REGENERATE_EDITOR_REFERENCES=1 ./build/tools/nimbra_snapshot/nimbra_editor_regression_tests

#include "Snapshots.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

const juce::File referenceFolder { NIMBRA_EDITOR_REFERENCES };

struct Difference
{
    double meanPerChannel = 0.0;   // 0-255
    double strongShare = 0.0;      // pixels with a channel off by more than 48
};

Difference compare (const juce::Image& a, const juce::Image& b)
{
    Difference d;
    double sum = 0.0;
    long strong = 0;
    const long pixels = static_cast<long> (a.getWidth()) * a.getHeight();
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto ca = pa.getPixelColour (x, y);
            const auto cb = pb.getPixelColour (x, y);
            const int dr = std::abs (ca.getRed() - cb.getRed());
            const int dg = std::abs (ca.getGreen() - cb.getGreen());
            const int db = std::abs (ca.getBlue() - cb.getBlue());
            sum += dr + dg + db;
            if (std::max ({ dr, dg, db }) > 48)
                ++strong;
        }
    d.meanPerChannel = sum / (3.0 * static_cast<double> (pixels));
    d.strongShare = static_cast<double> (strong) / static_cast<double> (pixels);
    return d;
}

TEST (EditorRegression, EveryRenderMatchesItsReference)
{
    const bool regenerate = std::getenv ("NIMBRA_REGENERATE_EDITOR_REFERENCES") != nullptr;
    const auto shots = nimbra::snapshot::editorShots();
    ASSERT_EQ (shots.size(), 18u);

    juce::PNGImageFormat png;
    for (const auto& shot : shots)
    {
        const auto file = referenceFolder.getChildFile (shot.name + ".png");
        if (regenerate)
        {
            ASSERT_TRUE (referenceFolder.createDirectory().wasOk());
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk() && png.writeImageToStream (shot.image, out)) << file.getFullPathName();
            continue;
        }

        const auto reference = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (reference.isValid()) << "no reference " << file.getFullPathName()
                                          << " (NIMBRA_REGENERATE_EDITOR_REFERENCES=1 writes it)";
        ASSERT_EQ (reference.getBounds(), shot.image.getBounds()) << shot.name;
        const auto d = compare (shot.image, reference);
        EXPECT_LT (d.meanPerChannel, 1.0) << shot.name;
        EXPECT_LT (d.strongShare, 0.002) << shot.name;
    }
}

TEST (EditorRegression, TheComparisonSeesAChangedLook)
{
    // A different skin, or the same skin in another view, is far outside the
    // tolerance; the same render is identical.
    using namespace nimbra;
    const auto pastel = snapshot::renderEditor (ui::SkinId::pastel, ui::GuiSize::medium, snapshot::EditorView::synth);
    const auto again = snapshot::renderEditor (ui::SkinId::pastel, ui::GuiSize::medium, snapshot::EditorView::synth);
    const auto jungle = snapshot::renderEditor (ui::SkinId::jungle, ui::GuiSize::medium, snapshot::EditorView::synth);
    const auto steps = snapshot::renderEditor (ui::SkinId::pastel, ui::GuiSize::medium, snapshot::EditorView::stepEditor);

    EXPECT_EQ (compare (pastel, again).meanPerChannel, 0.0);
    EXPECT_GT (compare (pastel, jungle).meanPerChannel, 50.0);
    const auto view = compare (pastel, steps);
    EXPECT_GT (view.strongShare, 0.01) << "the mixer area changed";
}

} // namespace
