#include "processor/CutoffMapping.h"

#include <cmath>

namespace nimbra::cutoff
{

float snapToLegal (float hz) noexcept
{
    // NaN falls through to the lower limit.
    if (! (hz >= minimumHz))
        return minimumHz;
    return std::min (maximumHz, hz);
}

float fromNormalised (float normalised) noexcept
{
    return std::pow (maximumHz / minimumHz, normalised) * minimumHz;
}

float toNormalised (float hz) noexcept
{
    return std::log (snapToLegal (hz) / minimumHz) / std::log (maximumHz / minimumHz);
}

juce::String toText (float hz)
{
    if (hz < 1000.0f)
        return juce::String (hz, hz < 100.0f ? 1 : 0) + " Hz";

    return juce::String (hz / 1000.0f, hz < 10000.0f ? 2 : 1) + " kHz";
}

namespace
{

// JUCE's number reader accumulates the exponent in an int, which overflows
// (and so may wrap to a small exponent) on texts like "2e4294967299". Any
// exponent of more than four digits already saturates a float, so longer
// digit runs are cut to "9999" before the text is read.
juce::String withBoundedExponent (const juce::String& text)
{
    auto p = text.getCharPointer();
    const auto skipSign = [&p] { if (*p == '-' || *p == '+') ++p; };

    p.incrementToEndOfWhitespace();
    skipSign();
    while (p.isDigit())
        ++p;
    if (*p == '.')
        ++p;
    while (p.isDigit())
        ++p;
    if (*p != 'e' && *p != 'E')
        return text;
    ++p;
    skipSign();
    while (*p == '0')
        ++p;

    const auto digitsStart = p;
    int digits = 0;
    while (p.isDigit())
    {
        ++p;
        ++digits;
    }
    if (digits <= 4)
        return text;
    return juce::String (text.getCharPointer(), digitsStart) + "9999" + juce::String (p);
}

} // namespace

float fromText (const juce::String& text)
{
    const auto lower = withBoundedExponent (text.trim().toLowerCase());
    const float multiplier = lower.contains ("khz") ? 1000.0f : 1.0f;
    const auto number = static_cast<float> (lower.getDoubleValue());
    return snapToLegal (number * multiplier);
}

} // namespace nimbra::cutoff
