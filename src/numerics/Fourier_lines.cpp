// TFastFourier: spectrum lines, RMS and the cached extremes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "kro/numerics/Fourier.h"

namespace kro::Fourier {

double LineFrequency(std::int32_t k, std::int32_t n, double dt) {
    // A sampling interval of 0 has no frequencies: 0, as for lines out of
    // range, rather than a division by zero.
    if (k < 1 || k > n / 2 || dt == 0.0) return 0.0;
    return k / (dt * n);
}

// |X_k|^2 + |X_(n-k)|^2; lines 0 and n/2 are their own mirrors and count once.
double TFastFourier::PowerTerm(std::int32_t k) const {
    const auto a = static_cast<std::size_t>(k);
    const double p = re_[a] * re_[a] + im_[a] * im_[a];
    if (k == 0 || 2 * k == n_) return p;
    const auto b = static_cast<std::size_t>(n_ - k);
    return p + re_[b] * re_[b] + im_[b] * im_[b];
}

double TFastFourier::GetPowerSpec(std::int32_t k) const {
    // The guard keeps k in 0..n/2, which PowerTerm needs so that the mirror index n - k stays
    // inside the arrays.
    if (k < 0 || k > n_ / 2) return 0.0;
    return PowerTerm(k) / n_;
}

double TFastFourier::GetMagnitude(std::int32_t k) const {
    if (k < 0 || k > n_ / 2) return 0.0;
    const auto a = static_cast<std::size_t>(k);
    if (k == 0 || 2 * k == n_) return std::sqrt(re_[a] * re_[a] + im_[a] * im_[a]) / n_;
    const auto b = static_cast<std::size_t>(n_ - k);
    // c and s are the numerators of GetFSerCos and GetFSerSin, so the magnitude is sqrt(cos² +
    // sin²) of the same Fourier series line.
    const double c = re_[a] + re_[b];
    const double s = im_[a] - im_[b];
    return std::sqrt(c * c + s * s) / n_;
}

double TFastFourier::GetFSerCos(std::int32_t k) const {
    if (k < 0 || k > n_ / 2) return 0.0;
    const auto a = static_cast<std::size_t>(k);
    if (k == 0 || 2 * k == n_) return re_[a] / n_;
    return (re_[a] + re_[static_cast<std::size_t>(n_ - k)]) / n_;
}

double TFastFourier::GetFSerSin(std::int32_t k) const {
    // Line n/2 has no sine: sin(pi j) is 0 at every sample.
    if (k < 1 || 2 * k >= n_) return 0.0;
    // The sine term takes line k minus its mirror, while the cosine term adds them.
    return (im_[static_cast<std::size_t>(k)] - im_[static_cast<std::size_t>(n_ - k)]) / n_;
}

double TFastFourier::GetPhase(std::int32_t k) const {
    if (k < 1 || k > n_ / 2) return 0.0;
    const double re = re_[static_cast<std::size_t>(k)];
    const double im = im_[static_cast<std::size_t>(k)];
    // If both parts are 0, im > 0 is false and the result is -pi/2. Otherwise atan keeps every
    // phase between -pi/2 and pi/2.
    if (re == 0.0) return im > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    return std::atan(im / re);
}

double TFastFourier::RMS(std::int32_t k1, std::int32_t k2) const {
    const std::int32_t top = n_ / 2;
    k1 = std::clamp(k1, 0, top);
    k2 = std::clamp(k2, 0, top);
    if (k1 > k2) std::swap(k1, k2);
    double sum = 0;
    for (std::int32_t k = k1; k <= k2; ++k) sum += PowerTerm(k);
    return std::sqrt(sum) / n_;
}

void TFastFourier::CalcMaxValues() {
    // These starting values are replaced by any finite sample. If the arrays are empty, they stay
    // as they are.
    maxReal_ = maxImag_ = -1.7E308;
    minReal_ = minImag_ = 1.7E308;
    for (std::size_t i = 0; i < re_.size(); ++i) {
        maxReal_ = std::max(maxReal_, re_[i]);
        minReal_ = std::min(minReal_, re_[i]);
        maxImag_ = std::max(maxImag_, im_[i]);
        minImag_ = std::min(minImag_, im_[i]);
    }
    maxPower_ = 0;
    for (std::int32_t k = 1; k < n_ / 2; ++k) maxPower_ = std::max(maxPower_, PowerTerm(k));
    maxPower_ /= n_;
    maxMagni_ = 0;
    for (std::int32_t k = 1; k <= n_ / 2; ++k) maxMagni_ = std::max(maxMagni_, GetMagnitude(k));
    extremesValid_ = true;
}

// Each getter fills the cache through CalcMaxValues only while extremesValid_ is false. That is
// why none of the getters can be const.
double TFastFourier::GetMaxReal() {
    if (!extremesValid_) CalcMaxValues();
    return maxReal_;
}

double TFastFourier::GetMaxImag() {
    if (!extremesValid_) CalcMaxValues();
    return maxImag_;
}

double TFastFourier::GetMinReal() {
    if (!extremesValid_) CalcMaxValues();
    return minReal_;
}

double TFastFourier::GetMinImag() {
    if (!extremesValid_) CalcMaxValues();
    return minImag_;
}

double TFastFourier::GetMaxPower() {
    if (!extremesValid_) CalcMaxValues();
    return maxPower_;
}

double TFastFourier::GetMaxMagni() {
    if (!extremesValid_) CalcMaxValues();
    return maxMagni_;
}

}  // namespace kro::Fourier
