#pragma once

#include <cstdint>
#include <vector>

#include "voice/Oscillator.h"

namespace ostra::test {

constexpr double kSampleRate = 39215.686274509804;
constexpr int kBlock = Oscillator::kBlockSize;

// Equal-tempered frequency of a pitch in 1/128 semitone.
double PitchToHz(int pitch);

// An oscillator fresh from Init() with shape, parameter and pitch set.
Oscillator MakeOscillator(uint8_t shape, uint8_t parameter, int16_t pitch);

// Renders whole blocks until at least `samples` samples are produced.
std::vector<uint8_t> Render(Oscillator& osc, int samples);

// Fundamental frequency in Hz of a periodic signal, found from the lag with
// the smallest squared difference, refined over many cycles.
double MeasureFundamental(const std::vector<uint8_t>& signal);

// Distance between two frequencies in cents.
double Cents(double measured, double expected);

// Fraction of the signal's AC energy between lo_hz and hi_hz (Hann window, DFT
// over the first `length` samples).
double BandEnergyFraction(const std::vector<uint8_t>& signal, int length, double lo_hz,
                          double hi_hz);

}  // namespace ostra::test
