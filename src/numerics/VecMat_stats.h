// Descriptive statistics shared by the vector and matrix classes. Each routine
// takes a "visit" callable that feeds every value of the range to its
// argument, so a vector range and a matrix rectangle use the same code.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kro::vecmat_detail {

// Clamps both bounds into 1..count and orders them.
inline void NormaliseRange(std::int32_t& first, std::int32_t& last, std::int32_t count) {
    first = std::clamp(first, std::int32_t{1}, count);
    last = std::clamp(last, std::int32_t{1}, count);
    if (first > last) std::swap(first, last);
}

// The next comb-sort gap: trunc(gap / 1.3), at least 1.
inline std::int64_t NextCombGap(std::int64_t gap) {
    const auto g = static_cast<std::int64_t>(static_cast<double>(gap) / 1.3);
    return g < 1 ? 1 : g;
}

// The smallest and largest number among the values; NaNs take no part. When
// there is no number at all (every value NaN) the result is min 1.7E308 and
// max -1.7E308, the classic "nothing found" pair with min above max. The
// search itself starts from the infinities, not from +-1.7E308: otherwise a
// range of values all beyond 1.7E308 in magnitude (or infinite) would report
// a start value that is not in the data as its minimum or maximum.
template <class Visit>
void RangeMinMax(Visit&& visit, double& mn, double& mx) {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    bool anyNumber = false;
    visit([&](double x) {
        if (std::isnan(x)) return;
        anyNumber = true;
        if (x < lo) lo = x;
        if (x > hi) hi = x;
    });
    mn = anyNumber ? lo : 1.7e308;
    mx = anyNumber ? hi : -1.7e308;
}

// The sum of the values and whether they are all one and the same number
// (no NaN among them).
struct Spread {
    double sum = 0.0;
    bool constant = false;
    double value = 0.0;  // the common value when constant
};

template <class Visit>
Spread ScanSpread(Visit&& visit) {
    Spread s;
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    bool nan = false;
    visit([&](double x) {
        s.sum += x;
        if (std::isnan(x)) nan = true;
        if (x < lo) lo = x;
        if (x > hi) hi = x;
    });
    s.constant = !nan && lo == hi;
    s.value = lo;
    return s;
}

// Mean and sample variance in two passes. The one-pass formula
// (sum of squares - sum^2/n) cancels catastrophically and turns constant data
// into tiny negative variances (NaN deviations); here the deviations from the
// mean are summed, with the usual correction for the rounding of the mean,
// the result is clamped at 0, and data whose minimum equals its maximum is
// constant: its mean is that value and its variance exactly 0.
template <class Visit>
void RangeMeanVar(Visit&& visit, std::int64_t n, double& mean, double& variance) {
    const Spread spread = ScanSpread(visit);
    const bool constant = spread.constant;
    mean = constant ? spread.value : spread.sum / static_cast<double>(n);
    if (n < 3) {
        variance = 1.0;
        return;
    }
    if (constant) {
        variance = 0.0;
        return;
    }
    double sd = 0.0;
    double sd2 = 0.0;
    visit([&](double x) {
        const double d = x - mean;
        sd += d;
        sd2 += d * d;
    });
    const double nd = static_cast<double>(n);
    // Clamped at 0 from below only: data holding a NaN or an infinity (or
    // whose sum overflows) has no variance, and must not look constant.
    const double v = (sd2 - sd * sd / nd) / (nd - 1.0);
    variance = v < 0.0 ? 0.0 : v;
}

// Population skewness and excess kurtosis; 0 and 0 for constant data (a
// rounded mean would otherwise leave tiny equal deviations and report a
// skewness of +-1 for three equal values).
template <class Visit>
void RangeSkewKurt(Visit&& visit, std::int64_t n, double& skewness, double& kurtosis) {
    skewness = 0.0;
    kurtosis = 0.0;
    if (n <= 0) return;
    const Spread spread = ScanSpread(visit);
    if (spread.constant) return;
    const double nd = static_cast<double>(n);
    const double mean = spread.sum / nd;
    double s2 = 0.0;
    double s3 = 0.0;
    double s4 = 0.0;
    visit([&](double x) {
        const double d = x - mean;
        const double d2 = d * d;
        s2 += d2;
        s3 += d2 * d;
        s4 += d2 * d2;
    });
    if (s2 == 0.0) return;
    const double m2 = s2 / nd;
    skewness = (s3 / nd) / std::sqrt(m2 * m2 * m2);
    kurtosis = (s4 / nd) / (m2 * m2) - 3.0;
}

// Quartiles of n >= 1 ascending values: linear interpolation at the 1-based
// positions 1 + k(n - 1)/4.
template <class T>
void SortedQuartiles(const T* s, std::int64_t n, double& q1, double& q2, double& q3) {
    double* out[3] = {&q1, &q2, &q3};
    if (n < 2) {
        q1 = q2 = q3 = static_cast<double>(s[0]);
        return;
    }
    for (int k = 1; k <= 3; ++k) {
        const std::int64_t m = k * (n - 1);
        const std::int64_t j = m / 4;  // 0-based position of s[j + 1] (1-based)
        const std::int64_t r = m % 4;
        double q = static_cast<double>(s[j]);
        if (r != 0) {
            q += static_cast<double>(r) *
                 (static_cast<double>(s[j + 1]) - static_cast<double>(s[j])) / 4.0;
        }
        *out[k - 1] = q;
    }
}

}  // namespace kro::vecmat_detail
