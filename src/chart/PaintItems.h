// Internal to the chart's painting: drawing the item list onto a canvas.
#pragma once

#include <array>
#include <cstdint>

#include "kro/chart/DUrezaPaint.h"
#include "kro/chart_model/DUrezaItems.h"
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

// The pixels of mark pattern 1..25 as offsets from its centre, row by row.
struct TMarkPixels {
    static constexpr int kRadius = 3;  // every pixel within 3 of the centre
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
