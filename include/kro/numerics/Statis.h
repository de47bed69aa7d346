// Statis: densities, distribution functions and quantiles of the normal,
// Student t, chi-square and F distributions, the incomplete gamma and beta
// functions behind them, the Weibull density, log-gamma and binomial
// coefficients, critical values of the one-sample Kolmogorov-Smirnov test and
// Fisher's class separation quotient. Free functions without state; an
// argument outside a routine's domain gives the fallback stated with it,
// never an exception.
//
// Accuracy: distribution functions are good to about 1e-8 of the smaller of
// F and 1 - F (so small tail probabilities keep their digits), quantiles to
// about 1e-8 relative; densities carry the error of LnGamma, a few 1e-10.
// That holds for degrees of freedom up to about 10^7; beyond, the exponent of
// the gamma and beta terms (of the size of df ln x) loses its last digits and
// the error grows with df (chi-square, measured: at 10^8 about 3e-8 near the
// median and 4e-5 of a tail of 1e-12; at 2^31 - 1 about 2e-6 near the
// median).
#pragma once

#include <cstdint>

namespace kro::Statis {

// Significance levels 0.20, 0.15, 0.10, 0.05, 0.01.
enum TSignifLevel : std::uint8_t { Dot20, Dot15, Dot10, Dot05, Dot01 };

// Standard normal: density, distribution function and quantile (0 unless
// 0 < p < 1).
double nDistriDensity(double x);
double nDistriIntegral(double x);
double nDistriQuantile(double p);

// Student t with df degrees of freedom; 0 for df <= 0 and, for the quantile,
// unless 0 < p < 1.
double tDistriDensity(double x, std::int32_t df);
double tDistriIntegral(double x, std::int32_t df);
double tDistriQuantile(double p, std::int32_t df);

// Chi-square; the density is 0 for x <= 0; 0 for df <= 0 and, for the
// quantile, unless 0 < p < 1.
double Chi2DistriDensity(double x, std::int32_t df);
double chi2DistriIntegral(double x, std::int32_t df);
double chi2DistriQuantile(double p, std::int32_t df);

// F with df1, df2 degrees of freedom; the density is 0 for x <= 0; 0 for a
// df <= 0 and, for the quantile, unless 0 < p < 1. The integral is the
// lower-tail probability.
double FDistriDensity(double x, std::int32_t df1, std::int32_t df2);
double FDistriIntegral(double x, std::int32_t df1, std::int32_t df2);
double FDistriQuantile(double p, std::int32_t df1, std::int32_t df2);

// k x^(k-1) / lambda^k exp(-(x / lambda)^k) for x > 0 and lambda > 0, else 0.
double WeibullDensity(double x, double shape, double scale);
// Its distribution function 1 - exp(-(x / lambda)^k) for x > 0, k > 0 and
// lambda > 0, else 0; and the quantile lambda (-ln(1 - p))^(1/k) for
// 0 < p < 1, k > 0 and lambda > 0, else 0. Both keep their digits in the
// lower tail (expm1, log1p).
double WeibullIntegral(double x, double shape, double scale);
double WeibullQuantile(double p, double shape, double scale);

// ln Gamma(x) for x > 0 by a six-term Lanczos series (good to about 2e-10),
// else 0.
double LnGamma(double x);
// n over k exactly for 0 <= k <= n; 0 outside; -1 when it exceeds 2^31 - 1
// (from 34 over 17 on).
std::int32_t BinomCoeff(std::int32_t n, std::int32_t k);
// ln(n over k) for 0 <= k <= n, else 0.
double LnBinomCoeff(std::int32_t n, std::int32_t k);
// ln Gamma(a) + ln Gamma(b) - ln Gamma(a + b) when a, b >= 0, else 0.
double LnBeta(double a, double b);
// The regularised incomplete beta function I_x(a, b): 0 for x < 0, 1 for
// x > 1, and 0 for a or b <= 0 with 0 <= x <= 1.
double IncompleteBeta(double x, double a, double b);
// The regularised lower incomplete gamma function P(a, x); 0 for x <= 0 or
// a <= 0.
double IncompleteGamma(double a, double x);

// Critical value of the one-sample Kolmogorov-Smirnov statistic for n
// observations: the classic table for n <= 20, c / sqrt(n) beyond; -1 for
// n <= 0 or a level outside the enumeration.
double KolmogSmir1SampleTestStat(std::int32_t n, TSignifLevel level);

// (mean1 - mean2)^2 / (deviation1^2 + deviation2^2), the denominator raised
// to 1E-6 when below.
double CalcFishQ(double mean1, double mean2, double deviation1, double deviation2);

}  // namespace kro::Statis
