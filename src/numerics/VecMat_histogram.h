// The histogram count shared by TVector and TMatrix.
#pragma once

#include <cmath>
#include <cstdint>

#include "kro/numerics/Vector.h"

namespace kro::vecmat_detail {

// Counts every value that visit() feeds into round(|high - low| / binWidth)
// bins starting at low. Values below low are underflow. A value at or above
// high + binWidth, or one that would land beyond the last bin (the range need
// not be a whole number of bins), is overflow, so every value is counted
// exactly once. False, with nothing changed, for a missing histogram, no bins
// (zero, negative or NaN width) or more than 500 bins.
template <class Visit>
bool CountHistogram(Visit&& visit, double low, double high, double binWidth,
                    kro::Vector::TIntVector* histogram, std::int32_t& underflow,
                    std::int32_t& overflow, std::int32_t& maxCount) {
    if (histogram == nullptr) return false;
    const double exact = std::fabs(high - low) / binWidth;
    if (!(exact >= 0.5) || !(exact <= 500.5)) return false;
    // round half to even, like the classic Round
    const auto bins = static_cast<std::int32_t>(std::nearbyint(exact));
    if (bins < 1 || bins > 500) return false;
    if (histogram->GetNrOfElements() != bins && !histogram->Resize(bins)) return false;
    histogram->Clear();
    underflow = 0;
    overflow = 0;
    maxCount = 0;
    const double overflowLimit = high + binWidth;
    visit([&](double x) {
        if (x < low) {
            ++underflow;
        } else if (x >= overflowLimit) {
            ++overflow;
        } else {
            const double b = std::trunc((x - low) / binWidth);
            if (!(b < static_cast<double>(bins))) {
                ++overflow;
                return;
            }
            // Through SetVal: a listener hears of every count, as of any write.
            const auto bin = static_cast<std::int32_t>(b) + 1;
            const std::int32_t n = histogram->GetVal(bin) + 1;
            histogram->SetVal(bin, n);
            if (n > maxCount) maxCount = n;
        }
    });
    return true;
}

}  // namespace kro::vecmat_detail
