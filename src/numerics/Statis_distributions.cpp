// Densities and distribution functions of the normal, t, chi-square and F
// distributions, the Weibull density, the Kolmogorov-Smirnov table and
// Fisher's quotient.
#include <cmath>
#include <cstdint>

#include "kro/numerics/Statis.h"
#include "numerics/Statis_distributions.h"
#include "numerics/Statis_special.h"

namespace kro::statis_detail {

// The result is {F(x), 1 - F(x)}. Each tail comes from its own erfc, so neither is formed by
// subtracting from 1.
Tails NormalTails(double x) {
    // erfc keeps its relative precision far out in the tail, where
    // (1 - P(1/2, x^2/2)) / 2 has lost every digit (at x = -10 it gives 0
    // for 7.6e-24).
    constexpr double kRootHalf = 0.70710678118654752440;
    return {0.5 * std::erfc(-x * kRootHalf), 0.5 * std::erfc(x * kRootHalf)};
}

Tails StudentTails(double x, double df) {
    // I_z(df/2, 1/2) with z = df / (df + x^2) and 1 - z formed apart, so
    // neither a tiny x nor a huge one loses digits; far out, where z
    // underflows, its logarithm still carries the tail.
    if (x == 0.0) return {0.5, 0.5};
    // Infinities are settled before the logarithms below, which would otherwise take the log of
    // infinity.
    if (std::isinf(x)) return x < 0.0 ? Tails{0.0, 1.0} : Tails{1.0, 0.0};
    const double ax = std::fabs(x);
    // r = df / x^2, so z = r / (1 + r) and y = 1 / (1 + r). For example, df = 4 and x = 2 give r =
    // 1 and z = y = 0.5.
    const double r = df / ax / ax;
    const double lnr = std::log(df) - 2.0 * std::log(ax);
    const double l1r = std::log1p(r);
    const double z = r / (1.0 + r), y = 1.0 / (1.0 + r);
    // The last two arguments are ln z and ln y, since ln(r / (1 + r)) = lnr - l1r. I_z(df/2, 1/2)
    // is P(|T| > |x|); half of it is the far tail on x's side.
    const double half = 0.5 * BetaTails(0.5 * df, 0.5, z, y, lnr - l1r, -l1r).lower;
    if (x < 0.0) return {half, 1.0 - half};
    return {1.0 - half, half};
}

Tails Chi2Tails(double x, double df) {
    // The chi-square tails are the gamma tails with shape df/2, taken at x/2.
    return GammaTails(0.5 * df, 0.5 * x);
}

Tails FTails(double x, double df1, double df2) {
    // Zero, negative and NaN x all give {0, 1}.
    if (!(x > 0.0)) return {0.0, 1.0};
    const double r = df1 * x / df2;
    // F's lower tail is the upper tail of this beta, hence the swap. With df1 = df2 and x = 1, r =
    // 1 and both tails are 0.5.
    const Tails t = BetaTails(0.5 * df2, 0.5 * df1, 1.0 / (1.0 + r), r / (1.0 + r));
    return {t.upper, t.lower};
}

}  // namespace kro::statis_detail

