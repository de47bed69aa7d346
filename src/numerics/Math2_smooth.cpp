// PolynomialSmooth and FirstDeriv: moving least-squares filters over a
// vector range.
//
// Each output is summed in the documented order, but the loops run across a
// block of outputs for one weight at a time, so that the compiler vectorises
// over samples; every output still sees exactly the same operations in the
// same order as a loop over its own window.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "kro/numerics/Math2.h"

namespace kro::Math2 {

using kro::Vector::TVector;

namespace {

// Rows for L = 5, 7, ..., 25: N, then c0 .. c(L div 2). Each weight is
// 3m^2 + 3m - 1 - 5k^2, so a row sums to N over the window and a constant
// comes out unchanged (L = 25 has 342 at k = 5, where a copy error would put
// 343 and lift every constant by 0.04 %).
constexpr std::int32_t kRows[11][14] = {
    {35, 17, 12, -3},
    {21, 7, 6, 3, -2},
    {231, 59, 54, 39, 14, -21},
    {429, 89, 84, 69, 44, 9, -36},
    {143, 25, 24, 21, 16, 9, 0, -11},
    {1105, 167, 162, 147, 122, 87, 42, -13, -78},
    {323, 43, 42, 39, 34, 27, 18, 7, -6, -21},
    {2261, 269, 264, 249, 224, 189, 144, 89, 24, -51, -136},
    {3059, 329, 324, 309, 284, 249, 204, 149, 84, 9, -76, -171},
    {805, 79, 78, 75, 70, 63, 54, 43, 30, 15, -2, -21, -42},
    {5175, 467, 462, 447, 422, 387, 342, 287, 222, 147, 62, -33, -138, -253},
};

constexpr std::size_t kBlock = 512;

struct Checked {
    const double* x = nullptr;  // source element first
    std::size_t n = 0;          // elements in the range
    std::size_t m = 0;          // half width
};

Checked Check(const TVector* source, std::int32_t first, std::int32_t last,
              const TVector* destination, std::int32_t length, const std::string& routine,
              const char* rangeWord) {
    if (source == nullptr || destination == nullptr)
        throw EKROMath2Error(routine + ": either SourceVec or DestVec is undefined");
    const std::int32_t count = source->GetNrOfElements();
    first = std::clamp(first, std::int32_t{1}, count);
    last = std::clamp(last, std::int32_t{1}, count);
    if (first > last) std::swap(first, last);
    if (length > last - first)
        throw EKROMath2Error(routine + ": specified range for " + rangeWord +
                             " is smaller than the length of the polynomial");
    // Parity before the range: a length of 4 is first of all not odd.
    if (length % 2 == 0) throw EKROMath2Error(routine + ": length of polynomial must be odd");
    if (length < 5 || length > 25)
        throw EKROMath2Error(routine + ": length of polynomial is out of range");
    Checked c;
    c.x = source->Data() + (first - 1);
    c.n = static_cast<std::size_t>(last - first + 1);
    c.m = static_cast<std::size_t>(length / 2);
    return c;
}

// out[i] for i = m .. n-m-1 from x.
void SmoothInterior(const double* x, std::size_t n, std::size_t m, const std::int32_t* row,
                    double* out) {
    const double norm = row[0];
    double c[13];
    for (std::size_t k = 0; k <= m; ++k) c[k] = row[k + 1];
    double acc[kBlock];
    for (std::size_t i0 = m; i0 + m < n; i0 += kBlock) {
        const std::size_t len = std::min(kBlock, n - m - i0);
        const double* xi = x + i0;
        for (std::size_t j = 0; j < len; ++j) acc[j] = c[0] * xi[j];
        for (std::size_t k = 1; k <= m; ++k) {
            const double ck = c[k];
            const double* up = xi + k;
            const double* down = xi - k;
            for (std::size_t j = 0; j < len; ++j) acc[j] += ck * (up[j] + down[j]);
        }
        for (std::size_t j = 0; j < len; ++j) out[i0 + j] = acc[j] / norm;
    }
}

void DeriveInterior(const double* x, std::size_t n, std::size_t m, double* out) {
    const double norm = DerivativeNormaliser(static_cast<std::int32_t>(m));
    const auto hw = static_cast<std::ptrdiff_t>(m);
    double acc[kBlock];
    for (std::size_t i0 = m; i0 + m < n; i0 += kBlock) {
        const std::size_t len = std::min(kBlock, n - m - i0);
        const double* xi = x + i0;
        const double* low = xi - hw;
        for (std::size_t j = 0; j < len; ++j) acc[j] = static_cast<double>(-hw) * low[j];
        // The centre's weight is 0, but 0 times an infinite or NaN sample is
        // NaN: the term stays so such a sample is not hidden.
        for (std::ptrdiff_t k = -hw + 1; k <= hw; ++k) {
            const double w = static_cast<double>(k);
            const double* xk = xi + k;
            for (std::size_t j = 0; j < len; ++j) acc[j] += w * xk[j];
        }
        for (std::size_t j = 0; j < len; ++j) out[i0 + j] = acc[j] / norm;
    }
}

template <class Interior>
void Filter(const TVector* source, TVector* destination, const Checked& c, Interior interior) {
    const std::size_t n = c.n, m = c.m;
    const auto keep = std::min(n, static_cast<std::size_t>(destination->GetNrOfElements()));
    // The destination takes the result directly unless it is the source
    // (later windows read what earlier ones would overwrite) or too short.
    std::vector<double> scratch;
    double* out = destination->Data();
    if (destination == source || keep < n) {
        scratch.resize(n);
        out = scratch.data();
    }
    interior(c.x, n, m, out);
    for (std::size_t i = 0; i < m; ++i) {
        out[i] = out[m];
        out[n - 1 - i] = out[n - 1 - m];
    }
    if (out != destination->Data()) std::copy(out, out + keep, destination->Data());
    destination->Changed();
}

}  // namespace

bool GetSmoothingWeights(std::int32_t length, std::int32_t& normaliser,
                         std::vector<std::int32_t>& weights) {
    if (length < 5 || length > 25 || length % 2 == 0) return false;
    const std::int32_t* row = kRows[(length - 5) / 2];
    normaliser = row[0];
    weights.assign(row + 1, row + 2 + length / 2);
    return true;
}

std::int32_t DerivativeNormaliser(std::int32_t halfWidth) {
    return halfWidth * (halfWidth + 1) * (2 * halfWidth + 1) / 3;
}

void PolynomialSmooth(const TVector* source, std::int32_t first, std::int32_t last,
                      TVector* destination, std::int32_t length) {
    const Checked c =
        Check(source, first, last, destination, length, "PolynomialSmooth", "smoothing");
    const std::int32_t* row = kRows[(length - 5) / 2];
    Filter(source, destination, c,
           [row](const double* x, std::size_t n, std::size_t m, double* out) {
               SmoothInterior(x, n, m, row, out);
           });
}

void FirstDeriv(const TVector* source, std::int32_t first, std::int32_t last, TVector* destination,
                std::int32_t length) {
    const Checked c = Check(source, first, last, destination, length, "FirstDeriv", "calculation");
    Filter(source, destination, c, DeriveInterior);
}

}  // namespace kro::Math2
