#pragma once

#include <cstddef>

namespace nimbra
{

// Whether JUCE's XML reader can be given `text` (the bytes of a document,
// not necessarily null-terminated) without harm. It reads past the end of a
// text holding malformed UTF-8 (a lead byte announcing more continuation
// bytes than follow), and it never finishes on a processing instruction
// followed by text inside an element ("<A><?x?>b</A>"). Our writers emit only
// the leading declaration, so any further "<?" is refused.
bool isSafeForXmlReader (const char* text, std::size_t length);

} // namespace nimbra
