/*
 * Helpers shared by the processor tests. They read and write parameters in plain units through the
 * parameter tree, and they gather every ranged parameter's current or default plain value into a
 * map keyed by ID. They also run a single prepared audio block and capture the blob from
 * getStateInformation, so tests can compare states byte for byte.
 */
#pragma once

#include "processor/NimbraAudioProcessor.h"

#include <gtest/gtest.h>

namespace nimbra::test
{

inline float plainValue (NimbraAudioProcessor& p, const juce::String& id)
{
    auto* parameter = p.getParameterTree().getParameter (id);
    EXPECT_NE (parameter, nullptr) << id;
    // A missing ID fails the test but still returns 0, so the caller can go on comparing.
    return parameter == nullptr ? 0.0f : parameter->convertFrom0to1 (parameter->getValue());
}

inline void setPlainValue (NimbraAudioProcessor& p, const juce::String& id, float value)
{
    auto* parameter = p.getParameterTree().getParameter (id);
    // ASSERT_NE returns from this void helper when the ID is missing, so the null pointer is never
    // used.
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Every parameter's plain value, keyed by ID.
inline std::map<juce::String, float> allValues (NimbraAudioProcessor& p)
{
    std::map<juce::String, float> values;
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->paramID] = ranged->convertFrom0to1 (ranged->getValue());
    return values;
}

inline std::map<juce::String, float> defaultValues (NimbraAudioProcessor& p)
{
    std::map<juce::String, float> values;
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->paramID] = ranged->convertFrom0to1 (ranged->getDefaultValue());
    return values;
}

// Lets the audio thread take the pending engine reset, as a block would.
// (Preparing also clears the restored-state guard.)
inline void runOneBlock (NimbraAudioProcessor& p)
{
    // The buffer below uses the same 64 samples as this preparation, so the block stays within the
    // prepared size.
    p.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
}

inline juce::MemoryBlock saveState (NimbraAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

} // namespace nimbra::test
