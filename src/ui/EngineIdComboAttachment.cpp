/*
 * Links an integer parameter and a combo box in both directions. The parameter attachment calls
 * `parameterChanged` to update the box, and the box's listener sends user choices back.
 * `ignoreCallbacks` is raised during parameter-driven updates, so the box's own change events are
 * not echoed back to the parameter.
 */
#include "ui/EngineIdComboAttachment.h"

#include <cmath>

namespace nimbra::ui
{

EngineIdComboAttachment::EngineIdComboAttachment (juce::AudioProcessorValueTreeState& state,
                                                  const juce::String& parameterId, juce::ComboBox& comboBox,
                                                  NameFunction nameFunction)
    : box (comboBox), name (std::move (nameFunction))
{
    // For an unknown id nothing is bound and no listener is added; the destructor checks
    // `attachment` for the same reason.
    if (auto* parameter = state.getParameter (parameterId))
    {
        attachment = std::make_unique<juce::ParameterAttachment> (
            *parameter, [this] (float value) { parameterChanged (value); }, state.undoManager);
        box.addListener (this);
        // The initial update makes the box show the current value at once.
        attachment->sendInitialUpdate();
    }
}

EngineIdComboAttachment::~EngineIdComboAttachment()
{
    if (attachment != nullptr)
        box.removeListener (this);
}

void EngineIdComboAttachment::parameterChanged (float engineId)
{
    const juce::ScopedValueSetter<bool> ignoring (ignoreCallbacks, true);
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4; item id is then k + 1.
    const auto k = static_cast<int> (std::nearbyint (engineId)); // ties to even
    if (box.indexOfItemId (k + 1) >= 0)
    {
        box.setSelectedId (k + 1, juce::dontSendNotification);
    }
    else
    {
        // Id 0 clears the selection so the name returned for k can be shown as plain text.
        box.setSelectedId (0, juce::dontSendNotification);
        box.setText (name (k), juce::dontSendNotification);
    }
}

void EngineIdComboAttachment::comboBoxChanged (juce::ComboBox*)
{
    if (ignoreCallbacks)
        return;
    const auto selected = box.getSelectedId();
    // An id below 1 means only text is shown, which has no engine id to send.
    if (selected < 1)
        return;
    // Item id back to engine id: item 4 sends 3.
    attachment->setValueAsCompleteGesture (static_cast<float> (selected - 1));
}

} // namespace nimbra::ui
