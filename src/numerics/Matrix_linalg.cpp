// Matrix product, determinant, LU factors and inversion of TMatrix.
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <tuple>
#include <vector>

#include "kro/numerics/Matrix.h"
#include "numerics/Matrix_kernels.h"

namespace kro::Matrix {

bool TMatrix::Multiply(const TMatrix* B, TMatrix* C) {
    if (B == nullptr || C == nullptr) return false;
    if (cols_ != B->rows_ || C->cols_ != B->cols_ || C->rows_ != rows_) return false;
    const auto m = static_cast<std::size_t>(rows_);
    const auto n = static_cast<std::size_t>(B->cols_);
    const auto k = static_cast<std::size_t>(cols_);
    // C may be self or B: then the product goes to a scratch block first so
    // that no input is overwritten while it is still being read.
    const bool aliased = C == this || C == B;
    std::vector<double> scratch;
    double* out = C->data_.data();
    if (aliased) {
        try {
            scratch.resize(m * n);
        } catch (const std::bad_alloc&) {
            return false;
        }
        out = scratch.data();
    }
    // Overwrites C only once its working memory is secured: a product that
    // cannot be formed leaves C as it was.
    if (!matrix_detail::GemmUpdate(m, n, k, data_.data(), k, B->data_.data(), n, out, n, false,
                                   true)) {
        return false;
    }
    if (aliased) C->data_.swap(scratch);
    // C hears of every element written, as with SetVal, and self once at the
    // end. The notifications come after the product is complete, never from
    // inside the computing loops.
    const std::size_t written = m * n;
    for (std::size_t i = 0; i < written; ++i) C->Changed();
    Changed();
    return true;
}

double TMatrix::Determinant() const {
    if (cols_ != rows_) return 0.0;
    const auto n = static_cast<std::size_t>(cols_);
    std::vector<double> lu;
    try {
        lu = data_;
    } catch (const std::bad_alloc&) {
        return 0.0;
    }
    // Row exchanges make any regular matrix factorisable; each flips the sign.
    // Only a singular matrix meets an exactly zero pivot.
    std::vector<std::size_t> swaps;
    if (!matrix_detail::LuFactor(lu.data(), n, swaps, matrix_detail::PivotRule{})) {
        // A pivot that is not a number comes from a NaN or an infinity in
        // the matrix, which has no determinant; 0 is kept for singular ones.
        for (double x : data_)
            if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
        return 0.0;
    }
    double det = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        det *= lu[i * n + i];
        if (swaps[i] != i) det = -det;
    }
    return det;
}

bool TMatrix::LUdecomposition(TMatrix* L, TMatrix* U) const {
    // L and U as one matrix would receive both factors in the same places.
    if (cols_ != rows_ || L == nullptr || U == nullptr || L == U) return false;
    const std::int32_t n = cols_;
    if (At(1, 1) == 0.0) return false;
    // Read from a copy: L or U may be this matrix, and L is cleared first.
    std::vector<double> a;
    try {
        a = data_;
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Storage for both targets first, so that running out of memory leaves
    // both as they were; then they are reshaped without further allocation.
    std::vector<double> lFresh, uFresh;
    const bool lSized = L->cols_ == n && L->rows_ == n, uSized = U->cols_ == n && U->rows_ == n;
    try {
        const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
        if (!lSized) lFresh.resize(count);
        if (!uSized) uFresh.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (auto [t, sized, fresh] :
         {std::tuple{L, lSized, &lFresh}, std::tuple{U, uSized, &uFresh}}) {
        if (sized) continue;
        t->data_.swap(*fresh);
        t->cols_ = n;
        t->rows_ = n;
        t->Changed();
    }
    L->Fill(0.0);
    // U receives a copy and the factors are built in it, element by element
    // through SetVal: every write notifies, as for any copy. A factorisation
    // that meets a zero pivot leaves L zero and U with the partial result.
    for (std::int32_t r = 1; r <= n; ++r) {
        for (std::int32_t c = 1; c <= n; ++c) {
            U->SetVal(c, r,
                      a[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(n) +
                        static_cast<std::size_t>(c - 1)]);
        }
    }
    // m(r, c) reads row r, column c of U; put(r, c, x) writes it.
    auto m = [U](std::int32_t r, std::int32_t c) { return U->At(c, r); };
    auto put = [U](std::int32_t r, std::int32_t c, double x) { U->SetVal(c, r, x); };
    for (std::int32_t r = 2; r <= n; ++r) put(r, 1, m(r, 1) / m(1, 1));
    bool failed = false;
    for (std::int32_t i = 2; i <= n - 1; ++i) {
        for (std::int32_t j = i; j <= n; ++j) {
            double s = m(i, j);
            for (std::int32_t k = 1; k < i; ++k) s -= m(i, k) * m(k, j);
            put(i, j, s);
        }
        for (std::int32_t j = i + 1; j <= n; ++j) {
            if (m(i, i) != 0.0) {
                double s = m(j, i);
                for (std::int32_t k = 1; k < i; ++k) s -= m(j, k) * m(k, i);
                put(j, i, s / m(i, i));
            } else {
                failed = true;  // the element stays as it is
            }
        }
    }
    if (n > 1) {
        double s = m(n, n);
        for (std::int32_t k = 1; k < n; ++k) s -= m(n, k) * m(k, n);
        put(n, n, s);
    }
    if (failed) return false;
    for (std::int32_t r = 2; r <= n; ++r) {
        for (std::int32_t c = 1; c < r; ++c) {
            L->SetVal(c, r, m(r, c));
            put(r, c, 0.0);
        }
    }
    for (std::int32_t i = 1; i <= n; ++i) L->SetVal(i, i, 1.0);
    return true;
}

bool TMatrix::Invert() {
    if (cols_ != rows_) return false;
    const auto n = static_cast<std::size_t>(cols_);
    // The factorisation runs on a copy: a matrix that turns out singular is
    // left exactly as the caller passed it.
    std::vector<double> lu;
    std::vector<double> scale;
    std::vector<double> inverse;
    try {
        lu = data_;
        scale.resize(n);
        inverse.resize(n * n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        double big = 0.0;
        for (std::size_t k = 0; k < n; ++k) big = std::max(big, std::fabs(lu[i * n + k]));
        if (big == 0.0) return false;  // a row of zeros
        scale[i] = 1.0 / big;
    }
    std::vector<std::size_t> swaps;  // LuFactor fails cleanly when it cannot grow this
    matrix_detail::PivotRule rule;
    rule.scale = &scale;
    rule.minPivot = 1e-10;
    if (!matrix_detail::LuFactor(lu.data(), n, swaps, rule)) return false;
    if (!matrix_detail::InverseFromLu(lu.data(), n, swaps, inverse.data())) return false;
    data_.swap(inverse);
    Changed();
    return true;
}

}  // namespace kro::Matrix
