// Math2 (curve fitting): TCurveFit accumulates (x, y) pairs in running sums,
// so that the regressions and the descriptive statistics come from the sums
// without another pass over the data, and keeps the pairs for retrieval and
// for a cubic interpolating spline.
//
// Every fit reports degenerate data by fallback values rather than an error:
// a denominator within the rounding of the sums it is formed from (|S| <=
// 1e-12 times the sum of the magnitudes that make it) counts as 0. The
// coefficients are then 0, and the quality is 1 when the response itself is
// constant (its centred sum of squares counts as 0), else 0.
//
// Running sums keep the rounding of every pair ever entered: removing a pair
// far larger than the others (x^17 of x = 1e3 is 1e51) leaves the sums of the
// remaining pairs with only the digits that survived next to it, and a pair
// whose powers overflow leaves them infinite or NaN for good. Call Init and enter
// the remaining pairs again after removing such a pair.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "kro/numerics/Matrix.h"
#include "kro/numerics/Vector.h"
#include "kro/runtime/System.h"

namespace kro::Math2 {

class TCurveFit : public kro::platform::TObject {
public:
    // The highest order CalcPolyFit takes (the power sums are kept up to
    // x^17).
    static constexpr std::int32_t kMaxPolyOrder = 8;

    TCurveFit();
    ~TCurveFit() override;
    TCurveFit(const TCurveFit&) = delete;
    TCurveFit& operator=(const TCurveFit&) = delete;

    // Forgets every pair (the spline too); the end conditions stay.
    void Init();
    // Adds a pair to every sum and appends it to the data (the data grows by
    // 1000 pairs at a time).
    void EnterStatValue(double x, double y);
    // Takes pair i (1-based) out of the sums and the data; the later pairs
    // move up one place. Other i do nothing.
    void RemoveStatValue(std::int32_t i);

    std::int32_t GetNrOfPairs() const { return n_; }
    // x or y of pair i (1-based, in entry order), 0 outside 1..n.
    double GetDataX(std::int32_t i) const;
    double GetDataY(std::int32_t i) const;

    // All outputs 0, then n; for n > 0 the means, for n >= 3 the standard
    // deviations and r (as the getters below).
    void CalcStatistics(std::int32_t& n, double& meanX, double& meanY, double& stdDevX,
                        double& stdDevY, double& meanDiff, double& stdDevDiff, double& r) const;
    // Means of x, y and x - y; 0 without pairs.
    double GetMeanX() const;
    double GetMeanY() const;
    double GetMeanDiff() const;
    // Sample standard deviations sqrt(|S| / (n - 1)) with S the centred sum
    // of squares (0 when it lies within the rounding of its sums, so that
    // equal values have deviation 0); 0 for n < 3.
    double GetStdDevX() const;
    double GetStdDevY() const;
    double GetStdDevDiff() const;
    // Pearson's r; 0 for n < 3, when a sum of squares is not positive or a
    // centred sum of squares counts as 0.
    double GetRxy() const;

    // y = k x + d. Needs n >= 2.
    void CalcLinFit(double& k, double& d, double& quality) const;
    // y = a + b x + c x^2. Needs n >= 3. With only two distinct x the
    // parabola is the straight line (c = 0); with one, b = c = 0 and a is the
    // mean of y.
    void CalcParabolFit(double& a, double& b, double& c, double& quality) const;
    // y = amplitude exp(-(x - centre)^2 / width): the parabola of ln y over
    // the pairs with y > 0 (at least 3); the quality is that of ln y. A
    // parabola without curvature (c = 0) gives amplitude 0, centre 0 and
    // width -1.7E308; a degenerate one (fewer than three distinct x) the same
    // with quality 0.
    void CalcGaussFit(double& amplitude, double& centre, double& quality, double& width) const;
    // 1/y = d + k x. Needs n >= 2; all 0 while a pair with |y| <= 1E-30 is
    // entered.
    void CalcReciLinFit(double& d, double& k, double& quality) const;
    // y = d + k / x. Needs n >= 2; all 0 while a pair with |x| <= 1E-30 is
    // entered.
    void CalcHyperbolFit(double& d, double& k, double& quality) const;
    // y = d + k ln x over the pairs with x > 0 (at least 2).
    void CalcLogFit(double& d, double& k, double& quality) const;
    // y = a e^(b x): CalcLinFit of ln y on x over the pairs with y > 0, and
    // y = a x^b: CalcLinFit of ln y on ln x over the pairs with x > 0 and
    // y > 0; the quality is that of ln y. Both go through the stored pairs
    // once and return the count that took part (all outputs 0 below 2).
    std::int32_t CalcExpFit(double& a, double& b, double& quality) const;
    std::int32_t CalcPowerFit(double& a, double& b, double& quality) const;

