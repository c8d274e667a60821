/*
 * Plays a performance through the processor in fixed blocks and collects the output in one growing
 * two-channel buffer. Before each block it gathers the events whose sample falls inside that block
 * and moves the play head to the block start, then calls processBlock. The loop ends once every
 * event is delivered, the last event's sample has passed and the engine reports dormant, or at the
 * tail limit. Afterwards the processor is released, the play head detached and the buffer trimmed
 * after the last non-zero sample.
 */
#include "Renderer.h"

#include "RenderPlayHead.h"

#include <cmath>

namespace nimbra::render
{

// Rounds to the nearest sample: 0.5 s at 48000 Hz is sample 24000, and 0.00001 s gives 0.48,
// rounded to sample 0.
juce::int64 sampleForTime (double seconds, double sampleRate) noexcept
{
    return static_cast<juce::int64> (std::llround (seconds * sampleRate));
}

RenderResult renderPerformance (NimbraAudioProcessor& processor, const Performance& performance,
                                const RenderSettings& settings, const ProgressCallback& progress)
{
    const double rate = settings.sampleRate;
    // A block size below 1 would give zero-length blocks and the position would never advance, so
    // it is raised to 1.
    const int blockSize = juce::jmax (1, settings.blockSize);

    RenderPlayHead playHead (performance.tempoMap, rate, settings.transport == TransportMode::playing);
    // The play head lives on this stack frame, so it must be detached before the function returns.
    processor.setPlayHead (settings.transport == TransportMode::none ? nullptr : &playHead);
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    RenderResult result;
    const auto& events = performance.events;
    const juce::int64 lastEventSample = sampleForTime (performance.endSeconds(), rate);
    // The +1 makes the last event's own sample part of the render: an event at 1 s at 48000 Hz
    // lands on sample 48000, giving 48001 samples.
    result.performanceSamples = lastEventSample + 1;

    // Rounded up: a 30 s cap at 44100 Hz allows 1323000 tail samples.
    const auto tailLimit = static_cast<juce::int64> (std::ceil (settings.maxTailSeconds * rate));
    const juce::int64 totalLimit = result.performanceSamples + tailLimit;

    // Room for the events and a short tail up front; grows by doubling and is
    // trimmed at the end.
    result.audio.setSize (2, static_cast<int> (juce::jmin (totalLimit, result.performanceSamples + static_cast<juce::int64> (rate * 4))),
                          false, true, false);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    size_t nextEvent = 0;
    juce::int64 position = 0;
    juce::int64 lastSound = -1;   // last sample that was not exactly 0
    juce::int64 lastProgressReport = 0;

    while (position < totalLimit)
    {
        // The last block may be shorter, so the render stops exactly at totalLimit.
        const auto length = static_cast<int> (juce::jmin<juce::int64> (blockSize, totalLimit - position));
        block.setSize (2, length, false, false, true);

        midi.clear();
        // Events are taken in order and the scan stops at the first one past the block, so they
        // must be sorted by time; an event whose sample lies before the block start is clamped to
        // offset 0.
        while (nextEvent < events.size())
        {
            const auto at = sampleForTime (events[nextEvent].seconds, rate);
            if (at >= position + length)
                break;
            midi.addEvent (events[nextEvent].message, static_cast<int> (juce::jmax<juce::int64> (0, at - position)));
            ++nextEvent;
        }

        // Set before processBlock so getPosition reports the start of this block.
        playHead.setBlockStart (position);
        processor.processBlock (block, midi);

        if (position + length > result.audio.getNumSamples())
        {
            // Doubles the buffer, capped at totalLimit: a 240000-sample buffer that needs 240256
            // grows to 480000; existing audio is kept and the new space cleared.
            const auto grown = juce::jmin (totalLimit, juce::jmax (position + length, 2 * static_cast<juce::int64> (result.audio.getNumSamples())));
            result.audio.setSize (2, static_cast<int> (grown), true, true, false);
        }

        for (int ch = 0; ch < 2; ++ch)
            result.audio.copyFrom (ch, static_cast<int> (position), block, ch, 0, length);

        // Scans each block backwards for its last sample that is not exactly zero in either
        // channel; even tiny residual values count as sound.
        for (int i = length; --i >= 0;)
        {
            if (block.getSample (0, i) != 0.0f || block.getSample (1, i) != 0.0f)
            {
                lastSound = position + i;
                break;
            }
        }

        position += length;

        // Reports at most about every quarter second of audio, i.e. every 12000 samples at 48000
        // Hz.
        if (progress && position - lastProgressReport >= static_cast<juce::int64> (rate / 4))
        {
            progress (position, result.performanceSamples);
            lastProgressReport = position;
        }

        if (nextEvent >= events.size() && position >= result.performanceSamples
            && processor.getEngine().isDormant())
        {
            result.reachedSilence = true;
            break;
        }
    }

    processor.releaseResources();
    processor.setPlayHead (nullptr);

    // A final report after the loop, so progress also sees the end point whether or not it fell on
    // a quarter-second step.
    if (progress)
        progress (position, result.performanceSamples);

    // Keep everything up to the last event and the sounding tail after it.
    const auto keep = juce::jmin (position, juce::jmax (result.performanceSamples, lastSound + 1));
    // Keeps at least the samples up to the last event and extends to the last sounding sample,
    // never past what was rendered: with 48001 performance samples and sound until 60000, 60001
    // are kept.
    result.audio.setSize (2, static_cast<int> (keep), true, false, false);
    return result;
}

} // namespace nimbra::render
