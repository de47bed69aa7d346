// kro's own pixel routines (see Raster.h).
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace kro::platform::detail {

namespace {

__extension__ typedef __int128 i128;

// Classic one-pixel dash patterns, in pixels: on, off, on, off ...
struct Pattern {
    std::int32_t period;
    std::int32_t runs[6];
    std::int32_t count;
};
constexpr Pattern kDash{24, {18, 6}, 2};
constexpr Pattern kDot{6, {3, 3}, 2};
constexpr Pattern kDashDot{24, {9, 6, 3, 6}, 4};
constexpr Pattern kDashDotDot{24, {9, 3, 3, 3, 3, 3}, 6};

const Pattern* PatternOf(TPenStyle s) {
    switch (s) {
        case psDash:
            return &kDash;
        case psDot:
            return &kDot;
        case psDashDot:
            return &kDashDot;
        case psDashDotDot:
            return &kDashDotDot;
        default:
            return nullptr;
    }
}

// A bit mask per pattern position: bit k set when position k is "on".
std::uint32_t PatternMask(const Pattern& p) {
    std::uint32_t mask = 0;
    std::int32_t pos = 0;
    for (std::int32_t r = 0; r < p.count; ++r) {
        for (std::int32_t k = 0; k < p.runs[r]; ++k, ++pos)
            if (r % 2 == 0) mask |= 1u << pos;
    }
    return mask;
}

bool HatchOn(TBrushStyle s, std::int64_t x, std::int64_t y) {
    const auto hx = static_cast<std::uint32_t>(x) & 7u;
    const auto hy = static_cast<std::uint32_t>(y) & 7u;
    const bool h = hy == 0, v = hx == 0;
    const bool f = ((hx - hy) & 7u) == 0, b = ((hx + hy) & 7u) == 7;
    switch (s) {
        case bsHorizontal:
            return h;
        case bsVertical:
            return v;
        case bsFDiagonal:
            return f;
        case bsBDiagonal:
            return b;
        case bsCross:
            return h || v;
        case bsDiagCross:
            return f || b;
        default:
            return true;
    }
}

// The walk of one segment: calls plot(pixel pointer, step index) for every
// pixel of the clipped part, in order.
template <typename Plot>
void Walk(const RasterTarget& t, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
          Plot&& plot) {
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t a0 = xMajor ? x0 : y0, b0 = xMajor ? y0 : x0;
    const std::int64_t dM = xMajor ? dx : dy, dm = xMajor ? dy : dx;
    const std::int64_t M = dM < 0 ? -dM : dM, m = dm < 0 ? -dm : dm;
    const std::int64_t sM = dM < 0 ? -1 : 1, sm = dm < 0 ? -1 : 1;
    const std::int64_t cMlo = xMajor ? t.clipL : t.clipT, cMhi = (xMajor ? t.clipR : t.clipB) - 1;
    const std::int64_t cmlo = xMajor ? t.clipT : t.clipL, cmhi = (xMajor ? t.clipB : t.clipR) - 1;

    // Both ends inside the clip: every step's pixel lies between them, so
    // none needs clipping (what the exact path below computes for ia = 0).
    // This spares the wide divisions on the short segments that dominate.
    if (x0 >= t.clipL && x0 < t.clipR && x1 >= t.clipL && x1 < t.clipR && y0 >= t.clipT &&
        y0 < t.clipB && y1 >= t.clipT && y1 < t.clipB) {
        WalkInside(t.Row(y0) + x0, t.stride, dx, dy, plot);
        return;
    }

    // Steps whose major coordinate is visible.
    std::int64_t ia = 0, ib = M - 1;
    if (sM > 0) {
        ia = std::max(ia, cMlo - a0);
        ib = std::min(ib, cMhi - a0);
    } else {
        ia = std::max(ia, a0 - cMhi);
        ib = std::min(ib, a0 - cMlo);
    }
    if (ia > ib) return;
    // Minor offset of step i, rounded to the nearest pixel (halves down).
    auto off = [&](std::int64_t i) {
        return static_cast<std::int64_t>((i128(2) * i * m + M - 1) / (i128(2) * M));
    };
    std::int64_t lo = sm > 0 ? cmlo - b0 : b0 - cmhi;  // allowed offsets
    std::int64_t hi = sm > 0 ? cmhi - b0 : b0 - cmlo;
    if (off(ia) < lo) {  // first step with off >= lo
        std::int64_t a = ia, b = ib + 1;
        while (a < b) {
            const std::int64_t mid = a + (b - a) / 2;
            if (off(mid) < lo)
                a = mid + 1;
            else
                b = mid;
        }
        ia = a;
    }
    if (ia > ib) return;
    if (off(ib) > hi) {  // last step with off <= hi
        std::int64_t a = ia - 1, b = ib;
        while (a < b) {
            const std::int64_t mid = b - (b - a) / 2;
            if (off(mid) > hi)
                b = mid - 1;
            else
                a = mid;
        }
        ib = a;
    }
    if (ia > ib) return;

    const i128 num = i128(2) * ia * m + M - 1;
    const std::int64_t twoM = 2 * M, twoMin = 2 * m;
    std::int64_t o = static_cast<std::int64_t>(num / twoM);
    std::int64_t rem = static_cast<std::int64_t>(num % twoM);
    const std::int64_t a = a0 + sM * ia, b = b0 + sm * o;
    std::int64_t px = xMajor ? a : b, py = xMajor ? b : a;
    std::uint32_t* p = t.Row(py) + px;
    const std::int64_t majorStep = xMajor ? sM : sM * t.stride;
    const std::int64_t minorStep = xMajor ? sm * t.stride : sm;
    for (std::int64_t i = ia; i <= ib; ++i) {
        plot(p, i);
        p += majorStep;
        rem += twoMin;
        if (rem >= twoM) {
            rem -= twoM;
            p += minorStep;
        }
    }
}

}  // namespace

std::uint32_t Rop3(TCopyMode mode, std::uint32_t s, std::uint32_t d, std::uint32_t p) {
    std::uint32_t r;
    switch (mode) {
        case cmSrcCopy:
            r = s;
            break;
        case cmSrcAnd:
            r = s & d;
            break;
        case cmSrcPaint:
            r = s | d;
            break;
        case cmSrcInvert:
            r = s ^ d;
            break;
        case cmSrcErase:
            r = s & ~d;
            break;
        case cmNotSrcCopy:
            r = ~s;
            break;
        case cmNotSrcErase:
            r = ~(s | d);
            break;
        case cmMergeCopy:
            r = s & p;
            break;
        case cmMergePaint:
            r = ~s | d;
            break;
        case cmPatCopy:
            r = p;
            break;
        case cmPatPaint:
            r = p | ~s | d;
            break;
        case cmPatInvert:
            r = p ^ d;
            break;
        case cmDstInvert:
            r = ~d;
            break;
        case cmBlackness:
            r = 0;
            break;
        case cmWhiteness:
            r = 0xFFFFFFu;
            break;
        default:
            r = s;
            break;
    }
    return r | 0xFF000000u;
}

void DrawLine(const RasterTarget& t, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1, const LinePen& pen, std::int32_t& styleCounter) {
    const std::int64_t n = std::max(x1 > x0 ? x1 - x0 : x0 - x1, y1 > y0 ? y1 - y0 : y0 - y1);
    const Pattern* pat = PatternOf(pen.style);
    const std::int32_t start = styleCounter;
    if (pat)
        styleCounter = static_cast<std::int32_t>((styleCounter + n % pat->period) % pat->period);
    if (t.Empty() || pen.mode == pmNop) return;
    const std::uint32_t c = pen.color;
    if (!pat) {
        if (pen.mode == pmCopy) {
            Walk(t, x0, y0, x1, y1, [c](std::uint32_t* p, std::int64_t) { *p = c; });
        } else {
            const TPenMode mode = pen.mode;
            Walk(t, x0, y0, x1, y1,
                 [c, mode](std::uint32_t* p, std::int64_t) { *p = Rop2(mode, c, *p); });
        }
        return;
    }
    const std::uint32_t mask = PatternMask(*pat);
    const std::int64_t period = pat->period;
    const TPenMode mode = pen.mode;
    const bool gaps = pen.opaqueGaps;
    const std::uint32_t g = pen.gapColor;
    Walk(t, x0, y0, x1, y1, [&](std::uint32_t* p, std::int64_t i) {
        const auto pos = static_cast<std::uint32_t>((start + i % period) % period);
        if ((mask >> pos) & 1u)
            *p = Rop2(mode, c, *p);
        else if (gaps)
            *p = Rop2(mode, g, *p);
    });
}

void PlotPixel(const RasterTarget& t, std::int64_t x, std::int64_t y, std::uint32_t color,
               TPenMode mode) {
    if (x < t.clipL || x >= t.clipR || y < t.clipT || y >= t.clipB) return;
    std::uint32_t* p = t.Row(y) + x;
    *p = Rop2(mode, color, *p);
}

void FillSpan(const RasterTarget& t, std::int64_t y, std::int64_t xl, std::int64_t xr,
              const FillStyle& f) {
    if (y < t.clipT || y >= t.clipB || f.style == bsClear || f.mode == pmNop) return;
    xl = std::max(xl, t.clipL);
    xr = std::min(xr, t.clipR - 1);
    if (xl > xr) return;
    std::uint32_t* row = t.Row(y);
    if (f.style == bsSolid) {
        if (f.mode == pmCopy) {
            std::fill(row + xl, row + xr + 1, f.color);
        } else {
            for (std::int64_t x = xl; x <= xr; ++x) row[x] = Rop2(f.mode, f.color, row[x]);
        }
        return;
    }
    for (std::int64_t x = xl; x <= xr; ++x)
        if (HatchOn(f.style, x, y)) row[x] = Rop2(f.mode, f.color, row[x]);
}

void FillBox(const RasterTarget& t, std::int64_t l, std::int64_t tp, std::int64_t r, std::int64_t b,
             const FillStyle& f) {
    tp = std::max(tp, t.clipT);
    b = std::min(b, t.clipB);
    for (std::int64_t y = tp; y < b; ++y) FillSpan(t, y, l, r - 1, f);
}

void FillPolygon(const RasterTarget& t, const std::vector<std::vector<DPoint>>& contours,
                 bool winding, const FillStyle& f) {
    struct Edge {
        double x0, y0, x1, y1;
        int dir;
    };
    std::vector<Edge> edges;
    double minY = INFINITY, maxY = -INFINITY;
    for (const auto& c : contours) {
        const std::size_t n = c.size();
        for (std::size_t i = 0; i < n; ++i) {
            const DPoint a = c[i], b = c[(i + 1) % n];
            if (a.y == b.y || !std::isfinite(a.x + a.y + b.x + b.y)) continue;
            edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1});
            minY = std::min(minY, std::min(a.y, b.y));
            maxY = std::max(maxY, std::max(a.y, b.y));
        }
    }
    if (edges.empty() || f.style == bsClear) return;
    // Rows whose pixel centre y + 0.5 lies in [minY, maxY).
    const double lowRow = std::max(std::ceil(minY - 0.5), static_cast<double>(t.clipT));
    const double highRow = std::min(std::ceil(maxY - 0.5) - 1, static_cast<double>(t.clipB - 1));
    if (lowRow > highRow) return;
    const double guardL = static_cast<double>(t.clipL) - 2,
                 guardR = static_cast<double>(t.clipR) + 2;
    std::vector<std::pair<double, int>> xs;
    for (auto y = static_cast<std::int64_t>(lowRow); y <= static_cast<std::int64_t>(highRow); ++y) {
        const double yc = static_cast<double>(y) + 0.5;
        xs.clear();
        for (const Edge& e : edges) {
            if (yc < e.y0 || yc >= e.y1) continue;
            const double x = e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            xs.emplace_back(std::clamp(x, guardL, guardR), e.dir);
        }
        std::sort(xs.begin(), xs.end());
        auto span = [&](double xa, double xb) {
            const auto xl = static_cast<std::int64_t>(std::ceil(xa - 0.5));
            const auto xr = static_cast<std::int64_t>(std::ceil(xb - 0.5)) - 1;
            FillSpan(t, y, xl, xr, f);
        };
        if (!winding) {
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) span(xs[i].first, xs[i + 1].first);
        } else {
            int w = 0;
            for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
                w += xs[i].second;
                if (w != 0) span(xs[i].first, xs[i + 1].first);
            }
        }
    }
}

