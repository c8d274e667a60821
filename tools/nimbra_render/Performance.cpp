/*
 * Turns Standard MIDI File bytes into a Performance. parseMidiData reads the file with
 * juce::MidiFile and, across all tracks, separates tempo meta events from playable channel
 * messages. It orders both by tick, then converts each event's tick to seconds, either through the
 * TempoMap (metrical division) or at a fixed ticks-per-second rate (SMPTE division). readMidiFile
 * loads a file, hands the bytes to parseMidiData and prefixes errors with the path. setFixedTempo
 * re-times events from their stored quarter-note position, and makeDemoPhrase builds a Performance
 * with no file; every path leaves events sorted by seconds, which endSeconds relies on.
 */
#include "Performance.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace nimbra::render
{
namespace
{
// Longer files are refused rather than filling memory.
constexpr double maxPerformanceSeconds = 20.0 * 60.0;

// Only notes, controllers, pitch wheel, channel pressure and aftertouch are kept; program changes
// and every other message are dropped.
bool isPlayable (const juce::MidiMessage& m)
{
    return m.isNoteOnOrOff() || m.isController() || m.isPitchWheel() || m.isChannelPressure()
           || m.isAftertouch();
}
} // namespace

std::optional<Performance> parseMidiData (const void* data, size_t size, juce::String& error)
{
    juce::MemoryInputStream stream (data, size, false);
    juce::MidiFile midiFile;
    int fileType = -1;

    // Zero-byte input is rejected before the parser sees it; the second argument has juce add
    // matching note-offs, and timestamps stay in ticks because nothing here converts them to
    // seconds.
    if (size == 0 || ! midiFile.readFrom (stream, true, &fileType))
    {
        error = "not a valid Standard MIDI File";
        return std::nullopt;
    }

    if (fileType != 0 && fileType != 1)
    {
        error = "MIDI file type " + juce::String (fileType) + " is not supported (only types 0 and 1)";
        return std::nullopt;
    }

    const int timeFormat = midiFile.getTimeFormat();
    if (timeFormat == 0)
    {
        error = "the MIDI file has an invalid time division of 0";
        return std::nullopt;
    }

    // Collect every message with its tick position; tempo changes from all
    // tracks make up one map.
    struct TickEvent
    {
        double ticks;
        int order;
        juce::MidiMessage message;
    };
    std::vector<TickEvent> tickEvents;
    std::vector<std::pair<double, double>> tempoChanges;   // ticks, bpm
    int order = 0;

    for (int t = 0; t < midiFile.getNumTracks(); ++t)
    {
        const auto* track = midiFile.getTrack (t);
        for (int e = 0; e < track->getNumEvents(); ++e)
        {
            const auto& m = track->getEventPointer (e)->message;
            if (m.isTempoMetaEvent())
            {
                const double secondsPerQuarter = m.getTempoSecondsPerQuarterNote();
                // A tempo of 0.5 s per quarter note becomes 60 / 0.5 = 120 BPM; non-positive
                // tempos are skipped rather than divided by.
                if (secondsPerQuarter > 0.0)
                    tempoChanges.emplace_back (m.getTimeStamp(), 60.0 / secondsPerQuarter);
            }
            else if (isPlayable (m))
            {
                // order is a running count across tracks in the order they are read.
                tickEvents.push_back ({ m.getTimeStamp(), order++, m });
            }
        }
    }

    if (tickEvents.empty())
    {
        error = "the MIDI file holds no notes or other channel messages";
        return std::nullopt;
    }

    // Stable sorts keep events on the same tick in the order they were read, track by track, so a
    // note-off and a note-on sharing a tick keep their file order.
    std::stable_sort (tempoChanges.begin(), tempoChanges.end(),
                      [] (const auto& a, const auto& b) { return a.first < b.first; });
    std::stable_sort (tickEvents.begin(), tickEvents.end(),
                      [] (const TickEvent& a, const TickEvent& b) { return a.ticks < b.ticks; });

    Performance performance;
    std::function<double (double)> secondsAtTicks;
    double ticksPerQuarterNote = -1.0;

    // A positive division is ticks per quarter note: with 480, tick 960 is quarter note 2, and its
    // time comes from the tempo map built from every tempo change.
    if (timeFormat > 0)
    {
        const double ticksPerQuarter = timeFormat;
        ticksPerQuarterNote = ticksPerQuarter;
        for (const auto& [ticks, bpm] : tempoChanges)
            performance.tempoMap.addChange (ticks / ticksPerQuarter, bpm);

        // Captures performance by reference, so it reads the tempo map filled just above; it is
        // only called later in this function.
        secondsAtTicks = [&performance, ticksPerQuarter] (double ticks)
        { return performance.tempoMap.secondsAtPpq (ticks / ticksPerQuarter); };
    }
    else
    {
        // SMPTE division: frames per second in the high byte, ticks per frame
        // in the low byte. Time no longer depends on tempo; the first tempo
        // change, if any, is the transport's tempo.
        const int framesPerSecond = -(timeFormat >> 8);
        const int ticksPerFrame = timeFormat & 0xff;
        // 29 fps is taken as 29.97; zero ticks per frame or a non-positive rate is refused before
        // any division.
        const double fps = framesPerSecond == 29 ? 29.97 : static_cast<double> (framesPerSecond);
        if (fps <= 0.0 || ticksPerFrame <= 0)
        {
            error = "the MIDI file has an invalid SMPTE time division";
            return std::nullopt;
        }
        if (! tempoChanges.empty())
            performance.tempoMap = TempoMap (tempoChanges.front().second);

        // E.g. 25 fps with 40 ticks per frame gives 1000 ticks per second, so tick 1500 is 1.5 s
        // whatever the tempo.
        const double ticksPerSecond = fps * ticksPerFrame;
        secondsAtTicks = [ticksPerSecond] (double ticks) { return ticks / ticksPerSecond; };
    }

    for (const auto& e : tickEvents)
    {
        const double seconds = secondsAtTicks (e.ticks);
        // One event past 1200 s, or with a negative or non-finite time, refuses the whole file.
        if (! std::isfinite (seconds) || seconds < 0.0 || seconds > maxPerformanceSeconds)
        {
            error = "the MIDI file is longer than the 20 minutes this tool renders";
            return std::nullopt;
        }
        // ppq is ticks over ticks per quarter note (tick 960 at 480 gives 2.0), or -1 for SMPTE
        // files, so that setFixedTempo leaves those events at their time.
        performance.events.push_back ({ seconds, e.message, ticksPerQuarterNote > 0.0 ? e.ticks / ticksPerQuarterNote : -1.0 });
    }

    return performance;
}

// Existence is checked first so a missing file gets its own message; parse errors are then wrapped
// with the path.
std::optional<Performance> readMidiFile (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "cannot read MIDI file '" + file.getFullPathName() + "': no such file";
        return std::nullopt;
    }

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
    {
        error = "cannot read MIDI file '" + file.getFullPathName() + "'";
        return std::nullopt;
    }

    juce::String parseError;
    auto performance = parseMidiData (bytes.getData(), bytes.getSize(), parseError);
    if (! performance)
        error = "'" + file.getFullPathName() + "': " + parseError;
    return performance;
}

