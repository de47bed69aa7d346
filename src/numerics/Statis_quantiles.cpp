// Quantiles of the normal, t, chi-square and F distributions.
//
// Every search is one safeguarded root finder: Halley steps (Newton with the
// density's slope) from the classic first guesses, inside a bracket that
// starts open on the side the first guess may fall short of and widens with
// growing steps until it holds the root; a step that leaves the bracket is
// replaced by bisection. It stops when F(x) is within 1e-8 of the tail it
// searches (p itself below the median, 1 - p above, so tiny tail
// probabilities are matched relatively, not absolutely), or when the
// bracket has shrunk to neighbouring doubles, so it ends for every p.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "kro/numerics/Statis.h"
#include "numerics/Statis_distributions.h"
#include "numerics/Statis_special.h"

namespace kro::statis_detail {
namespace {

constexpr double kTolerance = 1e-8;
constexpr double kMax = std::numeric_limits<double>::max();

struct Point {
    double tail;     // F(x), or 1 - F(x) when the search runs in the upper tail
    double density;  // f(x)
    double slope;    // f'(x) / f(x)
};

// The tail a search needs, so that a distribution whose tails cost one
// evaluation each computes only that one.
double TailOf(const Tails& t, bool upper) {
    return upper ? t.upper : t.lower;
}

// The x with F(x) = p for 0 < p < 1. lo/hi: known bounds of the root (their
// flags false while a side is still open).
template <class Eval>
double SolveQuantile(double p, double x, double lo, bool loKnown, double hi, bool hiKnown,
                     Eval eval) {
    const bool upper = p > 0.5;
    const double target = upper ? 1.0 - p : p;
    const double tolerance = kTolerance * target;
    double step = std::max(0.1 * std::fabs(x), 0.1);
    for (int n = 0; n < 5000; ++n) {
        const Point pt = eval(x, upper);
        // g rises with x in both forms.
        const double g = upper ? target - pt.tail : pt.tail - target;
        double next = x;
        if (pt.density > 0.0 && std::isfinite(pt.density)) {
            const double u = g / pt.density;
            const double halley = 1.0 - 0.5 * u * pt.slope;
            next = x - (halley > 0.5 && halley < 2.0 ? u / halley : u);
        }
        if (std::fabs(g) <= tolerance) {
            // Within the tolerance: the step from here, already computed,
            // lands far closer still.
            const bool inside = (!loKnown || next >= lo) && (!hiKnown || next <= hi);
            return inside && std::isfinite(next) ? next : x;
        }
        if (g < 0.0) {
            lo = x;
            loKnown = true;
        } else {
            hi = x;
            hiKnown = true;
        }
        if (loKnown && hiKnown) {
            if (!(next > lo && next < hi)) next = lo + (hi - lo) / 2.0;
            if (next <= lo || next >= hi) return x;  // neighbouring doubles
        } else if (!hiKnown) {
            // Root above x: at least the growing step, never to infinity.
            next = std::isfinite(next) ? std::max(next, x + step) : x + step;
            step *= 2.0;
            if (next > kMax) next = kMax;
            if (x == kMax) return x;
        } else {
            next = std::isfinite(next) ? std::min(next, x - step) : x - step;
            step *= 2.0;
            if (next < -kMax) next = -kMax;
            if (x == -kMax) return x;
        }
        x = next;
    }
    return x;
}

// Acklam's rational approximation of the normal quantile (relative error
// below 1.2e-9) for 0 < p <= 0.5: close enough that one evaluation of the
// distribution function usually meets the tolerance at once.
double AcklamGuess(double p) {
    if (p < 0.02425) {
        const double q = std::sqrt(-2.0 * std::log(p));
        return (((((-7.784894002430293e-03 * q - 3.223964580411365e-01) * q -
                   2.400758277161838e+00) *
                      q -
                  2.549732539343734e+00) *
                     q +
                 4.374664141464968e+00) *
                    q +
                2.938163982698783e+00) /
               ((((7.784695709041462e-03 * q + 3.224671290700398e-01) * q + 2.445134137142996e+00) *
                     q +
                 3.754408661907416e+00) *
                    q +
                1.0);
    }
    const double q = p - 0.5;
    const double r = q * q;
    return (((((-3.969683028665376e+01 * r + 2.209460984245205e+02) * r - 2.759285104469687e+02) *
                  r +
              1.383577518672690e+02) *
                 r -
             3.066479806614716e+01) *
                r +
            2.506628277459239e+00) *
           q /
           (((((-5.447609879822406e+01 * r + 1.615858368580409e+02) * r - 1.556989798598866e+02) *
                  r +
              6.680131188771972e+01) *
                 r -
             1.328068155288572e+01) *
                r +
            1.0);
}

}  // namespace
}  // namespace kro::statis_detail