    // The pairs each fit takes where that is not all of them: CalcLogFit
    // those with x > 0, CalcGaussFit those with y > 0; and the pairs whose
    // reciprocal is guarded (|x|, respectively |y|, <= 1E-30), while which
    // CalcHyperbolFit, respectively CalcReciLinFit, reports zeros.
    std::int32_t GetLogFitPairs() const { return nLnX_; }
    std::int32_t GetGaussFitPairs() const { return nLnY_; }
    std::int32_t GetGuardedXPairs() const { return guardedX_; }
    std::int32_t GetGuardedYPairs() const { return guardedY_; }

    // y = sum c_j x^j, j = 0..order. False, with the coefficients untouched,
    // when order > 8, order >= n or the normal matrix cannot be inverted;
    // otherwise the coefficients are resized to order + 1 and the result is
    // true.
    bool CalcPolyFit(std::int32_t order, std::vector<double>& coefficients, double& quality) const;

    // Spline end conditions: natural (second derivative 0) at the first and
    // last point, or the given first derivative there. Each change makes the
    // next CubicSpline rebuild its tables.
    bool GetNatural1() const { return natural1_; }
    bool GetNaturalN() const { return naturalN_; }
    double GetY1Dash() const { return y1Dash_; }
    double GetYNDash() const { return yNDash_; }
    void SetNatural1(bool value);
    void SetNaturalN(bool value);
    void SetY1Dash(double value);
    void SetYNDash(double value);

    // Sorts the pairs by x and solves for the spline's second derivatives.
    // Raises EKROMath2Error "CubicSpline: at least two pairs are needed" for
    // n < 2 and "CubicSpline: the tabulated values are not distinct" when two
    // sorted x lie closer than 1E-100.
    void PrepareSpline();
    // The spline at x (prepared first when needed); outside the table the end
    // interval's polynomial goes on. Raises as PrepareSpline.
    double CubicSpline(double x);
    // While PrepareSpline sorts the x table, exchanges the y elements at the
    // same positions, so that the pairs stay together.
    void ExchangeDuringSort(kro::platform::TObject* Sender, std::uint8_t ExchgWhat,
                            std::int32_t index1, std::int32_t index2, std::int32_t first,
                            std::int32_t last);

private:
    // The running sums, in their documented order.
    enum Sum : std::uint8_t {
        sX,
        sY,
        sX2,
        sY2,
        sXmY,
        sXmY2,
        sXY,
        sX2Y,
        sX3,
        sX4,
        sRecY,
        sRecY2,
        sXRecY,
        sYRecX,
        sRecX,
        sRecX2,
        sLnX,
        sLnX2,
        sYLnX,
        sLnY,
        sLnY2,
        sXLnY,
        sX2LnY,
        sCount
    };
    void Accumulate(double x, double y, double sign);

    std::array<double, sCount> s_{};
    std::int32_t n_ = 0;
    // Pairs whose reciprocal is guarded (|y| or |x| <= 1E-30): they take no
    // part in the reciprocal sums, and while one is entered the fit that
    // needs it reports zeros.
    std::int32_t guardedY_ = 0;
    std::int32_t guardedX_ = 0;
    // The log fits over the pairs that took part: x > 0 for CalcLogFit (count,
    // sum y, sum y^2), y > 0 for CalcGaussFit (count, sums of x..x^4).
    std::int32_t nLnX_ = 0;
    double yLnX_ = 0, y2LnX_ = 0;
    std::int32_t nLnY_ = 0;
    std::array<double, 4> xPowLnY_{};
    // Sums of x^k (k = 0..17) and of y x^k (k = 0..8).
    std::array<double, 2 * kMaxPolyOrder + 2> powX_{};
    std::array<double, kMaxPolyOrder + 1> yPowX_{};
    // Pair i in row i: column 1 x, column 2 y.
    std::unique_ptr<kro::Matrix::TMatrix> data_;

    bool natural1_ = true;
    bool naturalN_ = true;
    double y1Dash_ = 0;
    double yNDash_ = 0;
    // The spline tables (sorted x, y in the same order, second derivatives)
    // and the interval the last CubicSpline found.
    std::unique_ptr<kro::Vector::TVector> splX_, splY_, splY2_;
    bool splineReady_ = false;
    std::int32_t lastInterval_ = 1;
};

}  // namespace kro::Math2
