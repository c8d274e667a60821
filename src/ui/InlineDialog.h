#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace nimbra::ui
{

// A modal dialog drawn inside the editor window instead of as a window of
// its own: hosts do not always pass keys to extra windows that a plug-in
// opens, and a separate window can end up behind the host's. It dims the
// editor, shows a title, a message, an optional text field and its buttons,
// and leaves its modal state with the result of the button pressed (Return
// and Escape press the buttons registered for them).
class InlineDialog : public juce::Component
{
public:
    enum class Icon
    {
        none,
        warning,
        question
    };

    InlineDialog (const juce::String& title, const juce::String& message, Icon icon);

    void addTextField (const juce::String& initialText, const juce::String& label);
    void addButton (const juce::String& text, int result, std::vector<juce::KeyPress> shortcuts);

    juce::TextEditor* getTextField() noexcept { return field.get(); }
    juce::String getText() const { return field != nullptr ? field->getText() : juce::String(); }
    juce::TextButton* getButton (const juce::String& text);
    const juce::String& getMessage() const noexcept { return message; }

    // Fills the parent, takes the keyboard focus for its field (or itself)
    // and enters the modal state; `callback` receives the result.
    void show (juce::Component& parent, juce::ModalComponentManager::Callback* callback);

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void parentSizeChanged() override;

private:
    struct Choice
    {
        std::unique_ptr<juce::TextButton> button;
        int result;
        std::vector<juce::KeyPress> shortcuts;
    };

    juce::Rectangle<int> boxBounds() const;
    int messageHeight() const;
    juce::Font font (float height) const;

    juce::String message;
    Icon icon;
    std::unique_ptr<juce::TextEditor> field;
    juce::String fieldLabel;
    std::vector<Choice> choices;
};

} // namespace nimbra::ui
