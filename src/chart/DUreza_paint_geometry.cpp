// Mapping points to canvas pixels for painting, and clipping far segments.
#include <algorithm>
#include <cmath>

#include "kro/chart/DUrezaPaint.h"

namespace kro::DUreza {

namespace {
// The margin from a half pixel that a double result needs. The fast path
// takes only results v with |v| below the canvas limit L, so |k·w| is at
// most L + |o|; rounding k and o to double and the product and the sum each
// err by at most 2^-53 of their magnitudes, and the extended reference by
// far less: the error stays below (3·L + 3·|o|)·2^-52, which the margin
// exceeds ten-thousandfold. An offset too large for any margin (a narrow
// window far from zero) leaves everything to the extended path.
double HalfMargin(long double o) {
    const double tol = (kCanvasLimit + 2 * std::fabs(static_cast<double>(o))) * 1e-12 + 1e-12;
    return 0.5 - tol;
}
}  // namespace

TPointMapper::TPointMapper(const TMapping& m)
    : m_(m),
      kx_(static_cast<double>(m.KX)),
      ox_(static_cast<double>(m.OX)),
      ky_(static_cast<double>(m.KY)),
      oy_(static_cast<double>(m.OY)),
      halfX_(HalfMargin(m.OX)),
      halfY_(HalfMargin(m.OY)),
      lin_(!m.LogX && !m.LogY && std::isfinite(kx_) && std::isfinite(ox_) && std::isfinite(ky_) &&
           std::isfinite(oy_)) {}

namespace {
std::int32_t Clamped(long double r, bool& far) {
    const std::int32_t q = PixelFromReal(r);
    const std::int32_t p = std::clamp(q, -kCanvasLimit, kCanvasLimit);
    if (p != q) far = true;
    return p;
}
}  // namespace

TMappedPoint TPointMapper::FromPixels(double rx, double ry) {
    TMappedPoint p;
    p.Pixels = true;
    p.A = rx, p.B = ry;
    p.X = Clamped(rx, p.Far);
    p.Y = Clamped(ry, p.Far);
    return p;
}

void TPointMapper::RealAxis(bool yAxis, double v, long double& r) const {
    const bool logAxis = yAxis ? m_.LogY : m_.LogX;
    if (logAxis && !(v > kLogFloor)) {
        if (yAxis)
            r = m_.Range.LoY > m_.Range.HiY ? 0 : m_.Height;
        else
            r = m_.Range.LoX > m_.Range.HiX ? m_.Width : 0;
        return;
    }
    const long double w = logAxis ? std::log(static_cast<long double>(v)) : v;
    r = yAxis ? m_.KY * w + m_.OY : m_.KX * w + m_.OX;
}

TMappedPoint TPointMapper::Exact(double x, double y) const {
    TMappedPoint p;
    p.A = x, p.B = y;
    long double rx, ry;
    RealAxis(false, x, rx);
    RealAxis(true, y, ry);
    p.X = Clamped(rx, p.Far);
    p.Y = Clamped(ry, p.Far);
    return p;
}

void TPointMapper::Real(const TMappedPoint& p, long double& rx, long double& ry) const {
    if (p.Pixels) {
        rx = p.A, ry = p.B;
        return;
    }
    if (!p.Far) {  // on the canvas: where its pixel is drawn
        rx = p.X, ry = p.Y;
        return;
    }
    RealAxis(false, p.A, rx);
    RealAxis(true, p.B, ry);
}

bool ClipSegment(long double& ax, long double& ay, long double& bx, long double& by,
                 const TClipBox& box) {
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
        return false;
    // Measured from a far end, the position along the segment keeps only
    // rounding noise of where the near end is: the clip works from the end
    // nearer the origin and hands the ends back in their order.
    if (std::fabs(ax) + std::fabs(ay) > std::fabs(bx) + std::fabs(by))
        return ClipSegment(bx, by, ax, ay, box);
    const long double dx = bx - ax, dy = by - ay;
    long double t0 = 0, t1 = 1;
    int e0 = -1, e1 = -1;  // the edge each end was moved onto, if any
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
            if (t > t0) t0 = t, e0 = i;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t, e1 = i;
        }
    }
    // Far from a, a + t * d carries a rounding error of many pixels, so a
    // clipped end is not taken from it alone: an end that needed no
    // clipping stays exactly where it is, the coordinate of the edge an end
    // was moved onto is that edge, and the other coordinate is interpolated
    // from the nearer end of the segment. Without that, a line across the
    // whole chart from -1e30 to 1e30 shrinks to a point and a spike to a far
    // value overshoots its inner end.
    const long double sx = ax, sy = ay, ex = bx, ey = by;
    const auto moved = [&](long double t, int edge, long double& x, long double& y) {
        if (t <= 0.5L)
            x = sx + t * dx, y = sy + t * dy;
        else
            x = ex - (1 - t) * dx, y = ey - (1 - t) * dy;
        switch (edge) {
            case 0:
                x = box.L;
                break;
            case 1:
                x = box.R;
                break;
            case 2:
                y = box.T;
                break;
            default:
                y = box.B;
                break;
        }
        x = std::clamp(x, box.L, box.R);
        y = std::clamp(y, box.T, box.B);
    };
    if (e0 >= 0) moved(t0, e0, ax, ay);
    if (e1 >= 0) moved(t1, e1, bx, by);
    return true;
}

}  // namespace kro::DUreza
