// SingValDecomp: the Golub-Reinsch singular value decomposition.
//
// The work runs on column-major copies of A and V. Every long loop of the
// procedure then walks a column: the Householder updates of the columns, the
// plane rotations of the QR sweeps (which combine two columns of U or V) and
// the accumulation of the transformations. The row updates of the reduction
// are reordered into column sweeps with a vector of partial sums, each sum
// still taken in the original order.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Math2.h"

namespace kro::Math2 {
namespace {

using kro::Matrix::TMatrix;
using kro::Vector::TVector;

// sqrt(a^2 + b^2) without overflow or destructive underflow.
double Pythag(double a, double b) {
    const double absa = std::fabs(a);
    const double absb = std::fabs(b);
    if (absa > absb) {
        const double r = absb / absa;
        return absa * std::sqrt(1.0 + r * r);
    }
    if (absb == 0.0) return 0.0;
    const double r = absa / absb;
    return absb * std::sqrt(1.0 + r * r);
}

double WithSignOf(double a, double b) {
    return b >= 0.0 ? std::fabs(a) : -std::fabs(a);
}

// ProcStat counts the passes of the four stages, but the decomposition never
// calls the host back.
void CountPass() {
    kro::Math1::ProcStat =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(kro::Math1::ProcStat) + 1u);
}

// The decomposition of the column-major m x n matrix a (m >= n) into U
// (left in a), w and the column-major n x n matrix v. False when a singular
// value did not converge within 29 sweeps.
bool Decompose(std::vector<double>& a, std::size_t m, std::size_t n, std::vector<double>& w,
               std::vector<double>& v) {
    std::vector<double> rv1(n, 0.0);
    std::vector<double> partial(m, 0.0);
    std::vector<double> rowCopy(n, 0.0);
    auto col = [&](std::size_t j) { return a.data() + j * m; };
    auto vcol = [&](std::size_t j) { return v.data() + j * n; };
    auto A = [&](std::size_t r, std::size_t c) -> double& { return a[c * m + r]; };
    auto V = [&](std::size_t r, std::size_t c) -> double& { return v[c * n + r]; };

    // Householder reduction to bidiagonal form.
    double g = 0.0, scale = 0.0, anorm = 0.0;
    std::size_t l = 0;
    for (std::size_t i = 0; i < n; ++i) {
        CountPass();
        l = i + 1;
        rv1[i] = scale * g;
        g = 0.0;
        double s = 0.0;
        scale = 0.0;
        {
            double* ci = col(i);
            for (std::size_t k = i; k < m; ++k) scale += std::fabs(ci[k]);
            if (scale != 0.0) {
                for (std::size_t k = i; k < m; ++k) {
                    ci[k] /= scale;
                    s += ci[k] * ci[k];
                }
                const double f = ci[i];
                g = -WithSignOf(std::sqrt(s), f);
                const double h = f * g - s;
                ci[i] = f - g;
                for (std::size_t j = l; j < n; ++j) {
                    double* cj = col(j);
                    double t = 0.0;
                    for (std::size_t k = i; k < m; ++k) t += ci[k] * cj[k];
                    const double f2 = t / h;
                    for (std::size_t k = i; k < m; ++k) cj[k] += f2 * ci[k];
                }
                for (std::size_t k = i; k < m; ++k) ci[k] *= scale;
            }
        }
        w[i] = scale * g;
        g = 0.0;
        s = 0.0;
        scale = 0.0;
        if (i + 1 != n) {
            for (std::size_t k = l; k < n; ++k) scale += std::fabs(A(i, k));
            if (scale != 0.0) {
                for (std::size_t k = l; k < n; ++k) {
                    A(i, k) /= scale;
                    s += A(i, k) * A(i, k);
                }
                const double f = A(i, l);
                g = -WithSignOf(std::sqrt(s), f);
                const double h = f * g - s;
                A(i, l) = f - g;
                for (std::size_t k = l; k < n; ++k) rv1[k] = A(i, k) / h;
                // Row j gets s_j * rv1 with s_j = sum_k a(j, k) a(i, k): the
                // sums for all rows are built column by column.
                std::fill(partial.begin() + static_cast<std::ptrdiff_t>(l), partial.end(), 0.0);
                for (std::size_t k = l; k < n; ++k) {
                    const double aik = A(i, k);
                    const double* ck = col(k);
                    for (std::size_t j = l; j < m; ++j) partial[j] += ck[j] * aik;
                }
                for (std::size_t k = l; k < n; ++k) {
                    const double r = rv1[k];
                    double* ck = col(k);
                    for (std::size_t j = l; j < m; ++j) ck[j] += partial[j] * r;
                }
                for (std::size_t k = l; k < n; ++k) A(i, k) *= scale;
            }
        }
        anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
    }

    // Accumulation of the right-hand transformations.
    for (std::size_t i = n; i-- > 0;) {
        CountPass();
        if (i + 1 < n) {
            if (g != 0.0) {
                for (std::size_t k = l; k < n; ++k) rowCopy[k] = A(i, k);
                for (std::size_t j = l; j < n; ++j) V(j, i) = (rowCopy[j] / rowCopy[l]) / g;
                const double* vi = vcol(i);
                for (std::size_t j = l; j < n; ++j) {
                    double* vj = vcol(j);
                    double s = 0.0;
                    for (std::size_t k = l; k < n; ++k) s += rowCopy[k] * vj[k];
                    for (std::size_t k = l; k < n; ++k) vj[k] += s * vi[k];
                }
            }
            for (std::size_t j = l; j < n; ++j) V(i, j) = V(j, i) = 0.0;
        }
        V(i, i) = 1.0;
        g = rv1[i];
        l = i;
    }

    // Accumulation of the left-hand transformations.
    for (std::size_t i = n; i-- > 0;) {
        CountPass();
        l = i + 1;
        g = w[i];
        for (std::size_t j = l; j < n; ++j) A(i, j) = 0.0;
        double* ci = col(i);
        if (g != 0.0) {
            g = 1.0 / g;
            for (std::size_t j = l; j < n; ++j) {
                double* cj = col(j);
                double s = 0.0;
                for (std::size_t k = l; k < m; ++k) s += ci[k] * cj[k];
                const double f = (s / ci[i]) * g;
                for (std::size_t k = i; k < m; ++k) cj[k] += f * ci[k];
            }
            for (std::size_t j = i; j < m; ++j) ci[j] *= g;
        } else {
            for (std::size_t j = i; j < m; ++j) ci[j] = 0.0;
        }
        ci[i] += 1.0;
    }

    // Diagonalisation of the bidiagonal form.
    bool converged = true;
    // Combines columns p and q of a column-major block of the given height.
    auto rotate = [](double* cp, double* cq, std::size_t height, double c, double s) {
        for (std::size_t r = 0; r < height; ++r) {
            const double y = cp[r];
            const double z = cq[r];
            cp[r] = y * c + z * s;
            cq[r] = z * c - y * s;
        }
    };
    for (std::size_t k = n; k-- > 0;) {
        CountPass();
        for (int its = 1; its <= 30; ++its) {
            // Look for a negligible superdiagonal element (flag off) or a
            // negligible diagonal element; rv1[0] is always 0, so the search
            // ends at 0 whatever the magnitudes.
            bool flag = true;
            std::size_t nm = 0;
            for (l = k;; --l) {
                if (l == 0 || std::fabs(rv1[l]) + anorm == anorm) {
                    flag = false;
                    break;
                }
                nm = l - 1;
                if (std::fabs(w[nm]) + anorm == anorm) break;
            }
            if (flag) {
                double c = 0.0, s = 1.0;
                for (std::size_t i = l; i <= k; ++i) {
                    const double f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (std::fabs(f) + anorm == anorm) break;
                    g = w[i];
                    double h = Pythag(f, g);
                    w[i] = h;
                    h = 1.0 / h;
                    c = g * h;
                    s = -f * h;
                    rotate(col(nm), col(i), m, c, s);
                }
            }
            double z = w[k];
            if (l == k) {
                if (z < 0.0) {
                    w[k] = -z;
                    double* vk = vcol(k);
                    for (std::size_t j = 0; j < n; ++j) vk[j] = -vk[j];
                }
                break;
            }
            if (its == 30) {
                converged = false;  // 29 sweeps were not enough; go on with the next value
                break;
            }
            double x = w[l];
            nm = k - 1;
            double y = w[nm];
            g = rv1[nm];
            double h = rv1[k];
            double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
            g = Pythag(f, 1.0);
            f = ((x - z) * (x + z) + h * ((y / (f + WithSignOf(g, f))) - h)) / x;
            double c = 1.0, s = 1.0;
            for (std::size_t j = l; j <= nm; ++j) {
                const std::size_t i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                z = Pythag(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                rotate(vcol(j), vcol(i), n, c, s);
                z = Pythag(f, h);
                w[j] = z;
                if (z != 0.0) {
                    z = 1.0 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                rotate(col(j), col(i), m, c, s);
            }
            rv1[l] = 0.0;
            rv1[k] = f;
            w[k] = x;
        }
    }
    return converged;
}

}  // namespace

bool SingValDecomp(TMatrix* A, TMatrix* V, TVector* W) {
    if (A == nullptr || V == nullptr || W == nullptr) return false;
    const std::int32_t mi = A->GetNrOfRows();
    const std::int32_t ni = A->GetNrOfColumns();
    if (mi < ni || V->GetNrOfColumns() != ni || V->GetNrOfRows() != ni ||
        W->GetNrOfElements() != ni)
        return false;
    const auto m = static_cast<std::size_t>(mi);
    const auto n = static_cast<std::size_t>(ni);
    const double* src = A->Data();
    // A NaN or an infinity never converges: refuse it before anything moves.
    for (std::size_t i = 0; i < m * n; ++i)
        if (!std::isfinite(src[i])) return false;
    std::vector<double> a, w, v;
    try {
        a.resize(m * n);
        w.assign(n, 0.0);
        v.assign(n * n, 0.0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t r = 0; r < m; ++r)
        for (std::size_t c = 0; c < n; ++c) a[c * m + r] = src[r * n + c];
    bool ok = false;
    try {
        ok = Decompose(a, m, n, w, v);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Values that overflowed on the way are no decomposition either.
    for (double x : w)
        if (!std::isfinite(x)) ok = false;
    double* u = A->Data();
    for (std::size_t r = 0; r < m; ++r)
        for (std::size_t c = 0; c < n; ++c) u[r * n + c] = a[c * m + r];
    double* vOut = V->Data();
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c < n; ++c) vOut[r * n + c] = v[c * n + r];
    std::copy(w.begin(), w.end(), W->Data());
    A->Changed();
    V->Changed();
    W->Changed();
    return ok;
}

}  // namespace kro::Math2
