// One axis's map between values and control pixels.
#include <cmath>

#include "kro/chart_model/DUrezaAxis.h"

namespace kro::DUreza {

namespace {

// Pixel p0 shows `lo`, pixel p1 shows `hi` (p1 - p0 = extent, with sign).
// Returns false when there is no finite, non-zero span to divide by.
bool AxisCoefficients(long double lo, long double hi, bool logAxis, long double p0, long double p1,
                      long double& k, long double& o) {
    if (logAxis) {
        if (!(lo > 0) || !(hi > 0)) return false;
        lo = std::log(lo);
        hi = std::log(hi);
    }
    long double den = hi - lo;
    if (den == 0 || !std::isfinite(den)) return false;
    k = (p1 - p0) / den;
    o = (p0 * hi - p1 * lo) / den;
    return std::isfinite(k) && std::isfinite(o);
}

}  // namespace

std::int32_t PixelFromReal(long double v) {
    if (std::isnan(v)) return -kMaxPixel;
    if (v >= kMaxPixel) return kMaxPixel;
    if (v <= -kMaxPixel) return -kMaxPixel;
    // Ties to even, independent of the floating-point rounding mode.
    long double f = std::floor(v);
    long double d = v - f;
    if (d > 0.5L || (d == 0.5L && std::fmod(f, 2.0L) != 0)) f += 1;
    return static_cast<std::int32_t>(f);
}

TAxisMap MapAxis(const TAxisRange& r, const TAxisPlace& p) {
    TAxisMap m;
    static_cast<TAxisRange&>(m) = r;
    // Beyond the smaller end: on a reversed axis that is the end at To.
    m.Floor = (r.Lo > r.Hi) != p.Downward ? p.Extent : 0;
    const std::int32_t span = p.Downward ? p.From - p.To : p.To - p.From;
    if (span <= 0 || !AxisCoefficients(r.Lo, r.Hi, r.Log, p.From, p.To, m.K, m.O)) {
        m.K = 0;
        m.O = p.Extent / 2.0L;
    }
    return m;
}

long double TAxisMap::World(long double px) const {
    if (K == 0) {
        if (Log && Lo > 0 && Hi > 0) return std::sqrt(Lo) * std::sqrt(Hi);
        return Lo / 2 + Hi / 2;
    }
    const long double w = ToLinear(px);
    return Log ? std::exp(w) : w;
}

}  // namespace kro::DUreza
