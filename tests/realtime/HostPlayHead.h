#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace nimbra::test
{

// A host's play head as the test drives it: with or without a position, a
// transport that plays or stands, a tempo (any value: the processor
// validates it) and a musical position that advances with the rendered
// samples. Read and written by the thread that calls processBlock only.
class HostPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        if (hasPpq)
            info.setPpqPosition (ppq);
        return info;
    }

    void advance (int numSamples, double sampleRate)
    {
        if (playing && sampleRate > 0.0)
            ppq += numSamples / sampleRate * bpm / 60.0;
    }

    bool hasPosition = true;
    bool playing = true;
    bool hasPpq = true;
    double bpm = 120.0;
    double ppq = 0.0;
};

} // namespace nimbra::test
