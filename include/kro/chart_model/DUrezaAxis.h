// One axis of the chart as small values: its window (TAxisRange), where it
// lies on the control (TAxisPlace) and the map between its values and
// control pixels (TAxisMap). The chart holds a pair of each, indexed by
// TAxis, and the range rules, the painting and the scales all map through
// TAxisMap, so the logarithm's floor and the pixel rounding exist once.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kro::DUreza {

enum TAxis : std::uint8_t { axX, axY };

// Values below this have no logarithm on a chart axis (the double 1e-100,
// so that a double argument of exactly 1e-100 meets it).
inline constexpr long double kLogFloor = 1e-100;
// Pixel results are clamped to +-this.
inline constexpr std::int32_t kMaxPixel = 2147483647;
// The bound every mapped coordinate is clamped to before it reaches a canvas.
inline constexpr std::int32_t kCanvasLimit = 30000;

// A real pixel coordinate as an integer: clamped to +-2147483647, then
// rounded to nearest with ties to even. NaN gives -2147483647 (off-screen).
std::int32_t PixelFromReal(long double v);

// A pixel clamped to what a canvas is handed.
inline std::int32_t ToCanvas(std::int32_t p) {
    return std::clamp(p, -kCanvasLimit, kCanvasLimit);
}

// The window of one axis: the values at its low and high pixel ends (Lo >
// Hi reverses the axis), and whether it is logarithmic. Extended, like
// every range of the chart.
struct TAxisRange {
    long double Lo = 0, Hi = 0;
    bool Log = false;
};

// Where an axis lies on the control: the range's low end shows at pixel
// From and its high end at To; Extent is the control's size along the
// axis. Downward: pixels count down as values grow (screen y).
struct TAxisPlace {
    std::int32_t From = 0, To = 0, Extent = 0;
    bool Downward = false;
};

// An axis's map to control pixels: pixel = K * w + O, where w is the
// value, or its natural logarithm on a logarithmic axis. Computed in
// extended precision.
struct TAxisMap : TAxisRange {
    long double K = 0, O = 0;
    // The pixel of every value without a logarithm on a logarithmic axis:
    // the control's edge beyond the axis's smaller end.
    long double Floor = 0;

    bool BelowFloor(long double v) const { return Log && !(v > kLogFloor); }
    // The value on the axis's linear scale (ln v on a logarithmic axis).
    long double Linear(long double v) const { return Log ? std::log(v) : v; }
    long double FromLinear(long double w) const { return K * w + O; }
    long double ToLinear(long double px) const { return (px - O) / K; }
    // The real pixel of a value, and the pixel it is drawn at.
    long double Real(long double v) const { return BelowFloor(v) ? Floor : FromLinear(Linear(v)); }
    std::int32_t Pixel(long double v) const { return PixelFromReal(Real(v)); }
    // The value at a pixel. An axis without extent (K = 0) has no
    // pixel-to-value ratio: every pixel stands for the middle of the range.
    long double World(long double px) const;
};

// The map of an axis. One without pixels (From and To the wrong way round,
// or equal) or without a usable range maps every value to the middle of
// the control instead of dividing by zero.
TAxisMap MapAxis(const TAxisRange& r, const TAxisPlace& p);

}  // namespace kro::DUreza
