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

float fromText (const juce::String& text)
{
    const auto lower = text.trim().toLowerCase();
    const float multiplier = lower.contains ("khz") ? 1000.0f : 1.0f;
    const auto number = static_cast<float> (lower.getDoubleValue());
    return snapToLegal (number * multiplier);
}

} // namespace nimbra::cutoff
