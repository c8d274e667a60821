#include "OscillatorTestSupport.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace ostra::test {

namespace {

constexpr int kWindow = 4096;

double Difference(const std::vector<double>& x, int tau) {
  double sum = 0.0;
  for (int n = 0; n < kWindow; ++n) {
    const double d = x[n] - x[n + tau];
    sum += d * d;
  }
  return sum;
}

// Lag of the minimum of the difference function in [lo, hi], with parabolic
// refinement.
double RefinedMinimum(const std::vector<double>& x, int lo, int hi) {
  lo = std::max(lo, 2);
  hi = std::min(hi, static_cast<int>(x.size()) - kWindow - 2);
  int best = lo;
  double best_value = std::numeric_limits<double>::max();
  for (int tau = lo; tau <= hi; ++tau) {
    const double v = Difference(x, tau);
    if (v < best_value) {
      best_value = v;
      best = tau;
    }
  }
  const double a = Difference(x, best - 1);
  const double c = Difference(x, best + 1);
  const double curvature = a - 2.0 * best_value + c;
  const double offset = curvature > 0.0 ? 0.5 * (a - c) / curvature : 0.0;
  return best + std::clamp(offset, -0.5, 0.5);
}

}  // namespace

double PitchToHz(int pitch) { return 440.0 * std::pow(2.0, (pitch / 128.0 - 69.0) / 12.0); }

Oscillator MakeOscillator(uint8_t shape, uint8_t parameter, int16_t pitch) {
  Oscillator osc;
  osc.Init();
  osc.set_shape(shape);
  osc.set_parameter(parameter);
  osc.SetPitch(pitch);
  return osc;
}

std::vector<uint8_t> Render(Oscillator& osc, int samples) {
  std::vector<uint8_t> out;
  uint8_t block[kBlock];
  while (static_cast<int>(out.size()) < samples) {
    osc.Render(block);
    out.insert(out.end(), block, block + kBlock);
  }
  return out;
}

double MeasureFundamental(const std::vector<uint8_t>& signal) {
  std::vector<double> x(signal.begin(), signal.end());
  const int max_lag = static_cast<int>(x.size()) - kWindow - 4;

  // Coarse period: the first clear dip of the cumulative-mean-normalised
  // difference, so that multiples of the period do not win.
  const int coarse_limit = std::min(2048, max_lag);
  std::vector<double> normalised(coarse_limit + 1, 1.0);
  double running = 0.0;
  for (int tau = 1; tau <= coarse_limit; ++tau) {
    const double d = Difference(x, tau);
    running += d;
    normalised[tau] = running > 0.0 ? d * tau / running : 1.0;
  }
  // The first clear dip. Partly periodic signals (a formant under a window)
  // dip less deeply at their shorter lags.
  int tau = 0;
  for (int t = 2; t < coarse_limit; ++t) {
    if (normalised[t] < 0.1) {
      while (t + 1 < coarse_limit && normalised[t + 1] < normalised[t]) {
        ++t;
      }
      tau = t;
      break;
    }
  }
  if (tau == 0) {
    tau = static_cast<int>(std::min_element(normalised.begin() + 2, normalised.end()) -
                           normalised.begin());
  }
  double period = RefinedMinimum(x, tau - 1, tau + 1);

  // Double the number of cycles at each step: the lag is then known within a
  // sample, and the period within a sample divided by the cycles.
  for (int cycles = 2; cycles * period + 4 < max_lag; cycles *= 2) {
    const int lag = static_cast<int>(std::lround(cycles * period));
    period = RefinedMinimum(x, lag - 2, lag + 2) / cycles;
  }
  return kSampleRate / period;
}

double Cents(double measured, double expected) { return 1200.0 * std::log2(measured / expected); }

double BandEnergyFraction(const std::vector<uint8_t>& signal, int length, double lo_hz,
                          double hi_hz) {
  double mean = 0.0;
  for (int n = 0; n < length; ++n) {
    mean += signal[n];
  }
  mean /= length;
  double band = 0.0;
  double total = 0.0;
  const double pi = std::acos(-1.0);
  for (int k = 1; k < length / 2; ++k) {
    std::complex<double> sum = 0.0;
    for (int n = 0; n < length; ++n) {
      const double w = 0.5 - 0.5 * std::cos(2.0 * pi * n / length);
      sum += (signal[n] - mean) * w * std::polar(1.0, -2.0 * pi * k * n / length);
    }
    const double energy = std::norm(sum);
    const double hz = k * kSampleRate / length;
    total += energy;
    if (hz >= lo_hz && hz <= hi_hz) {
      band += energy;
    }
  }
  return total > 0.0 ? band / total : 0.0;
}

}  // namespace ostra::test
