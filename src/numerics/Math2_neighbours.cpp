// MeanDistanceKNN and FindNearestNeighbors.
//
// Both keep short sorted lists as a 50-slot insertion list would, but without
// its placeholders: the mean distances compare squared distances (each pair
// once, for both of its objects) and take the roots of the winners only,
// which lists the same values since the root is monotonic.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "kro/numerics/Math2.h"
#include "numerics/VecMat_stats.h"

namespace kro::Math2 {

using kro::Matrix::TMatrix;
using kro::Vector::TVector;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Inserts x into the ascending list of k values when it is smaller than the
// last; a value equal to one listed goes behind it (the values listed are
// the same either way).
inline void Insert(double* list, std::size_t k, double x) {
    if (!(x < list[k - 1])) return;
    std::size_t p = k - 1;
    while (p > 0 && list[p - 1] > x) {
        list[p] = list[p - 1];
        --p;
    }
    list[p] = x;
}

inline double SquaredDistance(const double* a, const double* b, std::size_t m) {
    double s = 0.0;
    for (std::size_t c = 0; c < m; ++c) s += (a[c] - b[c]) * (a[c] - b[c]);
    return s;
}

}  // namespace

void MeanDistanceKNN(const TMatrix* Data, std::int32_t K, std::int32_t first, std::int32_t last,
                     TVector* MeanDist) {
    if (Data == nullptr || MeanDist == nullptr) return;
    vecmat_detail::NormaliseRange(first, last, Data->GetNrOfRows());
    const auto count = static_cast<std::size_t>(last - first + 1);
    const auto k = static_cast<std::size_t>(
        std::clamp<std::int64_t>(K, 1, std::min<std::int64_t>(kMaxNeighbors, count)));
    const auto m = static_cast<std::size_t>(Data->GetNrOfColumns());
    const double* rows = Data->Data() + static_cast<std::size_t>(first - 1) * m;
    std::vector<double> lists;
    try {
        lists.assign(count * k, kInf);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const double* a = rows + i * m;
        double* li = lists.data() + i * k;
        // The object itself is a candidate like any other (0 unless the row
        // holds an infinity or a NaN).
        Insert(li, k, SquaredDistance(a, a, m));
        for (std::size_t j = i + 1; j < count; ++j) {
            const double d = SquaredDistance(a, rows + j * m, m);
            Insert(li, k, d);
            Insert(lists.data() + j * k, k, d);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const double* li = lists.data() + i * k;
        double sum = 0.0;
        for (std::size_t p = 0; p < k; ++p) sum += std::sqrt(li[p]);
        MeanDist->SetVal(first + static_cast<std::int32_t>(i), sum / static_cast<double>(k));
    }
}

void FindNearestNeighbors(std::int32_t K, const TMatrix* Data, std::int32_t first,
                          std::int32_t last, const TVector* Target, TMatrix* Result) {
    if (Data == nullptr || Target == nullptr || Result == nullptr || K <= 0) return;
    vecmat_detail::NormaliseRange(first, last, Data->GetNrOfRows());
    const std::int32_t count = last - first + 1;
    const auto k = static_cast<std::size_t>(std::min({K, kMaxNeighbors, count}));
    const auto m = static_cast<std::size_t>(Data->GetNrOfColumns());
    std::vector<double> padded;
    const double* t = Target->Data();
    if (static_cast<std::size_t>(Target->GetNrOfElements()) < m) {
        try {
            padded.assign(m, 0.0);
        } catch (const std::bad_alloc&) {
            return;
        }
        std::copy_n(Target->Data(), Target->GetNrOfElements(), padded.begin());
        t = padded.data();
    }
    // Roots, not squares, decide the order: two squares that differ can
    // have the same root, and then the later row must come first.
    double dist[kMaxNeighbors];
    std::int32_t row[kMaxNeighbors];
    std::size_t listed = 0;
    for (std::int32_t r = first; r <= last; ++r) {
        const double d =
            std::sqrt(SquaredDistance(Data->Data() + static_cast<std::size_t>(r - 1) * m, t, m));
        if (std::isnan(d)) continue;
        if (listed == k && !(d <= dist[k - 1])) continue;
        std::size_t p = listed < k ? listed++ : k - 1;
        while (p > 0 && dist[p - 1] >= d) {
            dist[p] = dist[p - 1];
            row[p] = row[p - 1];
            --p;
        }
        dist[p] = d;
        row[p] = r;
    }
    for (std::size_t p = 0; p < listed; ++p) {
        const auto slot = static_cast<std::int32_t>(p + 1);
        Result->SetVal(1, slot, static_cast<double>(row[p]));
        Result->SetVal(2, slot, dist[p]);
    }
}

}  // namespace kro::Math2
