// Matrix product, determinant, LU factors and inversion of TMatrix.
#include <cmath>
#include <cstdint>
#include <new>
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
    // One notification per matrix after the whole product, not one per element.
    C->Changed();
    if (C != this) Changed();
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
    if (!matrix_detail::LuFactor(lu.data(), n, swaps, matrix_detail::PivotRule{})) return 0.0;
    double det = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        det *= lu[i * n + i];
        if (swaps[i] != i) det = -det;
    }
    return det;
}

bool TMatrix::LUdecomposition(TMatrix* L, TMatrix* U) const {
    if (cols_ != rows_ || L == nullptr || U == nullptr || L == U) return false;
    const std::int32_t n = cols_;
    if (At(1, 1) == 0.0) return false;
    // Work on a copy so that L or U may be self. m(r, c) is row r, column c.
    std::vector<double> w = data_;
    auto m = [&](std::int32_t r, std::int32_t c) -> double& {
        return w[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(n) +
                 static_cast<std::size_t>(c - 1)];
    };
    for (std::int32_t r = 2; r <= n; ++r) m(r, 1) /= m(1, 1);
    bool failed = false;
    for (std::int32_t i = 2; i <= n - 1; ++i) {
        for (std::int32_t j = i; j <= n; ++j) {
            double s = m(i, j);
            for (std::int32_t k = 1; k < i; ++k) s -= m(i, k) * m(k, j);
            m(i, j) = s;
        }
        for (std::int32_t j = i + 1; j <= n; ++j) {
            if (m(i, i) != 0.0) {
                double s = m(j, i);
                for (std::int32_t k = 1; k < i; ++k) s -= m(j, k) * m(k, i);
                m(j, i) = s / m(i, i);
            } else {
                failed = true;
            }
        }
    }
    if (n > 1) {
        double s = m(n, n);
        for (std::int32_t k = 1; k < n; ++k) s -= m(n, k) * m(k, n);
        m(n, n) = s;
    }
    if (failed) return false;
    if (!L->Resize(n, n) || !U->Resize(n, n)) return false;
    for (std::int32_t r = 1; r <= n; ++r) {
        for (std::int32_t c = 1; c <= n; ++c) {
            const double v = m(r, c);
            L->At(c, r) = c < r ? v : (c == r ? 1.0 : 0.0);
            U->At(c, r) = c < r ? 0.0 : v;
        }
    }
    L->Changed();
    U->Changed();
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
