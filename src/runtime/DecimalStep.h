// The 1-2-5 series of tick distances: 1, 2 or 5 times a power of ten. The
// axis rules of several layers (the numeric tick routine and the chart's
// scales) take their distances from here, so they agree on where one
// choice gives way to the next. Internal to the library: not installed.
#pragma once

#include <cstdint>

namespace kro::platform::detail {

// units x 10^exponent, rounded once from the exact decimal: a negative
// power divides by an exact power of ten (every one up to 10^27 is), so
// 0.2 and 5e-6 are the values nearest to them.
long double DecimalValue(long double units, std::int32_t exponent);

// Units x 10^Exponent, with Units 1, 2 or 5.
struct TDecimalStep {
    std::int32_t Units = 1;
    std::int32_t Exponent = 0;

    // The short-tick intervals a step divides into: 5 for 1 and 5, 4 for 2.
    std::int32_t Subdivisions() const { return Units == 2 ? 4 : 5; }
    long double Value() const { return DecimalValue(Units, Exponent); }
    // The neighbours in the series: 2 -> 5 -> 10 and 5 -> 2 -> 1.
    TDecimalStep Larger() const;
    TDecimalStep Smaller() const;
    friend bool operator==(const TDecimalStep&, const TDecimalStep&) = default;
};

// The largest step of the series not above raw (finite and positive). A raw
// value below a step by less than the relative slack takes that step: a
// quotient that should be 0.2 and carries rounding noise (0.19999999999999998)
// still takes 0.2.
TDecimalStep DecimalStepAtMost(long double raw, long double slack);

}  // namespace kro::platform::detail
