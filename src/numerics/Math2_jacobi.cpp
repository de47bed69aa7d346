// The cyclic Jacobi sweeps behind CalcEigVec.
//
// The rotations are those of the textbook method, in the same order and with
// the same arithmetic, so the results are bit for bit those of a plain
// transcription (Math2_jacobi_plain.h, checked by the tests). What differs is
// the layout: the matrix is kept in full symmetric storage and the
// eigenvectors transposed, so that a rotation of the pair (p, q) runs over
// two contiguous rows of each, which the compiler turns into vector code.
// Every element of those rows is rotated independently of the others, so the
// order in which they are visited cannot change a bit. On x86-64 with GCC
// the row rotation is compiled for AVX-512, AVX2 and the baseline and picked
// at run time; vector lanes round like scalars.
// This file is built without floating-point contraction: a fused
// multiply-add would round differently from the plain version.
#include <cmath>
#include <cstddef>
#include <vector>

#include "kro/numerics/Math1.h"
#include "numerics/Math2_eigen.h"

namespace kro::math2_detail {
namespace {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KRO_WIDE_VECTORS __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define KRO_WIDE_VECTORS
#endif

// x := x - s (y + x tau), y := y + s (x - y tau) for every element.
KRO_WIDE_VECTORS void RotateRows(double* __restrict x, double* __restrict y, std::size_t n,
                                 double s, double tau) {
    for (std::size_t j = 0; j < n; ++j) {
        const double g = x[j];
        const double h = y[j];
        x[j] = g - s * (h + g * tau);
        y[j] = h + s * (g - h * tau);
    }
}

}  // namespace

bool JacobiSweeps(std::vector<double>& a, std::size_t n, std::vector<double>& d,
                  std::vector<double>& vT) {
    for (std::size_t p = 0; p < n; ++p)
        for (std::size_t q = p + 1; q < n; ++q) a[q * n + p] = a[p * n + q];
    vT.assign(n * n, 0.0);
    d.assign(n, 0.0);
    std::vector<double> b(n), z(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        vT[i * n + i] = 1.0;
        b[i] = d[i] = a[i * n + i];
    }
    for (int sweep = 1; sweep <= 100; ++sweep) {
        double sm = 0.0;
        for (std::size_t p = 0; p + 1 < n; ++p)
            for (std::size_t q = p + 1; q < n; ++q) sm += std::fabs(a[p * n + q]);
        if (sm == 0.0) return true;
        kro::Math1::AdvanceProcStat();
        const double tresh =
            sweep < 4 ? 0.2 * sm / (static_cast<double>(n) * static_cast<double>(n)) : 0.0;
        for (std::size_t p = 0; p + 1 < n; ++p) {
            double* ap = &a[p * n];
            for (std::size_t q = p + 1; q < n; ++q) {
                const double apq = ap[q];
                const double g = 200.0 * std::fabs(apq);
                if (sweep > 4 && std::fabs(d[p]) + g == std::fabs(d[p]) &&
                    std::fabs(d[q]) + g == std::fabs(d[q])) {
                    ap[q] = 0.0;
                    continue;
                }
                if (!(std::fabs(apq) > tresh)) continue;
                double h = d[q] - d[p];
                double t;
                if (std::fabs(h) + g == std::fabs(h)) {
                    t = apq / h;
                } else {
                    const double theta = h / (2.0 * apq);
                    t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
                    if (theta < 0.0) t = -t;
                }
                const double c = 1.0 / std::sqrt(1.0 + t * t);
                const double s = t * c;
                const double tau = s / (1.0 + c);
                h = t * apq;
                z[p] -= h;
                z[q] += h;
                d[p] -= h;
                d[q] += h;
                double* aq = &a[q * n];
                // Rows p and q whole: the four places where the rows meet
                // the diagonal and each other are set afterwards (the
                // diagonal of a is never read again; d holds it).
                RotateRows(ap, aq, n, s, tau);
                ap[p] = ap[q] = aq[p] = aq[q] = 0.0;
                // Column q is read by the rows still to come in this sweep
                // (below row p; the rows above it are read again only in the
                // next sweep, and every column is written whole before then,
                // below). Column p is read only as the slot p of those rows,
                // which is overwritten as above, so it is written once, after
                // the last q.
                for (std::size_t j = p; j < n; ++j) a[j * n + q] = aq[j];
                RotateRows(&vT[p * n], &vT[q * n], n, s, tau);
            }
            for (std::size_t j = 0; j < n; ++j) a[j * n + p] = ap[j];
        }
        // The last column never is a p of its own.
        for (std::size_t j = 0; j < n; ++j) a[j * n + n - 1] = a[(n - 1) * n + j];
        for (std::size_t i = 0; i < n; ++i) {
            b[i] += z[i];
            d[i] = b[i];
            z[i] = 0.0;
        }
    }
    return false;
}

}  // namespace kro::math2_detail