namespace kro::Statis {

using namespace kro::statis_detail;

double nDistriQuantile(double p) {
    if (!(p > 0.0 && p < 1.0)) return 0.0;
    // Solved in the lower tail; the upper half by symmetry (1 - p is exact
    // there).
    const double pl = p < 0.5 ? p : 1.0 - p;
    if (pl == 0.5) return 0.0;  // the centre exactly, not a rounding of it
    const double x = SolveQuantile(pl, AcklamGuess(pl), -40.0, true, 0.0, true, [](double t, bool) {
        return Point{0.5 * std::erfc(-t * 0.70710678118654752440), nDistriDensity(t), -t};
    });
    return p > 0.5 ? -x : x;
}

double tDistriQuantile(double p, std::int32_t df) {
    if (!(p > 0.0 && p < 1.0) || df <= 0) return 0.0;
    const double pl = p < 0.5 ? p : 1.0 - p;
    if (pl == 0.5) return 0.0;
    const double v = df;
    double x0;
    if (df == 1) {
        x0 = std::tan(3.14159265358979323846 * (pl - 0.5));
    } else if (df == 2) {
        x0 = (2.0 * pl - 1.0) / std::sqrt(2.0 * pl * (1.0 - pl));
    } else {
        // Cornish-Fisher expansion around the normal quantile.
        const double z = -NormalQuantileGuess(pl);
        const double u = z * z;
        x0 = -z *
             ((((((79.0 * u + 720.0 * v + 776.0) * u + 4800.0 * v * v + 4560.0 * v + 1482.0) * u +
                 (23040.0 * v + 15360.0) * v * v + 4080.0 * v - 1920.0) *
                    u +
                (92160.0 * v * v + 23040.0 * v + 2880.0) * v * v - 3600.0 * v - 945.0)) /
              (92160.0 * v * v * v * v));
    }
    const double lnc =
        LnGamma((v + 1.0) / 2.0) - 0.5 * std::log(v * 3.14159265358979323846) - LnGamma(v / 2.0);
    const double x =
        SolveQuantile(pl, std::min(x0, 0.0), 0.0, false, 0.0, true, [&](double t, bool upper) {
            const double f = std::exp(lnc - (v + 1.0) / 2.0 * std::log1p(t * t / v));
            return Point{TailOf(StudentTails(t, v), upper), f, -(v + 1.0) * t / (v + t * t)};
        });
    return p > 0.5 ? -x : x;
}

double chi2DistriQuantile(double p, std::int32_t df) {
    if (!(p > 0.0 && p < 1.0) || df <= 0) return 0.0;
    const double v = df, a = v / 2.0;
    // Wilson-Hilferty, and a lower bound of the quantile that holds far
    // below it: P(a, x/2) <= (x/2)^a / Gamma(a + 1).
    const double z = NormalQuantileGuess(p);
    const double c = 2.0 / (9.0 * v);
    double x0 = v * std::pow(std::max(1.0 - c + z * std::sqrt(c), 0.0), 3.0);
    x0 = std::max(x0, 2.0 * std::exp((std::log(p) + LnGamma(a + 1.0)) / a));
    const double lnc = -a * 0.69314718055994530942 - LnGamma(a);
    return SolveQuantile(p, x0, 0.0, true, 0.0, false, [&](double x, bool upper) {
        const double f = x > 0.0 ? std::exp((a - 1.0) * std::log(x) - x / 2.0 + lnc) : 0.0;
        return Point{TailOf(Chi2Tails(x, v), upper), f, (a - 1.0) / x - 0.5};
    });
}

double FDistriQuantile(double p, std::int32_t df1, std::int32_t df2) {
    if (!(p > 0.0 && p < 1.0) || df1 <= 0 || df2 <= 0) return 0.0;
    const double v1 = df1, v2 = df2, a = v1 / 2.0, b = v2 / 2.0;
    // Paulson's approximation through the normal quantile.
    const double z = NormalQuantileGuess(std::max(p, 1.0 - p));
    const double ia = 1.0 / v2, ib = 1.0 / v1;
    const double h = 2.0 / (ia + ib);
    const double lambda = (z * z - 3.0) / 6.0;
    const double w =
        z * std::sqrt(h + lambda) / h - (ib - ia) * (lambda + 5.0 / 6.0 - 2.0 / (3.0 * h));
    double x0 = std::exp(2.0 * w);
    if (p < 0.5) x0 = 1.0 / x0;
    if (!(x0 > 0.0 && x0 < kMax)) x0 = 1.0;
    const double lnc = a * std::log(v1 / v2) + LnGamma(a + b) - LnGamma(a) - LnGamma(b);
    return SolveQuantile(p, x0, 0.0, true, 0.0, false, [&](double x, bool upper) {
        const double r = v1 * x / v2;
        const double f =
            x > 0.0 ? std::exp((a - 1.0) * std::log(x) + lnc - (a + b) * std::log1p(r)) : 0.0;
        return Point{TailOf(FTails(x, v1, v2), upper), f,
                     (a - 1.0) / x - (a + b) * v1 / (v2 + v1 * x)};
    });
}

}  // namespace kro::Statis
