// The cyclic Jacobi method written out as plainly as possible: rotations in
// the order (p, q) with p < q, on the upper triangle only, with the
// eigenvectors as columns. kro's own JacobiSweeps must give bit-identical
// results; this version is the yardstick in its tests and benchmarks and is
// not part of the library.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "kro/numerics/Math1.h"

namespace kro::math2_detail {

// a: n x n row-major, upper triangle used. v: eigenvector k in column k.
inline bool JacobiPlain(std::vector<double>& a, std::size_t n, std::vector<double>& d,
                        std::vector<double>& v) {
    auto A = [&](std::size_t i, std::size_t j) -> double& { return a[i * n + j]; };
    auto V = [&](std::size_t i, std::size_t j) -> double& { return v[i * n + j]; };
    v.assign(n * n, 0.0);
    d.assign(n, 0.0);
    std::vector<double> b(n), z(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        V(i, i) = 1.0;
        b[i] = d[i] = A(i, i);
    }
    for (int sweep = 1; sweep <= 100; ++sweep) {
        double sm = 0.0;
        for (std::size_t p = 0; p + 1 < n; ++p)
            for (std::size_t q = p + 1; q < n; ++q) sm += std::fabs(A(p, q));
        if (sm == 0.0) return true;
        kro::Math1::AdvanceProcStat();
        const double tresh =
            sweep < 4 ? 0.2 * sm / (static_cast<double>(n) * static_cast<double>(n)) : 0.0;
        for (std::size_t p = 0; p + 1 < n; ++p) {
            for (std::size_t q = p + 1; q < n; ++q) {
                const double g = 200.0 * std::fabs(A(p, q));
                if (sweep > 4 && std::fabs(d[p]) + g == std::fabs(d[p]) &&
                    std::fabs(d[q]) + g == std::fabs(d[q])) {
                    A(p, q) = 0.0;
                } else if (std::fabs(A(p, q)) > tresh) {
                    double h = d[q] - d[p];
                    double t;
                    if (std::fabs(h) + g == std::fabs(h)) {
                        t = A(p, q) / h;
                    } else {
                        const double theta = h / (2.0 * A(p, q));
                        t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
                        if (theta < 0.0) t = -t;
                    }
                    const double c = 1.0 / std::sqrt(1.0 + t * t);
                    const double s = t * c;
                    const double tau = s / (1.0 + c);
                    h = t * A(p, q);
                    z[p] -= h;
                    z[q] += h;
                    d[p] -= h;
                    d[q] += h;
                    A(p, q) = 0.0;
                    auto rotate = [&](double& x, double& y) {
                        const double gx = x, hy = y;
                        x = gx - s * (hy + gx * tau);
                        y = hy + s * (gx - hy * tau);
                    };
                    for (std::size_t j = 0; j < p; ++j) rotate(A(j, p), A(j, q));
                    for (std::size_t j = p + 1; j < q; ++j) rotate(A(p, j), A(j, q));
                    for (std::size_t j = q + 1; j < n; ++j) rotate(A(p, j), A(q, j));
                    for (std::size_t j = 0; j < n; ++j) rotate(V(j, p), V(j, q));
                }
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            b[i] += z[i];
            d[i] = b[i];
            z[i] = 0.0;
        }
    }
    return false;
}

}  // namespace kro::math2_detail
