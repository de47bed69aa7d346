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
        case pmBlack: r = 0; break;
        case pmWhite: r = 0xFFFFFFu; break;
        case pmNop: r = d; break;
        case pmNot: r = ~d; break;
        case pmCopy: r = p; break;
        case pmNotCopy: r = ~p; break;
        case pmMergePenNot: r = p | ~d; break;
        case pmMaskPenNot: r = p & ~d; break;
        case pmMergeNotPen: r = ~p | d; break;
        case pmMaskNotPen: r = ~p & d; break;
        case pmMerge: r = p | d; break;
        case pmNotMerge: r = ~(p | d); break;
        case pmMask: r = p & d; break;
        case pmNotMask: r = ~(p & d); break;
        case pmXor: r = p ^ d; break;
        case pmNotXor: r = ~(p ^ d); break;
        default: r = p; break;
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
void FillBox(const RasterTarget& t, std::int64_t l, std::int64_t tp, std::int64_t r,
             std::int64_t b, const FillStyle& f);  // exclusive right/bottom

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
