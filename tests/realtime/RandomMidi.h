#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <random>

namespace nimbra::test
{

// A random MIDI performer for host blocks: notes (tracking which keys it
// holds), pitch bend, both pressures, any controller (the parameter map, the
// fixed controllers, the sustain pedal, resets and all-notes-off included),
// parameter-number edits and messages the synth must ignore. Mostly on
// channel 1, sometimes on any other. Nothing here allocates once the target
// buffer has room.
class RandomMidi
{
public:
    explicit RandomMidi (std::uint32_t seed) : random (seed) {}

    // Adds one host block's worth of events at random positions; the event
    // counts follow the rates below for a block of `numSamples` at `sampleRate`.
    void fill (juce::MidiBuffer& out, int numSamples, double sampleRate)
    {
        if (numSamples <= 0)
            return;

        const double seconds = numSamples / sampleRate;
        for (int n = count (8.0 * seconds); --n >= 0;)
            noteOn (out, position (numSamples));
        for (int n = count (8.0 * seconds); --n >= 0;)
            noteOff (out, position (numSamples));
        for (int n = count (30.0 * seconds); --n >= 0;)
            out.addEvent (juce::MidiMessage::pitchWheel (channel(), uniform (0, 16383)), position (numSamples));
        for (int n = count (6.0 * seconds); --n >= 0;)
            out.addEvent (juce::MidiMessage::channelPressureChange (channel(), uniform (0, 127)), position (numSamples));
        for (int n = count (2.0 * seconds); --n >= 0;)
            out.addEvent (juce::MidiMessage::aftertouchChange (channel(), uniform (0, 127), uniform (0, 127)), position (numSamples));
        for (int n = count (12.0 * seconds); --n >= 0;)
            controller (out, position (numSamples), uniform (0, 119), uniform (0, 127));
        for (int n = count (0.3 * seconds); --n >= 0;)
            controller (out, position (numSamples), uniform (120, 127), uniform (0, 127));
        for (int n = count (0.5 * seconds); --n >= 0;)
            controller (out, position (numSamples), 64, uniform (0, 1) * 127);
        for (int n = count (3.0 * seconds); --n >= 0;)
            parameterNumberEdit (out, position (numSamples));
        for (int n = count (0.5 * seconds); --n >= 0;)
            ignoredMessage (out, position (numSamples));
    }

    // Releases the pedal and sends all-notes-off (controller 123) or
    // all-sound-off (controller 120) on every channel, as hosts do on stop.
    void releaseEverything (juce::MidiBuffer& out, int samplePosition, bool allSoundOff)
    {
        for (int c = 1; c <= 16; ++c)
        {
            out.addEvent (juce::MidiMessage::controllerEvent (c, 64, 0), samplePosition);
            out.addEvent (juce::MidiMessage::controllerEvent (c, allSoundOff ? 120 : 123, 0), samplePosition);
        }
        held.fill (false);
    }

    // A note-on on channel 1 at `samplePosition`.
    void noteOn (juce::MidiBuffer& out, int samplePosition)
    {
        const int note = uniform (24, 108);
        held[static_cast<std::size_t> (note)] = true;
        out.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (uniform (1, 127))), samplePosition);
    }

private:
    int count (double mean) { return std::poisson_distribution<int> (mean) (random); }
    int uniform (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); }
    int position (int numSamples) { return uniform (0, numSamples - 1); }
    int channel() { return uniform (0, 9) == 0 ? uniform (1, 16) : 1; }

    void noteOff (juce::MidiBuffer& out, int samplePosition)
    {
        const int start = uniform (0, 127);
        for (int k = 0; k < 128; ++k)
        {
            const auto note = static_cast<std::size_t> ((start + k) & 127);
            if (held[note])
            {
                held[note] = false;
                // Half of the releases as note-ons with velocity 0.
                if (uniform (0, 1) == 0)
                    out.addEvent (juce::MidiMessage::noteOff (1, static_cast<int> (note)), samplePosition);
                else
                    out.addEvent (juce::MidiMessage (0x90, static_cast<int> (note), 0), samplePosition);
                return;
            }
        }
    }

    void controller (juce::MidiBuffer& out, int samplePosition, int number, int value)
    {
        out.addEvent (juce::MidiMessage::controllerEvent (channel(), number, value), samplePosition);
    }

    // Selects a parameter number (any of the 256 addresses) and writes or
    // steps it, as an editor sending parameter-number messages would.
    void parameterNumberEdit (juce::MidiBuffer& out, int samplePosition)
    {
        const int address = uniform (0, 255);
        controller (out, samplePosition, 99, address >> 7);
        controller (out, samplePosition, 98, address & 127);
        switch (uniform (0, 2))
        {
            case 0:
            {
                const int value = uniform (0, 255);
                controller (out, samplePosition, 6, value >> 7);
                controller (out, samplePosition, 38, value & 127);
                break;
            }
            case 1: controller (out, samplePosition, 96, 0); break;
            default: controller (out, samplePosition, 97, 0); break;
        }
    }

    // Program changes, clock and transport messages, a short system
    // exclusive message and a lone status byte.
    void ignoredMessage (juce::MidiBuffer& out, int samplePosition)
    {
        static constexpr std::uint8_t sysex[] = { 0xF0, 0x7D, 0x01, 0x02, 0xF7 };
        switch (uniform (0, 4))
        {
            case 0: out.addEvent (juce::MidiMessage::programChange (channel(), uniform (0, 127)), samplePosition); break;
            case 1: out.addEvent (juce::MidiMessage::midiClock(), samplePosition); break;
            case 2: out.addEvent (uniform (0, 1) == 0 ? juce::MidiMessage::midiStart() : juce::MidiMessage::midiStop(), samplePosition); break;
            case 3: out.addEvent (sysex, static_cast<int> (sizeof (sysex)), samplePosition); break;
            default:
            {
                const std::uint8_t lone[] = { static_cast<std::uint8_t> (0x90 | uniform (0, 15)) };
                out.addEvent (lone, 1, samplePosition);
                break;
            }
        }
    }

    std::mt19937 random;
    std::array<bool, 128> held {};
};

} // namespace nimbra::test
