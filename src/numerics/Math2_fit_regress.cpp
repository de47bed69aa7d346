// TCurveFit: the regressions, each from the running sums.
#include <cmath>
#include <cstddef>

#include "kro/numerics/Math2.h"
#include "numerics/Math2_fit_detail.h"

namespace kro::Math2 {

using kro::math2_detail::kHuge;
using kro::math2_detail::Vanishes;

namespace {

// Coefficient of determination of a fit of the response r: explained is
// the sum of each coefficient times its normal-equation sum. A response whose
// centred sum of squares counts as 0 is constant: any fit explains it.
double Quality(double explained, double sumR, double sumR2, double n) {
    const double centred = sumR2 - sumR * sumR / n;
    if (Vanishes(centred, sumR2)) return 1.0;
    return (explained - sumR * sumR / n) / centred;
}

// The quality of a fit that cannot be made: 1 for a constant response, which
// needs no fit, else 0.
double QualityWithoutFit(double sumR, double sumR2, double n) {
    return Vanishes(sumR2 - sumR * sumR / n, sumR2) ? 1.0 : 0.0;
}

// The parabola r = a + b x + c x^2 from the sums over n pairs. False when
// fewer than three distinct x exist (the determinant counts as 0); b is then
// still the slope of the straight line, or 0 when all x are equal.
struct Parabola {
    double a = 0, b = 0, c = 0;
    bool curved = false;
};

Parabola FitParabola(double n, double sx, double sx2, double sx3, double sx4, double sr, double sxr,
                     double sx2r) {
    Parabola p;
    const double sxx = n * sx2 - sx * sx;
    const double sx3c = n * sx3 - sx * sx2;
    const double sx4c = n * sx4 - sx2 * sx2;
    const double sxy = n * sxr - sx * sr;
    const double sx2y = n * sx2r - sx2 * sr;
    const double det = sxx * sx4c - sx3c * sx3c;
    const bool flat = Vanishes(sxx, n * sx2);
    p.curved = !flat && !Vanishes(det, (n * sx2) * (n * sx4));
    // Data without curvature (ln y on a straight line) leave a few ulps in
    // the numerator; as a c of 1e-17 they would make a Gaussian peak of any
    // height far away.
    const double num = sxx * sx2y - sx3c * sxy;
    const double numScale = std::fabs(sxx) * (std::fabs(n * sx2r) + std::fabs(sx2 * sr)) +
                            std::fabs(sx3c) * (std::fabs(n * sxr) + std::fabs(sx * sr));
    if (p.curved && !Vanishes(num, numScale)) p.c = num / det;
    if (!flat) p.b = (sxy - sx3c * p.c) / sxx;
    p.a = (sr - p.b * sx - p.c * sx2) / n;
    return p;
}

}  // namespace

void TCurveFit::CalcLinFit(double& k, double& d, double& quality) const {
    k = d = quality = 0;
    if (n_ < 2) return;
    const double n = n_;
    const double sxx = n * s_[sX2] - s_[sX] * s_[sX];
    if (!Vanishes(sxx, n * s_[sX2])) {
        k = (n * s_[sXY] - s_[sX] * s_[sY]) / sxx;
        d = (s_[sX2] * s_[sY] - s_[sX] * s_[sXY]) / sxx;
        quality = Quality(d * s_[sY] + k * s_[sXY], s_[sY], s_[sY2], n);
    } else {
        quality = QualityWithoutFit(s_[sY], s_[sY2], n);
    }
}

void TCurveFit::CalcParabolFit(double& a, double& b, double& c, double& quality) const {
    a = b = c = quality = 0;
    if (n_ < 3) return;
    const double n = n_;
    const Parabola p = FitParabola(n, s_[sX], s_[sX2], s_[sX3], s_[sX4], s_[sY], s_[sXY], s_[sX2Y]);
    a = p.a;
    b = p.b;
    c = p.c;
    quality = Quality(a * s_[sY] + b * s_[sXY] + c * s_[sX2Y], s_[sY], s_[sY2], n);
}

void TCurveFit::CalcGaussFit(double& amplitude, double& centre, double& quality,
                             double& width) const {
    amplitude = centre = quality = width = 0;
    // ln y exists only for the pairs with y > 0: the parabola is fitted over
    // those, with their own count and sums of x.
    if (nLnY_ < 3) return;
    const double n = nLnY_;
    const Parabola p = FitParabola(n, xPowLnY_[0], xPowLnY_[1], xPowLnY_[2], xPowLnY_[3], s_[sLnY],
                                   s_[sXLnY], s_[sX2LnY]);
    if (!p.curved || p.c == 0.0) {
        // No peak: a straight line (or a flat one) in ln y.
        width = -kHuge;
        if (p.curved) quality = Quality(p.a * s_[sLnY] + p.b * s_[sXLnY], s_[sLnY], s_[sLnY2], n);
        return;
    }
    amplitude = std::exp(p.a - p.b * p.b / (4 * p.c));
    centre = -p.b / (2 * p.c);
    width = -1 / p.c;
    quality = Quality(p.a * s_[sLnY] + p.b * s_[sXLnY] + p.c * s_[sX2LnY], s_[sLnY], s_[sLnY2], n);
}

void TCurveFit::CalcReciLinFit(double& d, double& k, double& quality) const {
    d = k = quality = 0;
    if (n_ < 2 || guardedY_ > 0) return;
    const double n = n_;
    const double sxx = n * s_[sX2] - s_[sX] * s_[sX];
    if (Vanishes(sxx, n * s_[sX2])) {
        quality = QualityWithoutFit(s_[sRecY], s_[sRecY2], n);
        return;
    }
    d = (s_[sX2] * s_[sRecY] - s_[sX] * s_[sXRecY]) / sxx;
    k = (n * s_[sXRecY] - s_[sX] * s_[sRecY]) / sxx;
    quality = Quality(d * s_[sRecY] + k * s_[sXRecY], s_[sRecY], s_[sRecY2], n);
}

void TCurveFit::CalcHyperbolFit(double& d, double& k, double& quality) const {
    d = k = quality = 0;
    if (n_ < 2 || guardedX_ > 0) return;
    const double n = n_;
    const double D = n * s_[sRecX2] - s_[sRecX] * s_[sRecX];
    if (Vanishes(D, n * s_[sRecX2])) {
        quality = QualityWithoutFit(s_[sY], s_[sY2], n);
        return;
    }
    d = (s_[sY] * s_[sRecX2] - s_[sRecX] * s_[sYRecX]) / D;
    k = (n * s_[sYRecX] - s_[sY] * s_[sRecX]) / D;
    quality = Quality(d * s_[sY] + k * s_[sYRecX], s_[sY], s_[sY2], n);
}

void TCurveFit::CalcLogFit(double& d, double& k, double& quality) const {
    d = k = quality = 0;
    // ln x exists only for the pairs with x > 0: count and sums of y over
    // those.
    if (nLnX_ < 2) return;
    const double n = nLnX_;
    const double D = n * s_[sLnX2] - s_[sLnX] * s_[sLnX];
    if (Vanishes(D, n * s_[sLnX2])) {
        quality = QualityWithoutFit(yLnX_, y2LnX_, n);
        return;
    }
    d = (yLnX_ * s_[sLnX2] - s_[sLnX] * s_[sYLnX]) / D;
    k = (n * s_[sYLnX] - yLnX_ * s_[sLnX]) / D;
    quality = Quality(d * yLnX_ + k * s_[sYLnX], yLnX_, y2LnX_, n);
}

namespace {

// CalcLinFit of the transformed pairs that exist: ln y on x (exp) or on
// ln x (power).
std::int32_t LinearInLogs(const TCurveFit& fit, bool logX, double& a, double& b, double& quality) {
    a = b = quality = 0;
    TCurveFit t;
    for (std::int32_t i = 1; i <= fit.GetNrOfPairs(); ++i) {
        const double x = fit.GetDataX(i), y = fit.GetDataY(i);
        if (y > 0 && (!logX || x > 0)) t.EnterStatValue(logX ? std::log(x) : x, std::log(y));
    }
    if (t.GetNrOfPairs() < 2) return t.GetNrOfPairs();
    double d = 0;
    t.CalcLinFit(b, d, quality);
    a = std::exp(d);
    return t.GetNrOfPairs();
}

}  // namespace

std::int32_t TCurveFit::CalcExpFit(double& a, double& b, double& quality) const {
    return LinearInLogs(*this, false, a, b, quality);
}

std::int32_t TCurveFit::CalcPowerFit(double& a, double& b, double& quality) const {
    return LinearInLogs(*this, true, a, b, quality);
}

bool TCurveFit::CalcPolyFit(std::int32_t order, std::vector<double>& coefficients,
                            double& quality) const {
    if (order < 0 || order > kMaxPolyOrder || order >= n_) return false;
    const std::int32_t m = order + 1;
    kro::Matrix::TMatrix A(m, m);
    for (std::int32_t i = 1; i <= m; ++i)
        for (std::int32_t j = 1; j <= m; ++j)
            A.Data()[static_cast<std::size_t>((i - 1) * m + (j - 1))] =
                powX_[static_cast<std::size_t>(i + j - 2)];
    if (!A.Invert()) return false;
    coefficients.assign(static_cast<std::size_t>(m), 0.0);
    double explained = 0;
    for (std::int32_t j = 1; j <= m; ++j) {
        double c = 0;
        for (std::int32_t i = 1; i <= m; ++i)
            c += A.GetVal(i, j) * yPowX_[static_cast<std::size_t>(i - 1)];
        coefficients[static_cast<std::size_t>(j - 1)] = c;
        explained += c * yPowX_[static_cast<std::size_t>(j - 1)];
    }
    quality = Quality(explained, s_[sY], s_[sY2], n_);
    return true;
}

}  // namespace kro::Math2
