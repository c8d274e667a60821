#pragma once

#include "RenderOptions.h"
#include "TempoMap.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace nimbra::render
{

// The emulated host's play head: reports tempo, play state and position of
// the block being rendered, following a tempo map.
class RenderPlayHead final : public juce::AudioPlayHead
{
public:
    RenderPlayHead (const TempoMap& tempoMap, double sampleRate, bool playing)
        : tempo (tempoMap), rate (sampleRate), isPlaying (playing)
    {
    }

    // The renderer calls this before each block.
    void setBlockStart (juce::int64 samplePosition) noexcept { blockStart = samplePosition; }

    juce::Optional<PositionInfo> getPosition() const override
    {
        const double seconds = static_cast<double> (blockStart) / rate;

        PositionInfo info;
        info.setIsPlaying (isPlaying);
        info.setBpm (tempo.bpmAtSeconds (seconds));
        info.setTimeInSamples (blockStart);
        info.setTimeInSeconds (seconds);
        info.setPpqPosition (tempo.ppqAtSeconds (seconds));
        info.setTimeSignature (TimeSignature { 4, 4 });
        return info;
    }

private:
    const TempoMap& tempo;
    double rate;
    bool isPlaying;
    juce::int64 blockStart = 0;
};

} // namespace nimbra::render
