#pragma once

#include "TempoMap.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

namespace nimbra::render
{

// One MIDI message at its time in seconds from the start of the render.
struct TimedMidi
{
    double seconds = 0.0;
    juce::MidiMessage message;
    double ppq = -1.0;   // musical position in quarter notes; negative when the file has none (SMPTE)
};

// What to play: channel messages in time order and the tempo map that gives
// the host transport its tempo and position.
struct Performance
{
    std::vector<TimedMidi> events;
    TempoMap tempoMap;

    // Time of the last event (the render then plays the release tail).
    double endSeconds() const noexcept { return events.empty() ? 0.0 : events.back().seconds; }
};

// Reads a Standard MIDI File of type 0 or 1. All tracks are merged; only
// channel messages are kept; tempo changes on any track form the tempo map.
// On failure returns nothing and sets `error`.
std::optional<Performance> readMidiFile (const juce::File& file, juce::String& error);

// The same from bytes already in memory.
std::optional<Performance> parseMidiData (const void* data, size_t size, juce::String& error);

// Plays the performance at one fixed tempo instead of its own tempo map:
// events with a musical position move with the tempo, others keep their time.
void setFixedTempo (Performance& performance, double bpm);

// A short phrase of a few seconds at `bpm`: a legato line with a held note,
// a fast run and a low final note, all on channel 1.
Performance makeDemoPhrase (double bpm = 120.0);

} // namespace nimbra::render
