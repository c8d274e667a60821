#pragma once

#include <algorithm>

namespace nimbra
{

// A saturator of the form  outputScale · tanh(x · inputScale),  evaluated with a
// clamped odd rational approximation of tanh whose absolute error is below
// 2e-8 everywhere. The two scales are folded into the coefficients, so one
// evaluation costs a clamp, two interleaved fourth-order polynomials in x² and
// one division. The result is always finite for finite x and never exceeds
// outputScale in magnitude.
//
// Coefficients were fitted here (weighted least squares refined towards the
// minimax error) for tanh(w) ≈ w · P(w²) / Q(w²) on |w| ≤ 9; beyond that the
// argument is clamped, where tanh differs from 1 by 3e-8.
class ScaledTanh
{
public:
    static constexpr double argumentLimit = 9.0;

    ScaledTanh() noexcept { configure (1.0, 1.0); }
    ScaledTanh (double outputScale, double inputScale) noexcept { configure (outputScale, inputScale); }

    // inputScale must be positive and finite; outputScale finite.
    void configure (double outputScale, double inputScale) noexcept
    {
        static constexpr double p[5] = { 9.99999907025387280e-01, 1.33733179166021503e-01, 3.48672093998925795e-03,
                                         2.04739671945256803e-05, 1.31868879421017945e-08 };
        static constexpr double q[5] = { 1.00000000000000000e+00, 4.67066149898183080e-01, 2.58425178052538815e-02,
                                         3.27160630609245555e-04, 7.70381729471047135e-07 };
        scale = outputScale;
        limit = argumentLimit / inputScale;
        invScaleSquared = outputScale != 0.0 ? 1.0 / (outputScale * outputScale) : 0.0;
        slopeAtZero = outputScale * inputScale;
        curvatureFactor = outputScale != 0.0 ? -2.0 * inputScale / outputScale : 0.0;

        const double s2 = inputScale * inputScale;
        double power = 1.0;
        for (int i = 0; i < 5; ++i)
        {
            num[i] = p[i] * power * slopeAtZero;
            den[i] = q[i] * power;
            power *= s2;
        }
    }

    double operator() (double x) const noexcept { return withinLimit (std::min (limit, std::max (-limit, x))); }

    // The same without the clamp, for arguments known to lie within
    // +-limit() (beyond it the approximation leaves tanh's range).
    double withinLimit (double c) const noexcept
    {
        const double t = c * c;
        const double t2 = t * t;
        // Estrin's scheme: shorter dependency chains than Horner's rule.
        const double n = (num[0] + num[1] * t) + t2 * ((num[2] + num[3] * t) + num[4] * t2);
        const double d = (den[0] + den[1] * t) + t2 * ((den[2] + den[3] * t) + den[4] * t2);
        return c * n / d;
    }

    // Derivative with respect to x, given a value y this saturator returned.
    double slopeFromOutput (double y) const noexcept { return slopeAtZero * (1.0 - y * y * invScaleSquared); }

    // Second derivative with respect to x, given a returned value y and the
    // slope there.
    double curvatureFromOutput (double y, double slope) const noexcept { return curvatureFactor * y * slope; }

    double outputScale() const noexcept { return scale; }
    double argumentRange() const noexcept { return limit; }

private:
    double num[5] {};
    double den[5] {};
    double limit = argumentLimit;
    double scale = 1.0;
    double invScaleSquared = 1.0;
    double slopeAtZero = 1.0;
    double curvatureFactor = -2.0;
};

} // namespace nimbra
