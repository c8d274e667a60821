/*
 * Maps the channel parameter and the depth of a click on a key to the strip's MIDI channel and
 * velocity.
 */
#include "plugin/standalone/StripMidi.h"

#include <algorithm>

namespace nimbra::standalone
{

int stripChannelFor (int channelParameter) noexcept
{
    return std::clamp (channelParameter, 1, 16);
}

float clickVelocity (float depth) noexcept
{
    constexpr float softest = 24.0f / 127.0f;
    // For example, depth 0.5 gives 24/127 + (103/127) * 0.5, about 0.594.
    const auto clamped = depth > 0.0f ? std::min (depth, 1.0f) : 0.0f; // NaN reads as the far end
    return softest + (1.0f - softest) * clamped;
}

} // namespace nimbra::standalone
