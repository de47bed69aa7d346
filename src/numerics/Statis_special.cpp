// Log-gamma, binomial coefficients, the log beta function and the
// regularised incomplete gamma and beta functions.
#include <cmath>
#include <cstdint>
#include <limits>

#include "kro/numerics/Statis.h"
#include "numerics/Statis_special.h"

namespace kro::statis_detail {
namespace {

// The series runs until a bound on its remainder falls below the rounding of
// its sum; the continued fractions until a step changes the result by no
// more than a few units of its last place (a bound of one unit or less can
// be missed for ever by a fraction that creeps up an ulp at a time). The
// bound on the steps is beyond what any argument needs - near the mean the
// series takes about sqrt(74 a) terms, 3e5 for the largest degrees of
// freedom - so they always end.
constexpr double kEps = 1e-16;
constexpr double kFractionEps = 4 * std::numeric_limits<double>::epsilon();
constexpr int kMaxSteps = 1000000;

// Series for P(a, x) / f, x < a + 1. The terms fall at least as fast as a
// geometric series of ratio x / (b + 1) once b > x, so the rest after a term
// d is below d x / (b + 1 - x): stop on that bound, not on the size of the
// last term (which near the mean of a large a stops far too early).
double GammaSeries(double a, double x) {
    double b = a;
    double d = 1.0 / a;
    double s = d;
    for (int n = 0; n < kMaxSteps; ++n) {
        b += 1.0;
        d *= x / b;
        s += d;
        if (d * x < kEps * s * (b + 1.0 - x)) break;
    }
    return s;
}

// Continued fraction for Q(a, x) / f, x >= a + 1.
double GammaFraction(double a, double x) {
    double a0 = 1.0, a1 = x, b0 = 0.0, b1 = 1.0, factor = 1.0, g = 0.0;
    for (int n = 1; n < kMaxSteps; ++n) {
        const double an = n;
        const double ana = an - a;
        a0 = (a1 + a0 * ana) * factor;
        b0 = (b1 + b0 * ana) * factor;
        const double anf = an * factor;
        a1 = x * a0 + anf * a1;
        b1 = x * b0 + anf * b1;
        if (a1 != 0.0) {
            factor = 1.0 / a1;
            const double next = b1 * factor;
            if (std::fabs(next - g) <= kFractionEps * std::fabs(next)) return next;
            g = next;
        }
    }
    return g;
}

// The continued fraction of I_x(a, b), x < (a + 1) / (a + b + 2).
double BetaFraction(double a, double b, double x) {
    double am = 1.0, bm = 1.0, az = 1.0;
    const double qab = a + b, qap = a + 1.0, qam = a - 1.0;
    double bz = 1.0 - qab * x / qap;
    for (int m = 1; m < kMaxSteps; ++m) {
        const double em = m;
        const double tem = em + em;
        double d = em * (b - em) * x / ((qam + tem) * (a + tem));
        const double ap = az + d * am;
        const double bp = bz + d * bm;
        d = -(a + em) * (qab + em) * x / ((a + tem) * (qap + tem));
        const double app = ap + d * az;
        const double bpp = bp + d * bz;
        const double old = az;
        am = ap / bpp;
        bm = bp / bpp;
        az = app / bpp;
        bz = 1.0;
        if (std::fabs(az - old) <= kFractionEps * std::fabs(az)) break;
    }
    return az;
}

}  // namespace

Tails GammaTails(double a, double x) {
    if (!(x > 0.0)) return {0.0, 1.0};
    if (x == std::numeric_limits<double>::infinity()) return {1.0, 0.0};
    const double f = std::exp(a * std::log(x) - x - kro::Statis::LnGamma(a));
    if (x < a + 1.0) {
        const double p = GammaSeries(a, x) * f;
        return {p, 1.0 - p};
    }
    const double q = GammaFraction(a, x) * f;
    return {1.0 - q, q};
}

Tails BetaTails(double a, double b, double x, double y) {
    if (!(x > 0.0)) return {0.0, 1.0};
    if (!(y > 0.0)) return {1.0, 0.0};
    return BetaTails(a, b, x, y, std::log(x), std::log(y));
}

Tails BetaTails(double a, double b, double x, double y, double lnx, double lny) {
    using kro::Statis::LnGamma;
    const double front = std::exp(LnGamma(a + b) - LnGamma(a) - LnGamma(b) + a * lnx + b * lny);
    if (x < (a + 1.0) / (a + b + 2.0)) {
        const double i = front * BetaFraction(a, b, x) / a;
        return {i, 1.0 - i};
    }
    const double j = front * BetaFraction(b, a, y) / b;
    return {1.0 - j, j};
}

double NormalQuantileGuess(double p) {
    const double q = p < 0.5 ? p : 1.0 - p;
    const double t = std::sqrt(-2.0 * std::log(q));
    const double z = t - (2.515517 + (0.802853 + 0.010328 * t) * t) /
                             (1.0 + (1.432788 + (0.189269 + 0.001308 * t) * t) * t);
    return p < 0.5 ? -z : z;
}

}  // namespace kro::statis_detail

namespace kro::Statis {

double LnGamma(double x) {
    if (!(x > 0.0)) return 0.0;
    static constexpr double c[6] = {76.18009173,  -86.50532033,  24.01409822,
                                    -1.231739516, 0.00120858003, -5.36382E-6};
    double s = 1.0;
    for (int j = 0; j < 6; ++j) s += c[j] / (x + j);
    return (x - 0.5) * std::log(x + 4.5) - (x + 4.5) + std::log(2.50662827463 * s);
}

std::int32_t BinomCoeff(std::int32_t n, std::int32_t k) {
    if (k < 0 || k > n) return 0;
    if (k > n - k) k = n - k;
    // C(n - k + i, i) grows with i and each step is exact in 64 bits while
    // the value stays below 2^31; once past it, the result is too.
    std::int64_t c = 1;
    for (std::int32_t i = 1; i <= k; ++i) {
        c = c * (static_cast<std::int64_t>(n) - k + i) / i;
        if (c > INT32_MAX) return -1;
    }
    return static_cast<std::int32_t>(c);
}

double LnBinomCoeff(std::int32_t n, std::int32_t k) {
    if (k < 0 || k > n) return 0.0;
    const double nd = n, kd = k;
    return LnGamma(nd + 1.0) - LnGamma(kd + 1.0) - LnGamma(nd - kd + 1.0);
}

double LnBeta(double a, double b) {
    if (!(a >= 0.0 && b >= 0.0)) return 0.0;
    return LnGamma(a) + LnGamma(b) - LnGamma(a + b);
}

double IncompleteBeta(double x, double a, double b) {
    if (x < 0.0) return 0.0;
    if (x > 1.0) return 1.0;
    if (!(a > 0.0 && b > 0.0)) return 0.0;
    return kro::statis_detail::BetaTails(a, b, x, 1.0 - x).lower;
}

double IncompleteGamma(double a, double x) {
    if (!(a > 0.0)) return 0.0;
    return kro::statis_detail::GammaTails(a, x).lower;
}

}  // namespace kro::Statis