namespace kro::Statis {

using namespace kro::statis_detail;

double nDistriDensity(double x) {
    return std::exp(-x * x / 2.0) * 0.3989422804014327;
}

double nDistriIntegral(double x) {
    return 0.5 * std::erfc(-x * 0.70710678118654752440);
}

double tDistriDensity(double x, std::int32_t df) {
    // A non-positive df returns 0, as in every function of this file that takes df.
    if (df <= 0) return 0.0;
    const double v = df;
    // The density is formed as a logarithm and then exponentiated, so large df does not overflow
    // through the gamma functions.
    return std::exp(LnGamma((v + 1.0) / 2.0) - std::log(std::sqrt(v * 3.14159265358979323846)) -
                    LnGamma(v / 2.0) - (v + 1.0) / 2.0 * std::log1p(x * x / v));
}

double tDistriIntegral(double x, std::int32_t df) {
    if (df <= 0) return 0.0;
    return StudentTails(x, df).lower;
}

double Chi2DistriDensity(double x, std::int32_t df) {
    // Zero, negative and NaN x give density 0.
    if (df <= 0 || !(x > 0.0)) return 0.0;
    const double h = df / 2.0;
    return std::exp((h - 1.0) * std::log(x) - x / 2.0 - h * 0.69314718055994530942 - LnGamma(h));
}

double chi2DistriIntegral(double x, std::int32_t df) {
    if (df <= 0) return 0.0;
    return Chi2Tails(x, df).lower;
}

double FDistriDensity(double x, std::int32_t df1, std::int32_t df2) {
    if (df1 <= 0 || df2 <= 0 || !(x > 0.0)) return 0.0;
    const double a = df1 / 2.0, b = df2 / 2.0;
    const double v1 = df1, v2 = df2;
    return std::exp((a - 1.0) * std::log(x) + a * std::log(v1 / v2) + LnGamma(a + b) - LnGamma(a) -
                    LnGamma(b) - (a + b) * std::log1p(v1 * x / v2));
}

double FDistriIntegral(double x, std::int32_t df1, std::int32_t df2) {
    if (df1 <= 0 || df2 <= 0) return 0.0;
    return FTails(x, df1, df2).lower;
}

double WeibullDensity(double x, double shape, double scale) {
    // Zero, negative or NaN x, or a non-positive scale, give 0.
    if (!(x > 0.0 && scale > 0.0)) return 0.0;
    const double u = x / scale;
    return shape * std::pow(x, shape - 1.0) / std::pow(scale, shape) *
           std::exp(-std::pow(u, shape));
}

double WeibullIntegral(double x, double shape, double scale) {
    if (!(x > 0.0 && shape > 0.0 && scale > 0.0)) return 0.0;
    // expm1 keeps the digits when (x/scale)^shape is tiny: 1e-20 yields 1e-20, where 1 -
    // exp(-1e-20) would give 0.
    return -std::expm1(-std::pow(x / scale, shape));
}

double WeibullQuantile(double p, double shape, double scale) {
    if (!(p > 0.0 && p < 1.0 && shape > 0.0 && scale > 0.0)) return 0.0;
    // Inverts WeibullIntegral; log1p keeps small p accurate. For example, shape 1, scale 2 and p =
    // 0.5 give 2 ln 2.
    return scale * std::pow(-std::log1p(-p), 1.0 / shape);
}

// For n from 1 to 20, the result is row n - 1 of the table, with level used directly as the column
// index. Larger n divide kLarge[level] by sqrt(n); for example, n = 100 gives a tenth of it.
// Returns -1 for n <= 0 or a level past Dot01.
double KolmogSmir1SampleTestStat(std::int32_t n, TSignifLevel level) {
    static constexpr double kTable[20][5] = {
        {0.900, 0.925, 0.950, 0.975, 0.995}, {0.684, 0.726, 0.776, 0.842, 0.929},
        {0.565, 0.597, 0.642, 0.708, 0.828}, {0.494, 0.525, 0.564, 0.624, 0.733},
        {0.446, 0.474, 0.510, 0.565, 0.669}, {0.410, 0.436, 0.470, 0.521, 0.618},
        {0.381, 0.405, 0.438, 0.486, 0.577}, {0.358, 0.381, 0.411, 0.457, 0.543},
        {0.339, 0.360, 0.388, 0.432, 0.514}, {0.322, 0.342, 0.368, 0.410, 0.490},
        {0.307, 0.326, 0.352, 0.391, 0.468}, {0.295, 0.313, 0.338, 0.375, 0.450},
        {0.284, 0.302, 0.325, 0.361, 0.433}, {0.274, 0.292, 0.314, 0.349, 0.418},
        {0.266, 0.283, 0.304, 0.338, 0.404}, {0.258, 0.274, 0.295, 0.328, 0.392},
        {0.250, 0.266, 0.286, 0.318, 0.381}, {0.244, 0.259, 0.278, 0.309, 0.371},
        {0.237, 0.252, 0.272, 0.301, 0.363}, {0.231, 0.246, 0.264, 0.294, 0.356}};
    static constexpr double kLarge[5] = {1.07, 1.14, 1.22, 1.36, 1.63};
    if (n <= 0 || level > Dot01) return -1.0;
    if (n <= 20) return kTable[n - 1][level];
    return kLarge[level] / std::sqrt(static_cast<double>(n));
}

double CalcFishQ(double mean1, double mean2, double deviation1, double deviation2) {
    double denominator = deviation1 * deviation1 + deviation2 * deviation2;
    // The denominator is floored at 1e-6: means 3 and 1 with both deviations 0 give 4 / 1e-6 = 4e6
    // instead of a division by zero.
    if (denominator < 1e-6) denominator = 1e-6;
    const double d = mean1 - mean2;
    return d * d / denominator;
}

}  // namespace kro::Statis