bool EllipseRows::Row(std::int64_t y, std::int64_t& spanL, std::int64_t& spanR) const {
    if (y < t || y >= b || r <= l) return false;
    // The ellipse inscribed in the box edges; a pixel belongs to it when its
    // centre is inside. A row whose span would be empty (the flat ends of
    // thin ellipses) keeps its middle pixel(s), so that the ellipse touches
    // all four sides of its box.
    const double L = static_cast<double>(l), R = static_cast<double>(r);
    const double T = static_cast<double>(t), B = static_cast<double>(b);
    const double cx = (L + R) / 2, cy = (T + B) / 2, a = (R - L) / 2, bb = (B - T) / 2;
    const double d = (static_cast<double>(y) + 0.5 - cy) / bb;
    const double half = a * std::sqrt(std::max(0.0, 1 - d * d));
    auto lo = static_cast<std::int64_t>(std::ceil(cx - half - 0.5));
    auto hi = static_cast<std::int64_t>(std::floor(cx + half - 0.5));
    if (lo > hi) {
        lo = static_cast<std::int64_t>(std::floor(cx - 0.5));
        hi = static_cast<std::int64_t>(std::ceil(cx - 0.5));
    }
    spanL = std::max(l, lo);
    spanR = std::min(r - 1, hi);
    return spanL <= spanR;
}

}  // namespace kro::platform::detail
