// Fuzz target: the cutoff parameter's text-to-value parser.
//
// Any text the host or the editor's text box hands over must give a finite
// cutoff inside 10 Hz - 20 kHz, and the value must survive its own display
// text: parsing the text shown for it gives it back within the precision of
// the display (three significant digits).

#include "processor/CutoffMapping.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

[[noreturn]] void fail (const char* what, const juce::String& text, float value)
{
    std::fprintf (stderr, "cutoff text fuzz: %s for \"%s\" (value %g)\n", what, text.toRawUTF8(),
                  static_cast<double> (value));
    std::abort();
}

juce::String textFromBytes (const std::uint8_t* data, std::size_t size)
{
    const auto* chars = reinterpret_cast<const char*> (data);
    if (juce::CharPointer_UTF8::isValidString (chars, static_cast<int> (size)))
        return juce::String::fromUTF8 (chars, static_cast<int> (size));

    // Not UTF-8: take every byte as a code point of its own.
    juce::String text;
    text.preallocateBytes (size * 2);
    for (std::size_t i = 0; i < size; ++i)
        if (data[i] != 0)
            text += juce::String::charToString (static_cast<juce::juce_wchar> (data[i]));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;

    const auto text = textFromBytes (data, size);
    const float hz = nimbra::cutoff::fromText (text);
    if (! std::isfinite (hz) || hz < nimbra::cutoff::minimumHz || hz > nimbra::cutoff::maximumHz)
        fail ("value outside 10 Hz - 20 kHz", text, hz);

    const auto shown = nimbra::cutoff::toText (hz);
    const float again = nimbra::cutoff::fromText (shown);
    if (! (std::abs (again - hz) <= 0.01f * hz))
        fail ("display text does not parse back", shown, again);

    const float normalised = nimbra::cutoff::toNormalised (hz);
    if (! (normalised >= 0.0f && normalised <= 1.0f))
        fail ("normalised value outside 0-1", text, normalised);

    return 0;
}
