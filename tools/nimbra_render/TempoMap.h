#pragma once

#include <cstddef>
#include <vector>

namespace nimbra::render
{

// Tempo as a function of time: a list of constant-tempo segments. Converts
// between seconds and quarter notes for the emulated host transport.
class TempoMap
{
public:
    // A map with one tempo throughout.
    explicit TempoMap (double bpm = 120.0);

    // Adds a tempo change at a position in quarter notes; changes must come
    // in increasing order of position (a change at the same position replaces
    // the previous one).
    void addChange (double ppq, double bpm);

    double bpmAtSeconds (double seconds) const noexcept;
    double ppqAtSeconds (double seconds) const noexcept;
    double secondsAtPpq (double ppq) const noexcept;

    int numSegments() const noexcept { return static_cast<int> (segments.size()); }

private:
    struct Segment
    {
        double ppq;
        double seconds;
        double bpm;
    };

    const Segment& segmentAtSeconds (double seconds) const noexcept;

    std::vector<Segment> segments;
};

} // namespace nimbra::render
