// Statistics over ranges of TVector and TIntVector, and the histogram.
#include <cstdint>
#include <new>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Vector.h"
#include "numerics/VecMat_histogram.h"
#include "numerics/VecMat_stats.h"

namespace kro::Vector {
namespace {

using vecmat_detail::NormaliseRange;

// Feeds the elements first..last (already normalised) to f as doubles.
template <class T>
auto RangeVisitor(const T* data, std::int32_t first, std::int32_t last) {
    // Data and bounds are captured by value, so the returned callable stays usable for routines
    // that visit the range more than once. RangeMeanVar and RangeSkewKurt scan it twice.
    return [=](auto&& f) {
        for (std::int32_t i = first; i <= last; ++i) f(static_cast<double>(data[i - 1]));
    };
}

// A copy is sorted, so the vector is neither reordered nor notified. False only when the copy
// cannot be allocated, with the quartiles left at 0. Example: 4, 1, 3, 2 sorts to 1, 2, 3, 4. For
// q1, m = 3, j = 0, r = 3, so q1 = 1 + 3·(2 − 1)/4 = 1.75; likewise q2 = 2.5 and q3 = 3.25.
template <class T>
bool RangeQuartiles(const T* data, std::int32_t count, std::int32_t first, std::int32_t last,
                    kro::Math1::VarType type, double& q1, double& q2, double& q3) {
    q1 = q2 = q3 = 0.0;
    NormaliseRange(first, last, count);
    std::vector<T> scratch;
    try {
        scratch.assign(data + (first - 1), data + last);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto n = static_cast<std::int32_t>(scratch.size());
    kro::Math1::SortArray(scratch.data(), n, type, true);
    vecmat_detail::SortedQuartiles(scratch.data(), n, q1, q2, q3);
    return true;
}

}  // namespace

// ---- TVector ------------------------------------------------------------------

void TVector::MinMax(std::int32_t first, std::int32_t last, double& min, double& max) const {
    NormaliseRange(first, last, GetNrOfElements());
    vecmat_detail::RangeMinMax(RangeVisitor(data_.data(), first, last), min, max);
}

// A plain left-to-right sum. The clamped range always holds at least one element, so a range of
// 0..0 sums element 1 alone.
double TVector::Sum(std::int32_t first, std::int32_t last) const {
    NormaliseRange(first, last, GetNrOfElements());
    double s = 0.0;
    for (std::int32_t i = first; i <= last; ++i) s += data_[static_cast<std::size_t>(i - 1)];
    return s;
}

void TVector::MeanVar(std::int32_t first, std::int32_t last, double& mean, double& variance) const {
    NormaliseRange(first, last, GetNrOfElements());
    // After normalising, n is at least 1. A range of one or two elements gets its mean and a
    // variance of 1, so a single element 5 reports mean 5, variance 1.
    vecmat_detail::RangeMeanVar(RangeVisitor(data_.data(), first, last), last - first + 1, mean,
                                variance);
}

void TVector::SkewKurt(std::int32_t first, std::int32_t last, double& skewness,
                       double& kurtosis) const {
    NormaliseRange(first, last, GetNrOfElements());
    vecmat_detail::RangeSkewKurt(RangeVisitor(data_.data(), first, last), last - first + 1,
                                 skewness, kurtosis);
}

bool TVector::Quartiles(std::int32_t first, std::int32_t last, double& q1, double& q2,
                        double& q3) const {
    return RangeQuartiles(data_.data(), GetNrOfElements(), first, last, kro::Math1::dnum, q1, q2,
                          q3);
}

bool TVector::Histogram(std::int32_t first, std::int32_t last, double low, double high,
                        double binWidth, TIntVector* histogram, std::int32_t& underflow,
                        std::int32_t& overflow, std::int32_t& maxCount) const {
    // Positions are not clamped here: outside ones count as the value 0.
    auto visit = [&](auto&& f) {
        // The bounds are not ordered: first > last feeds no values at all, and the call still
        // succeeds with all counts 0. i is 64-bit so last = INT32_MAX ends the loop.
        for (std::int64_t i = first; i <= last; ++i) f(GetVal(static_cast<std::int32_t>(i)));
    };
    return vecmat_detail::CountHistogram(visit, low, high, binWidth, histogram, underflow, overflow,
                                         maxCount);
}

// ---- TIntVector ---------------------------------------------------------------

void TIntVector::MinMax(std::int32_t first, std::int32_t last, std::int32_t& min,
                        std::int32_t& max) const {
    NormaliseRange(first, last, GetNrOfElements());
    // A range always holds at least one element, so the extremes are always
    // elements of the vector. (Start values of +-2147483647 would report
    // -2147483647 as the maximum of a range of -2147483648s.)
    min = max = data_[static_cast<std::size_t>(first - 1)];
    for (std::int32_t i = first; i <= last; ++i) {
        const std::int32_t x = data_[static_cast<std::size_t>(i - 1)];
        if (x < min) min = x;
        if (x > max) max = x;
    }
}

// Example: elements 2147483647 and 1 sum to -2147483648.
std::int32_t TIntVector::Sum(std::int32_t first, std::int32_t last) const {
    NormaliseRange(first, last, GetNrOfElements());
    std::uint32_t s = 0;  // wraps like a 32-bit sum, without undefined overflow
    for (std::int32_t i = first; i <= last; ++i) {
        s += static_cast<std::uint32_t>(data_[static_cast<std::size_t>(i - 1)]);
    }
    return static_cast<std::int32_t>(s);
}

void TIntVector::MeanVar(std::int32_t first, std::int32_t last, double& mean,
                         double& variance) const {
    NormaliseRange(first, last, GetNrOfElements());
    // Unlike Sum, the elements are converted to double first, so the mean and variance of large
    // integers do not wrap.
    vecmat_detail::RangeMeanVar(RangeVisitor(data_.data(), first, last), last - first + 1, mean,
                                variance);
}

void TIntVector::SkewKurt(std::int32_t first, std::int32_t last, double& skewness,
                          double& kurtosis) const {
    NormaliseRange(first, last, GetNrOfElements());
    vecmat_detail::RangeSkewKurt(RangeVisitor(data_.data(), first, last), last - first + 1,
                                 skewness, kurtosis);
}

// The integer copy is sorted, but quartiles are interpolated in double: elements 1 and 2 give q2 =
// 1.5.
bool TIntVector::Quartiles(std::int32_t first, std::int32_t last, double& q1, double& q2,
                           double& q3) const {
    return RangeQuartiles(data_.data(), GetNrOfElements(), first, last, kro::Math1::inum, q1, q2,
                          q3);
}

}  // namespace kro::Vector
