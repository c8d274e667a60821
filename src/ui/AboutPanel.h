#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace nimbra::ui
{

// The ten lines of the About box.
juce::StringArray aboutLines();

// The support address the About box links to.
extern const char* const supportAddress;

// The About box's content (360 x 270): title, credits, support link and a
// "Close" button that calls `onClose`.
std::unique_ptr<juce::Component> createAboutPanel (std::function<void()> onClose);

} // namespace nimbra::ui
