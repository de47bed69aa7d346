// kro's scan conversion (see Raster.h).
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kro::platform::detail {

namespace {

bool HatchOn(TBrushStyle s, std::int64_t x, std::int64_t y) {
    // The low three bits place the pixel in an 8x8 pattern cell anchored at device origin.
    // Negative coordinates wrap consistently through the unsigned cast.
    const auto hx = static_cast<std::uint32_t>(x) & 7u;
    const auto hy = static_cast<std::uint32_t>(y) & 7u;
    const bool h = hy == 0, v = hx == 0;
    // The unsigned subtraction wraps: hx=1, hy=2 gives 7, not 0. So the forward diagonal is on at
    // (3,3) and the back diagonal at (3,4).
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
            // Solid and every other style not listed count each pixel as on.
            return true;
    }
}

}  // namespace

// Each mode combines source s, destination d and pattern p bitwise. A mode not listed falls back
// to a plain source copy.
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
    // The top byte of every result is forced to 0xFF, including for cmBlackness and cmWhiteness.
    return r | 0xFF000000u;
}

void DrawLine(const raster::Target& t, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1, const LinePen& pen, std::int32_t& styleCounter) {
    // The step count is the larger axis distance. For example, (0,0) to (10,4) gives n = 10.
    const std::int64_t n = std::max(x1 > x0 ? x1 - x0 : x0 - x1, y1 > y0 ? y1 - y0 : y0 - y1);
    const raster::DashPattern* pat = raster::DashOf(pen.style);
    const std::int32_t start = styleCounter;
    if (pat)
        styleCounter = static_cast<std::int32_t>((styleCounter + n % pat->period) % pat->period);
    // This exit comes after the phase update on purpose: an empty target or pmNop still consumes
    // dash length.
    if (t.Empty() || pen.mode == pmNop) return;
    const std::uint32_t c = pen.color;
    if (!pat) {
        // A solid line in copy mode writes the colour directly, skipping Rop2.
        if (pen.mode == pmCopy) {
            raster::Walk(t, x0, y0, x1, y1, [c](std::uint32_t* p, std::int64_t) { *p = c; });
        } else {
            const TPenMode mode = pen.mode;
            raster::Walk(t, x0, y0, x1, y1, [c, mode](std::uint32_t* p, std::int64_t) {
                *p = raster::Rop2(mode, c, *p);
            });
        }
        return;
    }
    const std::uint32_t mask = pat->Mask();
    const std::int64_t period = pat->period;
    const TPenMode mode = pen.mode;
    const bool gaps = pen.opaqueGaps;
    const std::uint32_t g = pen.gapColor;
    // Each step's position in the pattern is the start phase plus the step index, modulo the
    // period. Set mask bits draw the pen colour; clear bits draw the gap colour only when gaps are
    // opaque, otherwise the pixel is left alone.
    raster::Walk(t, x0, y0, x1, y1, [&](std::uint32_t* p, std::int64_t i) {
        const auto pos = static_cast<std::uint32_t>((start + i % period) % period);
        if ((mask >> pos) & 1u)
            *p = raster::Rop2(mode, c, *p);
        else if (gaps)
            *p = raster::Rop2(mode, g, *p);
    });
}

void FillSpan(const raster::Target& t, std::int64_t y, std::int64_t xl, std::int64_t xr,
              const FillStyle& f) {
    // y is tested against the half-open range [clipT, clipB); xl and xr are inclusive, so the
    // right clip becomes clipR - 1.
    if (y < t.clipT || y >= t.clipB || f.style == bsClear || f.mode == pmNop) return;
    xl = std::max(xl, t.clipL);
    xr = std::min(xr, t.clipR - 1);
    if (xl > xr) return;
    std::uint32_t* row = t.Row(y);
    // A solid copy takes the SolidSpan fast path. Other modes combine per pixel through Rop2.
    if (f.style == bsSolid) {
        if (f.mode == pmCopy) {
            raster::SolidSpan(t, y, xl, xr, f.color);
        } else {
            for (std::int64_t x = xl; x <= xr; ++x) row[x] = raster::Rop2(f.mode, f.color, row[x]);
        }
        return;
    }
    // Hatches test absolute device coordinates, so neighbouring fills line up in one continuous
    // pattern.
    for (std::int64_t x = xl; x <= xr; ++x)
        if (HatchOn(f.style, x, y)) row[x] = raster::Rop2(f.mode, f.color, row[x]);
}

