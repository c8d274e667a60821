/*
 * Looks up resources compiled into the binary by name and turns them into a drawable or a
 * typeface, returning null as soon as a lookup or conversion step fails.
 */
#include "ui/EmbeddedResources.h"

#include "ui/DrawnGlyphs.h"

#include <BinaryData.h>

namespace nimbra::ui
{

std::unique_ptr<juce::Drawable> loadEmbeddedDrawable (const char* resourceName)
{
    // A null or empty name returns before any lookup.
    if (resourceName == nullptr || *resourceName == 0)
        return {};

    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);
    if (data == nullptr || size <= 0)
        return {};

    return juce::Drawable::createFromImageData (data, static_cast<std::size_t> (size));
}

juce::Typeface::Ptr loadEmbeddedTypeface()
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("din1451alt_ttf", size);
    if (data == nullptr || size <= 0)
        return {};
    auto typeface = juce::Typeface::createSystemTypefaceFor (data, static_cast<std::size_t> (size));
    // The typeface gets extra drawn glyphs added before it is returned.
    if (typeface != nullptr)
        addDrawnGlyphs (*typeface);
    return typeface;
}

} // namespace nimbra::ui