void setFixedTempo (Performance& performance, double bpm)
{
    // An event at quarter note 3 played at 90 BPM moves to 3 * 60 / 90 = 2 s; events with ppq -1
    // keep their seconds.
    performance.tempoMap = TempoMap (bpm);
    for (auto& e : performance.events)
        if (e.ppq >= 0.0)
            e.seconds = e.ppq * 60.0 / bpm;

    // Re-sorting keeps events in time order, which endSeconds needs since it reads the last
    // element.
    std::stable_sort (performance.events.begin(), performance.events.end(),
                      [] (const TimedMidi& a, const TimedMidi& b) { return a.seconds < b.seconds; });
}

Performance makeDemoPhrase (double bpm)
{
    Performance p;
    p.tempoMap = TempoMap (bpm);
    // At 120 BPM a beat is 0.5 s, so the closing chord, starting on beat 6 and lasting 1.75 beats,
    // ends at beat 7.75, which is 3.875 s.
    const double secondsPerBeat = 60.0 / bpm;

    struct Note
    {
        double beat, length;
        int key, velocity;
    };
    // A line with a held note, a fast run, then a chord (arpeggiated when the
    // program's arpeggiator is on, otherwise its top note).
    const Note notes[] = {
        { 0.0, 0.9, 48, 100 }, { 1.0, 0.45, 55, 90 }, { 1.5, 0.45, 60, 90 }, { 2.0, 1.9, 63, 110 },
        { 4.0, 0.2, 60, 80 },  { 4.25, 0.2, 62, 80 }, { 4.5, 0.2, 63, 80 },  { 4.75, 0.2, 65, 80 },
        { 5.0, 0.2, 67, 90 },  { 5.25, 0.2, 68, 90 }, { 5.5, 0.2, 70, 90 },  { 5.75, 0.2, 72, 100 },
        { 6.0, 1.75, 36, 100 }, { 6.0, 1.75, 43, 100 }, { 6.0, 1.75, 48, 100 },
    };

    for (const auto& n : notes)
    {
        // Each note adds a note-on and a note-off on channel 1, each carrying its beat as ppq so
        // setFixedTempo can re-time the phrase.
        p.events.push_back ({ n.beat * secondsPerBeat, juce::MidiMessage::noteOn (1, n.key, (juce::uint8) n.velocity), n.beat });
        p.events.push_back ({ (n.beat + n.length) * secondsPerBeat, juce::MidiMessage::noteOff (1, n.key), n.beat + n.length });
    }

    // Note-offs are pushed straight after their note-ons, so this sort interleaves them with later
    // notes; ties keep push order.
    std::stable_sort (p.events.begin(), p.events.end(),
                      [] (const TimedMidi& a, const TimedMidi& b) { return a.seconds < b.seconds; });
    return p;
}

} // namespace nimbra::render
