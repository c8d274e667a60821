/*
 * Builds Standard MIDI Files in memory from note and tempo lists, and gives a test a temporary
 * folder that lasts as long as the ScratchFolder object. makeMidiFile stamps events in ticks at
 * 480 per quarter note, so a beat value maps straight to a tick time.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <initializer_list>

namespace nimbra::render::test
{

struct NoteSpec
{
    double beat, length;
    int key;
};

// A Standard MIDI File with 480 ticks per quarter note. Type 1: a tempo
// track (tempo changes as {beat, bpm}) and one note track; type 0: all in
// one track.
inline juce::MemoryBlock makeMidiFile (std::initializer_list<NoteSpec> notes,
                                       std::initializer_list<std::pair<double, double>> tempos, int type = 1)
{
    constexpr int tpq = 480;
    juce::MidiMessageSequence tempoTrack, noteTrack;

    for (const auto& [beat, bpm] : tempos)
    {
        // Tempo meta events take microseconds per quarter note, so 120 BPM gives 500000.
        auto m = juce::MidiMessage::tempoMetaEvent (juce::roundToInt (60000000.0 / bpm));
        m.setTimeStamp (beat * tpq);
        tempoTrack.addEvent (m);
    }

    for (const auto& n : notes)
    {
        auto on = juce::MidiMessage::noteOn (1, n.key, (juce::uint8) 100);
        on.setTimeStamp (n.beat * tpq);
        auto off = juce::MidiMessage::noteOff (1, n.key);
        off.setTimeStamp ((n.beat + n.length) * tpq);
        noteTrack.addEvent (on);
        noteTrack.addEvent (off);
    }
    // Links each note-on to its note-off before the sequence goes into the file.
    noteTrack.updateMatchedPairs();

    juce::MidiFile file;
    file.setTicksPerQuarterNote (tpq);
    if (type == 0)
    {
        // Type 0 has a single track, so the tempo events are merged in and re-sorted by tick.
        noteTrack.addSequence (tempoTrack, 0.0);
        noteTrack.sort();
        file.addTrack (noteTrack);
    }
    else
    {
        file.addTrack (tempoTrack);
        file.addTrack (noteTrack);
    }

    juce::MemoryOutputStream out;
    file.writeTo (out, type);
    return out.getMemoryBlock();
}

// A scratch folder removed with the fixture.
struct ScratchFolder
{
    // getNonexistentChildFile picks a name that does not exist yet in the temp folder, so an
    // existing folder is not reused.
    ScratchFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("nimbra-render-test", "", false))
    {
        folder.createDirectory();
    }
    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    juce::File write (const juce::String& name, const juce::MemoryBlock& bytes) const
    {
        auto f = file (name);
        f.replaceWithData (bytes.getData(), bytes.getSize());
        return f;
    }

    juce::File folder;
};

} // namespace nimbra::render::test
