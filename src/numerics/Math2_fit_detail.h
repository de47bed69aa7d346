// Rules shared by the parts of TCurveFit.
#pragma once

#include <cmath>

namespace kro::math2_detail {

// A difference of sums counts as 0 when it lies within the rounding of the
// sums it is formed from: scale is the sum of their magnitudes (for
// n sum x^2 - (sum x)^2 that is n sum x^2, which bounds both terms). Equal x
// values leave a few ulps of that scale, never an exact 0.
inline bool Vanishes(double difference, double scale) {
    return std::fabs(difference) <= 1e-12 * std::fabs(scale);
}

// The stand-in the fits report for an unbounded width or coefficient.
constexpr double kHuge = 1.7E308;

}  // namespace kro::math2_detail
