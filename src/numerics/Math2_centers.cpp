// FindCenters: reduction of a set of objects to k weighted centroids.
//
// The merges run on a copy of the rows: the data matrix is never written, so
// it cannot lose digits, clobber a file or be left half-merged.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Math2.h"
#include "numerics/VecMat_stats.h"

namespace kro::Math2 {

using kro::Matrix::TMatrix;

void FindCenters(const TMatrix* Data, std::int32_t first, std::int32_t last, std::int32_t k,
                 TMatrix* Centers, double& MeanDist) {
    if (Data == nullptr) return;
    vecmat_detail::NormaliseRange(first, last, Data->GetNrOfRows());
    const auto count = static_cast<std::size_t>(last - first + 1);
    const auto kk = static_cast<std::size_t>(std::clamp<std::int64_t>(k, 1, count));
    const auto m = static_cast<std::size_t>(Data->GetNrOfColumns());
    std::vector<double> x;
    std::vector<double> weight;
    try {
        x.assign(Data->Data() + static_cast<std::size_t>(first - 1) * m,
                 Data->Data() + static_cast<std::size_t>(last) * m);
        weight.assign(count, 1.0);
    } catch (const std::bad_alloc&) {
        return;
    }
    auto row = [&](std::size_t r) { return x.data() + r * m; };
    auto squared = [&](std::size_t a, std::size_t b) {
        const double* p = row(a);
        const double* q = row(b);
        double s = 0.0;
        for (std::size_t c = 0; c < m; ++c) s += (p[c] - q[c]) * (p[c] - q[c]);
        return s;
    };
    std::size_t live = count;
    while (live > kk) {
        kro::Math1::AdvanceProcStat();
        // The first pair is the first candidate: a fixed start value would
        // find no pair at all when every pair lies beyond it.
        std::size_t bi = 0, bj = 1;
        double best = squared(0, 1);
        for (std::size_t i = 0; i + 1 < live; ++i) {
            for (std::size_t j = i + 1; j < live; ++j) {
                const double d = squared(i, j);
                if (d < best) {
                    best = d;
                    bi = i;
                    bj = j;
                }
            }
        }
        double* a = row(bi);
        const double* b = row(bj);
        const double wi = weight[bi], wj = weight[bj];
        for (std::size_t c = 0; c < m; ++c) a[c] = (wi * a[c] + wj * b[c]) / (wi + wj);
        weight[bi] = wi + wj;
        --live;
        std::copy_n(row(live), m, row(bj));
        weight[bj] = weight[live];
    }
    if (Centers != nullptr) {
        const std::int32_t cols = Centers->GetNrOfColumns();
        for (std::size_t r = 0; r < kk; ++r) {
            for (std::int32_t c = 1; c <= cols; ++c) {
                const double v = static_cast<std::size_t>(c) <= m ? row(r)[c - 1] : 0.0;
                Centers->SetVal(c, static_cast<std::int32_t>(r + 1), v);
            }
        }
    }
    double sum = 0.0;
    for (std::size_t r = 0; r < kk && kk > 1; ++r) {
        double nearest = squared(r, r == 0 ? 1 : 0);
        for (std::size_t q = 0; q < kk; ++q)
            if (q != r) nearest = std::min(nearest, squared(r, q));
        sum += std::sqrt(nearest);
    }
    MeanDist = kk > 1 ? sum / static_cast<double>(kk) : 0.0;
}

}  // namespace kro::Math2
