// Math1 (random generators): standard normal and boolean draws on the
// platform's uniform generator (kro/runtime/Random.h), a combined
// congruential generator with its own three seeds, and TRandGen, which draws
// numbers from any distribution given as a table of relative probabilities
// over an interval. Reached through Math1.h.
#pragma once

#include <cstdint>
#include <vector>

#include "kro/numerics/Math1.h"
#include "kro/runtime/System.h"

namespace kro::Math1 {

// A standard normal number by the polar method; every second call returns
// the partner of the previous pair.
double GRandom();
// True when p >= 1, otherwise when a uniform number is below p.
bool BRandom(double p);
// A number in [0, 1) from three congruential generators. A seed other than
// 0 restarts the sequence from it; 0 continues. A generator whose seed
// comes out 0 (a multiple of 990923, and a few others such as -616792, give
// one) would stay at 0 for ever: its seed is set to 1 instead. At load the
// seeds are what the platform generator's first three draws from its
// initial seed give (0, 31066 and 852438), the first raised to 1 likewise.
double LongRand(std::int32_t seed);

// Draws from the distribution described by a table of relative
// probabilities, cell i covering RangeLow + (i - 1) w .. RangeLow + i w with
// w = (RangeHigh - RangeLow) / resolution.
class TRandGen : public kro::platform::TObject {
public:
    // 500 cells of 1.0 over [0, 0]; raises EKROMath1Error "not enough memory
    // on heap" when the table cannot be allocated.
    TRandGen();
    ~TRandGen() override;
    TRandGen(const TRandGen&) = delete;
    TRandGen& operator=(const TRandGen&) = delete;

    double GetRangeLow() const { return rangeLow_; }
    void SetRangeLow(double x) { rangeLow_ = x; }
    double GetRangeHigh() const { return rangeHigh_; }
    void SetRangeHigh(double x) { rangeHigh_ = x; }

    std::int32_t GetResolution() const { return static_cast<std::int32_t>(table_.size()); }
    // r clamped into 10..4000; the table becomes r cells of 1.0. Raises
    // EKROMath1Error "not enough memory" when it cannot be allocated.
    void SetResolution(std::int32_t r);

    // Cell i (1-based), 0 outside the table.
    double GetProbability(std::int32_t i) const;
    // Stores p clamped into 0..1 (NaN as 0); ignored outside the table.
    void SetProbability(std::int32_t i, double p);

    // The lower edge of cell i; RangeLow below the table, RangeHigh above.
    double GetLambda(std::int32_t i) const;
    // The cell holding x: 0 below RangeLow, r + 1 above RangeHigh (and at
    // it). With RangeHigh = RangeLow: 0 below, 1 at, r + 1 above.
    std::int32_t IndexOfLambda(double x) const;

    // A number drawn by acceptance and rejection over the table, with the
    // density interpolated linearly between neighbouring cells. The
    // acceptance level is taken relative to the table's largest cell, so
    // cells written above 1 (a Weibull density can peak above 1) keep the
    // table's shape. Raises EKROMath1Error "no positive cell in the
    // probability table" when no cell is above 0.
    double GetRandNum();

    // Rescales the table linearly to 0..1; a constant table is left as it is.
    void Normalize();
    // Cell i := exp(-(lambda_i - mean)^2 / (2 sd^2)) at its lower edge; for
    // sd = 0 the cell holding the mean is 1 and every other 0.
    void NormalDistri(double mean, double sd);
    // Cell i := the Weibull density at its lower edge (not clamped to 1).
    void WeibullDistri(double shape, double scale);
    // Every cell 1.0.
    void UniformDistri();

private:
    double rangeLow_ = 0.0;
    double rangeHigh_ = 0.0;
    std::vector<double> table_;
};

}  // namespace kro::Math1
