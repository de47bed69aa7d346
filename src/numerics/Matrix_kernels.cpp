// Cache-blocked matrix product and blocked LU with partial pivoting.
//
// The product packs a block of A into row panels of kMr rows and a block of B
// into column panels of kNr columns, both laid out k-major, so that the
// micro-kernel streams through contiguous memory and keeps a kMr x kNr tile
// of C in registers. The LU factorisation works on panels of kNb columns and
// hands the trailing update to the product, where nearly all of its work is.
#include "numerics/Matrix_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace kro::matrix_detail {
namespace {

constexpr std::size_t kMr = 4;    // rows of the register tile
constexpr std::size_t kNr = 4;    // columns of the register tile
constexpr std::size_t kKc = 256;  // depth of a packed block (B panel stays in L1)
constexpr std::size_t kMc = 96;   // rows of a packed A block (stays in L2)
constexpr std::size_t kNc = 512;  // columns of a packed B block

// Two doubles in one SSE register; GCC and Clang both understand this.
typedef double V2 __attribute__((vector_size(16)));

inline V2 Load2(const double* p) {
    V2 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store2(double* p, V2 v) {
    std::memcpy(p, &v, sizeof v);
}
inline V2 Splat(double x) {
    return V2{x, x};
}

// tile(kMr x kNr, row-major) = sum over kc of ap[k][r] * bp[k][c].
void MicroKernel(std::size_t kc, const double* ap, const double* bp, double* tile) {
    V2 c00 = Splat(0), c01 = Splat(0), c10 = Splat(0), c11 = Splat(0);
    V2 c20 = Splat(0), c21 = Splat(0), c30 = Splat(0), c31 = Splat(0);
    for (std::size_t p = 0; p < kc; ++p) {
        const V2 b0 = Load2(bp);
        const V2 b1 = Load2(bp + 2);
        V2 a = Splat(ap[0]);
        c00 += a * b0;
        c01 += a * b1;
        a = Splat(ap[1]);
        c10 += a * b0;
        c11 += a * b1;
        a = Splat(ap[2]);
        c20 += a * b0;
        c21 += a * b1;
        a = Splat(ap[3]);
        c30 += a * b0;
        c31 += a * b1;
        ap += kMr;
        bp += kNr;
    }
    Store2(tile + 0, c00);
    Store2(tile + 2, c01);
    Store2(tile + 4, c10);
    Store2(tile + 6, c11);
    Store2(tile + 8, c20);
    Store2(tile + 10, c21);
    Store2(tile + 12, c30);
    Store2(tile + 14, c31);
}

// Packs A(mc x kc) into panels of kMr rows, k-major, zero-padded; negated
// when subtracting so the kernel only ever adds.
void PackA(std::size_t mc, std::size_t kc, const double* a, std::size_t lda, double* out,
           bool negate) {
    const double sign = negate ? -1.0 : 1.0;
    for (std::size_t i0 = 0; i0 < mc; i0 += kMr) {
        const std::size_t rows = std::min(kMr, mc - i0);
        for (std::size_t p = 0; p < kc; ++p) {
            for (std::size_t r = 0; r < kMr; ++r) {
                *out++ = r < rows ? sign * a[(i0 + r) * lda + p] : 0.0;
            }
        }
    }
}

// Packs B(kc x nc) into panels of kNr columns, k-major, zero-padded.
void PackB(std::size_t kc, std::size_t nc, const double* b, std::size_t ldb, double* out) {
    for (std::size_t j0 = 0; j0 < nc; j0 += kNr) {
        const std::size_t cols = std::min(kNr, nc - j0);
        for (std::size_t p = 0; p < kc; ++p) {
            const double* row = b + p * ldb + j0;
            for (std::size_t c = 0; c < kNr; ++c) *out++ = c < cols ? row[c] : 0.0;
        }
    }
}

std::size_t RoundUp(std::size_t x, std::size_t m) {
    return (x + m - 1) / m * m;
}

}  // namespace

bool GemmUpdate(std::size_t m, std::size_t n, std::size_t k, const double* a, std::size_t lda,
                const double* b, std::size_t ldb, double* c, std::size_t ldc, bool subtract,
                bool overwrite) {
    if (m == 0 || n == 0) return true;
    // The buffers come first: when they cannot be had, C must still hold what
    // the caller gave, so it is cleared only afterwards.
    std::vector<double> packA;
    std::vector<double> packB;
    if (k != 0) {
        try {
            packA.resize(kMc * kKc);
            packB.resize(RoundUp(std::min(n, kNc), kNr) * kKc);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    if (overwrite) {
        for (std::size_t i = 0; i < m; ++i) std::fill_n(c + i * ldc, n, 0.0);
    }
    if (k == 0) return true;
    alignas(16) double tile[kMr * kNr];
    for (std::size_t jc = 0; jc < n; jc += kNc) {
        const std::size_t nc = std::min(kNc, n - jc);
        for (std::size_t pc = 0; pc < k; pc += kKc) {
            const std::size_t kc = std::min(kKc, k - pc);
            PackB(kc, nc, b + pc * ldb + jc, ldb, packB.data());
            for (std::size_t ic = 0; ic < m; ic += kMc) {
                const std::size_t mc = std::min(kMc, m - ic);
                PackA(mc, kc, a + ic * lda + pc, lda, packA.data(), subtract);
                for (std::size_t jr = 0; jr < nc; jr += kNr) {
                    const std::size_t cols = std::min(kNr, nc - jr);
                    const double* bp = packB.data() + jr * kc;
                    for (std::size_t ir = 0; ir < mc; ir += kMr) {
                        const std::size_t rows = std::min(kMr, mc - ir);
                        MicroKernel(kc, packA.data() + ir * kc, bp, tile);
                        double* cp = c + (ic + ir) * ldc + jc + jr;
                        for (std::size_t r = 0; r < rows; ++r) {
                            for (std::size_t q = 0; q < cols; ++q)
                                cp[r * ldc + q] += tile[r * kNr + q];
                        }
                    }
                }
            }
        }
    }
    return true;
}

namespace {

constexpr std::size_t kNb = 48;  // panel width of the blocked LU and solves

// Index of the pivot row for column j among rows j..n-1.
std::size_t ChoosePivot(const double* a, std::size_t n, std::size_t j, const PivotRule& rule) {
    std::size_t best = j;
    if (rule.scale != nullptr) {
        const std::vector<double>& s = *rule.scale;
        double bestValue = -1.0;
        for (std::size_t i = j; i < n; ++i) {
            const double v = s[i] * std::fabs(a[i * n + j]);
            if (v >= bestValue) {  // the later row wins a tie
                bestValue = v;
                best = i;
            }
        }
    } else {
        double bestValue = -1.0;
        for (std::size_t i = j; i < n; ++i) {
            const double v = std::fabs(a[i * n + j]);
            if (v > bestValue) {
                bestValue = v;
                best = i;
            }
        }
    }
    return best;
}

}  // namespace

bool LuFactor(double* a, std::size_t n, std::vector<std::size_t>& swaps, const PivotRule& rule) {
    try {
        swaps.assign(n, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t jb = 0; jb < n; jb += kNb) {
        const std::size_t w = std::min(kNb, n - jb);
        const std::size_t je = jb + w;
        // Factor the panel (columns jb..je-1, rows jb..n-1) column by column.
        for (std::size_t j = jb; j < je; ++j) {
            const std::size_t p = ChoosePivot(a, n, j, rule);
            swaps[j] = p;
            if (p != j) {
                std::swap_ranges(a + j * n, a + j * n + n, a + p * n);
                if (rule.scale != nullptr) std::swap((*rule.scale)[j], (*rule.scale)[p]);
            }
            const double pivot = a[j * n + j];
            if (!(std::fabs(pivot) > rule.minPivot)) return false;
            const double* urow = a + j * n;
            for (std::size_t i = j + 1; i < n; ++i) {
                double* row = a + i * n;
                const double l = row[j] / pivot;
                row[j] = l;
                for (std::size_t q = j + 1; q < je; ++q) row[q] -= l * urow[q];
            }
        }
        if (je == n) break;
        // U12: solve L11 * U12 = A12 for the rows of the panel.
        for (std::size_t r = jb + 1; r < je; ++r) {
            double* row = a + r * n;
            for (std::size_t t = jb; t < r; ++t) {
                const double l = row[t];
                if (l == 0.0) continue;
                const double* src = a + t * n;
                for (std::size_t q = je; q < n; ++q) row[q] -= l * src[q];
            }
        }
        // A22 -= L21 * U12.
        if (!GemmUpdate(n - je, n - je, w, a + je * n + jb, n, a + jb * n + je, n, a + je * n + je,
                        n, true)) {
            return false;
        }
    }
    return true;
}

bool InverseFromLu(const double* lu, std::size_t n, const std::vector<std::size_t>& swaps,
                   double* x) {
    // x := P * I, the identity with the factorisation's row exchanges.
    std::fill(x, x + n * n, 0.0);
    for (std::size_t i = 0; i < n; ++i) x[i * n + i] = 1.0;
    for (std::size_t j = 0; j < n; ++j) {
        if (swaps[j] != j) std::swap_ranges(x + j * n, x + j * n + n, x + swaps[j] * n);
    }
    // Forward: L * Y = P, block rows top-down; unit diagonal.
    for (std::size_t ib = 0; ib < n; ib += kNb) {
        const std::size_t ie = std::min(n, ib + kNb);
        if (!GemmUpdate(ie - ib, n, ib, lu + ib * n, n, x, n, x + ib * n, n, true)) return false;
        for (std::size_t r = ib + 1; r < ie; ++r) {
            double* row = x + r * n;
            for (std::size_t t = ib; t < r; ++t) {
                const double l = lu[r * n + t];
                if (l == 0.0) continue;
                const double* src = x + t * n;
                for (std::size_t q = 0; q < n; ++q) row[q] -= l * src[q];
            }
        }
    }
    // Backward: U * X = Y, block rows bottom-up.
    for (std::size_t ie = n; ie > 0;) {
        const std::size_t ib = ie > kNb ? ie - kNb : 0;
        if (!GemmUpdate(ie - ib, n, n - ie, lu + ib * n + ie, n, x + ie * n, n, x + ib * n, n,
                        true)) {
            return false;
        }
        for (std::size_t r = ie; r-- > ib;) {
            double* row = x + r * n;
            for (std::size_t t = r + 1; t < ie; ++t) {
                const double u = lu[r * n + t];
                if (u == 0.0) continue;
                const double* src = x + t * n;
                for (std::size_t q = 0; q < n; ++q) row[q] -= u * src[q];
            }
            const double d = 1.0 / lu[r * n + r];
            for (std::size_t q = 0; q < n; ++q) row[q] *= d;
        }
        ie = ib;
    }
    return true;
}

}  // namespace kro::matrix_detail
