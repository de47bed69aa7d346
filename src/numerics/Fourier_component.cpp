// TFastFourier: the sample block, its size, the windows and the transforms.
#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "kro/numerics/Fourier.h"
#include "numerics/Fourier_fft.h"

namespace kro::Fourier {

// Built lazily by EnsurePlan and dropped by SetNumData. This keeps the FFT plan and the window
// factors matched to the current n_.
struct TFastFourier::Plan {
    kro::fourier_detail::FftPlan fft;
    // The factors of the window last applied, kept for the next Transform.
    TFastFourierWgtWin window = fwRectangle;
    std::vector<double> factors;
};

namespace {

constexpr std::int32_t kDefaultSize = 256;

[[noreturn]] void NoMemory() {
    throw EVemCompError("not enough memory on heap");
}

}  // namespace

// For n >= 1, n & (n - 1) is zero only for powers of two: 256 & 255 = 0, but 96 & 95 = 64.
bool IsSpectrumSize(std::int64_t n) {
    return n >= 1 && n <= kMaxSpectrumSize && (n & (n - 1)) == 0;
}

// A size of zero or below gives an empty vector. The centre c = i - n/2 uses integer halving, so
// for n = 8, c runs from -3 to 4. Hamming at c = 0 gives 0.543478261 + 0.456521739 = 1.
std::vector<double> WindowFactors(TFastFourierWgtWin w, std::int32_t n) {
    std::vector<double> f(static_cast<std::size_t>(std::max(n, 0)), 1.0);
    const double dn = n;
    const double half = n / 2;
    constexpr double pi = std::numbers::pi;
    for (std::int32_t i = 1; i <= n; ++i) {
        const double c = i - half;
        double& v = f[static_cast<std::size_t>(i - 1)];
        switch (w) {
            case fwRectangle:
                break;
            case fwTriangle:
                // Samples i and n + 1 - i both take 2i/n, for i up to n/2.
                if (i <= n / 2)
                    v = 2.0 * i / dn;
                else if (n + 1 - i <= n / 2)
                    v = 2.0 * (n + 1 - i) / dn;
                break;
            case fwCos2: {
                const double k = std::cos(c * pi / dn);
                v = k * k;
                break;
            }
            case fwGauss: {
                // At the last sample c = n/2, so z = 3; for n = 8 that factor is exp(-4.5).
                const double z = 6 * c / dn;
                v = std::exp(-0.5 * (z * z));
                break;
            }
            case fwHamming:
                v = 0.543478261 + 0.456521739 * std::cos(2 * pi * c / dn);
                break;
            case fwBlackman:
                v = 0.42659 + 0.49656 * std::cos(2 * pi * c / dn) +
                    0.076848 * std::cos(4 * pi * c / dn);
                break;
        }
    }
    return f;
}

TFastFourier::TFastFourier(kro::platform::TComponent* AOwner) : TComponent(AOwner) {
    SetNumData(kDefaultSize);
}

TFastFourier::~TFastFourier() = default;

void TFastFourier::SetNumData(std::int32_t n) {
    // Exactly the powers of two up to 2^23: a test of one bit among the low
    // 24 would pass 16,777,220 and let a block that is no power of two reach
    // the transform.
    if (!IsSpectrumSize(n)) throw EVemCompError("FFT data length must be power of 2");
    // Both vectors are built before any swap. A failed allocation leaves the old block and n_
    // unchanged, and bad_alloc becomes EVemCompError. On success every sample starts at zero.
    try {
        std::vector<double> re(static_cast<std::size_t>(n), 0.0);
        std::vector<double> im(static_cast<std::size_t>(n), 0.0);
        re_.swap(re);
        im_.swap(im);
    } catch (const std::bad_alloc&) {
        NoMemory();
    }
    n_ = n;
    // The old plan fits the old size and must not survive.
    plan_.reset();
    extremesValid_ = false;
}

double TFastFourier::GetRealVal(std::int32_t i) const {
    // Indices are 1-based. A read outside 1..n gives 0.0, and the setters below ignore the write.
    return i >= 1 && i <= n_ ? re_[static_cast<std::size_t>(i - 1)] : 0.0;
}

double TFastFourier::GetImagVal(std::int32_t i) const {
    return i >= 1 && i <= n_ ? im_[static_cast<std::size_t>(i - 1)] : 0.0;
}

void TFastFourier::SetRealVal(std::int32_t i, double x) {
    if (i < 1 || i > n_) return;
    re_[static_cast<std::size_t>(i - 1)] = x;
    // Every change to the samples clears extremesValid_.
    extremesValid_ = false;
}

void TFastFourier::SetImagVal(std::int32_t i, double x) {
    if (i < 1 || i > n_) return;
    im_[static_cast<std::size_t>(i - 1)] = x;
    extremesValid_ = false;
}

void TFastFourier::Clear() {
    ClearReal();
    ClearImag();
}

void TFastFourier::ClearReal() {
    std::fill(re_.begin(), re_.end(), 0.0);
    extremesValid_ = false;
}

void TFastFourier::ClearImag() {
    std::fill(im_.begin(), im_.end(), 0.0);
    extremesValid_ = false;
}

TFastFourier::Plan& TFastFourier::EnsurePlan() {
    if (!plan_) {
        try {
            // The plan is built in a local and stored only on success. After a failure plan_ stays
            // empty, and the next call tries again.
            auto plan = std::make_unique<Plan>();
            plan->fft = kro::fourier_detail::MakeFftPlan(static_cast<std::size_t>(n_));
            plan_ = std::move(plan);
        } catch (const std::bad_alloc&) {
            NoMemory();
        }
    }
    return *plan_;
}

void TFastFourier::Transform() {
    // The rectangle window is all ones, so it is skipped. Any other window multiplies both parts
    // in place, and the samples stay windowed after the transform.
    if (window_ != fwRectangle) {
        Plan& plan = EnsurePlan();
        // Factors are recomputed only when the window differs from the cached one, or after a size
        // change has dropped the plan.
        if (plan.factors.empty() || plan.window != window_) {
            try {
                plan.factors = WindowFactors(window_, n_);
            } catch (const std::bad_alloc&) {
                NoMemory();
            }
            plan.window = window_;
        }
        const double* f = plan.factors.data();
        for (std::size_t i = 0; i < re_.size(); ++i) {
            re_[i] *= f[i];
            im_[i] *= f[i];
        }
    }
    DoFFT(1);
}

void TFastFourier::DoFFT(std::int32_t sign) {
    const Plan& plan = EnsurePlan();
    // Only the value -1 selects the inverse; any other sign runs forward. Only the inverse path
    // divides by n here.
    if (sign == -1) {
        // The inverse is the forward transform with the parts exchanged.
        kro::fourier_detail::ForwardFft(plan.fft, im_.data(), re_.data());
        const double scale = 1.0 / n_;  // exact: n is a power of two
        for (double& v : re_) v *= scale;
        for (double& v : im_) v *= scale;
    } else {
        kro::fourier_detail::ForwardFft(plan.fft, re_.data(), im_.data());
    }
    extremesValid_ = false;
}

void TFastFourier::InverseTransform() {
    // No window is applied on the way back.
    DoFFT(-1);
}

void Register() {}

}  // namespace kro::Fourier
