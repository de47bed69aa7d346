// The axis tick rule: tick distances of 1, 2 or 5 times a power of ten.
#include <cmath>
#include <limits>

#include "kro/numerics/Math1.h"
#include "runtime/DecimalStep.h"

namespace kro::Math1 {

namespace {

using platform::detail::DecimalStepAtMost;
using platform::detail::DecimalValue;
using platform::detail::TDecimalStep;

// Logarithms and quotients of exact ratios such as 2.5 or 0.1 land a few
// units of the last place off; without this slack an axis from 0 to 1 in 10
// intervals could get a distance of 0.05 instead of 0.1. It is 1e-12 of a
// decade: 1 - 10^-1e-12.
constexpr long double kStepSlack = 2.302585092991e-12L;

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
    // underflows there. Distances are the exact decimals rounded once, so
    // that 0.2 or 5E-6 are the doubles nearest to them, not 2.0000000000000004.
    TDecimalStep step = DecimalStepAtMost(
        std::fabs(static_cast<long double>(high) - static_cast<long double>(low)) / n, kStepSlack);
    // A distance beyond the double range (spans near 1.7E308) steps down to
    // the largest tick distance a double holds.
    while (step.Value() > static_cast<long double>(std::numeric_limits<double>::max()))
        step = step.Smaller();
    // Spans of a few denormals: a distance that a double cannot hold steps up
    // until it is at least the smallest double.
    while (static_cast<double>(step.Value()) == 0.0) step = step.Larger();
    const long double d = step.Value();
    subIntervals = static_cast<std::uint16_t>(step.Subdivisions());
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
                                 ? DecimalValue(m * step.Units * s, step.Exponent)
                                 : m * static_cast<long double>(distance);
    firstTick = static_cast<double>(tick) + 0.0;  // no -0
}

}  // namespace kro::Math1
