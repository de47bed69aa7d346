// kro's pixel rules, in one place: the writable picture (a target), single
// pixels, the one-pixel line walk, stamped patterns and spans. The canvas'
// raster device draws through these, and so does any writer that bypasses
// the canvas for speed (TPixelWriter, handed out by TCanvas::DirectPixels),
// so a line drawn either way covers exactly the same pixels.
//
// Everything works on 64-bit integers (128-bit where products can
// overflow), so coordinates far outside the picture are clipped exactly.
#pragma once

#include <algorithm>
#include <cstdint>

#include "kro/platform/Graphics.h"

namespace kro::platform::raster {

__extension__ typedef __int128 i128;

// An opaque 32-bit picture (0xFFRRGGBB pixels) and the rectangle of it that
// may be written, right and bottom exclusive. Empty when nothing may be
// written (no picture, or a clip outside it).
struct Target {
    std::uint32_t* bits = nullptr;
    std::int64_t stride = 0;  // in pixels
    std::int64_t clipL = 0, clipT = 0, clipR = 0, clipB = 0;

    // The whole picture of w x h pixels.
    static Target Picture(std::uint32_t* bits, std::int64_t stride, std::int64_t w,
                          std::int64_t h) {
        Target t;
        t.bits = bits;
        t.stride = stride;
        t.clipR = bits ? w : 0;
        t.clipB = bits ? h : 0;
        return t;
    }
    // The writable rectangle cut down to [l, r) x [t, b): the one place
    // where a picture meets a clip rectangle.
    Target Intersect(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) const {
        Target n = *this;
        n.clipL = std::max(clipL, l);
        n.clipT = std::max(clipT, t);
        n.clipR = std::min(clipR, r);
        n.clipB = std::min(clipB, b);
        return n;
    }

    std::uint32_t* Row(std::int64_t y) const { return bits + y * stride; }
    bool Empty() const { return clipR <= clipL || clipB <= clipT; }
    bool Inside(std::int64_t x, std::int64_t y) const {
        return x >= clipL && x < clipR && y >= clipT && y < clipB;
    }
};

// The binary raster operation of a pen mode on opaque pixels (p the pen's
// pixel, d the picture's).
inline std::uint32_t Rop2(TPenMode mode, std::uint32_t p, std::uint32_t d) {
    std::uint32_t r;
    switch (mode) {
        case pmBlack:
            r = 0;
            break;
        case pmWhite:
            r = 0xFFFFFFu;
            break;
        case pmNop:
            r = d;
            break;
        case pmNot:
            r = ~d;
            break;
        case pmCopy:
            r = p;
            break;
        case pmNotCopy:
            r = ~p;
            break;
        case pmMergePenNot:
            r = p | ~d;
            break;
        case pmMaskPenNot:
            r = p & ~d;
            break;
        case pmMergeNotPen:
            r = ~p | d;
            break;
        case pmMaskNotPen:
            r = ~p & d;
            break;
        case pmMerge:
            r = p | d;
            break;
        case pmNotMerge:
            r = ~(p | d);
            break;
        case pmMask:
            r = p & d;
            break;
        case pmNotMask:
            r = ~(p & d);
            break;
        case pmXor:
            r = p ^ d;
            break;
        case pmNotXor:
            r = ~(p ^ d);
            break;
        default:
            r = p;
            break;
    }
    return r | 0xFF000000u;
}

// ---------------------------------------------------------------- line rule

// A one-pixel segment from pixel a to pixel b covers the steps 0 .. M - 1
// along its major axis, M = max(|dx|, |dy|): its end pixel is left out, so
// that the segments of a polyline meet without covering a pixel twice. Step
// i lies round(i * m / M) pixels along the minor axis (m = min(|dx|, |dy|)),
// halves rounded down. LineSteps carries that offset from step to step as an
// error term; Offset gives it for any step at once (for clipping).
struct LineSteps {
    std::int64_t rem, twoM, twoMin;

