// The fast filter against the plain double-precision model: within 1e-5 over
// one second of signals within +-1, resonance up to 0.9, at every quality.

#include "ReferenceFilter.h"
#include "engine/NimbraFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace nimbra
{
namespace
{

// Both filters run at this rate; oneSecond is this rate rounded up to whole samples.
constexpr double internalRate = NimbraFilter::internalRate;
constexpr int oneSecond = 39216;

enum class Signal
{
    saw,        // bright, with a jump every period
    square,     // full-scale steps
    noise,      // white, the worst case for the per-sample change
    sineSweep   // slow but large excursions across the band
};

// Returns sample n of the chosen test signal at internalRate. Only noise reads and advances seed,
// so each case replays the same sequence from its starting seed.
float signalAt (Signal signal, int n, std::uint32_t& seed)
{
    const double t = n / internalRate;
    switch (signal)
    {
        case Signal::saw:
        {
            const double phase = std::fmod (t * 110.0, 1.0);
            return static_cast<float> (2.0 * phase - 1.0);
        }
        case Signal::square: return std::fmod (t * 233.0, 1.0) < 0.5 ? 1.0f : -1.0f;
        case Signal::noise:
            // Linear congruential step; the top 24 bits divided by 2^23, minus 1, give values in
            // [-1, 1).
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float> (static_cast<double> (seed >> 8) / 8388608.0 - 1.0);
        case Signal::sineSweep:
        {
            // 20 Hz rising to 20 kHz over one second, exponentially.
            const double phase = 20.0 * (std::pow (1000.0, t) - 1.0) / std::log (1000.0);
            // The phase is the integral of the instantaneous frequency 20 × 1000^t, so the
            // frequency changes smoothly with no phase jumps.
            return static_cast<float> (std::sin (2.0 * 3.14159265358979323846 * phase));
        }
    }
    // Reached only for a value outside the four enumerators.
    return 0.0f;
}

struct AccuracyCase
{
    FilterQuality quality;
    float resonance;
    Signal signal;
    float cutoffHz;
    bool sweepEnvelope; // moves the cutoff across the whole range once per 0.1 s
};

void PrintTo (const AccuracyCase& c, std::ostream* os)
{
    *os << "quality " << static_cast<int> (c.quality) << ", resonance " << c.resonance << ", signal "
        << static_cast<int> (c.signal) << ", cutoff " << c.cutoffHz << (c.sweepEnvelope ? " with envelope" : "");
}

// Builds the test name from the case. Indexing the arrays by enum value relies on high, normal and
// eco being 0, 1 and 2, and on the signals being 0 to 3.
std::string caseName (const ::testing::TestParamInfo<AccuracyCase>& info)
{
    static const char* qualities[] = { "High", "Normal", "Eco" };
    static const char* signals[] = { "Saw", "Square", "Noise", "Sweep" };
    const auto& c = info.param;
    return std::string (qualities[static_cast<int> (c.quality)]) + "_Res" + std::to_string (int (c.resonance * 100))
           + "_" + signals[static_cast<int> (c.signal)] + "_" + std::to_string (int (c.cutoffHz)) + "Hz"
           + (c.sweepEnvelope ? "_Envelope" : "");
}

class FilterAccuracy : public ::testing::TestWithParam<AccuracyCase>
{
};

TEST_P (FilterAccuracy, StaysWithinToleranceOfPlainModelForOneSecond)
{
    const auto& c = GetParam();
    NimbraFilter fast;
    fast.prepare (internalRate);
    fast.applyQuality (c.quality);
    testing::ReferenceFilter reference (c.quality);

    FilterInputs inputs;
    inputs.cutoffHz = c.cutoffHz;
    inputs.resonance = c.resonance;
    inputs.envelopeDepth = c.sweepEnvelope ? 4.0f : 0.0f;

    std::uint32_t seed = 12345;
    double maxError = 0.0;
    int worstSample = -1;
    for (int n = 0; n < oneSecond; ++n)
    {
        // Inputs change only every 40 samples, like a control rate, and both filters get the same
        // record at the same sample.
        if (n % 40 == 0)
        {
            if (c.sweepEnvelope)
                inputs.envelope = static_cast<float> (std::fmod (n / 3921.5686, 1.0));
            fast.setInputs (inputs);
            reference.setInputs (inputs);
        }
        const float u = signalAt (c.signal, n, seed);
        // The error is taken in double, so comparing the two float outputs adds no further
        // rounding.
        const double error = std::abs (double (fast.process (u)) - double (reference.process (u)));
        if (error > maxError)
        {
            maxError = error;
            worstSample = n;
        }
    }
    EXPECT_LT (maxError, 1.0e-5) << "worst at sample " << worstSample;
}

// Three qualities, three resonances and four signal settings give 36 cases. Saw and square run at
// 20 kHz, noise at 8 kHz, and the sweep at 300 Hz with the envelope moving.
std::vector<AccuracyCase> accuracyCases()
{
    std::vector<AccuracyCase> cases;
    for (auto quality : { FilterQuality::high, FilterQuality::normal, FilterQuality::eco })
        for (float resonance : { 0.0f, 0.5f, 0.9f })
        {
            cases.push_back ({ quality, resonance, Signal::saw, 20000.0f, false });
            cases.push_back ({ quality, resonance, Signal::square, 20000.0f, false });
            cases.push_back ({ quality, resonance, Signal::noise, 8000.0f, false });
            cases.push_back ({ quality, resonance, Signal::sineSweep, 300.0f, true });
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P (AllQualities, FilterAccuracy, ::testing::ValuesIn (accuracyCases()), caseName);

} // namespace
} // namespace nimbra
