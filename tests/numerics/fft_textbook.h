// The textbook radix-2 transform, literally (interleaved re, im; sign +1
// forward, -1 inverse without the division): the reference that kro's
// transform must agree with at every size.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>
#include <vector>

namespace kro_test {

// Transforms the n complex values stored as interleaved re, im pairs in place, which the
// permutation and the stages assume to be a power of two. It first reorders the pairs by
// bit-reversed index, walking 1-based positions i and j, then runs butterfly stages whose span
// mmax doubles from 2 up to the array length. The twiddle factor is advanced by a recurrence from
// wpr and wpi rather than by a sine and cosine per pair.
inline void TextbookFft(std::vector<double>& data, int sign) {
    const std::size_t n = data.size() / 2;
    const std::size_t nn = 2 * n;
    std::size_t j = 1;
    for (std::size_t i = 1; i < nn; i += 2) {
        if (j > i) {
            std::swap(data[j - 1], data[i - 1]);
            std::swap(data[j], data[i]);
        }
        std::size_t m = n;
        while (m >= 2 && j > m) {
            j -= m;
            m /= 2;
        }
        j += m;
    }
    std::size_t mmax = 2;
    while (nn > mmax) {
        const std::size_t step = 2 * mmax;
        const double theta = sign * (2 * std::numbers::pi / static_cast<double>(mmax));
        const double s = std::sin(0.5 * theta);
        const double wpr = -2.0 * s * s;
        const double wpi = std::sin(theta);
        double wr = 1.0, wi = 0.0;
        for (std::size_t m = 1; m < mmax; m += 2) {
            for (std::size_t i = m; i <= nn; i += step) {
                const std::size_t k = i + mmax;
                const double tr = wr * data[k - 1] - wi * data[k];
                const double ti = wr * data[k] + wi * data[k - 1];
                data[k - 1] = data[i - 1] - tr;
                data[k] = data[i] - ti;
                data[i - 1] += tr;
                data[i] += ti;
            }
            const double wt = wr;
            // This multiplies w by (1 + wpr) + i wpi, a rotation by theta; wpr = -2 sin²(theta/2)
            // keeps the small step free of the cancellation in cos(theta) - 1.
            wr = wr * wpr - wi * wpi + wr;
            wi = wi * wpr + wt * wpi + wi;
        }
        mmax = step;
    }
}

}  // namespace kro_test
