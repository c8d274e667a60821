#pragma once

// Harmonic magnitudes of one cycle of an 8-bit table, for the waveform tests.

#include <cmath>
#include <cstdint>
#include <vector>

namespace ostra::test {

// Magnitude of harmonic k (1 ... n/2) of the n-sample cycle at `samples`,
// in 8-bit sample units (a full-scale sine has magnitude about 127).
inline double HarmonicMagnitude(const uint8_t* samples, int n, int k) {
  const double pi = std::acos(-1.0);
  double s = 0.0;
  double c = 0.0;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * pi * k * i / n;
    s += samples[i] * std::sin(a);
    c += samples[i] * std::cos(a);
  }
  return 2.0 * std::hypot(s, c) / n;
}

inline std::vector<double> HarmonicMagnitudes(const uint8_t* samples, int n) {
  std::vector<double> m(n / 2 + 1, 0.0);
  for (int k = 1; k <= n / 2; ++k) {
    m[k] = HarmonicMagnitude(samples, n, k);
  }
  return m;
}

}  // namespace ostra::test
