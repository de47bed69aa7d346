// GRandom, BRandom, LongRand and TRandGen.
#include "numerics/Math1_random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "kro/numerics/Math1.h"
#include "kro/numerics/Statis.h"
#include "kro/runtime/Random.h"

namespace kro::Math1 {
namespace {

// GRandom's polar method yields two normal numbers per draw; the second is kept here and returned
// by the next call, which clears the flag.
bool gHaveCached = false;
double gCached = 0.0;

// A zero seed is a fixed point of its generator.
std::int32_t NonZero(std::int32_t s) {
    return s == 0 ? 1 : s;
}

// The platform generator's draws from its initial seed 0, scaled to
// 0..990000 as the seeds are at load: 1/2^32 gives 0, then 31066 and 852438.
std::int32_t gS1 = NonZero(0);
std::int32_t gS2 = 31066;
std::int32_t gS3 = 852438;

// The argument is 64-bit so that negating any 32-bit value is defined.
std::int32_t Abs(std::int64_t v) {
    return static_cast<std::int32_t>(v < 0 ? -v : v);
}

// Shifting as unsigned keeps the shift defined for negative values; bits moved past bit 31 are
// lost.
std::int32_t Shl(std::int32_t v, int bits) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << bits);
}

}  // namespace

double GRandom() {
    if (gHaveCached) {
        gHaveCached = false;
        return gCached;
    }
    gHaveCached = true;
    return kro::math1_detail::PolarPair([] { return kro::platform::Random(); }, gCached);
}

bool BRandom(double p) {
    if (p >= 1.0) return true;
    return kro::platform::Random() < p;
}

// A nonzero seed restarts the three generators from seed mod 990923, e.g. seed 5 gives 5, 1285 and
// 327685.
double LongRand(std::int32_t seed) {
    if (seed != 0) {
        const std::int32_t t = seed % 990923;
        gS1 = NonZero(Abs(t));
        gS2 = NonZero(Abs(static_cast<std::int64_t>(Shl(t, 8) ^ t)) % 990923);
        gS3 = NonZero(Abs(static_cast<std::int64_t>(Shl(t, 16) ^ t)) % 990923);
    }
    // Each state stays below its modulus, so the products fit in 32 bits: 1400423 * 1283 is about
    // 1.8E9. The result is the fractional part of the three scaled states' sum, in [0, 1).
    gS1 = gS1 * 1187 % 1001003;
    gS2 = gS2 * 983 % 990923;
    gS3 = gS3 * 1283 % 1400423;
    const double v = gS1 / 1001003.0 + gS2 / 990923.0 + gS3 / 1400423.0;
    return v - std::trunc(v);
}

TRandGen::TRandGen() {
    try {
        // 500 cells of weight 1: a uniform table.
        table_.assign(500, 1.0);
    } catch (const std::bad_alloc&) {
        throw EKROMath1Error("not enough memory on heap");
    }
}

TRandGen::~TRandGen() = default;

// Every cell is reset to 1, so the previous shape is lost.
void TRandGen::SetResolution(std::int32_t r) {
    r = std::clamp(r, std::int32_t{10}, std::int32_t{4000});
    try {
        table_.assign(static_cast<std::size_t>(r), 1.0);
    } catch (const std::bad_alloc&) {
        throw EKROMath1Error("not enough memory");
    }
}

double TRandGen::GetProbability(std::int32_t i) const {
    // Cells are 1-based; indices outside 1..resolution read as 0.
    if (i < 1 || i > GetResolution()) return 0.0;
    return table_[static_cast<std::size_t>(i - 1)];
}

void TRandGen::SetProbability(std::int32_t i, double p) {
    if (i < 1 || i > GetResolution()) return;
    // The negated test also turns NaN into 0.
    if (!(p > 0.0)) p = 0.0;
    if (p > 1.0) p = 1.0;
    table_[static_cast<std::size_t>(i - 1)] = p;
}

double TRandGen::GetLambda(std::int32_t i) const {
    const std::int32_t r = GetResolution();
    if (i < 1) return rangeLow_;
    if (i > r) return rangeHigh_;
    // The left edge of cell i, e.g. range 0..10 with 500 cells: cell 3 starts at 0.04.
    return rangeLow_ + (rangeHigh_ - rangeLow_) * (i - 1) / r;
}

std::int32_t TRandGen::IndexOfLambda(double x) const {
    const std::int32_t r = GetResolution();
    if (x < rangeLow_) return 0;
    if (rangeHigh_ == rangeLow_) return x == rangeLow_ ? 1 : r + 1;
    if (!(x <= rangeHigh_)) return r + 1;
    // With range 0..10 and 500 cells, x = 0.05 gives floor(2.5) = 2, so cell 3.
    const double cell = std::floor((x - rangeLow_) * r / (rangeHigh_ - rangeLow_));
    return static_cast<std::int32_t>(std::min(cell, static_cast<double>(r))) + 1;
}

// Rejection sampling: pick a cell and a place u in it, interpolate its weight towards the next
// cell (the last cell falls to 0), and accept with that weight divided by the largest.
double TRandGen::GetRandNum() {
    const double top = *std::max_element(table_.begin(), table_.end());
    // Without a positive cell no draw is ever accepted and the loop would not end.
    if (!(top > 0.0)) throw EKROMath1Error("no positive cell in the probability table");
    const std::int32_t r = GetResolution();
    for (;;) {
        const std::int32_t k = kro::platform::Random(r) + 1;
        const double u = kro::platform::Random();
        const double pk = table_[static_cast<std::size_t>(k - 1)];
        double q = k < r ? pk + (table_[static_cast<std::size_t>(k)] - pk) * u : (1.0 - u) * pk;
        q /= top;
        if (q >= 1.0 || kro::platform::Random() < q)
            return rangeLow_ + (k + u - 1.0) * (rangeHigh_ - rangeLow_) / r;
    }
}

void TRandGen::Normalize() {
    double mx = -1.7e38, mn = 1.7e38;
    for (double p : table_) {
        if (p > mx) mx = p;
        if (p < mn) mn = p;
    }
    // A constant table is left as it is; scaling it would divide by zero.
    if (mx == mn) return;
    for (double& p : table_) p = (p - mn) / (mx - mn);
}

void TRandGen::NormalDistri(double mean, double sd) {
    const std::int32_t r = GetResolution();
    // A deviation so small that 2 sd^2 underflows is no spread either (its
    // cell at the mean would take 0 / 0).
    if (sd == 0.0 || 2.0 * sd * sd == 0.0) {
        // A mean outside the range gives index 0 or r + 1, so every cell becomes 0.
        const std::int32_t at = IndexOfLambda(mean);
        for (std::int32_t i = 1; i <= r; ++i) table_[static_cast<std::size_t>(i - 1)] = i == at;
        return;
    }
    for (std::int32_t i = 1; i <= r; ++i) {
        const double d = GetLambda(i) - mean;
        // Unscaled: the peak is near 1, and GetRandNum divides by the maximum anyway.
        table_[static_cast<std::size_t>(i - 1)] = std::exp(-d * d / (2.0 * sd * sd));
    }
}

void TRandGen::WeibullDistri(double shape, double scale) {
    const std::int32_t r = GetResolution();
    for (std::int32_t i = 1; i <= r; ++i) {
        table_[static_cast<std::size_t>(i - 1)] =
            kro::Statis::WeibullDensity(GetLambda(i), shape, scale);
    }
}

void TRandGen::UniformDistri() {
    std::fill(table_.begin(), table_.end(), 1.0);
}

}  // namespace kro::Math1
