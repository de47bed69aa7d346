// Least squares through the singular value decomposition: SingValEquSolve,
// MultiLinReg, and the descending order of the singular values.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <numeric>
#include <vector>

#include "kro/numerics/Math2.h"

namespace kro::Math2 {

using kro::Matrix::TMatrix;
using kro::Vector::TVector;

// Solves A x = B in the least-squares sense from a decomposition A = U diag(W) V^T, as x = V
// diag(1/W) U^T B. U holds n values per row over m rows, V and W are n-sized, and B is m-sized.
// Any null pointer or size mismatch returns false.
bool SingValEquSolve(const TMatrix* U, const TMatrix* V, const TVector* W, TVector* StdDev,
                     TVector* X, const TVector* B) {
    if (U == nullptr || V == nullptr || W == nullptr || X == nullptr || B == nullptr) return false;
    const std::int32_t ni = U->GetNrOfColumns();
    const std::int32_t mi = U->GetNrOfRows();
    if (V->GetNrOfColumns() != ni || V->GetNrOfRows() != ni || W->GetNrOfElements() != ni ||
        X->GetNrOfElements() != ni || B->GetNrOfElements() != mi ||
        (StdDev != nullptr && StdDev->GetNrOfElements() != ni))
        return false;
    const auto m = static_cast<std::size_t>(mi);
    const auto n = static_cast<std::size_t>(ni);
    const double* u = U->Data();
    const double* v = V->Data();
    const double* w = W->Data();
    const double* b = B->Data();
    // t and x are local, so X is written only at the very end. On every false return X keeps its
    // contents, and an X that is the same vector as B still has all of B read first.
    std::vector<double> t, x;
    try {
        t.assign(n, 0.0);
        x.assign(n, 0.0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // t = diag(1/W) U^T B, summed row by row of U so that U is read in order;
    // each t(j) still adds its terms in row order.
    for (std::size_t i = 0; i < m; ++i) {
        const double bi = b[i];
        const double* row = u + i * n;
        for (std::size_t j = 0; j < n; ++j) t[j] += row[j] * bi;
    }
    // A weight of exactly 0 drops its component instead of dividing by zero. This is how
    // MultiLinReg's cut of small singular values takes effect.
    for (std::size_t j = 0; j < n; ++j) t[j] = w[j] != 0.0 ? t[j] / w[j] : 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double* row = v + i * n;  // V(j, i) for j = 1..n
        double s = 0.0;
        for (std::size_t j = 0; j < n; ++j) s += row[j] * t[j];
        x[i] = s;
    }
    if (StdDev != nullptr) {
        // t is reused as the table of 1/W(j)^2. Each StdDev(i) is the root of the sum over j of
        // V(i,j)^2 / W(j)^2, again skipping zero weights.
        for (std::size_t j = 0; j < n; ++j) t[j] = w[j] != 0.0 ? 1.0 / (w[j] * w[j]) : 0.0;
        double* sd = StdDev->Data();
        for (std::size_t i = 0; i < n; ++i) {
            const double* row = v + i * n;
            double s = 0.0;
            for (std::size_t j = 0; j < n; ++j) s += row[j] * row[j] * t[j];
            sd[i] = std::sqrt(s);
        }
        StdDev->Changed();
    }
    std::copy(x.begin(), x.end(), X->Data());
    X->Changed();
    return true;
}

// The short form decomposes A in place, so A is left holding the factor the solver reads. It needs
// at least as many rows as columns.
bool MultiLinReg(TMatrix* A, const TVector* B, TVector* X, TVector* StdDev) {
    if (A == nullptr || B == nullptr || X == nullptr) return false;
    const std::int32_t n = A->GetNrOfColumns();
    if (B->GetNrOfElements() != A->GetNrOfRows() || X->GetNrOfElements() != n ||
        (StdDev != nullptr && StdDev->GetNrOfElements() != n) || A->GetNrOfRows() < n)
        return false;
    try {
        TMatrix V(n, n);
        TVector W(n);
        if (!SingValDecomp(A, &V, &W)) return false;
        double wmax = 0.0;
        for (std::int32_t j = 1; j <= n; ++j) wmax = std::max(wmax, W.GetVal(j));
        // Singular values below 1e-8 of the largest count as 0; with a largest value of 5 the cut
        // is 5e-8. If every value is 0, the cut is 0 and nothing more is removed.
        const double threshold = 1e-8 * wmax;
        double* w = W.Data();
        for (std::int32_t j = 0; j < n; ++j)
            if (w[j] < threshold) w[j] = 0.0;
        return SingValEquSolve(A, &V, &W, StdDev, X, B);
    } catch (const kro::Exception&) {
        return false;  // no memory for V and W
    }
}

// The long form decomposes a copy U, so A is overwritten only after a successful solve and is
// unchanged on any false return. rank is the number of singular values kept; rss is the sum of
// squared residuals against the original A and B. Both are set only on success.
bool MultiLinReg(TMatrix* A, const TVector* B, TVector* X, TVector* StdDev, std::int32_t& rank,
                 double& rss) {
    if (A == nullptr || B == nullptr || X == nullptr) return false;
    const std::int32_t n = A->GetNrOfColumns();
    const std::int32_t m = A->GetNrOfRows();
    if (B->GetNrOfElements() != m || X->GetNrOfElements() != n || m < n) return false;
    std::vector<double> a, b;
    try {
        a.assign(A->Data(), A->Data() + static_cast<std::size_t>(m) * static_cast<std::size_t>(n));
        // B is copied before the solve so the residuals use its values even when X and B are the
        // same vector.
        b.assign(B->Data(), B->Data() + m);
        TMatrix V(n, n);
        TVector W(n);
        TMatrix U(n, m);
        std::copy(a.begin(), a.end(), U.Data());
        if (!SingValDecomp(&U, &V, &W)) return false;
        double wmax = 0.0;
        for (std::int32_t j = 1; j <= n; ++j) wmax = std::max(wmax, W.GetVal(j));
        const double threshold = 1e-8 * wmax;
        std::int32_t kept = 0;
        double* w = W.Data();
        for (std::int32_t j = 0; j < n; ++j) {
            if (w[j] < threshold) w[j] = 0.0;
            kept += w[j] != 0.0;
        }
        if (!SingValEquSolve(&U, &V, &W, StdDev, X, B)) return false;
        // A becomes U, as with the shorter form.
        std::copy(U.Data(), U.Data() + a.size(), A->Data());
        A->Changed();
        // Example: a single column A = (1, 2) with B = (1, 3) gives X = 7/5 = 1.4, residuals -0.4
        // and 0.2, and rss 0.16 + 0.04 = 0.2.
        double sum = 0.0;
        const double* x = X->Data();
        for (std::int32_t r = 0; r < m; ++r) {
            double fit = 0.0;
            for (std::int32_t c = 0; c < n; ++c)
                fit += a[static_cast<std::size_t>(r) * static_cast<std::size_t>(n) +
                         static_cast<std::size_t>(c)] *
                       x[c];
            const double e = b[static_cast<std::size_t>(r)] - fit;
            sum += e * e;
        }
        rank = kept;
        rss = sum;
        return true;
    } catch (const std::exception&) {
        return false;  // no memory for the copies
    }
}

// Puts the singular values in descending order and moves column j of V, and of U when given, along
// with W(j), so the three stay consistent. The stable sort keeps equal values in their original
// order. Example: W = (1, 3, 2) gives order (1, 2, 0) and W becomes (3, 2, 1).
bool SortSingVals(TMatrix* U, TMatrix* V, TVector* W) {
    if (V == nullptr || W == nullptr) return false;
    const std::int32_t ni = W->GetNrOfElements();
    if (V->GetNrOfColumns() != ni || V->GetNrOfRows() != ni ||
        (U != nullptr && U->GetNrOfColumns() != ni))
        return false;
    const auto n = static_cast<std::size_t>(ni);
    std::vector<std::size_t> order;
    std::vector<double> scratch;
    // Both buffers are allocated before any data moves, so an allocation failure returns false
    // with U, V and W unchanged.
    try {
        order.resize(n);
        scratch.resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::iota(order.begin(), order.end(), std::size_t{0});
    const double* w = W->Data();
    // NaNs (which no successful decomposition gives) go last.
    std::stable_sort(order.begin(), order.end(), [w](std::size_t a, std::size_t b) {
        if (std::isnan(w[b])) return !std::isnan(w[a]);
        return w[a] > w[b];
    });
    auto permuteRows = [&](double* data, std::size_t rows) {
        for (std::size_t r = 0; r < rows; ++r) {
            double* row = data + r * n;
            // New column j takes old column order[j]; W is treated as a single row of n values.
            for (std::size_t j = 0; j < n; ++j) scratch[j] = row[order[j]];
            std::copy(scratch.begin(), scratch.end(), row);
        }
    };
    permuteRows(W->Data(), 1);
    permuteRows(V->Data(), n);
    if (U != nullptr) permuteRows(U->Data(), static_cast<std::size_t>(U->GetNrOfRows()));
    W->Changed();
    V->Changed();
    if (U != nullptr) U->Changed();
    return true;
}

}  // namespace kro::Math2
