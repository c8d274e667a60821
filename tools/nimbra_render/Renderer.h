#pragma once

#include "Performance.h"
#include "RenderOptions.h"

#include "processor/NimbraAudioProcessor.h"

#include <functional>

namespace nimbra::render
{

struct RenderSettings
{
    double sampleRate = 48000.0;
    int blockSize = 256;
    TransportMode transport = TransportMode::playing;
    double maxTailSeconds = 30.0;
};

struct RenderResult
{
    juce::AudioBuffer<float> audio;   // two channels, as the processor writes them
    juce::int64 performanceSamples = 0; // samples up to the last event
    bool reachedSilence = false;      // the engine went dormant before the tail limit
};

// Called now and then with the samples rendered so far and the samples up to
// the last event (the tail that follows has no known length).
using ProgressCallback = std::function<void (juce::int64 done, juce::int64 performanceSamples)>;

// The sample on which an event at `seconds` is delivered.
juce::int64 sampleForTime (double seconds, double sampleRate) noexcept;

// Prepares the processor and plays the performance through processBlock,
// block by block, with every event on its own sample, then renders the
// release tail until the engine is dormant (at most maxTailSeconds after the
// last event). Trailing silence after the last event is trimmed.
RenderResult renderPerformance (NimbraAudioProcessor& processor, const Performance& performance,
                                const RenderSettings& settings, const ProgressCallback& progress = {});

} // namespace nimbra::render
