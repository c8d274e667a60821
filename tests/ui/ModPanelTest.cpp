/*
 * Drives a modulation panel of source, destination and depth rows against a live processor through
 * clicks, combo-box selections and parameter changes, and checks what the panel shows and what it
 * writes. The fixture gives the panel a look and feel and a 337 by 111 size, lays it out, then
 * attaches it to the processor, so every test starts on page one with rows 0 to 2 shown.
 * Selections made with synchronous notification reach the parameter at once. After a change made
 * from the host side, the tests pump messages before they read the panel.
 */
#include "processor/NimbraAudioProcessor.h"
#include "ui/ModPanel.h"
#include "ui/ModulationNames.h"
#include "ui/NimbraLookAndFeel.h"

#include "UiTestSupport.h"

namespace nimbra::ui
{
namespace
{

class ModPanelTest : public ::testing::Test
{
protected:
    ModPanelTest()
    {
        panel.setLookAndFeel (&lookAndFeel);
        panel.setBounds (0, 0, 337, 111);
        panel.reflow();
        panel.attach (processor);
    }
    // Clears the look and feel before the members are torn down, so no component keeps pointing at
    // it.
    ~ModPanelTest() override { panel.setLookAndFeel (nullptr); }

    // Counts a row as shown when its source box is visible; the tests let that box stand for the
    // whole row.
    std::vector<int> visibleRows()
    {
        std::vector<int> rows;
        for (int i = 0; i < ModPanel::numRows; ++i)
            if (panel.rows[static_cast<std::size_t> (i)]->sourceBox.isVisible())
                rows.push_back (i);
        return rows;
    }

    juce::AudioProcessorValueTreeState& state() { return processor.getParameterTree(); }

