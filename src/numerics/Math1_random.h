// The polar method of GRandom over any uniform source, so its tests can
// feed it chosen numbers.
#pragma once

#include <cmath>

namespace kro::math1_detail {

// Returns one standard normal number and stores its partner in other.
template <class Uniform>
double PolarPair(Uniform&& uniform, double& other) {
    double a, b, s;
    do {
        a = 2.0 * uniform() - 1.0;
        b = 2.0 * uniform() - 1.0;
        s = a * a + b * b;
        // s = 0 (a = b = 0) has no direction: ln(0) / 0.
    } while (!(s > 0.0 && s < 1.0));
    const double f = std::sqrt(-2.0 * std::log(s) / s);
    other = a * f;
    return b * f;
}

}  // namespace kro::math1_detail
