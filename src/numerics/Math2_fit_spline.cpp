// TCurveFit: the cubic interpolating spline through the stored pairs.
#include <cstddef>
#include <memory>
#include <vector>

#include "kro/numerics/Math2.h"

namespace kro::Math2 {

using kro::Vector::TVector;

namespace {

// This is the smallest gap allowed between neighbouring sorted x. It is also checked on each
// evaluation before the interval width is divided by.
constexpr double kMinInterval = 1E-100;

[[noreturn]] void NotDistinct() {
    throw EKROMath2Error("CubicSpline: the tabulated values are not distinct");
}

}  // namespace

// Each boundary setter only clears splineReady_, so the next CubicSpline call rebuilds the second
// derivatives under the new conditions.
void TCurveFit::SetNatural1(bool value) {
    natural1_ = value;
    splineReady_ = false;
}

void TCurveFit::SetNaturalN(bool value) {
    naturalN_ = value;
    splineReady_ = false;
}

void TCurveFit::SetY1Dash(double value) {
    y1Dash_ = value;
    splineReady_ = false;
}

void TCurveFit::SetYNDash(double value) {
    yNDash_ = value;
    splineReady_ = false;
}

// The sort of splX_ calls this for each swap it makes. Doing the same 1-based swap in splY_ keeps
// each y with its x; indices out of range are ignored.
void TCurveFit::ExchangeDuringSort(kro::platform::TObject* /*Sender*/, std::uint8_t /*ExchgWhat*/,
                                   std::int32_t index1, std::int32_t index2, std::int32_t /*first*/,
                                   std::int32_t /*last*/) {
    if (!splY_) return;
    double* y = splY_->Data();
    const std::int32_t n = splY_->GetNrOfElements();
    if (index1 < 1 || index1 > n || index2 < 1 || index2 > n) return;
    std::swap(y[index1 - 1], y[index2 - 1]);
}

// splineReady_ is cleared first, so a throw here (fewer than two pairs, or x too close together)
// leaves the spline to be rebuilt on the next call.
void TCurveFit::PrepareSpline() {
    splineReady_ = false;
    const std::int32_t n = n_;
    if (n < 2) throw EKROMath2Error("CubicSpline: at least two pairs are needed");
    splX_ = std::make_unique<TVector>(n);
    splY_ = std::make_unique<TVector>(n);
    splY2_ = std::make_unique<TVector>(n);
    double* xs = splX_->Data();
    double* ys = splY_->Data();
    for (std::int32_t i = 0; i < n; ++i) {
        xs[i] = GetDataX(i + 1);
        ys[i] = GetDataY(i + 1);
    }
    splX_->OnSortExchange = [this](kro::platform::TObject* sender, std::uint8_t what,
                                   std::int32_t i1, std::int32_t i2, std::int32_t first,
                                   std::int32_t last) {
        ExchangeDuringSort(sender, what, i1, i2, first, last);
    };
    splX_->SortElems(true, 1, n);
    // The hook is removed after the sort, so later sorts of splX_ leave splY_ untouched.
    splX_->OnSortExchange = nullptr;
    // Two x closer than this would put NaN into every second derivative, far
    // from the pair: refuse them here rather than answer NaN.
    for (std::int32_t i = 1; i < n; ++i)
        if (xs[i] - xs[i - 1] < kMinInterval) NotDistinct();

    // The tridiagonal system of the textbook natural spline (0-based here).
    double* y2 = splY2_->Data();
    std::vector<double> u(static_cast<std::size_t>(n), 0.0);
    // A natural start sets the second derivative at the first x to 0; otherwise the slope there is
    // held at y1Dash_.
    if (natural1_) {
        y2[0] = u[0] = 0.0;
    } else {
        y2[0] = -0.5;
        u[0] = (3.0 / (xs[1] - xs[0])) * ((ys[1] - ys[0]) / (xs[1] - xs[0]) - y1Dash_);
    }
    // In this forward elimination, y2 temporarily holds each row's elimination factor and u its
    // reduced right side. Both are consumed by the back substitution below.
    for (std::int32_t i = 1; i + 1 < n; ++i) {
        const double sig = (xs[i] - xs[i - 1]) / (xs[i + 1] - xs[i - 1]);
        const double p = sig * y2[i - 1] + 2.0;
        y2[i] = (sig - 1.0) / p;
        u[static_cast<std::size_t>(i)] = (6.0 *
                                              ((ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]) -
                                               (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1])) /
                                              (xs[i + 1] - xs[i - 1]) -
                                          sig * u[static_cast<std::size_t>(i - 1)]) /
                                         p;
    }
    // With qn and un left at 0 the end is natural: y2[n-1] comes out as 0.
    double qn = 0.0, un = 0.0;
    if (!naturalN_) {
        qn = 0.5;
        un = (3.0 / (xs[n - 1] - xs[n - 2])) *
             (yNDash_ - (ys[n - 1] - ys[n - 2]) / (xs[n - 1] - xs[n - 2]));
    }
    y2[n - 1] = (un - qn * u[static_cast<std::size_t>(n - 2)]) / (qn * y2[n - 2] + 1.0);
    for (std::int32_t k = n - 2; k >= 0; --k)
        y2[k] = y2[k] * y2[k + 1] + u[static_cast<std::size_t>(k)];
    // The sort may have reordered the points, so the cached interval restarts at the first one.
    lastInterval_ = 1;
    splineReady_ = true;
}

// The spline is built on first use. An x outside the table is extrapolated with the cubic of the
// first or last interval.
double TCurveFit::CubicSpline(double x) {
    if (!splineReady_) PrepareSpline();
    const double* xs = splX_->Data();
    const std::int32_t n = splX_->GetNrOfElements();
    // The interval lo (1-based, 1..n-1) with x_lo <= x < x_lo+1, the end
    // intervals reaching out to the infinities: the one the bisection finds.
    // Evaluations along x mostly stay in the last interval or step to the
    // next, so those two are tried first.
    const auto brackets = [&](std::int32_t lo) {
        return (lo == 1 || xs[lo - 1] <= x) && (lo == n - 1 || x < xs[lo]);
    };
    std::int32_t lo = lastInterval_;
    if (!brackets(lo)) {
        if (lo + 1 <= n - 1 && brackets(lo + 1)) {
            ++lo;
        } else {
            // The bisection runs over 1-based indices and keeps xs[lo-1] <= x. For xs {0,1,2,3}
            // and x 1.5, k 2 sets lo 2, then k 3 sets hi 3, ending at lo 2, the interval from 1 to
            // 2.
            lo = 1;
            std::int32_t hi = n;
            while (hi - lo >= 2) {
                const std::int32_t k = (hi + lo) / 2;
                if (xs[k - 1] <= x)
                    lo = k;
                else
                    hi = k;
            }
        }
        lastInterval_ = lo;
    }
    const std::int32_t hi = lo + 1;
    const double* ys = splY_->Data();
    const double* y2 = splY2_->Data();
    const double h = xs[hi - 1] - xs[lo - 1];
    if (h < kMinInterval) NotDistinct();
    // a and b sum to 1 and weigh the two ends linearly. At x = xs[lo-1], a is 1 and b is 0, the
    // cubic terms vanish, and the result is ys[lo-1].
    const double a = (xs[hi - 1] - x) / h;
    const double b = (x - xs[lo - 1]) / h;
    return a * ys[lo - 1] + b * ys[hi - 1] +
           ((a * a * a - a) * y2[lo - 1] + (b * b * b - b) * y2[hi - 1]) * (h * h) / 6.0;
}

}  // namespace kro::Math2
