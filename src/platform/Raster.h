// kro's scan conversion on top of the pixel rules of RasterCore.h: lines with
// the classic one-pixel pen styles and raster modes, filled spans and boxes
// in brush styles, even-odd and winding polygon fills, ellipse rows and
// block copies. Everything works on 64-bit (and 128-bit where products can
// overflow) integers or doubles, so coordinates far outside the image are
// clipped exactly and never overflow.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

#include "kro/platform/Canvas.h"
#include "kro/platform/Graphics.h"
#include "kro/platform/RasterCore.h"

namespace kro::platform::detail {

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
void DrawLine(const raster::Target& t, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1, const LinePen& pen, std::int32_t& styleCounter);

// How a fill writes pixels: a solid colour or a hatch pattern, through a
// pen mode.
struct FillStyle {
    std::uint32_t color = 0xFFFFFFFFu;
    TBrushStyle style = bsSolid;
    TPenMode mode = pmCopy;
};

// Pixels xl..xr (inclusive) of row y.
void FillSpan(const raster::Target& t, std::int64_t y, std::int64_t xl, std::int64_t xr,
              const FillStyle& f);
void FillBox(const raster::Target& t, std::int64_t l, std::int64_t tp, std::int64_t r,
             std::int64_t b,
             const FillStyle& f);  // exclusive right/bottom

// A point in device units (pixel (x, y) has its centre at x + 0.5, y + 0.5).
struct DPoint {
    double x, y;
};

// Fills every pixel whose centre lies inside the contours (even-odd or
// non-zero winding). Coordinates are device pixels with pixel (x, y)
// centred at (x + 0.5, y + 0.5).
void FillPolygon(const raster::Target& t, const std::vector<std::vector<DPoint>>& contours,
                 bool winding, const FillStyle& f);

// The spans of an ellipse that fits the exclusive box [l, r) x [t, b):
// row y covers spanL..spanR (empty when spanL > spanR).
struct EllipseRows {
    std::int64_t l, t, r, b;
    bool Row(std::int64_t y, std::int64_t& spanL, std::int64_t& spanR) const;
};

// Copies src (a rectangle of an opaque image, reversed sides mirror) into
// the device rectangle (dl, dt)-(dr, db) through a copy mode, stretching by
// nearest pixel.
void Blit(const raster::Target& t, std::int64_t dl, std::int64_t dt, std::int64_t dr,
          std::int64_t db, const QImage& src, std::int64_t sl, std::int64_t st, std::int64_t sr,
          std::int64_t sb, TCopyMode mode, std::uint32_t brush);

}  // namespace kro::platform::detail
