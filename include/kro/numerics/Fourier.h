// Fourier: TFastFourier holds one block of complex samples whose length is a
// power of two (1 .. 2^23), weights it with a window, transforms it in place
// and answers questions about the spectrum: power, magnitude, phase, Fourier
// series coefficients, the frequency of a line, the RMS over a band and the
// extremes.
//
// The forward transform is X_k = sum_j x_j exp(+2 pi i j k / n), unscaled; the
// inverse uses exp(-2 pi i j k / n) and divides by n, so it restores the
// samples. Lines are 0 .. n/2; line k > 0 combines X_k with its mirror
// X_(n-k), and line n/2, which is its own mirror, is counted once, like line 0.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kro/runtime/Exception.h"
#include "kro/runtime/System.h"

namespace kro::Fourier {

// "FFT data length must be power of 2" or "not enough memory on heap".
class EVemCompError : public kro::Exception {
public:
    using kro::Exception::Exception;
};

enum TFastFourierWgtWin : std::uint8_t {
    fwRectangle,
    fwTriangle,
    fwCos2,
    fwGauss,
    fwHamming,
    fwBlackman
};

// The largest block: 2^23 samples.
constexpr std::int32_t kMaxSpectrumSize = std::int32_t{1} << 23;

// True for exactly the block sizes 1, 2, 4, ..., 2^23.
bool IsSpectrumSize(std::int64_t n);

// The factors window w gives samples 1..n (element i - 1 for sample i), with
// c = i - n/2: 1; the triangle 2i/n rising to the middle and falling back
// (samples i and n + 1 - i alike, for i = 1..n/2); cos^2(c pi/n);
// exp(-(6c/n)^2 / 2); 0.543478261 + 0.456521739 cos(2 pi c/n) (Hamming);
// 0.42659 + 0.49656 cos(2 pi c/n) + 0.076848 cos(4 pi c/n) (Blackman). Each is
// periodic: sample n takes the value a sample 0 would have.
std::vector<double> WindowFactors(TFastFourierWgtWin w, std::int32_t n);

// The frequency of line k of an n-point spectrum sampled every dt:
// k / (dt n) for 1 <= k <= n/2; 0 for other lines and for dt = 0.
double LineFrequency(std::int32_t k, std::int32_t n, double dt);

class TFastFourier : public kro::platform::TComponent {
public:
    // 256 zero samples, rectangle window.
    explicit TFastFourier(kro::platform::TComponent* AOwner = nullptr);
    ~TFastFourier() override;

    std::int32_t GetSpectrumSize() const { return n_; }
    std::int32_t SpectrumSize() const { return n_; }
    // Replaces the block by n zero samples. n must be 1, 2, 4, ..., 2^23, else
    // EVemCompError "FFT data length must be power of 2"; when memory runs
    // out, "not enough memory on heap" and the old block stays.
    void SetNumData(std::int32_t n);

    TFastFourierWgtWin GetWeightingWindow() const { return window_; }
    TFastFourierWgtWin WeightingWindow() const { return window_; }
    void SetWgtWin(TFastFourierWgtWin w) { window_ = w; }

    // Sample i (1-based); reads outside 1..n give 0, writes are ignored.
    double GetRealVal(std::int32_t i) const;
    double GetImagVal(std::int32_t i) const;
    void SetRealVal(std::int32_t i, double x);
    void SetImagVal(std::int32_t i, double x);
    // The parts as arrays (sample 1 at index 0). Writes through them must be
    // followed by SamplesChanged, which forgets the cached extremes.
    double* RealData() { return re_.data(); }
    double* ImagData() { return im_.data(); }
    const double* RealData() const { return re_.data(); }
    const double* ImagData() const { return im_.data(); }
    void SamplesChanged() { extremesValid_ = false; }

    void Clear();
    void ClearReal();
    void ClearImag();

    // Weights every sample (both parts) with the window, then DoFFT(1).
    void Transform();
    // DoFFT(-1): back to the samples; no window.
    void InverseTransform();
    // The transform in place: sign 1 forward, -1 inverse (divided by n).
    // Any other sign is taken as 1.
    void DoFFT(std::int32_t sign);

    // Line k = 0..n/2, else 0: |X_k|^2 (plus |X_(n-k)|^2 for 0 < k < n/2) / n.
    double GetPowerSpec(std::int32_t k) const;
    // |X_0| / n; |X_k + conj(X_(n-k))| / n; |X_(n/2)| / n.
    double GetMagnitude(std::int32_t k) const;
    // re_0 / n; (re_k + re_(n-k)) / n; re_(n/2) / n.
    double GetFSerCos(std::int32_t k) const;
    // (im_k - im_(n-k)) / n for 0 < k < n/2, else 0.
    double GetFSerSin(std::int32_t k) const;
    // arctan(im_k / re_k) for 1 <= k <= n/2 (+-pi/2 when re_k = 0: +pi/2 only
    // for im_k > 0), else 0.
    double GetPhase(std::int32_t k) const;
    double FreqOfLine(std::int32_t k, double samplingInterval) const {
        return LineFrequency(k, n_, samplingInterval);
    }
    // sqrt(sum of the power terms of the lines k1..k2) / n; both clamped into
    // 0..n/2 and ordered.
    double RMS(std::int32_t k1, std::int32_t k2) const;

    // The extremes of the parts over all samples, the largest power over the
    // lines 1..n/2-1 and the largest magnitude over 1..n/2; cached until the
    // samples change.
    double GetMaxReal();
    double GetMaxImag();
    double GetMinReal();
    double GetMinImag();
    double GetMaxPower();
    double GetMaxMagni();
    void CalcMaxValues();

private:
    struct Plan;
    Plan& EnsurePlan();
    double PowerTerm(std::int32_t k) const;

    std::int32_t n_ = 0;
    std::vector<double> re_, im_;
    TFastFourierWgtWin window_ = fwRectangle;
    std::unique_ptr<Plan> plan_;
    bool extremesValid_ = false;
    double maxReal_ = 0, maxImag_ = 0, minReal_ = 0, minImag_ = 0, maxPower_ = 0, maxMagni_ = 0;
};

// Puts TFastFourier on a component palette. kro has no design-time host yet,
// so this does nothing.
void Register();

}  // namespace kro::Fourier
