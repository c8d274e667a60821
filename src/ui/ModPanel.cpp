/*
 * Builds the modulation matrix view: twelve rows of slot label, source box, destination box and
 * depth slider, shown three at a time. The constructor fills each row and adds its widgets hidden,
 * then showPage makes one page visible and reflow places it. attach later binds each row to its
 * three parameters.
 */
#include "ui/ModPanel.h"

#include "processor/NimbraAudioProcessor.h"
#include "processor/ParameterLayout.h"
#include "ui/ModulationNames.h"
#include "ui/NimbraKnob.h"
#include "ui/SkinRegistry.h"

namespace nimbra::ui
{

ModPanel::ModPanel()
{
    pageLabel.setJustificationType (juce::Justification::centred);
    pageLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (pageLabel);
    addAndMakeVisible (previousPageButton);
    addAndMakeVisible (nextPageButton);
    // "<" turns the pages forward, ">" back; both wrap around.
    previousPageButton.onClick = [this] { showPage ((page + 1) % numPages); };
    nextPageButton.onClick = [this] { showPage ((page + numPages - 1) % numPages); };

    for (int i = 0; i < numRows; ++i)
    {
        auto row = std::make_unique<Row>();
        // Slot labels are two digits, so row 0 reads "01" and row 11 reads "12".
        row->slotLabel.setText (juce::String (i + 1).paddedLeft ('0', 2), juce::dontSendNotification);
        row->slotLabel.setJustificationType (juce::Justification::centred);

        // Each item id is the engine id plus one, because a JUCE ComboBox item id must be
        // non-zero; sources 10 to 13 and destinations 12 and 13 are left out, so those ids never
        // appear in the boxes.
        row->sourceBox.clear();
        for (int s = 0; s < numModulationSources; ++s)
            if (isOfferedSource (s))
                row->sourceBox.addItem (modulationSourceName (s), s + 1);
        for (int d = 0; d < numModulationDestinations; ++d)
            if (isOfferedDestination (d))
                row->destinationBox.addItem (modulationDestinationName (d), d + 1);

        row->depth = std::make_unique<NimbraDepthSlider>();

        const auto number = juce::String (i + 1);
        row->sourceBox.setTitle ("Matrix row " + number + " source");
        row->destinationBox.setTitle ("Matrix row " + number + " destination");
        row->depth->slider.setTitle ("Matrix row " + number + " depth");
        for (auto* box : { &row->sourceBox, &row->destinationBox })
        {
            box->setJustificationType (juce::Justification::centredLeft);
            box->setWantsKeyboardFocus (true);
        }

        // Only the last row (slot 12) gets the mod wheel tooltip, on all three controls and on its
        // slot label.
        const bool modWheelRow = i == numRows - 1;
        const juce::String wheel ("Slot 12 depth is scaled by Mod Wheel");
        row->sourceBox.setTooltip (modWheelRow ? wheel : "Modulation source");
        row->destinationBox.setTooltip (modWheelRow ? wheel : "Modulation destination");
        row->depth->slider.setTooltip (modWheelRow ? wheel : "Bipolar modulation depth");
        if (modWheelRow)
            row->slotLabel.setTooltip (wheel);

        // Added hidden; the showPage call at the end of the constructor decides which rows appear.
        addChildComponent (row->slotLabel);
        addChildComponent (row->sourceBox);
        addChildComponent (row->destinationBox);
        addChildComponent (*row->depth);
        rows[static_cast<std::size_t> (i)] = std::move (row);
    }

    lookAndFeelChanged();
    showPage (0);
}

ModPanel::~ModPanel() = default;

void ModPanel::attach (NimbraAudioProcessor& processor)
{
    // A second call returns early, so the attachments made the first time are kept.
    if (attached)
        return;
    auto& state = processor.getParameterTree();
    for (int i = 0; i < numRows; ++i)
    {
        auto& row = *rows[static_cast<std::size_t> (i)];
        const auto n = i + 1;
        row.sourceAttachment = std::make_unique<EngineIdComboAttachment> (state, modRowSourceId (n), row.sourceBox,
                                                                          modulationSourceName);
        row.destinationAttachment = std::make_unique<EngineIdComboAttachment> (
            state, modRowDestinationId (n), row.destinationBox, modulationDestinationName);
        // A row whose amount parameter is missing keeps its slider unbound, while its two boxes
        // are still attached.
        if (auto* amount = state.getParameter (modRowAmountId (n)))
        {
            setSliderDefault (state, modRowAmountId (n), row.depth->slider);
            row.amountAttachment = std::make_unique<juce::SliderParameterAttachment> (*amount, row.depth->slider);
        }
    }
    attached = true;
}

void ModPanel::showPage (int newPage)
{
    // Negative pages clamp to 0. Row i is visible when i / 3 equals the page, so page 1 shows rows
    // 3 to 5 and the label reads "4-6".
    page = juce::jmax (newPage, 0);
    pageLabel.setText (juce::String (3 * page + 1) + "-" + juce::String (3 * page + 3), juce::dontSendNotification);
    for (int i = 0; i < numRows; ++i)
    {
        auto& row = *rows[static_cast<std::size_t> (i)];
        const bool visible = i / rowsPerPage == page;
        for (auto* c : std::initializer_list<juce::Component*> { &row.slotLabel, &row.sourceBox, &row.destinationBox,
                                                                  row.depth.get() })
            c->setVisible (visible);
    }
    reflow();
}

void ModPanel::reflow()
{
    // For a 240 x 120 panel, b = 236 and a = 116; both buttons are 28 x 24, the next button starts
    // at x = 210 and the page label fills x = 30 to 210.
    const auto b = juce::jmax (getWidth() - 4, 0);
    const auto a = juce::jmax (getHeight() - 4, 0);
    const auto c = juce::jmin (b, 28);
    const auto d = juce::jmin (a, 24);
    const auto f = juce::jmin (b - c, 28);
    previousPageButton.setBounds (2, 2, c, d);
    nextPageButton.setBounds (b + 2 - f, 2, f, d);
    pageLabel.setBounds (juce::jmin (b, 28) + 2, 2, b - c - f, d);

    // Columns: slot number, source, destination, depth.
    auto remaining = juce::jmax (b - 4, 0);
    // Each column takes at most what is left, so a narrow panel gives the later columns less or
    // nothing; at 240 wide the source starts at 31, the destination at 109 and the depth at 214,
    // 22 wide.
    auto take = [&remaining] (int width) {
        const auto taken = juce::jmin (remaining, width);
        remaining -= taken;
        return taken;
    };
    const auto slotX = 4;
    const auto slotWidth = take (24);
    const auto sourceX = slotX + slotWidth + take (3);
    const auto sourceWidth = take (75);
    const auto destinationX = sourceX + sourceWidth + take (3);
    const auto destinationWidth = take (102);
    const auto depthX = destinationX + destinationWidth + take (3);
    const auto depthWidth = remaining;

    auto r = a - d;
    // Rows share the height under the buttons at no less than 30 each; with a = 116, r = 92 and
    // the rows sit at y = 28, 58 and 88, 26 high. When height runs short the last rows get only
    // what remains, never below zero.
    const auto pitch = juce::jmax (r / 3, 30);
    auto y = d + 2;
    for (int i = 0; i < numRows; ++i)
    {
        if (i / rowsPerPage != page)
            continue;
        auto& row = *rows[static_cast<std::size_t> (i)];
        const auto cell = juce::jmin (r, pitch);
        const auto top = y + 2;
        const auto height = juce::jmax (cell - 4, 0);
        row.slotLabel.setBounds (slotX, top, slotWidth, height);
        row.sourceBox.setBounds (sourceX, top, sourceWidth, height);
        row.destinationBox.setBounds (destinationX, top, destinationWidth, height);
        row.depth->setBounds (depthX, top, depthWidth, height);
        r -= cell;
        y += cell;
    }
}

void ModPanel::lookAndFeelChanged()
{
    const auto muted = SkinRegistry::active().palette.textMuted;
    pageLabel.setColour (juce::Label::textColourId, muted);
    // Rows not yet created are skipped.
    for (auto& row : rows)
        if (row != nullptr)
            row->slotLabel.setColour (juce::Label::textColourId, muted);
}

} // namespace nimbra::ui
