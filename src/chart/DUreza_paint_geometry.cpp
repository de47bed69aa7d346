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
      kx_(static_cast<double>(m[axX].K)),
      ox_(static_cast<double>(m[axX].O)),
      ky_(static_cast<double>(m[axY].K)),
      oy_(static_cast<double>(m[axY].O)),
      halfX_(HalfMargin(m[axX].O)),
      halfY_(HalfMargin(m[axY].O)),
      lin_(!m[axX].Log && !m[axY].Log && std::isfinite(kx_) && std::isfinite(ox_) &&
           std::isfinite(ky_) && std::isfinite(oy_)) {}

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

TMappedPoint TPointMapper::Exact(double x, double y) const {
    TMappedPoint p;
    p.A = x, p.B = y;
    p.X = Clamped(m_[axX].Real(x), p.Far);
    p.Y = Clamped(m_[axY].Real(y), p.Far);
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
    rx = m_[axX].Real(p.A);
    ry = m_[axY].Real(p.B);
}

namespace {
// A long double value carried with its rounding error: products and sums
// of ends far out lose the very digits that place a line near the window.
struct TExact2 {
    long double Hi, Lo;
};
// exact: with the product's rounding error (fma on long double runs in
// software, so only ends beyond the reach of plain products pay for it).
TExact2 TwoProduct(long double a, long double b, bool exact) {
    const long double p = a * b;
    return {p, exact ? std::fma(a, b, -p) : 0.0L};
}
TExact2 TwoSum(long double a, long double b) {
    const long double s = a + b, bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// Clips along the major axis u (the longer extent on the screen) to
// [uLo, uHi] x [vLo, vHi].
// The line is held as du * v - dv * u = c with c = av * bu - au * bv kept
// to twice the working precision, so that where it crosses the window does
// not depend on how far out its ends lie: a line between two points 1e30
// pixels away still passes the window on its true course. Without exact,
// c takes plain products: a line that reaches the window from an end D
// units out then stays within about 3 * 2^-64 * D units of its true course
// (a cut on an edge it runs almost along may slide along that edge).
bool ClipMajor(long double& au, long double& av, long double& bu, long double& bv, long double uLo,
               long double uHi, long double vLo, long double vHi, bool exact) {
    const auto inside = [&](long double u, long double v) {
        return u >= uLo && u <= uHi && v >= vLo && v <= vHi;
    };
    const bool aIn = inside(au, av), bIn = inside(bu, bv);
    if (aIn && bIn) return true;
    const long double du = bu - au, dv = bv - av;
    const TExact2 p1 = TwoProduct(av, bu, exact), p2 = TwoProduct(au, bv, exact);
    const TExact2 d = TwoSum(p1.Hi, -p2.Hi);
    const TExact2 c{d.Hi, d.Lo + (p1.Lo - p2.Lo)};
    const auto vAt = [&](long double u) {
        const TExact2 q = TwoProduct(dv, u, exact), t = TwoSum(c.Hi, q.Hi);
        return (t.Hi + (t.Lo + (c.Lo + q.Lo))) / du;
    };
    const auto uAt = [&](long double v) {
        const TExact2 q = TwoProduct(du, v, exact), t = TwoSum(q.Hi, -c.Hi);
        return (t.Hi + (t.Lo + (q.Lo - c.Lo))) / dv;
    };
    // The visible stretch of u, and what bounds each of its ends: the
    // segment's own end (-1), the u edges (0) or the v edges (1: vLo, 2: vHi).
    // An end outside starts as bound by u (placed on the line, inside the
    // box): should rounding lose which edges the line crosses, no end
    // outside the box is ever handed back.
    const bool aFirst = au <= bu;
    long double lo = aFirst ? au : bu, hi = aFirst ? bu : au;
    int loBy = 0, hiBy = 0;
    if (uLo > lo) lo = uLo, loBy = 0;
    if (uHi < hi) hi = uHi, hiBy = 0;
    if (dv != 0) {
        long double u1 = uAt(vLo), u2 = uAt(vHi);
        if (!std::isfinite(u1) || !std::isfinite(u2)) return false;  // overflowing ends
        int e1 = 1, e2 = 2;
        if (u1 > u2) std::swap(u1, u2), std::swap(e1, e2);
        if (u1 > lo) lo = u1, loBy = e1;
        if (u2 < hi) hi = u2, hiBy = e2;
    } else if (av < vLo || av > vHi) {
        return false;
    }
    if (!(lo <= hi)) return false;
    // An end inside the window stays exactly where it is.
    if (aFirst ? aIn : bIn) loBy = -1;
    if (aFirst ? bIn : aIn) hiBy = -1;
    const auto place = [&](long double u, int by, long double& pu, long double& pv) {
        if (by < 0) return;
        pu = std::clamp(u, uLo, uHi);
        pv = by == 1 ? vLo : (by == 2 ? vHi : std::clamp(vAt(pu), vLo, vHi));
    };
    if (aFirst) {
        place(lo, loBy, au, av);
        place(hi, hiBy, bu, bv);
    } else {
        place(hi, hiBy, au, av);
        place(lo, loBy, bu, bv);
    }
    return std::isfinite(au) && std::isfinite(av) && std::isfinite(bu) && std::isfinite(bv);
}

// scaleX, scaleY: the size of a unit of each axis, so that the longer
// extent is the one on the screen.
bool Clip(long double& ax, long double& ay, long double& bx, long double& by, const TClipBox& box,
          bool exact, long double scaleX = 1, long double scaleY = 1) {
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
        return false;
    if (!(box.L <= box.R && box.T <= box.B)) return false;
    // Whole segments on the far side of one edge are gone at once.
    if ((ax < box.L && bx < box.L) || (ax > box.R && bx > box.R) || (ay < box.T && by < box.T) ||
        (ay > box.B && by > box.B))
        return false;
    // Working along the longer extent keeps the slope in the
    // interpolation at most 1.
    if (scaleX * std::fabs(bx - ax) >= scaleY * std::fabs(by - ay))
        return ClipMajor(ax, ay, bx, by, box.L, box.R, box.T, box.B, exact);
    return ClipMajor(ay, ax, by, bx, box.T, box.B, box.L, box.R, exact);
}
}  // namespace

bool ClipSegment(long double& ax, long double& ay, long double& bx, long double& by,
                 const TClipBox& box) {
    return Clip(ax, ay, bx, by, box, true);
}

bool TPointMapper::ClipFar(const TMappedPoint& a, const TMappedPoint& b, const TClipBox& box,
                           long double& ax, long double& ay, long double& bx,
                           long double& by) const {
    const TAxisMap &mx = m_[axX], &my = m_[axY];
    const auto usable = [](const TAxisMap& m) {
        return m.K != 0 && std::isfinite(m.K) && std::isfinite(m.O);
    };
    Real(a, ax, ay);
    Real(b, bx, by);
    // Up to 2^40 pixels out, control pixels hold the line to a fraction of
    // a pixel, and near the window they are what the ends are drawn at.
    constexpr long double kPlainReach = 1099511627776.0L;  // 2^40
    const bool plain = std::fabs(ax) < kPlainReach && std::fabs(ay) < kPlainReach &&
                       std::fabs(bx) < kPlainReach && std::fabs(by) < kPlainReach;
    // Ends given in pixels (relative moves) are exact in pixels: axis
    // values help only where a far end came from one.
    const bool farValue = (a.Far && !a.Pixels) || (b.Far && !b.Pixels);
    if (!usable(mx) || !usable(my) || plain || !farValue) return Clip(ax, ay, bx, by, box, !plain);
    // The clip runs on the axes' own linear values (logarithms on log
    // axes), where the ends of a far point are exact: in pixels, k * w + o
    // would already have rounded the offset o away from a point 1e20
    // pixels out. An end on the canvas is taken where its pixel is drawn.
    const auto linear = [](const TAxisMap& m, double v, std::int32_t pixel,
                           const TMappedPoint& p) -> long double {
        if (p.Pixels) return m.ToLinear(v);
        if (!p.Far) return m.ToLinear(pixel);
        if (m.BelowFloor(v)) return m.ToLinear(m.Floor);
        return m.Linear(v);
    };
    ax = linear(mx, a.A, a.X, a), ay = linear(my, a.B, a.Y, a);
    bx = linear(mx, b.A, b.X, b), by = linear(my, b.B, b.Y, b);
    long double l = mx.ToLinear(box.L), r = mx.ToLinear(box.R);
    long double t = my.ToLinear(box.T), bt = my.ToLinear(box.B);
    if (l > r) std::swap(l, r);
    if (t > bt) std::swap(t, bt);
    if (!Clip(ax, ay, bx, by, {l, t, r, bt}, true, std::fabs(mx.K), std::fabs(my.K))) return false;
    ax = mx.FromLinear(ax), bx = mx.FromLinear(bx);
    ay = my.FromLinear(ay), by = my.FromLinear(by);
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
        return false;
    // Back in pixels the ends may stand a rounding error outside the box.
    ax = std::clamp(ax, box.L, box.R), bx = std::clamp(bx, box.L, box.R);
    ay = std::clamp(ay, box.T, box.B), by = std::clamp(by, box.T, box.B);
    return true;
}

}  // namespace kro::DUreza
