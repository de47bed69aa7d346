// The special functions behind the distributions of Statis, with both tails
// computed directly so that a small upper tail keeps its digits instead of
// being 1 minus a number close to 1.
#pragma once

namespace kro::statis_detail {

struct Tails {
    double lower;  // P(X <= x)
    double upper;  // P(X > x)
};

// P(a, x) and Q(a, x) of the regularised incomplete gamma function; a > 0.
Tails GammaTails(double a, double x);

// I_x(a, b) and 1 - I_x(a, b) with y = 1 - x given separately (callers form
// it without cancellation); a, b > 0, 0 <= x, y.
Tails BetaTails(double a, double b, double x, double y);
// The same with ln x and ln y given, for callers whose x or y underflows
// (the t distribution beyond 1e154).
Tails BetaTails(double a, double b, double x, double y, double lnx, double lny);

// The rational first guess of the standard normal quantile (error below
// 4.5e-4) for 0 < p < 1.
double NormalQuantileGuess(double p);

}  // namespace kro::statis_detail
