// The range arithmetic of the chart's mouse: panning and drag zooming from
// the window at the start of a drag and the pointer's offset since. Free
// functions over small values, so every case is tested without a control.
#pragma once

#include <cstdint>

#include "kro/chart_model/DUrezaScaling.h"

namespace kro::DUreza {

// The window a pan gives: start moved by the pointer's offset from the
// drag start (dx = x0 - x, dy = y - y0 in pixels) over a data area w x h
// pixels wide and high. A linear axis shifts by offset * span / size, a
// logarithmic one is multiplied by exp(ln(hi / lo) * offset / size), so the
// world point under the pointer stays under it. Only the axes in `axes`
// move. False (out untouched) when the area has no width or height.
bool PanRange(const TRange& start, bool logX, bool logY, TPanAxes axes, std::int32_t dx,
              std::int32_t dy, std::int32_t w, std::int32_t h, TRange& out);

// The window a zoom drag gives: start scaled about its centre by
// fx = 1 - dx / width in x and fy = 1 + dy / height in y (dx = x - x0,
// dy = y - y0; fy = fx when isometric), so dragging right or up zooms in.
// False for a control without width or height.
bool ZoomDragRange(const TRange& start, std::int32_t dx, std::int32_t dy, std::int32_t width,
                   std::int32_t height, bool isometric, TRange& out);

// The window a wheel zoom gives: each end of the axes asked for moves
// towards the world point (px, py) by factor f (below 1 zooms in), in log
// space on a logarithmic axis, so the point stays where it is. A log axis
// with a point not above 0 stays.
TRange WheelZoomRange(const TRange& r, bool logX, bool logY, double px, double py, double f,
                      bool zoomX, bool zoomY);

// The squared distance of two pixel positions in double: far positions
// reach +-2^31, whose squares no 32-bit integer holds.
inline double SquaredPixelDistance(double a, double b) {
    return (a - b) * (a - b);
}

}  // namespace kro::DUreza
