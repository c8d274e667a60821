#pragma once

#include "processor/NimbraAudioProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace nimbra::fuzz
{

[[noreturn]] inline void fail (const char* target, const char* what)
{
    std::fprintf (stderr, "%s: %s\n", target, what);
    std::abort();
}

// One processor for the whole fuzzing run (building one per input would be
// far too slow), with JUCE's message manager that its parameter tree needs.
// Every input starts from the same default state.
class SharedProcessor
{
public:
    static SharedProcessor& get()
    {
        static SharedProcessor instance;
        return instance;
    }

    NimbraAudioProcessor& processor() { return *proc; }

    // Back to the default state (and its engine reset), as if just built.
    void restoreDefaults()
    {
        proc->setStateInformation (defaultState.getData(), static_cast<int> (defaultState.getSize()));
        proc->setUserPresetName ({});
    }

    juce::MemoryBlock currentState()
    {
        juce::MemoryBlock block;
        proc->getStateInformation (block);
        return block;
    }

    // Plays a note for a few blocks after the restore: the restored state must
    // neither crash the engine nor make it produce a non-finite sample.
    void renderAndCheck (const char* target)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
        for (int block = 0; block < 4; ++block)
        {
            buffer.clear();
            proc->processBlock (buffer, midi);
            midi.clear();
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        fail (target, "non-finite output sample after a restore");
        }
    }

private:
    SharedProcessor()
    {
        proc = std::make_unique<NimbraAudioProcessor>();
        proc->prepareToPlay (48000.0, 256);
        proc->getStateInformation (defaultState);
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    std::unique_ptr<NimbraAudioProcessor> proc;
    juce::MemoryBlock defaultState;
    juce::AudioBuffer<float> buffer { 2, 256 };
};

// The state envelope around an XML text, so that the fuzzer can work on the
// document itself.
inline juce::MemoryBlock wrapInEnvelope (const void* text, std::size_t size)
{
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt (static_cast<int> (size));
        out.write (text, size);
        out.writeByte (0);
    }
    return block;
}

// The first byte chooses whether the rest is a raw blob (even) or an XML text
// to be wrapped in the envelope (odd).
inline juce::MemoryBlock blobFromInput (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return {};
    if ((data[0] & 1) == 0)
        return juce::MemoryBlock (data + 1, size - 1);
    return wrapInEnvelope (data + 1, size - 1);
}

} // namespace nimbra::fuzz
