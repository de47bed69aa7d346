/*
 * Works with the 1-2-5 series of steps: DecimalStepAtMost picks the starting step from a raw
 * distance, Larger and Smaller move along the series, and DecimalValue turns a step into a number.
 */
#include "runtime/DecimalStep.h"

#include <cmath>

namespace kro::platform::detail {

long double DecimalValue(long double units, std::int32_t exponent) {
    return exponent >= 0 ? units * std::pow(10.0L, exponent) : units / std::pow(10.0L, -exponent);
}

TDecimalStep TDecimalStep::Larger() const {
    if (Units == 1) return {2, Exponent};
    if (Units == 2) return {5, Exponent};
    return {1, Exponent + 1};
}

TDecimalStep TDecimalStep::Smaller() const {
    if (Units == 5) return {2, Exponent};
    if (Units == 2) return {1, Exponent};
    return {5, Exponent - 1};
}

TDecimalStep DecimalStepAtMost(long double raw, long double slack) {
    long double e = std::floor(std::log10(raw));
    long double mant = raw / std::pow(10.0L, e);
    if (mant < 1) {  // log10 rounded up across a power of ten
        e -= 1;
        mant *= 10;
    }
    TDecimalStep s{1, static_cast<std::int32_t>(e)};
    // Worked example: raw 0.19999999999999998 gives e = -1 and mant just under 2, which clears 2 x
    // (1 - slack) for a small positive slack, so the step is 2 x 10^-1.
    if (mant >= 10 * (1 - slack))
        s.Exponent += 1;
    else if (mant >= 5 * (1 - slack))
        s.Units = 5;
    else if (mant >= 2 * (1 - slack))
        s.Units = 2;
    return s;
}

}  // namespace kro::platform::detail
