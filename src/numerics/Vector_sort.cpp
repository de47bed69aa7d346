// Comb sort of a TVector range with exchange notification.
#include <cstdint>
#include <utility>

#include "kro/numerics/Vector.h"
#include "numerics/VecMat_stats.h"

namespace kro::Vector {

void TVector::SortElems(bool ascending, std::int32_t first, std::int32_t last) {
    vecmat_detail::NormaliseRange(first, last, GetNrOfElements());
    // The gap is as wide as the range: a 16-bit gap would leave ranges of more
    // than 65,536 elements partly unsorted.
    std::int64_t gap = static_cast<std::int64_t>(last) - first;
    if (gap == 0) return;
    double* x = data_.data();
    bool swapped = true;
    while (gap > 1 || swapped) {
        gap = vecmat_detail::NextCombGap(gap);
        swapped = false;
        for (std::int64_t i = first; i + gap <= last; ++i) {
            const std::int64_t j = i + gap;
            const double a = x[i - 1];
            const double b = x[j - 1];
            const bool outOfOrder = ascending ? a > b : a < b;
            if (outOfOrder) {
                x[i - 1] = b;
                x[j - 1] = a;
                swapped = true;
                SortExchange(0, static_cast<std::int32_t>(i), static_cast<std::int32_t>(j), 0, 0);
            }
        }
    }
    Changed();
}

}  // namespace kro::Vector
