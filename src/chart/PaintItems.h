// Internal to the chart's painting: drawing the item list onto a canvas.
#pragma once

#include <array>
#include <cstdint>

#include "kro/chart/DUrezaItems.h"
#include "kro/chart/DUrezaPaint.h"
#include "kro/platform/Canvas.h"

namespace kro::DUreza::paint {

// What drawing items needs from the chart.
struct TItemScene {
    TMapping Map;
    std::int32_t ShiftX = 0, ShiftY = 0;  // control pixels -> canvas
    TClipBox Visible;                     // data area in control pixels, with a margin
    const std::array<bool, 256>* ClassVisib = nullptr;
    bool Printer = false;
    bool BlackWhite = false;
    std::int32_t PrinterPpi = 96;
    platform::TFontStyles TextStyle;
    TTextBkg TextBk = tbClear;
    TColor TextBkColor = platform::clWhite;
    platform::TAlignment TextAlign = platform::taCenter;
};

// Draws the items from start up to (not including) the tail record. pen is
// the pen position where drawing starts and receives where it ends, as a
// mapped point: one far outside the canvas keeps its true position, so a
// later drawing that continues from it keeps the true slope.
void DrawItems(platform::TCanvas& c, const TItemScene& s, const TItemList& list, PDrawCan start,
               TMappedPoint& pen);

// The pen position a drawing of the whole list has when it reaches `item`
// (an item of the list, or its tail), starting from `origin`: the end of
// the last visible item before it that places the pen, moved on by the
// relative moves after that one. Where the pen before `known` is already
// known (`knownPen`), the walk back stops there too, so a chart that
// drew up to `known` pays only for the items added since.
TMappedPoint PenBefore(const TItemScene& s, PDrawCan item, const TMappedPoint& origin,
                       PDrawCan known, const TMappedPoint& knownPen);

// Mark `type` centred on canvas pixel (x, y) in colour `color`. The pen is
// the caller's (vector marks are outlined with it); the brush is changed.
void DrawMark(platform::TCanvas& c, std::int32_t x, std::int32_t y, std::uint8_t type, TColor color,
              bool printer);

// Thin solid lines and single pixels written straight into the rows of a
// raster canvas (its DirectPixels), with exactly the canvas' pixels: the
// line rule is that of the canvas' one-pixel LineTo, whose end pixel is
// left out. What it cannot decide alone (an end outside the writable
// rectangle) it leaves to the caller.
class TDirectPixels {
public:
    TDirectPixels() = default;
    explicit TDirectPixels(const platform::TCanvas::TPixelAccess& a)
        : bits_(a.Bits), stride_(a.Stride), l_(a.ClipL), t_(a.ClipT), r_(a.ClipR), b_(a.ClipB) {}
    bool Inside(std::int32_t x, std::int32_t y) const {
        // One unsigned compare per axis.
        return static_cast<std::uint32_t>(x - l_) < static_cast<std::uint32_t>(r_ - l_) &&
               static_cast<std::uint32_t>(y - t_) < static_cast<std::uint32_t>(b_ - t_);
    }
    void Plot(std::int32_t x, std::int32_t y, std::uint32_t pix) const {
        if (Inside(x, y)) At(x, y) = pix;
    }
    // The segment without its end pixel when both ends are writable; false
    // (nothing drawn) otherwise.
    bool Segment(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                 std::uint32_t pix) const {
        if (!Inside(x0, y0) || !Inside(x1, y1)) return false;
        const std::int32_t dx = x1 - x0, dy = y1 - y0;
        const std::int32_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
        const std::int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -stride_ : stride_;
        const bool xMajor = adx >= ady;
        const std::int32_t M = xMajor ? adx : ady, m = xMajor ? ady : adx;
        const std::int64_t majorStep = xMajor ? sx : sy, minorStep = xMajor ? sy : sx;
        std::uint32_t* p = &At(x0, y0);
        // The minor offset of step i is round-half-down(i * m / M): the
        // remainder starts at M - 1 and carries at 2M.
        std::int32_t rem = M - 1;
        const std::int32_t twoM = 2 * M, twoMin = 2 * m;
        for (std::int32_t i = 0; i < M; ++i) {
            *p = pix;
            rem += twoMin;
            const std::int64_t carry = -static_cast<std::int64_t>(rem >= twoM);
            rem -= twoM & static_cast<std::int32_t>(carry);
            p += majorStep + (minorStep & carry);
        }
        return true;
    }
    // A mark pattern of n pixels at (dx, dy) from (x, y).
    void Pattern(std::int32_t x, std::int32_t y, const std::int8_t (*px)[2], int n,
                 std::uint32_t pix) const {
        if (Inside(x - 3, y - 3) && Inside(x + 3, y + 3)) {
            std::uint32_t* c = &At(x, y);
            for (int k = 0; k < n; ++k) c[px[k][1] * stride_ + px[k][0]] = pix;
            return;
        }
        for (int k = 0; k < n; ++k) Plot(x + px[k][0], y + px[k][1], pix);
    }

private:
    std::uint32_t& At(std::int32_t x, std::int32_t y) const {
        return bits_[static_cast<std::int64_t>(y) * stride_ + x];
    }
    std::uint32_t* bits_ = nullptr;
    std::int64_t stride_ = 0;
    std::int32_t l_ = 0, t_ = 0, r_ = 0, b_ = 0;
};

// The pixels of mark pattern 1..25 as offsets from its centre, row by row.
struct TMarkPixels {
    int Count;
    std::int8_t Px[49][2];  // dx, dy
};
const TMarkPixels& MarkPixels(std::uint8_t type);

// The font at `size` points as it looks on the screen; on a printer canvas
// its resolution is then switched to the printer's, keeping the pixel size
// in the screen units the printer's mapping scales.
void SetScreenSizedFont(platform::TFont& f, std::int32_t size, bool printer,
                        std::int32_t printerPpi);

}  // namespace kro::DUreza::paint
