// World <-> pixel mapping as free functions over TMapping.
#include <cmath>
#include <limits>

#include "kro/chart/DUrezaScaling.h"

namespace kro::DUreza {

namespace {

// One axis: pixel p0 shows `lo`, pixel p1 shows `hi` (p1 - p0 = extent, with
// sign). Returns false when there is no finite, non-zero span to divide by.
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

long double Centre(long double lo, long double hi, bool logAxis) {
    if (logAxis && lo > 0 && hi > 0) return std::sqrt(lo) * std::sqrt(hi);
    return lo / 2 + hi / 2;
}

}  // namespace

TMapping ComputeMapping(const TChartFrame& f, const TRange& r, bool logX, bool logY) {
    TMapping m;
    m.Range = r;
    m.LogX = logX, m.LogY = logY;
    m.Width = f.Width, m.Height = f.Height;
    const long double right = f.Width - f.RRim - f.ShadowWidth;
    const long double bottom = f.Height - f.BRim - f.ShadowWidth;
    if (f.MapWidth() <= 0 || !AxisCoefficients(r.LoX, r.HiX, logX, f.LRim, right, m.KX, m.OX)) {
        m.KX = 0;
        m.OX = f.Width / 2.0L;
    }
    // y grows downwards: LoY sits on the bottom pixel, HiY on the top rim.
    if (f.MapHeight() < 1 || !AxisCoefficients(r.LoY, r.HiY, logY, bottom, f.TRim, m.KY, m.OY)) {
        m.KY = 0;
        m.OY = f.Height / 2.0L;
    }
    return m;
}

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

void R2M(const TMapping& m, double x, double y, std::int32_t& px, std::int32_t& py) {
    long double rx, ry;
    if (m.LogX && !(x > kLogFloor))
        rx = m.Range.LoX > m.Range.HiX ? m.Width : 0;
    else
        rx = m.KX * (m.LogX ? std::log(static_cast<long double>(x)) : x) + m.OX;
    if (m.LogY && !(y > kLogFloor))
        ry = m.Range.LoY > m.Range.HiY ? 0 : m.Height;
    else
        ry = m.KY * (m.LogY ? std::log(static_cast<long double>(y)) : y) + m.OY;
    px = PixelFromReal(rx);
    py = PixelFromReal(ry);
}

void M2R(const TMapping& m, std::int32_t px, std::int32_t py, double& x, double& y) {
    // An axis without extent has no pixel-to-world ratio: every pixel stands
    // for the middle of the range.
    long double rx = m.KX != 0 ? (px - m.OX) / m.KX : Centre(m.Range.LoX, m.Range.HiX, m.LogX);
    long double ry = m.KY != 0 ? (py - m.OY) / m.KY : Centre(m.Range.LoY, m.Range.HiY, m.LogY);
    if (m.LogX && m.KX != 0) rx = std::exp(rx);
    if (m.LogY && m.KY != 0) ry = std::exp(ry);
    x = static_cast<double>(rx);
    y = static_cast<double>(ry);
}

bool IsometricHiY(const TRange& r, const TChartFrame& f, std::int32_t aspX, std::int32_t aspY,
                  long double& hiY) {
    const std::int32_t w = f.AreaWidth(), h = f.AreaHeight();
    if (w <= 0 || h <= 0 || aspX <= 0 || aspY <= 0) return false;
    long double v = r.LoY + (r.HiX - r.LoX) * (static_cast<long double>(h) / w) *
                                (static_cast<long double>(aspY) / aspX);
    if (!std::isfinite(v)) return false;
    hiY = v;
    return true;
}

PDrawCan FindNearestItemScreen(const TItemList& l, const TMapping& m, double x, double y,
                               ItemType kind, std::uint8_t cls, double& dist) {
    PDrawCan best = nullptr;
    // Clamped pixel squares stay far below it, so every matching item counts.
    double bestD = static_cast<double>(RcMaxDouble);
    if (kind != tkNone) {
        std::int32_t qx, qy;
        R2M(m, x, y, qx, qy);
        l.ForEach([&](const TDrawCan& t) {
            if (!MatchesKind(kind, t.ElemType)) return;
            if (cls < 255 && t.ClassNum != cls) return;
            std::int32_t ix, iy;
            R2M(m, t.X, t.Y, ix, iy);
            double dx = static_cast<double>(ix) - qx;
            double dy = static_cast<double>(iy) - qy;
            double d = dx * dx + dy * dy;
            if (d < bestD) {
                bestD = d;
                best = const_cast<PDrawCan>(&t);
            }
        });
    }
    dist = best ? std::sqrt(bestD) : static_cast<double>(std::sqrt(RcMaxDouble));
    return best;
}

}  // namespace kro::DUreza