    // Declared before the panel, so it is built first and destroyed last, and the attached panel
    // never outlives the processor or the look and feel.
    NimbraAudioProcessor processor;
    NimbraLookAndFeel lookAndFeel;
    ModPanel panel;
};

TEST_F (ModPanelTest, PagesWrapBothWaysThreeRowsAtATime)
{
    // Page one shows rows 0 to 2, while the label counts slots from 1.
    EXPECT_EQ (panel.pageLabel.getText(), "1-3");
    EXPECT_EQ (visibleRows(), (std::vector<int> { 0, 1, 2 }));

    // "<" turns forward, ">" back.
    const char* forward[] = { "4-6", "7-9", "10-12", "1-3" };
    for (auto* label : forward)
    {
        // Four clicks from page one pass 4-6, 7-9 and 10-12, then wrap back to 1-3, with three
        // rows visible at each stop.
        panel.previousPageButton.triggerClick();
        test::pumpMessages();
        EXPECT_EQ (panel.pageLabel.getText(), label);
        EXPECT_EQ (visibleRows().size(), 3u);
    }
    // From page one the other button wraps backwards to the last page, which shows rows 9 to 11.
    panel.nextPageButton.triggerClick();
    test::pumpMessages();
    EXPECT_EQ (panel.pageLabel.getText(), "10-12");
    EXPECT_EQ (visibleRows(), (std::vector<int> { 9, 10, 11 }));
    // Three more backward steps from 10-12 go to 7-9, 4-6 and 1-3, ending on page 0 again.
    for (int i = 0; i < 3; ++i)
        panel.nextPageButton.triggerClick();
    test::pumpMessages();
    EXPECT_EQ (panel.getPage(), 0);

    // A negative page request leaves the panel on page 0 here.
    panel.showPage (-2);
    EXPECT_EQ (panel.getPage(), 0);
}

TEST_F (ModPanelTest, StandardSizeLayout)
{
    // Header: 28-pixel buttons at both ends with a 2-pixel margin, and the label takes the space
    // between them (2 + 28 = 30, 30 + 277 = 307, 307 + 28 = 335).
    EXPECT_EQ (panel.previousPageButton.getBounds(), juce::Rectangle<int> (2, 2, 28, 24));
    EXPECT_EQ (panel.pageLabel.getBounds(), juce::Rectangle<int> (30, 2, 277, 24));
    EXPECT_EQ (panel.nextPageButton.getBounds(), juce::Rectangle<int> (307, 2, 28, 24));
    // Rows start 30 pixels apart. The third row is cut to 19 pixels, so it ends at y 107 inside
    // the 111-pixel panel.
    const int tops[] = { 28, 58, 88 };
    const int heights[] = { 26, 26, 19 };
    for (int i = 0; i < 3; ++i)
    {
        const auto& row = *panel.rows[static_cast<std::size_t> (i)];
        // Columns are separated by 3 pixels: label 4-28, source 31-106, destination 109-211 and
        // depth 214-333, which leaves 4 pixels at the right edge.
        EXPECT_EQ (row.slotLabel.getBounds(), juce::Rectangle<int> (4, tops[i], 24, heights[i])) << i;
        EXPECT_EQ (row.sourceBox.getBounds(), juce::Rectangle<int> (31, tops[i], 75, heights[i])) << i;
        EXPECT_EQ (row.destinationBox.getBounds(), juce::Rectangle<int> (109, tops[i], 102, heights[i])) << i;
        EXPECT_EQ (row.depth->getBounds(), juce::Rectangle<int> (214, tops[i], 119, heights[i])) << i;
    }
    // Slot labels number from 1, so the last row reads 12.
    EXPECT_EQ (panel.rows[11]->slotLabel.getText(), "12");
}

TEST_F (ModPanelTest, TheCvInputsAreNotOffered)
{
    for (auto& row : panel.rows)
    {
        // Each item id is one above the name index, hence the id - 1 in the failure messages.
        EXPECT_EQ (row->sourceBox.getNumItems(), 28);
        EXPECT_EQ (row->destinationBox.getNumItems(), 25);
        for (int id = 11; id <= 14; ++id)
            EXPECT_LT (row->sourceBox.indexOfItemId (id), 0) << modulationSourceName (id - 1);
        for (int id = 13; id <= 14; ++id)
            EXPECT_LT (row->destinationBox.indexOfItemId (id), 0) << modulationDestinationName (id - 1);
        EXPECT_EQ (row->sourceBox.getItemText (row->sourceBox.indexOfItemId (32)), "Value 32");
        EXPECT_EQ (row->destinationBox.getItemText (row->destinationBox.indexOfItemId (27)), "Env2 R");
    }
    // Indices past the named entries, here 32 and -1, fall back to a generic label that carries
    // the number.
    EXPECT_EQ (modulationSourceName (32), "Source 32");
    EXPECT_EQ (modulationDestinationName (-1), "Dest -1");
}

TEST_F (ModPanelTest, AValueTheBoxDoesNotOfferShowsAsText)
{
    auto& box = panel.rows[2]->sourceBox;
    auto* source = state().getParameter ("mod.row3.source");
    // Plain value 11 is item id 12, which the source box leaves out, so the box shows the name as
    // text and has no selected item (id 0).
    source->setValueNotifyingHost (source->convertTo0to1 (11.0f));
    test::pumpMessages();
    EXPECT_EQ (box.getText(), "CV 2");
    EXPECT_EQ (box.getSelectedId(), 0);

    // Choosing an item replaces it.
    box.setSelectedId (20, juce::sendNotificationSync); // "Env 1"
    // Item ids sit one above plain values, so choosing id 20 stores 19.
    EXPECT_FLOAT_EQ (source->convertFrom0to1 (source->getValue()), 19.0f);
    EXPECT_EQ (box.getText(), "Env 1");
}

TEST_F (ModPanelTest, AChoiceIsOneGesture)
{
    // The selection must reach the host as exactly one gesture and store plain value 11 for item
    // id 12.
    const auto index = test::parameterIndex (state(), "mod.row5.destination");
    test::HostRecorder host (processor);
    panel.rows[4]->destinationBox.setSelectedId (12, juce::sendNotificationSync); // "Filter Res"
    EXPECT_TRUE (host.isOneGesture (index));
    auto* destination = state().getParameter ("mod.row5.destination");
    EXPECT_FLOAT_EQ (destination->convertFrom0to1 (destination->getValue()), 11.0f);

    // The host's own changes come back without a gesture.
    host.clear();
    // Plain value 2 maps to item id 3, shown as Timbre 1; the box follows it without starting a
    // gesture of its own.
    destination->setValueNotifyingHost (destination->convertTo0to1 (2.0f));
    test::pumpMessages();
    EXPECT_EQ (panel.rows[4]->destinationBox.getText(), "Timbre 1");
    EXPECT_TRUE (host.begins.isEmpty());
}

TEST_F (ModPanelTest, DepthFollowsTheAmountAndRowTwelveExplainsTheModWheel)
{
    auto* amount = state().getParameter ("mod.row9.amount");
    // Row 9's depth slider starts at its amount, 63, follows host changes after a pump, and prints
    // -20 with its sign.
    EXPECT_EQ (panel.rows[8]->depth->slider.getValue(), 63.0);
    amount->setValueNotifyingHost (amount->convertTo0to1 (-20.0f));
    test::pumpMessages();
    EXPECT_EQ (panel.rows[8]->depth->slider.getValue(), -20.0);
    EXPECT_EQ (panel.rows[8]->depth->slider.getTextFromValue (-20.0), "-20");

    // All four controls of the last slot carry the mod wheel tooltip, while the other rows keep a
    // tooltip for each control.
    const juce::String wheel ("Slot 12 depth is scaled by Mod Wheel");
    auto& last = *panel.rows[11];
    EXPECT_EQ (last.slotLabel.getTooltip(), wheel);
    EXPECT_EQ (last.sourceBox.getTooltip(), wheel);
    EXPECT_EQ (last.destinationBox.getTooltip(), wheel);
    EXPECT_EQ (last.depth->slider.getTooltip(), wheel);
    EXPECT_EQ (panel.rows[0]->sourceBox.getTooltip(), "Modulation source");
    EXPECT_EQ (panel.rows[10]->destinationBox.getTooltip(), "Modulation destination");
    EXPECT_EQ (panel.rows[3]->depth->slider.getTooltip(), "Bipolar modulation depth");
}

} // namespace
} // namespace nimbra::ui