// The box is half-open: l=2, r=5 fills columns 2..4, passed to FillSpan as inclusive 2..4.
void FillBox(const raster::Target& t, std::int64_t l, std::int64_t tp, std::int64_t r,
             std::int64_t b, const FillStyle& f) {
    tp = std::max(tp, t.clipT);
    b = std::min(b, t.clipB);
    for (std::int64_t y = tp; y < b; ++y) FillSpan(t, y, l, r - 1, f);
}

// This is a scanline fill. Edges are normalised to run downward, with dir +1 for edges that went
// down and -1 for edges that went up. Each row is sampled at its pixel centre.
void FillPolygon(const raster::Target& t, const std::vector<std::vector<DPoint>>& contours,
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
            // Horizontal edges never cross a centre line. Edges with a non-finite coordinate are
            // dropped, so NaN and infinity cannot poison the crossings.
            if (a.y == b.y || !std::isfinite(a.x + a.y + b.x + b.y)) continue;
            edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1});
            minY = std::min(minY, std::min(a.y, b.y));
            maxY = std::max(maxY, std::max(a.y, b.y));
        }
    }
    // The clear-style test comes after edge collection but before any row work.
    if (edges.empty() || f.style == bsClear) return;
    // Rows whose pixel centre y + 0.5 lies in [minY, maxY).
    const double lowRow = std::max(std::ceil(minY - 0.5), static_cast<double>(t.clipT));
    const double highRow = std::min(std::ceil(maxY - 0.5) - 1, static_cast<double>(t.clipB - 1));
    if (lowRow > highRow) return;
    // Crossings are clamped to just outside the clip. Huge x values then convert to int64 safely,
    // and FillSpan trims the rest.
    const double guardL = static_cast<double>(t.clipL) - 2,
                 guardR = static_cast<double>(t.clipR) + 2;
    std::vector<std::pair<double, int>> xs;
    for (auto y = static_cast<std::int64_t>(lowRow); y <= static_cast<std::int64_t>(highRow); ++y) {
        const double yc = static_cast<double>(y) + 0.5;
        xs.clear();
        for (const Edge& e : edges) {
            // The half-open test [y0, y1) counts a vertex shared by two edges only once.
            if (yc < e.y0 || yc >= e.y1) continue;
            const double x = e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            xs.emplace_back(std::clamp(x, guardL, guardR), e.dir);
        }
        std::sort(xs.begin(), xs.end());
        auto span = [&](double xa, double xb) {
            // The span covers the pixels whose centres lie in [xa, xb). For example, xa 1.2 and xb
            // 4.5 give pixels ceil(0.7)=1 through ceil(4.0)-1=3.
            const auto xl = static_cast<std::int64_t>(std::ceil(xa - 0.5));
            const auto xr = static_cast<std::int64_t>(std::ceil(xb - 0.5)) - 1;
            FillSpan(t, y, xl, xr, f);
        };
        // Even-odd fills between crossings paired in sorted order. Non-zero adds up edge
        // directions and fills each gap where the running sum is not zero.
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
    // The box is half-open. Rows outside [t, b), and boxes with no width, have no span.
    if (y < t || y >= b || r <= l) return false;
    // The ellipse inscribed in the box edges; a pixel belongs to it when its
    // centre is inside. A row whose span would be empty (the flat ends of
    // thin ellipses) keeps its middle pixel(s), so that the ellipse touches
    // all four sides of its box.
    const double L = static_cast<double>(l), R = static_cast<double>(r);
    const double T = static_cast<double>(t), B = static_cast<double>(b);
    const double cx = (L + R) / 2, cy = (T + B) / 2, a = (R - L) / 2, bb = (B - T) / 2;
    const double d = (static_cast<double>(y) + 0.5 - cy) / bb;
    // Example: box 0,0,10,10, row 0: d = -0.9, half = 5*sqrt(0.19) ≈ 2.18, lo = ceil(2.32) = 3, hi
    // = floor(6.68) = 6.
    const double half = a * std::sqrt(std::max(0.0, 1 - d * d));
    auto lo = static_cast<std::int64_t>(std::ceil(cx - half - 0.5));
    auto hi = static_cast<std::int64_t>(std::floor(cx + half - 0.5));
    // The fallback keeps the middle pixel(s): cx 5 gives 4..5, and cx 5.5 gives 5..5.
    if (lo > hi) {
        lo = static_cast<std::int64_t>(std::floor(cx - 0.5));
        hi = static_cast<std::int64_t>(std::ceil(cx - 0.5));
    }
    // The span is clamped to the box, since the centre rule and the fallback can reach past it.
    spanL = std::max(l, lo);
    spanR = std::min(r - 1, hi);
    return spanL <= spanR;
}

