#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace nimbra::ui
{

// Parses the embedded SVG named `resourceName`. Null when the name is empty
// or unknown, the resource is empty, or the SVG cannot be parsed.
std::unique_ptr<juce::Drawable> loadEmbeddedDrawable (const char* resourceName);

// The embedded typeface of the whole editor; null if it cannot be created.
juce::Typeface::Ptr loadEmbeddedTypeface();

} // namespace nimbra::ui
