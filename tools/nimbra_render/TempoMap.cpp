/*
 * Keeps the tempo as segments, each holding its start in quarter notes, its start in seconds and
 * its bpm. Each new segment's start in seconds is built up from the one before it. Lookups in
 * either unit scan forward for the last segment that starts at or before the position, then
 * extrapolate at that segment's tempo.
 */
#include "TempoMap.h"

namespace nimbra::render
{

TempoMap::TempoMap (double bpm)
{
    segments.push_back ({ 0.0, 0.0, bpm });
}

void TempoMap::addChange (double ppq, double bpm)
{
    // Written as a negated comparison, so NaN is rejected along with zero and negative tempos.
    if (! (bpm > 0.0))
        return;

    auto& last = segments.back();
    // A change at or before the last segment's start only retempos that segment, whose start in
    // seconds stays put.
    if (ppq <= last.ppq)
    {
        last.bpm = bpm;
        return;
    }

    // Example: the last segment is at ppq 0, 0 s, 120 bpm; a change at ppq 8 then starts at 8 * 60
    // / 120 = 4 s.
    const double seconds = last.seconds + (ppq - last.ppq) * 60.0 / last.bpm;
    segments.push_back ({ ppq, seconds, bpm });
}

const TempoMap::Segment& TempoMap::segmentAtSeconds (double seconds) const noexcept
{
    std::size_t i = 0;
    while (i + 1 < segments.size() && segments[i + 1].seconds <= seconds)
        ++i;
    return segments[i];
}

double TempoMap::bpmAtSeconds (double seconds) const noexcept
{
    return segmentAtSeconds (seconds).bpm;
}

double TempoMap::ppqAtSeconds (double seconds) const noexcept
{
    const auto& s = segmentAtSeconds (seconds);
    // Example with that map: 5 s falls in the second segment, so the result is 8 + (5 - 4) * bpm /
    // 60.
    return s.ppq + (seconds - s.seconds) * s.bpm / 60.0;
}

double TempoMap::secondsAtPpq (double ppq) const noexcept
{
    std::size_t i = 0;
    while (i + 1 < segments.size() && segments[i + 1].ppq <= ppq)
        ++i;
    const auto& s = segments[i];
    return s.seconds + (ppq - s.ppq) * 60.0 / s.bpm;
}

} // namespace nimbra::render
