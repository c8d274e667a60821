#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <random>

namespace nimbra::test
{

// Moves one parameter as host automation does (a gesture around one change):
// to an end of its range one time in four, anywhere in between otherwise.
inline void setRandomValue (juce::AudioProcessorParameter& parameter, std::mt19937& random)
{
    const auto pick = std::uniform_int_distribution<int> (0, 7) (random);
    const float value = pick == 0 ? 0.0f : pick == 1 ? 1.0f : std::uniform_real_distribution<float> (0.0f, 1.0f) (random);
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (value);
    parameter.endChangeGesture();
}

// Automates one of the processor's parameters, chosen at random.
inline void automateRandomParameter (juce::AudioProcessor& processor, std::mt19937& random)
{
    const auto& parameters = processor.getParameters();
    if (parameters.isEmpty())
        return;
    const auto index = std::uniform_int_distribution<int> (0, parameters.size() - 1) (random);
    setRandomValue (*parameters.getUnchecked (index), random);
}

// Gives every parameter a random value.
inline void automateAllParameters (juce::AudioProcessor& processor, std::mt19937& random)
{
    for (auto* parameter : processor.getParameters())
        setRandomValue (*parameter, random);
}

} // namespace nimbra::test
