// TCurveFit: the running sums, the stored pairs and the descriptive
// statistics.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "kro/numerics/Math2.h"
#include "numerics/Math2_fit_detail.h"

namespace kro::Math2 {

using kro::math2_detail::Vanishes;

namespace {

constexpr std::int32_t kDataGrowth = 1000;
constexpr double kTiny = 1E-30;

}  // namespace

TCurveFit::TCurveFit() : data_(std::make_unique<kro::Matrix::TMatrix>(2, kDataGrowth)) {}

TCurveFit::~TCurveFit() = default;

void TCurveFit::Init() {
    s_.fill(0.0);
    n_ = 0;
    guardedY_ = guardedX_ = 0;
    nLnX_ = nLnY_ = 0;
    yLnX_ = y2LnX_ = 0.0;
    xPowLnY_.fill(0.0);
    powX_.fill(0.0);
    yPowX_.fill(0.0);
    if (data_->GetNrOfRows() != kDataGrowth) data_->Resize(2, kDataGrowth);
    data_->Fill(0.0);
    // A spline prepared from the old pairs must not be evaluated again.
    splineReady_ = false;
}

// Adds (sign = 1) or takes away (sign = -1) one pair's terms. Removing a
// pair subtracts exactly the terms that entering it added: multiplying by -1
// is exact.
void TCurveFit::Accumulate(double x, double y, double sign) {
    const double d = x - y;
    s_[sX] += sign * x;
    s_[sY] += sign * y;
    s_[sX2] += sign * (x * x);
    s_[sY2] += sign * (y * y);
    s_[sXmY] += sign * d;
    s_[sXmY2] += sign * (d * d);
    s_[sXY] += sign * (x * y);
    s_[sX2Y] += sign * (x * x * y);
    s_[sX3] += sign * (x * x * x);
    s_[sX4] += sign * (x * x * x * x);
    const auto count = static_cast<std::int32_t>(sign);
    // A guarded reciprocal would need a stand-in whose square overflows, and
    // inf - inf would poison the sums for good once the pair is removed: the
    // pair is counted instead, and the fit that needs it answers zeros while
    // it is entered.
    if (std::fabs(y) <= kTiny) {
        guardedY_ += count;
    } else {
        s_[sRecY] += sign * (1.0 / y);
        s_[sRecY2] += sign * (1.0 / (y * y));
        s_[sXRecY] += sign * (x / y);
    }
    if (std::fabs(x) <= kTiny) {
        guardedX_ += count;
    } else {
        s_[sRecX] += sign * (1.0 / x);
        s_[sRecX2] += sign * (1.0 / (x * x));
        s_[sYRecX] += sign * (y / x);
    }
    if (x > 0) {
        const double lx = std::log(x);
        s_[sLnX] += sign * lx;
        s_[sLnX2] += sign * (lx * lx);
        s_[sYLnX] += sign * (y * lx);
        nLnX_ += count;
        yLnX_ += sign * y;
        y2LnX_ += sign * (y * y);
    }
    if (y > 0) {
        const double ly = std::log(y);
        s_[sLnY] += sign * ly;
        s_[sLnY2] += sign * (ly * ly);
        s_[sXLnY] += sign * (x * ly);
        s_[sX2LnY] += sign * (x * x * ly);
        nLnY_ += count;
        double p = x;
        for (double& v : xPowLnY_) {
            v += sign * p;
            p *= x;
        }
    }
    double p = 1.0;
    for (std::size_t k = 0; k < powX_.size(); ++k) {
        powX_[k] += sign * p;
        if (k < yPowX_.size()) yPowX_[k] += sign * (y * p);
        p *= x;
    }
}

void TCurveFit::EnterStatValue(double x, double y) {
    if (n_ == data_->GetNrOfRows() && !data_->Resize(2, n_ + kDataGrowth))
        throw EKROMath2Error("not enough memory on heap");
    Accumulate(x, y, 1.0);
    double* row = data_->Data() + static_cast<std::size_t>(n_) * 2;
    row[0] = x;
    row[1] = y;
    ++n_;
    splineReady_ = false;
}

void TCurveFit::RemoveStatValue(std::int32_t i) {
    if (i < 1 || i > n_) return;
    double* rows = data_->Data();
    const std::size_t at = static_cast<std::size_t>(i - 1) * 2;
    Accumulate(rows[at], rows[at + 1], -1.0);
    std::memmove(rows + at, rows + at + 2, static_cast<std::size_t>(n_ - i) * 2 * sizeof(double));
    --n_;
    rows[static_cast<std::size_t>(n_) * 2] = rows[static_cast<std::size_t>(n_) * 2 + 1] = 0.0;
    // Without pairs the sums are 0 exactly, not the rounding the removals
    // left behind.
    if (n_ == 0) Init();
    splineReady_ = false;
}

double TCurveFit::GetDataX(std::int32_t i) const {
    return i >= 1 && i <= n_ ? data_->Data()[static_cast<std::size_t>(i - 1) * 2] : 0.0;
}

double TCurveFit::GetDataY(std::int32_t i) const {
    return i >= 1 && i <= n_ ? data_->Data()[static_cast<std::size_t>(i - 1) * 2 + 1] : 0.0;
}

double TCurveFit::GetMeanX() const {
    return n_ > 0 ? s_[sX] / n_ : 0.0;
}
double TCurveFit::GetMeanY() const {
    return n_ > 0 ? s_[sY] / n_ : 0.0;
}
double TCurveFit::GetMeanDiff() const {
    return n_ > 0 ? s_[sXmY] / n_ : 0.0;
}

namespace {

// The centred sum of squares sum v^2 - (sum v)^2 / n, 0 when it lies within
// the rounding of sum v^2.
double Centred(double sum, double sumSq, std::int32_t n) {
    const double c = sumSq - sum * sum / n;
    return Vanishes(c, sumSq) ? 0.0 : c;
}

double StdDev(double sum, double sumSq, std::int32_t n) {
    if (n < 3) return 0.0;
    return std::sqrt(std::fabs(Centred(sum, sumSq, n)) / (n - 1));
}

}  // namespace

double TCurveFit::GetStdDevX() const {
    return StdDev(s_[sX], s_[sX2], n_);
}
double TCurveFit::GetStdDevY() const {
    return StdDev(s_[sY], s_[sY2], n_);
}
double TCurveFit::GetStdDevDiff() const {
    return StdDev(s_[sXmY], s_[sXmY2], n_);
}

double TCurveFit::GetRxy() const {
    if (n_ < 3 || !(s_[sX2] > 0) || !(s_[sY2] > 0)) return 0.0;
    const double cx = Centred(s_[sX], s_[sX2], n_);
    const double cy = Centred(s_[sY], s_[sY2], n_);
    if (cx == 0.0 || cy == 0.0) return 0.0;
    return (s_[sXY] - s_[sX] * s_[sY] / n_) / std::sqrt(std::fabs(cx * cy));
}

void TCurveFit::CalcStatistics(std::int32_t& n, double& meanX, double& meanY, double& stdDevX,
                               double& stdDevY, double& meanDiff, double& stdDevDiff,
                               double& r) const {
    n = n_;
    meanX = GetMeanX();
    meanY = GetMeanY();
    meanDiff = GetMeanDiff();
    stdDevX = GetStdDevX();
    stdDevY = GetStdDevY();
    stdDevDiff = GetStdDevDiff();
    r = GetRxy();
}

}  // namespace kro::Math2
