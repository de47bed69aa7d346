// The axis tick rule: tick distances of 1, 2 or 5 times a power of ten.
#include <cmath>
#include <limits>

#include "kro/numerics/Math1.h"

namespace kro::Math1 {

namespace {

// Logarithms of exact ratios such as 2.5 or 0.1 land a few units of the last
// place off; without this tolerance an axis from 0 to 1 in 10 intervals could
// get a distance of 0.05 instead of 0.1.
constexpr long double kLogTolerance = 1e-12L;

}  // namespace

void CalcScalePars(std::int32_t nIntervals, double low, double high, double& firstTick,
                   double& distance, std::uint16_t& subIntervals) {
    if (high == low || !std::isfinite(low) || !std::isfinite(high)) {
        // No extent (or no usable one): a single tick at low and no distance.
        firstTick = low;
        distance = 0;
        subIntervals = 1;
        return;
    }
    // The rule needs at least one interval; fewer are taken as one.
    const long double n = nIntervals < 1 ? 1.0L : static_cast<long double>(nIntervals);
    const long double s = high > low ? 1.0L : -1.0L;

    // Extended precision: the span of two doubles neither overflows nor
    // underflows there, and log10 of 2 or 5 matches lg2 and lg5 exactly.
    long double x =
        std::log10(std::fabs(static_cast<long double>(high) - static_cast<long double>(low)) / n);
    const long double nearest = std::round(x);
    if (std::fabs(x - nearest) < kLogTolerance) x = nearest;
    long double k = std::floor(x);
    const long double f = x - k;  // fractional part in [0, 1)

    long double mantissa;
    if (f < lg2 - kLogTolerance) {
        mantissa = 1;
        subIntervals = 5;
    } else if (f < lg5 - kLogTolerance) {
        mantissa = 2;
        subIntervals = 4;
    } else {
        mantissa = 5;
        subIntervals = 5;
    }
    // 1, 2 or 5 times an integral power of ten, formed from the exact
    // decimal instead of exp(ln(10) * x), whose rounding would give distances
    // such as 2.0000000000000004. Negative powers divide by an exact power of
    // ten, so that 0.2 or 5E-6 round once, to the double nearest to them.
    const auto decimal = [&k](long double units) {
        return k >= 0 ? units * std::pow(10.0L, k) : units / std::pow(10.0L, -k);
    };
    long double d = decimal(mantissa);
    // A distance beyond the double range (spans near 1.7E308) steps down to
    // the largest tick distance a double holds.
    while (d > static_cast<long double>(std::numeric_limits<double>::max())) {
        if (mantissa == 5) {
            mantissa = 2;
            subIntervals = 4;
        } else if (mantissa == 2) {
            mantissa = 1;
            subIntervals = 5;
        } else {
            mantissa = 5;
            subIntervals = 5;
            k -= 1;
        }
        d = decimal(mantissa);
    }
    // Spans of a few denormals: a distance that a double cannot hold steps up
    // until it is at least the smallest double.
    while (static_cast<double>(d) == 0.0) {
        if (mantissa == 1) {
            mantissa = 2;
            subIntervals = 4;
        } else if (mantissa == 2) {
            mantissa = 5;
            subIntervals = 5;
        } else {
            mantissa = 1;
            subIntervals = 5;
            k += 1;
        }
        d = decimal(mantissa);
    }
    distance = static_cast<double>(d * s);

    // The first multiple of the distance at or beyond low, with a tolerance of
    // a thousandth of the distance, computed directly: stepping towards it one
    // distance at a time never arrives when the distance is below the
    // resolution of low.
    const long double q = static_cast<long double>(low) / static_cast<long double>(distance);
    const long double m = std::ceil(q - 0.001L);
    // The tick is m distances, rounded once from the exact decimal (-6 x 5E-6
    // shows as -3E-5, not as -3.0000000000000004E-5). Denormal distances are
    // no exact decimal; there the multiple of the double distance is used.
    const long double tick = std::fabs(d) >= std::numeric_limits<double>::min()
                                 ? decimal(m * mantissa * s)
                                 : m * static_cast<long double>(distance);
    firstTick = static_cast<double>(tick) + 0.0;  // no -0
}

}  // namespace kro::Math1
