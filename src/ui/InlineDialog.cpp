/*
 * An in-window modal dialog that covers its whole parent and draws a centred box. The box's height
 * comes from fixed sizes plus the wrapped message height. `boxBounds`, `resized` and `paint` walk
 * the same vertical steps, so a change to one spacing must be made in all three. Buttons are
 * registered with a result and shortcut keys; a click or a matching key leaves the modal state
 * with that result, which reaches the callback given to `show`.
 */
#include "ui/InlineDialog.h"

#include "ui/NimbraLookAndFeel.h"
#include "ui/SkinRegistry.h"

namespace nimbra::ui
{

namespace
{
// Fixed pixel sizes of the box and its parts; the box height is derived in `boxBounds`.
constexpr int boxWidth = 380;
constexpr int margin = 18;
constexpr int titleHeight = 26;
constexpr int fieldHeight = 26;
constexpr int fieldLabelHeight = 16;
constexpr int buttonHeight = 26;
constexpr int buttonWidth = 86;
constexpr int iconSize = 30;
} // namespace

InlineDialog::InlineDialog (const juce::String& title, const juce::String& text, Icon kind)
    : message (text), icon (kind)
{
    setName (title);
    setTitle (title);
    // Keyboard focus lets `keyPressed` see Return and Escape when the dialog has no text field.
    setWantsKeyboardFocus (true);
    setAccessible (true);
}

void InlineDialog::addTextField (const juce::String& initialText, const juce::String& label)
{
    // A second call replaces the earlier field, which is destroyed.
    field = std::make_unique<juce::TextEditor> ("name");
    field->setText (initialText, false);
    field->setTitle (label);
    field->setJustification (juce::Justification::centredLeft);
    // The text editor handles Return and Escape itself, so they are passed on to the dialog's
    // shortcuts here.
    field->onReturnKey = [this] { keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); };
    field->onEscapeKey = [this] { keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); };
    fieldLabel = label;
    addAndMakeVisible (*field);
    resized();
}

void InlineDialog::addButton (const juce::String& text, int result, std::vector<juce::KeyPress> shortcuts)
{
    auto button = std::make_unique<juce::TextButton> (text);
    button->getProperties().set (StyleProperty::secondaryAction, true);
    button->setWantsKeyboardFocus (true);
    // A click leaves the modal state with this button's result.
    button->onClick = [this, result] { exitModalState (result); };
    addAndMakeVisible (*button);
    // Add order matters: `resized` places the last-added button rightmost, and `keyPressed`
    // honours the first matching shortcut.
    choices.push_back ({ std::move (button), result, std::move (shortcuts) });
    resized();
}

juce::TextButton* InlineDialog::getButton (const juce::String& text)
{
    // Returns the first button with matching text, or null.
    for (auto& choice : choices)
        if (choice.button->getButtonText() == text)
            return choice.button.get();
    return nullptr;
}

void InlineDialog::show (juce::Component& parent, juce::ModalComponentManager::Callback* callback)
{
    parent.addAndMakeVisible (*this);
    // Covering the whole parent lets the dim layer cover the editor and catch clicks outside the
    // box.
    setBounds (parent.getLocalBounds());
    toFront (false);
    // The focus goes to the dialog once it is on screen (the editor may not
    // be yet, while a host is still opening it).
    enterModalState (isShowing(), callback, false);
    // Selecting the prefilled text lets typing replace it.
    if (field != nullptr)
        field->selectAll();
    if (isShowing())
    {
        if (field != nullptr)
            field->grabKeyboardFocus();
        else
            grabKeyboardFocus();
    }
}

void InlineDialog::parentSizeChanged()
{
    // Keeps covering the parent when the editor is resized.
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}

juce::Font InlineDialog::font (float height) const
{
    // Falls back to a default font under any other look and feel.
    if (auto* nimbra = dynamic_cast<NimbraLookAndFeel*> (&getLookAndFeel()))
        return nimbra->regularFont (height);
    return juce::Font (height);
}

int InlineDialog::messageHeight() const
{
    // 380 - 36 = 344 pixels of text width, or 302 with an icon (30 + 12 removed).
    const auto textWidth = boxWidth - 2 * margin - (icon != Icon::none ? iconSize + 12 : 0);
    juce::AttributedString text (message);
    text.setFont (font (14.0f));
    juce::TextLayout layout;
    layout.createLayout (text, static_cast<float> (textWidth));
    // With an icon the message is at least 30 tall, so a one-line message of 17 pixels still gets
    // 30.
    return juce::jmax (static_cast<int> (std::ceil (layout.getHeight())), icon != Icon::none ? iconSize : 0);
}

