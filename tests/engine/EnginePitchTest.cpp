#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using nimbra::test::EngineRunner;
using nimbra::test::MidiList;

// Frequency from the rising zero crossings of a settled signal, with linear
// interpolation between the samples around each crossing.
double measureFrequency (const std::vector<float>& signal, double rate)
{
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;

    for (std::size_t i = 1; i < signal.size(); ++i)
    {
        const float a = signal[i - 1];
        const float b = signal[i];
        if (a < 0.0f && b >= 0.0f)
        {
            const double t = static_cast<double> (i - 1) + static_cast<double> (a / (a - b));
            if (first < 0.0)
                first = t;
            else
                ++crossings;
            last = t;
        }
    }
    return crossings > 0 ? rate * crossings / (last - first) : 0.0;
}

class EnginePitch : public ::testing::TestWithParam<double>
{
};

TEST_P (EnginePitch, Note69OnTheSawMeasures440Hz)
{
    const double rate = GetParam();
    EngineRunner runner (rate);

    // Oscillator 1's saw alone: balance fully towards it.
    runner.engine->getPart().SetParameter (8, 0);

    MidiList midi;
    midi.noteOn (0, 69);
    runner.run (512, &midi);
    runner.runFor (static_cast<int> (rate * 0.3));  // let the envelopes settle

    const auto signal = runner.runFor (static_cast<int> (rate));
    const double frequency = measureFrequency (signal, rate);
    const double cents = 1200.0 * std::log2 (frequency / 440.0);
    EXPECT_NEAR (cents, 0.0, 3.0) << frequency << " Hz at " << rate << " Hz";
}

INSTANTIATE_TEST_SUITE_P (HostRates, EnginePitch, ::testing::Values (44100.0, 48000.0));

} // namespace