    // The minor offset of step i.
    static constexpr std::int64_t Offset(std::int64_t i, std::int64_t M, std::int64_t m) {
        return static_cast<std::int64_t>((i128(2) * i * m + M - 1) / (i128(2) * M));
    }
    // The error term at step i0 (0 <= i0 < M); the offset there is Offset(i0).
    constexpr LineSteps(std::int64_t M, std::int64_t m, std::int64_t i0 = 0)
        : rem(i0 == 0 ? M - 1
                      : static_cast<std::int64_t>((i128(2) * i0 * m + M - 1) % (i128(2) * M))),
          twoM(2 * M),
          twoMin(2 * m) {}
    // Moves to the next step; true when it moves along the minor axis too.
    constexpr bool Next() {
        rem += twoMin;
        const bool carry = rem >= twoM;
        rem -= carry ? twoM : 0;
        return carry;
    }
};

// The minor steps of short segments - the bulk of chart drawing - as bit
// masks, built by the same rule: the steps of a segment then do not wait on
// each other's error arithmetic. Bit i of Mask(M, m): step i moves along the
// minor axis on its way to step i + 1.
inline constexpr int kMaskedSteps = 16;
struct MinorStepMasks {
    std::uint16_t mask[kMaskedSteps + 1][kMaskedSteps + 1] = {};
    constexpr MinorStepMasks() {
        for (int M = 1; M <= kMaskedSteps; ++M) {
            for (int m = 0; m <= M; ++m) {
                LineSteps s(M, m);
                for (int i = 0; i < M; ++i)
                    if (s.Next()) mask[M][m] = static_cast<std::uint16_t>(mask[M][m] | (1u << i));
            }
        }
    }
};
inline constexpr MinorStepMasks kMinorStepMasks{};

// Steps i .. last of a segment, p at step i: plot(pixel pointer, step).
template <typename Plot>
inline void RunSteps(std::uint32_t* p, std::int64_t majorStep, std::int64_t minorStep, LineSteps s,
                     std::int64_t i, std::int64_t last, Plot&& plot) {
    for (; i <= last; ++i) {
        plot(p, i);
        // A mask, not a branch: the minor step is a coin toss the predictor
        // keeps losing.
        p += majorStep + (minorStep & -static_cast<std::int64_t>(s.Next()));
    }
}

// The steps of a segment from p by (dx, dy) whose both ends lie inside the
// writable rectangle, so that no step needs clipping.
template <typename Plot>
inline void WalkInside(std::uint32_t* p, std::int64_t stride, std::int64_t dx, std::int64_t dy,
                       Plot&& plot) {
    const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const std::int64_t M = xMajor ? adx : ady, m = xMajor ? ady : adx;
    const std::int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -stride : stride;
    const std::int64_t majorStep = xMajor ? sx : sy, minorStep = xMajor ? sy : sx;
    if (M <= kMaskedSteps) {
        const std::uint32_t k = kMinorStepMasks.mask[M][m];
        for (std::int64_t i = 0; i < M; ++i) {
            plot(p, i);
            p += majorStep + (minorStep & -static_cast<std::int64_t>((k >> i) & 1u));
        }
        return;
    }
    RunSteps(p, majorStep, minorStep, LineSteps(M, m), 0, M - 1, plot);
}

// The steps of the segment (x0, y0)-(x1, y1) that fall inside the writable
// rectangle, in order: plot(pixel pointer, step index). The index counts
// from the segment's start, visible or not, so dash patterns stay in phase.
template <typename Plot>
void Walk(const Target& t, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
          Plot&& plot) {
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    if ((dx == 0 && dy == 0) || t.Empty()) return;
    // Both ends inside: every step lies between them.
    if (t.Inside(x0, y0) && t.Inside(x1, y1)) {
        WalkInside(t.Row(y0) + x0, t.stride, dx, dy, plot);
        return;
    }
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t a0 = xMajor ? x0 : y0, b0 = xMajor ? y0 : x0;
    const std::int64_t dM = xMajor ? dx : dy, dm = xMajor ? dy : dx;
    const std::int64_t M = dM < 0 ? -dM : dM, m = dm < 0 ? -dm : dm;
    const std::int64_t sM = dM < 0 ? -1 : 1, sm = dm < 0 ? -1 : 1;
    const std::int64_t cMlo = xMajor ? t.clipL : t.clipT, cMhi = (xMajor ? t.clipR : t.clipB) - 1;
    const std::int64_t cmlo = xMajor ? t.clipT : t.clipL, cmhi = (xMajor ? t.clipB : t.clipR) - 1;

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
    // Of those, the steps whose minor offset is visible: the offset grows
    // with the step, so a binary search finds each end.
    const std::int64_t lo = sm > 0 ? cmlo - b0 : b0 - cmhi;
    const std::int64_t hi = sm > 0 ? cmhi - b0 : b0 - cmlo;
    if (LineSteps::Offset(ia, M, m) < lo) {  // first step with offset >= lo
        std::int64_t a = ia, b = ib + 1;
        while (a < b) {
            const std::int64_t mid = a + (b - a) / 2;
            if (LineSteps::Offset(mid, M, m) < lo)
                a = mid + 1;
            else
                b = mid;
        }
        ia = a;
    }
    if (ia > ib) return;
    if (LineSteps::Offset(ib, M, m) > hi) {  // last step with offset <= hi
        std::int64_t a = ia - 1, b = ib;
        while (a < b) {
            const std::int64_t mid = b - (b - a) / 2;
            if (LineSteps::Offset(mid, M, m) > hi)
                b = mid - 1;
            else
                a = mid;
        }
        ib = a;
    }
    if (ia > ib) return;

    const std::int64_t a = a0 + sM * ia, b = b0 + sm * LineSteps::Offset(ia, M, m);
    const std::int64_t px = xMajor ? a : b, py = xMajor ? b : a;
    const std::int64_t majorStep = xMajor ? sM : sM * t.stride;
    const std::int64_t minorStep = xMajor ? sm * t.stride : sm;
    RunSteps(t.Row(py) + px, majorStep, minorStep, LineSteps(M, m, ia), ia, ib, plot);
}

// --------------------------------------------------------- dash patterns

// The dash patterns of one-pixel pens, in pixels: on, off, on, off ...
struct DashPattern {
    std::int32_t period;
    std::int32_t runs[6];
    std::int32_t count;
    // Bit k set when position k of the period is "on".
    constexpr std::uint32_t Mask() const {
        std::uint32_t mask = 0;
        std::int32_t pos = 0;
        for (std::int32_t r = 0; r < count; ++r)
            for (std::int32_t k = 0; k < runs[r]; ++k, ++pos)
                if (r % 2 == 0) mask |= 1u << pos;
        return mask;
    }
};
// Null for pens without a pattern (solid, clear, inside frame).
inline const DashPattern* DashOf(TPenStyle s) {
    static constexpr DashPattern kDash{24, {18, 6}, 2};
    static constexpr DashPattern kDot{6, {3, 3}, 2};
    static constexpr DashPattern kDashDot{24, {9, 6, 3, 6}, 4};
    static constexpr DashPattern kDashDotDot{24, {9, 3, 3, 3, 3, 3}, 6};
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

// ------------------------------------------------------- pixels and spans

// One pixel through a pen mode, clipped.
inline void Plot(const Target& t, std::int64_t x, std::int64_t y, std::uint32_t pix,
                 TPenMode mode = pmCopy) {
    if (!t.Inside(x, y)) return;
    std::uint32_t* p = t.Row(y) + x;
    *p = mode == pmCopy ? pix : Rop2(mode, pix, *p);
}

// Pixels (x + dx, y + dy) for the n offsets given, clipped; offsets lie
// within radius of (x, y) on both axes, which spares the clipping when the
// whole square is writable.
inline void Stamp(const Target& t, std::int64_t x, std::int64_t y, const std::int8_t (*offsets)[2],
                  int n, int radius, std::uint32_t pix) {
    if (t.Inside(x - radius, y - radius) && t.Inside(x + radius, y + radius)) {
        std::uint32_t* c = t.Row(y) + x;
        for (int k = 0; k < n; ++k) c[offsets[k][1] * t.stride + offsets[k][0]] = pix;
        return;
    }
    for (int k = 0; k < n; ++k) Plot(t, x + offsets[k][0], y + offsets[k][1], pix);
}

// Pixels xl..xr (inclusive) of row y in one colour, clipped.
inline void SolidSpan(const Target& t, std::int64_t y, std::int64_t xl, std::int64_t xr,
                      std::uint32_t pix) {
    if (y < t.clipT || y >= t.clipB) return;
    xl = std::max(xl, t.clipL);
    xr = std::min(xr, t.clipR - 1);
    if (xl > xr) return;
    std::uint32_t* row = t.Row(y);
    std::fill(row + xl, row + xr + 1, pix);
}

// 0x00BBGGRR colours (system colours resolved) -> opaque 0xFFRRGGBB pixels
// and back.
inline std::uint32_t ToPixel(TColor c) {
    const TColor rgb = c >= 0 && c <= 0xFFFFFF ? c : ColorToRGB(c);  // plain colours inline
    return 0xFF000000u | (static_cast<std::uint32_t>(rgb & 0xFF) << 16) |
           (static_cast<std::uint32_t>(rgb) & 0xFF00u) |
           ((static_cast<std::uint32_t>(rgb) >> 16) & 0xFF);
}
inline TColor FromPixel(std::uint32_t p) {
    return static_cast<TColor>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
}

}  // namespace kro::platform::raster

namespace kro::platform {

// Direct writing into a raster canvas, for writers of very many single
// pixels and thin lines (a chart's million items): every pixel it writes
// obeys the canvas' own rules - a Segment covers exactly the pixels of the
// canvas' one-pixel solid LineTo - and nothing outside the writable
// rectangle (the picture cut by the canvas' clip) is touched. Pixels are
// opaque 0xFFRRGGBB values (PixelValue). A writer from TCanvas::DirectPixels
// stays valid until the canvas' picture is resized, reloaded or assigned;
// call the canvas' PixelsChanged when done, as every drawing operation
// fires OnChange. A default writer writes nothing.
class TPixelWriter {
public:
    TPixelWriter() = default;
    explicit TPixelWriter(const raster::Target& t) : t_(t) {}

