/*
 * Runs the editor's preset bar: it fills the preset combo box from the processor's listing, steps
 * through it, loads the chosen entry, and saves user presets after asking for a name and, on a
 * name clash, for confirmation. Item id i + 1 stands for `presetEntries[i]`, and every combo box
 * path relies on that mapping. `rebuildingPresetBox` silences `comboBoxChanged` while the list is
 * rebuilt. Prompts, confirmations and errors all go through `showDialog`, which holds at most one
 * inline dialog in `dialog`, and `closeDialog` drops it.
 */
#include "processor/PresetBrowsing.h"
#include "ui/NimbraAudioProcessorEditor.h"

using namespace nimbra::ui;

void NimbraAudioProcessorEditor::stepPreset (bool forward)
{
    const int count = static_cast<int> (presetEntries.size());
    // With no entries there is nothing to step to, so the count passed to nextId or previousId is
    // never zero.
    if (count == 0)
        return;
    const int selected = presetBox.getSelectedId();
    const int id = forward ? nimbra::PresetBrowsing::nextId (selected, count)
                           : nimbra::PresetBrowsing::previousId (selected, count);
    // The synchronous notification runs `comboBoxChanged` at once, so stepping loads the preset as
    // a click would.
    presetBox.setSelectedId (id, juce::sendNotificationSync);
}

void NimbraAudioProcessorEditor::timerCallback()
{
    // Polled by the timer: whenever the processor's current preset name differs from the box text,
    // the list and the selection are rebuilt.
    if (processor.currentPresetName() != presetBox.getText())
        refreshPresetList();
}

void NimbraAudioProcessorEditor::refreshPresetList()
{
    auto listing = nimbra::PresetBrowsing::list (processor, processor.userPresetDirectory());
    // Entry i becomes item id i + 1 below; ids start at 1 because a combo box uses id 0 for
    // "nothing selected".
    presetEntries = std::move (listing.entries);

    // Raised for the whole rebuild so that a notification arriving meanwhile is ignored by
    // `comboBoxChanged`.
    rebuildingPresetBox = true;
    presetBox.clear (juce::dontSendNotification);
    presetBox.addSectionHeading ("FACTORY");
    for (std::size_t i = 0; i < presetEntries.size(); ++i)
    {
        // The USER heading goes in front of the first user entry; if `firstUserIndex` matches no
        // index, no USER section appears.
        if (static_cast<int> (i) == listing.firstUserIndex)
        {
            presetBox.addSeparator();
            presetBox.addSectionHeading ("USER");
        }
        presetBox.addItem (presetEntries[i].name, static_cast<int> (i) + 1);
    }

    // A negative index means the current preset is not in the list, so its name is shown as text
    // with no item selected.
    if (listing.selectedIndex >= 0)
        presetBox.setSelectedId (listing.selectedIndex + 1, juce::dontSendNotification);
    else
        presetBox.setText (listing.currentName, juce::dontSendNotification);
    rebuildingPresetBox = false;
}

void NimbraAudioProcessorEditor::comboBoxChanged (juce::ComboBox* box)
{
    if (rebuildingPresetBox || box != &presetBox)
        return;

    // Selected id minus one gives the entry index; with only text shown the id is 0, so -1 is
    // passed. A non-empty message reports a failure.
    const auto message = nimbra::PresetBrowsing::choose (processor, presetEntries, presetBox.getSelectedId() - 1);
    if (message.isNotEmpty())
        showPresetError (message);
}

void NimbraAudioProcessorEditor::promptForPresetName()
{
    auto prompt = std::make_unique<InlineDialog> ("Save user preset", "Enter a name for the complete Nimbra state.",
                                                  InlineDialog::Icon::none);
    prompt->addTextField (processor.currentPresetName(), "Preset name");
    prompt->addButton ("Save", 1, { juce::KeyPress (juce::KeyPress::returnKey) });
    prompt->addButton ("Cancel", 0, { juce::KeyPress (juce::KeyPress::escapeKey) });
    // The raw pointer is kept because ownership moves into `showDialog`. The callback reads the
    // text before `closeDialog`, which destroys the dialog.
    auto* shown = prompt.get();
    showDialog (std::move (prompt), [this, shown] (int result) {
        const auto name = shown->getText();
        closeDialog();
        // Result 1 is Save (Return), 0 is Cancel (Escape); the first attempt never overwrites.
        if (result == 1)
            savePresetWithName (name, false);
    });
}

void NimbraAudioProcessorEditor::savePresetWithName (const juce::String& name, bool allowOverwrite)
{
    using nimbra::PresetBrowsing::SaveStep;
    const auto outcome = nimbra::PresetBrowsing::save (processor, processor.userPresetDirectory(), name, allowOverwrite);
    // A saved preset needs the list rebuilt so that it appears and is selected.
    if (outcome.step == SaveStep::saved)
    {
        refreshPresetList();
        return;
    }
    if (outcome.step == SaveStep::failed)
    {
        showPresetError (outcome.message);
        return;
    }

    // Any step other than saved or failed is treated as a clash, so the user is asked whether to
    // replace.
    auto question = std::make_unique<InlineDialog> ("Replace user preset?", outcome.message + " Replace it?",
                                                    InlineDialog::Icon::question);
    question->addButton ("Replace", 1, { juce::KeyPress (juce::KeyPress::returnKey) });
    question->addButton ("Cancel", 0, { juce::KeyPress (juce::KeyPress::escapeKey) });
    // `name` is captured by value because the answer arrives after this call has returned; Replace
    // retries the save with overwriting allowed.
    showDialog (std::move (question), [this, name] (int result) {
        closeDialog();
        if (result == 1)
            savePresetWithName (name, true);
    });
}

void NimbraAudioProcessorEditor::showPresetError (const juce::String& message)
{
    auto alert = std::make_unique<InlineDialog> ("Preset error", message, InlineDialog::Icon::warning);
    // The single OK button answers both Return and Escape.
    alert->addButton ("OK", 1, { juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey) });
    showDialog (std::move (alert), [this] (int) { closeDialog(); });
}

// The callbacks run only while the editor and their own dialog are alive: a
// dialog that is closed or replaced, or an editor the host has closed, drops
// its answer.
void NimbraAudioProcessorEditor::showDialog (std::unique_ptr<InlineDialog> newDialog, std::function<void (int)> onResult)
{
    // Any earlier dialog is closed first, so the editor holds one dialog at a time.
    closeDialog();
    dialog = std::move (newDialog);

    juce::Component::SafePointer<InlineDialog> safeDialog (dialog.get());
    juce::Component::SafePointer<NimbraAudioProcessorEditor> safeThis (this);
    dialog->show (*this, juce::ModalCallbackFunction::create ([safeThis, safeDialog, onResult] (int result) {
                      if (safeThis == nullptr || safeDialog == nullptr || safeThis->dialog.get() != safeDialog.getComponent())
                          return;
                      onResult (result);
                  }));
}

void NimbraAudioProcessorEditor::closeDialog()
{
    if (dialog == nullptr)
        return;
    // Moving the dialog out first leaves `dialog` null when `exitModalState` runs. The pending
    // callback's identity check then fails and the answer is dropped. The dialog is destroyed when
    // `closing` goes out of scope.
    auto closing = std::move (dialog);
    if (closing->isCurrentlyModal (false))
        closing->exitModalState (0);
}
