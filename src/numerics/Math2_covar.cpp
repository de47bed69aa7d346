// CalcCovar: scatter, covariance and correlation matrices of data columns.
//
// The columns are first copied into one contiguous block (centred for
// covariance and correlation), and the cross products are then accumulated
// four observations at a time into the lower triangle, the way a matrix
// product is blocked: the triangle stays in cache and each pass over it does
// four times the work of a plain sum over the observations.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Math2.h"
#include "numerics/Math2_eigen.h"

namespace kro::Math2 {
namespace {

using kro::Matrix::TMatrix;

void ClampRange(std::int32_t& low, std::int32_t& high, std::int32_t count) {
    low = std::clamp(low, std::int32_t{1}, count);
    high = std::clamp(high, std::int32_t{1}, count);
    if (low > high) std::swap(low, high);
}

// acc (m x m, lower triangle b <= a) += sum over the rows of x[r][a] x[r][b].
void CrossProducts(const std::vector<double>& x, std::size_t n, std::size_t m,
                   std::vector<double>& acc) {
    std::size_t r = 0;
    for (; r + 4 <= n; r += 4) {
        const double* __restrict x0 = &x[r * m];
        const double* __restrict x1 = x0 + m;
        const double* __restrict x2 = x1 + m;
        const double* __restrict x3 = x2 + m;
        for (std::size_t a = 0; a < m; ++a) {
            const double y0 = x0[a], y1 = x1[a], y2 = x2[a], y3 = x3[a];
            double* __restrict out = &acc[a * m];
            for (std::size_t b = 0; b <= a; ++b)
                out[b] += y0 * x0[b] + y1 * x1[b] + y2 * x2[b] + y3 * x3[b];
        }
    }
    for (; r < n; ++r) {
        const double* __restrict x0 = &x[r * m];
        for (std::size_t a = 0; a < m; ++a) {
            const double y0 = x0[a];
            double* __restrict out = &acc[a * m];
            for (std::size_t b = 0; b <= a; ++b) out[b] += y0 * x0[b];
        }
    }
}

}  // namespace

bool CalcCovar(const TMatrix* data, TMatrix* result, std::int32_t lowColumn,
               std::int32_t highColumn, std::int32_t lowRow, std::int32_t highRow,
               std::int32_t mode) {
    if (data == nullptr || result == nullptr) return false;
    ClampRange(lowColumn, highColumn, data->GetNrOfColumns());
    ClampRange(lowRow, highRow, data->GetNrOfRows());
    const std::int32_t mi = highColumn - lowColumn + 1;
    const std::int32_t ni = highRow - lowRow + 1;
    // One observation leaves no degree of freedom (the divisor N - 1 is 0).
    if (ni < 2) return false;
    if (result->GetNrOfColumns() < mi || result->GetNrOfRows() < mi) return false;
    const auto m = static_cast<std::size_t>(mi);
    const auto n = static_cast<std::size_t>(ni);

    std::vector<double> s;  // m x m, lower triangle
    try {
        s.assign(m * m, 0.0);
        const bool known = mode == 0 || mode == 1 || mode == 2;
        if (known || mode > 0) {
            std::vector<double> x(n * m);
            const std::size_t stride = static_cast<std::size_t>(data->GetNrOfColumns());
            const double* src = data->Data() + static_cast<std::size_t>(lowRow - 1) * stride +
                                static_cast<std::size_t>(lowColumn - 1);
            for (std::size_t r = 0; r < n; ++r)
                std::copy(src + r * stride, src + r * stride + m, &x[r * m]);
            // Every positive mode takes the first pass (and its progress
            // steps), also those that then fill zeros.
            std::vector<double> mean(m, 0.0), var(m, 0.0), sd(m, 0.0);
            if (mode > 0) kro::math2_detail::MeansAndVariances(x, n, m, mean, var, true);
            if (known) {
                if (mode > 0) {
                    for (std::size_t r = 0; r < n; ++r) {
                        double* row = &x[r * m];
                        for (std::size_t a = 0; a < m; ++a) {
                            row[a] -= mean[a];
                            sd[a] += row[a];
                        }
                    }
                }
                CrossProducts(x, n, m, s);
                const double nd = static_cast<double>(n);
                for (std::size_t a = 0; a < m; ++a) {
                    for (std::size_t b = 0; b <= a; ++b) {
                        double v = s[a * m + b];
                        // The deviations from a rounded mean do not sum to
                        // exactly 0; taking out their product restores the
                        // lost digits.
                        if (mode > 0) v -= sd[a] * sd[b] / nd;
                        if (mode == 2) {
                            double d = std::sqrt(var[a] * var[b]);
                            if (d == 0.0) d = 1e-38;
                            v /= d;
                        }
                        s[a * m + b] = v / (nd - 1.0);
                    }
                }
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(result->GetNrOfColumns());
    double* out = result->Data();
    for (std::size_t a = 0; a < m; ++a) {
        for (std::size_t b = 0; b <= a; ++b) {
            out[b * stride + a] = s[a * m + b];
            out[a * stride + b] = s[a * m + b];
        }
        kro::Math1::AdvanceProcStat();
    }
    result->Changed();
    return true;
}

}  // namespace kro::Math2

namespace kro::math2_detail {

// Three rows of 0.1 give a negative variance from the sum of squares minus
// the squared sum.
void MeansAndVariances(const std::vector<double>& x, std::size_t n, std::size_t m,
                       std::vector<double>& mean, std::vector<double>& var, bool progress) {
    std::vector<double> sum(m, 0.0), lo(m, HUGE_VAL), hi(m, -HUGE_VAL);
    for (std::size_t r = 0; r < n; ++r) {
        const double* row = &x[r * m];
        for (std::size_t a = 0; a < m; ++a) {
            sum[a] += row[a];
            lo[a] = std::min(lo[a], row[a]);
            hi[a] = std::max(hi[a], row[a]);
        }
        if (progress) kro::Math1::AdvanceProcStat();
    }
    const double nd = static_cast<double>(n);
    std::vector<double> sd(m, 0.0), sd2(m, 0.0);
    for (std::size_t a = 0; a < m; ++a) mean[a] = lo[a] == hi[a] ? lo[a] : sum[a] / nd;
    for (std::size_t r = 0; r < n; ++r) {
        const double* row = &x[r * m];
        for (std::size_t a = 0; a < m; ++a) {
            const double d = row[a] - mean[a];
            sd[a] += d;
            sd2[a] += d * d;
        }
    }
    for (std::size_t a = 0; a < m; ++a) {
        const double v = (sd2[a] - sd[a] * sd[a] / nd) / (nd - 1.0);
        var[a] = v < 0.0 ? 0.0 : v;
    }
}

}  // namespace kro::math2_detail
