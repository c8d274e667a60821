/*
 * Empties the ring and counts its zeroed left context as unread, reading from phase 0.
 */
#include "engine/ResampleRing.h"

namespace nimbra
{

void ResampleRing::reset (double newReadStep) noexcept
{
    // Zeroing covers the mirrored tail too, so no earlier taps reach the window.
    samples.fill (0.0f);
    readIndex = 0;
    writeIndex = leftContext;
    fill = leftContext;
    readPhase = 0.0;
    readStep = newReadStep;
}

} // namespace nimbra
