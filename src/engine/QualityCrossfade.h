#pragma once

#include <algorithm>
#include <cstdint>

namespace nimbra
{

// Hides a change of filter quality while the engine renders: the output
// fades to silence over `fadeLength` internal samples (78 once prepared),
// the filter is reconfigured at the bottom of the fade, and the output fades
// back in. A request arriving during the fade-in reverses it from its
// current gain.
struct QualityCrossfade
{
    enum State : std::uint8_t
    {
        idle = 0,
        fadingOut = 1,
        fadingIn = 2
    };

    std::uint8_t currentQuality = 1;
    std::uint8_t pendingQuality = 1;
    std::uint8_t fadeState = idle;
    float fadeGain = 1.0f;
    float fadeStep = 0.0f;
    std::int32_t fadeLength = 1;
    std::int32_t fadeRemaining = 0;

    // The quality was applied at once: no fade in progress.
    void snap (std::uint8_t quality) noexcept
    {
        currentQuality = pendingQuality = quality;
        fadeGain = 1.0f;
        fadeStep = 0.0f;
        fadeRemaining = 0;
        fadeState = idle;
    }

    // Once per internal block, before its samples.
    void beginBlock (std::uint8_t requested) noexcept
    {
        pendingQuality = requested;

        if (pendingQuality != currentQuality && fadeState != fadingOut)
            startFadeOut (fadeGain);
    }

    // Once per internal sample: returns the gain for this sample. When it
    // sets `switchQuality`, the caller must configure the filter for
    // `pendingQuality` before the next sample.
    float next (bool& switchQuality) noexcept
    {
        switchQuality = false;

        if (fadeRemaining <= 0)
            return fadeGain;

        fadeGain += fadeStep;

        if (--fadeRemaining > 0)
            return fadeGain;

        if (fadeState == fadingOut)
        {
            fadeGain = 0.0f;
            switchQuality = true;
            currentQuality = pendingQuality;
            fadeState = fadingIn;
            fadeRemaining = std::max (1, fadeLength);
            fadeStep = 1.0f / static_cast<float> (fadeRemaining);
            return 0.0f;
        }

        if (fadeState == fadingIn)
        {
            fadeState = idle;
            fadeGain = 1.0f;
            fadeStep = 0.0f;

            if (currentQuality != pendingQuality)
                startFadeOut (1.0f);

            return 1.0f;
        }

        return fadeGain;
    }

private:
    void startFadeOut (float fromGain) noexcept
    {
        fadeState = fadingOut;
        fadeRemaining = std::max (1, fadeLength);
        fadeStep = (0.0f - fromGain) / static_cast<float> (fadeRemaining);
    }
};

} // namespace nimbra