juce::Rectangle<int> InlineDialog::boxBounds() const
{
    // Without a field and with a 30-pixel message: 18 + 26 + 6 + 30 + 14 + 26 + 18 = 138; a field
    // adds 16 + 26 + 12 = 54.
    auto height = margin + titleHeight + 6 + messageHeight() + 14 + buttonHeight + margin;
    if (field != nullptr)
        height += fieldLabelHeight + fieldHeight + 12;
    return juce::Rectangle<int> (boxWidth, height).withCentre (getLocalBounds().getCentre());
}

void InlineDialog::resized()
{
    auto box = boxBounds().reduced (margin);
    box.removeFromTop (titleHeight + 6 + messageHeight() + 14);
    if (field != nullptr)
    {
        box.removeFromTop (fieldLabelHeight);
        field->setBounds (box.removeFromTop (fieldHeight));
        field->setFont (font (15.0f));
        box.removeFromTop (12);
    }
    auto buttons = box.removeFromTop (buttonHeight);
    // Buttons fill from the right edge with 8-pixel gaps: Save then Cancel puts Cancel rightmost
    // and Save to its left.
    for (auto it = choices.rbegin(); it != choices.rend(); ++it)
    {
        it->button->setBounds (buttons.removeFromRight (buttonWidth));
        buttons.removeFromRight (8);
    }
}

void InlineDialog::paint (juce::Graphics& g)
{
    const auto& p = SkinRegistry::active().palette;
    // The translucent black fills the whole dialog, dimming the editor behind the box.
    g.fillAll (juce::Colours::black.withAlpha (0.45f));

    const auto box = boxBounds().toFloat();
    g.setColour (p.comboFill);
    g.fillRoundedRectangle (box, 8.0f);
    g.setColour (p.outline);
    g.drawRoundedRectangle (box.reduced (0.75f), 8.0f, 1.5f);

    auto area = boxBounds().reduced (margin);
    g.setColour (p.comboText);
    g.setFont (font (18.0f));
    g.drawText (getName(), area.removeFromTop (titleHeight), juce::Justification::centredLeft, true);
    area.removeFromTop (6);

    auto text = area.removeFromTop (messageHeight());
    if (icon != Icon::none)
    {
        // A 30-pixel square at the message's left, with 12 more pixels skipped before the text.
        const auto mark = text.removeFromLeft (iconSize).withHeight (iconSize).toFloat();
        text.removeFromLeft (12);
        g.setColour (p.accent);
        if (icon == Icon::warning)
        {
            juce::Path triangle;
            triangle.addTriangle (mark.getCentreX(), mark.getY() + 1.0f, mark.getRight() - 1.0f, mark.getBottom() - 2.0f,
                                  mark.getX() + 1.0f, mark.getBottom() - 2.0f);
            g.strokePath (triangle, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved));
        }
        else
        {
            g.drawEllipse (mark.reduced (1.5f), 2.0f);
        }
        g.setFont (font (17.0f));
        // The "!" is moved down 2 pixels to sit inside the triangle.
        g.drawText (icon == Icon::warning ? "!" : "?", mark.translated (0.0f, icon == Icon::warning ? 2.0f : 0.0f),
                    juce::Justification::centred, false);
    }

    juce::AttributedString attributed (message);
    attributed.setFont (font (14.0f));
    attributed.setColour (p.comboText);
    juce::TextLayout layout;
    // The wrap width equals the width used in `messageHeight`, so the drawn text fits the height
    // reserved for it.
    layout.createLayout (attributed, static_cast<float> (text.getWidth()));
    layout.draw (g, text.toFloat());

    if (field != nullptr)
    {
        // Only the label is painted here; the text field itself is placed by `resized`.
        area.removeFromTop (14);
        g.setColour (p.comboText.withMultipliedAlpha (0.75f));
        g.setFont (font (12.0f));
        g.drawText (fieldLabel, area.removeFromTop (fieldLabelHeight), juce::Justification::centredLeft, true);
    }
}

bool InlineDialog::keyPressed (const juce::KeyPress& key)
{
    for (auto& choice : choices)
        for (const auto& shortcut : choice.shortcuts)
            if (shortcut == key)
            {
                exitModalState (choice.result);
                return true;
            }
    // Keys without a registered shortcut return false so they go on to other handlers.
    return false;
}

} // namespace nimbra::ui
