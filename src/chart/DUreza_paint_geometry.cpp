// Mapping points to canvas pixels for painting, and clipping far segments.
#include <cmath>

#include "kro/chart/DUrezaPaint.h"

namespace kro::DUreza {

TPointMapper::TPointMapper(const TMapping& m)
    : m_(m),
      kx_(static_cast<double>(m.KX)),
      ox_(static_cast<double>(m.OX)),
      ky_(static_cast<double>(m.KY)),
      oy_(static_cast<double>(m.OY)) {}

TMappedPoint TPointMapper::FromPixels(long double rx, long double ry) {
    TMappedPoint p;
    p.RX = rx, p.RY = ry;
    const std::int32_t x = PixelFromReal(rx), y = PixelFromReal(ry);
    p.Far = x > kCanvasLimit || x < -kCanvasLimit || y > kCanvasLimit || y < -kCanvasLimit;
    p.X = std::clamp(x, -kCanvasLimit, kCanvasLimit);
    p.Y = std::clamp(y, -kCanvasLimit, kCanvasLimit);
    return p;
}

namespace {

// The double result is R2M's pixel unless the value lies within rounding
// noise of a half pixel: the product and the sum each lose at most an ulp
// of their magnitudes, far less than this margin.
inline bool FastRound(double k, double o, double w, std::int32_t& p, long double& r) {
    const double kw = k * w;
    const double v = kw + o;
    if (!(std::fabs(v) < kCanvasLimit)) return false;
    const double fl = std::floor(v);
    const double f = v - fl;
    const double tol = (std::fabs(kw) + std::fabs(o)) * 1e-12 + 1e-12;
    if (std::fabs(f - 0.5) <= tol) return false;
    p = static_cast<std::int32_t>(f < 0.5 ? fl : fl + 1);
    r = v;
    return true;
}

}  // namespace

bool TPointMapper::exactAxis(bool yAxis, double v, std::int32_t& p, long double& r) const {
    const bool logAxis = yAxis ? m_.LogY : m_.LogX;
    if (logAxis && !(v > kLogFloor)) {
        if (yAxis)
            r = m_.Range.LoY > m_.Range.HiY ? 0 : m_.Height;
        else
            r = m_.Range.LoX > m_.Range.HiX ? m_.Width : 0;
    } else {
        const long double w = logAxis ? std::log(static_cast<long double>(v)) : v;
        r = yAxis ? m_.KY * w + m_.OY : m_.KX * w + m_.OX;
    }
    const std::int32_t q = PixelFromReal(r);
    p = std::clamp(q, -kCanvasLimit, kCanvasLimit);
    return q == p;
}

bool TPointMapper::mapX(double x, std::int32_t& px, long double& rx) const {
    if (!m_.LogX && FastRound(kx_, ox_, x, px, rx)) return true;
    return exactAxis(false, x, px, rx);
}

bool TPointMapper::mapY(double y, std::int32_t& py, long double& ry) const {
    if (!m_.LogY && FastRound(ky_, oy_, y, py, ry)) return true;
    return exactAxis(true, y, py, ry);
}

bool ClipSegment(long double& ax, long double& ay, long double& bx, long double& by,
                 const TClipBox& box) {
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
        return false;
    const long double dx = bx - ax, dy = by - ay;
    long double t0 = 0, t1 = 1;
    // Each edge: p * t <= q keeps the point inside.
    const long double p[4] = {-dx, dx, -dy, dy};
    const long double q[4] = {ax - box.L, box.R - ax, ay - box.T, box.B - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const long double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
    }
    const long double nax = ax + t0 * dx, nay = ay + t0 * dy;
    const long double nbx = ax + t1 * dx, nby = ay + t1 * dy;
    ax = nax, ay = nay, bx = nbx, by = nby;
    return true;
}

}  // namespace kro::DUreza