    // False when nothing can be written (not a raster canvas, or empty).
    bool Valid() const { return t_.bits != nullptr && !t_.Empty(); }
    // The writable rectangle, right and bottom exclusive.
    std::int64_t ClipL() const { return t_.clipL; }
    std::int64_t ClipT() const { return t_.clipT; }
    std::int64_t ClipR() const { return t_.clipR; }
    std::int64_t ClipB() const { return t_.clipB; }

    static std::uint32_t PixelValue(TColor c) { return raster::ToPixel(c); }

    bool Inside(std::int64_t x, std::int64_t y) const { return t_.Inside(x, y); }
    void Plot(std::int64_t x, std::int64_t y, std::uint32_t pix) const {
        raster::Plot(t_, x, y, pix);
    }
    // The one-pixel segment from (x0, y0) to (x1, y1) without its end
    // pixel, clipped.
    void Segment(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                 std::uint32_t pix) const {
        if (t_.Inside(x0, y0) && t_.Inside(x1, y1)) {
            raster::WalkInside(t_.Row(y0) + x0, t_.stride, x1 - x0, y1 - y0,
                               [pix](std::uint32_t* p, std::int64_t) { *p = pix; });
            return;
        }
        ClippedSegment(x0, y0, x1, y1, pix);
    }
    // A pattern of n pixels at offsets within radius of (x, y).
    void Pattern(std::int64_t x, std::int64_t y, const std::int8_t (*offsets)[2], int n, int radius,
                 std::uint32_t pix) const {
        raster::Stamp(t_, x, y, offsets, n, radius, pix);
    }
    // Pixels xl..xr (inclusive) of row y.
    void Span(std::int64_t y, std::int64_t xl, std::int64_t xr, std::uint32_t pix) const {
        raster::SolidSpan(t_, y, xl, xr, pix);
    }

private:
    [[gnu::noinline]] void ClippedSegment(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                          std::int64_t y1, std::uint32_t pix) const {
        raster::Walk(t_, x0, y0, x1, y1, [pix](std::uint32_t* p, std::int64_t) { *p = pix; });
    }
    raster::Target t_;
};

}  // namespace kro::platform
