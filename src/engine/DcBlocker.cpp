/*
 * Derives the blocker's pole from the host rate; a rate of 1 Hz or less uses 44100 Hz.
 */
#include "engine/DcBlocker.h"

#include <cmath>

namespace nimbra
{

void DcBlocker::setSampleRate (double hostRate) noexcept
{
    const double rate = hostRate > 1.0 ? hostRate : fallbackRate;
    coefficient = static_cast<float> (std::exp (-cornerRadians / rate));
    reset();
}

} // namespace nimbra
