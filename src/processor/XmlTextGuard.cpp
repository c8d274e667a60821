/*
 * Screens the text bytes before they reach JUCE's XML reader: text that is not valid UTF-8 within
 * its length is refused, and so is any "<?" other than one at the very start of the document.
 */
#include "processor/XmlTextGuard.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <limits>
#include <string_view>

namespace nimbra
{

bool isSafeForXmlReader (const char* text, std::size_t length)
{
    if (text == nullptr || length == 0)
        return true;

    // The length is capped at the largest int, because the UTF-8 check takes an int size.
    const auto size = static_cast<int> (juce::jmin (length, static_cast<std::size_t> (std::numeric_limits<int>::max())));
    if (! juce::CharPointer_UTF8::isValidString (text, size))
        return false;

    // The view ends at the first null byte, if there is one.
    const std::string_view view (text, ::strnlen (text, static_cast<std::size_t> (size)));
    std::size_t from = 0;
    const auto first = view.find ("<?");
    // A "<?" is allowed only when it is the first character that is not white space: "
    // <?xml?><A/>" passes, while "<A/><?x?>" is refused.
    if (first != std::string_view::npos && first == view.find_first_not_of (" \t\r\n"))
    {
        const auto close = view.find ("?>", first + 2);
        from = close == std::string_view::npos ? view.size() : close + 2;
    }
    return view.find ("<?", from) == std::string_view::npos;
}

} // namespace nimbra