// This is a nearest-neighbour stretch. An inverted destination or source rectangle is swapped and
// toggles mirroring on that axis, so inverting both cancels out.
void Blit(const raster::Target& t, std::int64_t dl, std::int64_t dt, std::int64_t dr,
          std::int64_t db, const QImage& src, std::int64_t sl, std::int64_t st, std::int64_t sr,
          std::int64_t sb, TCopyMode mode, std::uint32_t brush) {
    if (t.Empty() || src.isNull()) return;
    bool mirrorX = false, mirrorY = false;
    if (dr < dl) {
        std::swap(dl, dr);
        mirrorX = !mirrorX;
    }
    if (db < dt) {
        std::swap(dt, db);
        mirrorY = !mirrorY;
    }
    if (sr < sl) {
        std::swap(sl, sr);
        mirrorX = !mirrorX;
    }
    if (sb < st) {
        std::swap(st, sb);
        mirrorY = !mirrorY;
    }
    const std::int64_t dw = dr - dl, dh = db - dt, sw = sr - sl, sh = sb - st;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    const std::int64_t x0 = std::max(dl, t.clipL), x1 = std::min(dr, t.clipR);
    const std::int64_t y0 = std::max(dt, t.clipT), y1 = std::min(db, t.clipB);
    if (x0 >= x1 || y0 >= y1) return;
    // Source column and row of every visible destination pixel (nearest).
    auto srcIndex = [](std::int64_t d, std::int64_t dStart, std::int64_t dLen, std::int64_t sStart,
                       std::int64_t sLen, bool mirror) {
        __extension__ typedef __int128 i128;
        const auto k =
            static_cast<std::int64_t>((i128(2) * (d - dStart) + 1) * sLen / (i128(2) * dLen));
        return mirror ? sStart + sLen - 1 - k : sStart + k;
    };
    std::vector<std::int64_t> cols(static_cast<std::size_t>(x1 - x0));
    for (std::int64_t x = x0; x < x1; ++x)
        cols[static_cast<std::size_t>(x - x0)] = srcIndex(x, dl, dw, sl, sw, mirrorX);
    const std::int64_t srcW = src.width(), srcH = src.height();
    // Without mirroring and with equal widths the formula gives k = i, so the source columns are
    // contiguous.
    const bool straight = !mirrorX && dw == sw;
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::int64_t sy = srcIndex(y, dt, dh, st, sh, mirrorY);
        // Rows that map outside the source image are skipped, and the destination there keeps its
        // pixels.
        if (sy < 0 || sy >= srcH) continue;
        const auto* srow =
            reinterpret_cast<const std::uint32_t*>(src.constScanLine(static_cast<int>(sy)));
        std::uint32_t* drow = t.Row(y);
        if (straight && mode == cmSrcCopy && cols.front() >= 0 && cols.back() < srcW) {
            // memmove stays correct even if the source row and destination row overlap in memory.
            std::memmove(drow + x0, srow + cols.front(), static_cast<std::size_t>(x1 - x0) * 4);
            continue;
        }
        for (std::int64_t x = x0; x < x1; ++x) {
            const std::int64_t sx = cols[static_cast<std::size_t>(x - x0)];
            if (sx < 0 || sx >= srcW) continue;
            // A plain copy only forces the top byte. Other modes go through Rop3 with the brush
            // colour as the pattern.
            drow[x] =
                mode == cmSrcCopy ? (srow[sx] | 0xFF000000u) : Rop3(mode, srow[sx], drow[x], brush);
        }
    }
}

}  // namespace kro::platform::detail
