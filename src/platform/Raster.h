// kro's own pixel routines: lines with classic one-pixel pen styles and raster
// modes, spans, even-odd and winding polygon fills, ellipse spans. Everything
// works on 64-bit (and 128-bit where products can overflow) integers or
// doubles, so coordinates far outside the image are clipped exactly and never
// overflow.
#pragma once

#include <cstdint>
#include <vector>

#include "kro/platform/Canvas.h"
#include "kro/platform/Graphics.h"

namespace kro::platform::detail {

// An opaque 32-bit image and the rectangle that may be written (exclusive).
struct RasterTarget {
    std::uint32_t* bits = nullptr;
    std::int64_t stride = 0;  // in pixels
    std::int64_t clipL = 0, clipT = 0, clipR = 0, clipB = 0;
    std::uint32_t* Row(std::int64_t y) const { return bits + y * stride; }
    bool Empty() const { return clipR <= clipL || clipB <= clipT; }
};

// The binary raster operation of a pen mode on opaque pixels.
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

// The ternary operation of a copy mode (source s, destination d, brush p).
std::uint32_t Rop3(TCopyMode mode, std::uint32_t s, std::uint32_t d, std::uint32_t p);

// A one-pixel pen.
struct LinePen {
    std::uint32_t color = 0xFF000000u;
    TPenMode mode = pmCopy;
    TPenStyle style = psSolid;
    bool opaqueGaps = false;  // gaps of styled lines in gapColor (solid brush)
    std::uint32_t gapColor = 0xFFFFFFFFu;
};

// The steps 0 .. max(|dx|, |dy|) - 1 of a segment from pixel p whose both
// ends lie inside the writable rectangle, so that no step needs clipping:
// calls plot(pixel pointer, step index) for each. The minor offset of step i
// is i * minor / major rounded to the nearest pixel, halves down (GDI's
// rule), kept as an error term that starts at major - 1.
//
// Short segments - the bulk of chart drawing - take their minor steps from a
// table of bit masks built by the same error term: the steps then do not wait
// on each other's error arithmetic.
constexpr int kMaskedSteps = 16;
struct MinorStepMasks {
    // bit i of mask[major][minor]: step i moves on the minor axis too.
    std::uint16_t mask[kMaskedSteps + 1][kMaskedSteps + 1] = {};
    constexpr MinorStepMasks() {
        for (int M = 1; M <= kMaskedSteps; ++M) {
            for (int m = 0; m <= M; ++m) {
                int rem = M - 1;
                for (int i = 0; i < M; ++i) {
                    rem += 2 * m;
                    if (rem >= 2 * M) {
                        rem -= 2 * M;
                        mask[M][m] = static_cast<std::uint16_t>(mask[M][m] | (1u << i));
                    }
                }
            }
        }
    }
};
inline constexpr MinorStepMasks kMinorStepMasks{};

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
    const std::int64_t twoM = 2 * M, twoMin = 2 * m;
    std::int64_t rem = M - 1;
    for (std::int64_t i = 0; i < M; ++i) {
        plot(p, i);
        rem += twoMin;
        // Masks, not a branch: the minor step is a coin toss the predictor
        // keeps losing.
        const std::int64_t carry = -static_cast<std::int64_t>(rem >= twoM);
        rem -= twoM & carry;
        p += majorStep + (minorStep & carry);
    }
}

// The pixels of the segment (x0,y0)-(x1,y1) without its end pixel. The style
// counter carries the dash pattern from one segment to the next.
void DrawLine(const RasterTarget& t, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1, const LinePen& pen, std::int32_t& styleCounter);

// One pixel through a pen mode (clipped).
void PlotPixel(const RasterTarget& t, std::int64_t x, std::int64_t y, std::uint32_t color,
               TPenMode mode);

// How a fill writes pixels: a solid colour or a hatch pattern, through a
// pen mode.
struct FillStyle {
    std::uint32_t color = 0xFFFFFFFFu;
    TBrushStyle style = bsSolid;
    TPenMode mode = pmCopy;
};

// Pixels xl..xr (inclusive) of row y.
void FillSpan(const RasterTarget& t, std::int64_t y, std::int64_t xl, std::int64_t xr,
              const FillStyle& f);
void FillBox(const RasterTarget& t, std::int64_t l, std::int64_t tp, std::int64_t r, std::int64_t b,
             const FillStyle& f);  // exclusive right/bottom

struct DPoint {
    double x, y;
};
// Fills every pixel whose centre lies inside the contours (even-odd or
// non-zero winding). Coordinates are device pixels with pixel (x, y)
// centred at (x + 0.5, y + 0.5).
void FillPolygon(const RasterTarget& t, const std::vector<std::vector<DPoint>>& contours,
                 bool winding, const FillStyle& f);

// The spans of an ellipse that fits the exclusive box [l, r) x [t, b):
// row y covers spanL..spanR (empty when spanL > spanR).
struct EllipseRows {
    std::int64_t l, t, r, b;
    bool Row(std::int64_t y, std::int64_t& spanL, std::int64_t& spanR) const;
};

}  // namespace kro::platform::detail
