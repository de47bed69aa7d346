// Elementary functions with their own error messages, and small numeric
// helpers.
#include <cmath>
#include <limits>

#include "kro/numerics/Math1.h"

namespace kro::Math1 {

using kro::platform::EMathError;

double lg(double x) {
    if (x <= 0) throw EMathError("logarithm: invalid argument");
    return std::log10(x);
}

double ld(double x) {
    if (x <= 0) throw EMathError("logarithm: invalid argument");
    return std::log2(x);
}

// The hyperbolic functions are defined through exp(x); the C library's
// versions compute the same values without the cancellation that
// (E - 1/E)/2 suffers near 0, and overflow to infinity in the same places.
double sinh(double x) {
    return std::sinh(x);
}
double cosh(double x) {
    return std::cosh(x);
}
double tgh(double x) {
    return std::tanh(x);
}

double tg(double x) {
    const double c = std::cos(x);
    if (c == 0.0) throw EMathError("tangens overflow");
    return std::sin(x) / c;
}

double cot(double x) {
    const double s = std::sin(x);
    if (s == 0.0) throw EMathError("cotangens overflow");
    return std::cos(x) / s;
}

double Min(double a, double b) {
    return a < b ? a : b;
}
double Max(double a, double b) {
    return a > b ? a : b;
}

std::int32_t Sign(double x) {
    return x >= 0 ? 1 : -1;
}

bool WithinBounds(double x, double bound1, double bound2) {
    const double lo = bound1 < bound2 ? bound1 : bound2;
    const double hi = bound1 < bound2 ? bound2 : bound1;
    return lo <= x && x <= hi;
}

namespace {

// Whole numbers beyond the 32-bit range saturate, and NaN gives 0: converting
// such a double to an integer would otherwise be undefined.
std::int32_t toInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace

std::int32_t IntPos(double x) {
    return toInt32(std::ceil(x));
}
std::int32_t IntNeg(double x) {
    return toInt32(std::floor(x));
}

}  // namespace kro::Math1
