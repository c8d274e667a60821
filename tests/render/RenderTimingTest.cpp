#include "Performance.h"
#include "ProcessorSetup.h"
#include "RenderTestSupport.h"
#include "Renderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nimbra::render
{
namespace
{

constexpr double defaultRate = 48000.0;

Performance notesAt (std::initializer_list<std::pair<double, int>> onsets, double length)
{
    Performance p;
    for (const auto& [seconds, key] : onsets)
    {
        p.events.push_back ({ seconds, juce::MidiMessage::noteOn (1, key, (juce::uint8) 100) });
        p.events.push_back ({ seconds + length, juce::MidiMessage::noteOff (1, key) });
    }
    return p;
}

RenderResult renderWith (const Performance& p, int blockSize, const juce::String& program = "0")
{
    NimbraAudioProcessor processor;
    RenderOptions sound;
    sound.program = program;
    EXPECT_TRUE (configureProcessor (processor, sound).ok());

    RenderSettings settings;
    settings.sampleRate = defaultRate;
    settings.blockSize = blockSize;
    settings.transport = TransportMode::none;
    settings.maxTailSeconds = 5.0;
    return renderPerformance (processor, p, settings);
}

// First sample at or after `from` whose level exceeds a small threshold.
juce::int64 onsetAfter (const juce::AudioBuffer<float>& audio, juce::int64 from)
{
    for (auto i = from; i < audio.getNumSamples(); ++i)
        if (std::abs (audio.getSample (0, (int) i)) > 1.0e-3f)
            return i;
    return -1;
}

// Fundamental by autocorrelation over a stretch of steady sound.
double pitchOf (const juce::AudioBuffer<float>& audio, int start, int length, double rate = defaultRate)
{
    const float* x = audio.getReadPointer (0) + start;
    int bestLag = 0;
    double best = 0.0;
    const int minLag = (int) (rate / 2000.0), maxLag = (int) (rate / 40.0);
    std::vector<double> r ((size_t) maxLag + 2);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag)
    {
        double sum = 0.0;
        for (int i = 0; i < length; ++i)
            sum += (double) x[i] * x[i + lag];
        r[(size_t) lag] = sum;
    }
    // The first strong peak (within 90 % of the largest) is the period.
    for (int lag = minLag; lag <= maxLag; ++lag)
        best = std::max (best, r[(size_t) lag]);
    for (int lag = minLag; lag <= maxLag; ++lag)
        if (r[(size_t) lag] >= 0.9 * best && r[(size_t) lag] >= r[(size_t) lag - 1] && r[(size_t) lag] >= r[(size_t) lag + 1])
        {
            bestLag = lag;
            break;
        }
    if (bestLag == 0)
        return 0.0;

    // Parabolic refinement of the peak.
    const double a = r[(size_t) bestLag - 1], b = r[(size_t) bestLag], c = r[(size_t) bestLag + 1];
    const double shift = 0.5 * (a - c) / (a - 2.0 * b + c);
    return rate / (bestLag + shift);
}

// Cents between a measured frequency and a key's pitch class (octave
// placement belongs to the program's oscillator ranges).
double pitchClassErrorCents (double frequency, int key)
{
    const double cents = 1200.0 * std::log2 (frequency / (440.0 * std::pow (2.0, (key - 69) / 12.0)));
    return cents - 1200.0 * std::round (cents / 1200.0);
}

struct TimingCase
{
    double sampleRate;
    int blockSize;
};

class RenderTiming : public ::testing::TestWithParam<TimingCase>
{
};

// Both notes start from a dormant engine, which wakes on the note's own
// sample: nothing sounds before it and the first rendered internal sample is
// centred on it. The level passes 1e-3 within a few samples (the envelope's
// rise), so onsets are checked to the sample with a margin of 8.
TEST_P (RenderTiming, NotesStartOnTheirSamplesWithTheirPitch)
{
    const auto sampleRate = GetParam().sampleRate;
    const auto blockSize = GetParam().blockSize;
    const auto result = [&]
    {
        NimbraAudioProcessor processor;
        RenderOptions sound;
        sound.program = "Pulse Lead";
        EXPECT_TRUE (configureProcessor (processor, sound).ok());
        RenderSettings settings;
        settings.sampleRate = sampleRate;
        settings.blockSize = blockSize;
        settings.transport = TransportMode::none;
        return renderPerformance (processor, notesAt ({ { 0.25, 57 }, { 1.5, 69 } }, 0.5), settings);
    }();
    ASSERT_TRUE (result.reachedSilence);

    const auto event1 = sampleForTime (0.25, sampleRate), event2 = sampleForTime (1.5, sampleRate);
    for (juce::int64 i = 0; i < event1; ++i)
        ASSERT_EQ (result.audio.getSample (0, (int) i), 0.0f) << i;

    const auto onset1 = onsetAfter (result.audio, 0);
    const auto onset2 = onsetAfter (result.audio, sampleForTime (1.25, sampleRate));
    EXPECT_GE (onset1, event1);
    EXPECT_LE (onset1, event1 + 8);
    EXPECT_GE (onset2, event2);
    EXPECT_LE (onset2, event2 + 8);

    // Stereo output carries the mono signal twice.
    for (int i = 0; i < result.audio.getNumSamples(); i += 97)
        ASSERT_EQ (result.audio.getSample (0, i), result.audio.getSample (1, i));

    const int window = (int) (0.1 * sampleRate);
    const double low = pitchOf (result.audio, (int) event1 + window, window, sampleRate);
    const double high = pitchOf (result.audio, (int) event2 + window, window, sampleRate);
    EXPECT_NEAR (pitchClassErrorCents (low, 57), 0.0, 15.0) << low;
    EXPECT_NEAR (pitchClassErrorCents (high, 69), 0.0, 15.0) << high;
    EXPECT_NEAR (high / low, 2.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlocks, RenderTiming,
                          ::testing::Values (TimingCase { 48000.0, 256 }, TimingCase { 44100.0, 64 },
                                             TimingCase { 96000.0, 1000 }));

// The same input renders the same samples, whatever the block size: every
// event is handled on its own sample.
TEST (RenderDeterminism, SameInputSameSamplesForAnyBlockSize)
{
    const auto phrase = makeDemoPhrase (140.0);
    const auto reference = renderWith (phrase, 256);
    ASSERT_GT (reference.audio.getMagnitude (0, 0, reference.audio.getNumSamples()), 0.01f);

    for (int blockSize : { 256, 1, 100, 1000 })
    {
        const auto other = renderWith (phrase, blockSize);
        ASSERT_EQ (other.audio.getNumSamples(), reference.audio.getNumSamples()) << blockSize;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < reference.audio.getNumSamples(); ++i)
                ASSERT_EQ (other.audio.getSample (ch, i), reference.audio.getSample (ch, i)) << blockSize << " " << i;
    }
}

// A note that is never released keeps the engine awake: the tail stops at
// the bound. A released one ends when the engine goes dormant.
TEST (RenderTail, BoundedAndEndsAtDormancy)
{
    Performance held;
    held.events.push_back ({ 0.1, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
    const auto cut = renderWith (held, 256);
    EXPECT_FALSE (cut.reachedSilence);
    EXPECT_EQ (cut.audio.getNumSamples(), cut.performanceSamples + (juce::int64) (5.0 * defaultRate));

    const auto released = renderWith (notesAt ({ { 0.1, 60 } }, 0.2), 256);
    EXPECT_TRUE (released.reachedSilence);
    EXPECT_LT (released.audio.getNumSamples(), released.performanceSamples + (juce::int64) (5.0 * defaultRate));
    // Trimmed to the last sound: the final sample is not silent.
    EXPECT_NE (released.audio.getSample (0, released.audio.getNumSamples() - 1), 0.0f);
}

// While a note sounds, the engine keeps 72 to 111 internal samples (at
// 39215.686 Hz) buffered; the rate converter's 64-tap kernel reaches 32 of
// them ahead of its centre. An event's first rendered sample therefore enters
// the kernel 8 to 47 internal samples after the event (10-58 samples at
// 48 kHz, depending on the phase of the 40-sample internal block) and reaches
// its centre 32 internal samples later: 1.0-2.0 ms of latency. Measured
// against the same render without the event, over all block phases.
TEST (RenderLatency, EventsDuringASoundActAfterTheLookAhead)
{
    const double internalRate = 39215.686274509804;
    for (int offset = 0; offset < 60; offset += 3)
    {
        const double eventTime = 0.5 + offset / defaultRate;
        Performance base;
        base.events.push_back ({ 0.1, juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100) });
        base.events.push_back ({ 1.0, juce::MidiMessage::noteOff (1, 48) });
        auto changed = base;
        changed.events.insert (changed.events.begin() + 1, { eventTime, juce::MidiMessage::noteOn (1, 55, (juce::uint8) 100) });

        const auto a = renderWith (base, 256), b = renderWith (changed, 256);
        const auto event = sampleForTime (eventTime, defaultRate);
        juce::int64 firstDifference = -1;
        for (int i = 0; i < juce::jmin (a.audio.getNumSamples(), b.audio.getNumSamples()); ++i)
            if (a.audio.getSample (0, i) != b.audio.getSample (0, i))
            {
                firstDifference = i;
                break;
            }

        const auto delay = firstDifference - event;
        EXPECT_GE (delay, (juce::int64) std::floor (8 / internalRate * defaultRate)) << offset;
        EXPECT_LE (delay, (juce::int64) std::ceil (48 / internalRate * defaultRate)) << offset;
    }
}

} // namespace
} // namespace nimbra::render
