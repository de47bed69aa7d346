// Pan and drag-zoom arithmetic.
#include <cmath>

#include "kro/chart_model/DUrezaMouse.h"

namespace kro::DUreza {

namespace {

// A linear axis moves by offset/size of its span: 0..100 with offset 50 over 200 pixels becomes
// 25..125. A log axis moves by the same fraction of its decades: 1..100 with 100 over 200 becomes
// 10..1000.
void PanAxis(long double& lo, long double& hi, bool log, std::int32_t offset, std::int32_t size) {
    if (log) {
        const long double f = std::exp(std::log(hi / lo) * offset / size);
        lo *= f;
        hi *= f;
    } else {
        const long double d = offset * (hi - lo) / size;
        lo += d;
        hi += d;
    }
}

// Keeps the midpoint and multiplies the half span by f: 0..10 with f 0.5 becomes 2.5..7.5.
void ScaleAxis(long double& lo, long double& hi, long double f) {
    const long double mid = (lo + hi) / 2, half = (hi - lo) / 2 * f;
    lo = mid - half;
    hi = mid + half;
}

}  // namespace

// On an empty control out is left untouched and false is returned.
bool PanRange(const TRange& start, bool logX, bool logY, TPanAxes axes, std::int32_t dx,
              std::int32_t dy, std::int32_t w, std::int32_t h, TRange& out) {
    if (w <= 0 || h <= 0) return false;
    TRange r = start;
    if (axes & paX) PanAxis(r.LoX, r.HiX, logX, dx, w);
    if (axes & paY) PanAxis(r.LoY, r.HiY, logY, dy, h);
    out = r;
    return true;
}

// Dragging right shrinks the x window and dragging down enlarges the y window: dx of half the
// width gives fx 0.5. Isometric zoom uses fx for both axes.
bool ZoomDragRange(const TRange& start, std::int32_t dx, std::int32_t dy, std::int32_t width,
                   std::int32_t height, bool isometric, TRange& out) {
    if (width <= 0 || height <= 0) return false;
    const long double fx = 1 - static_cast<long double>(dx) / width;
    const long double fy = isometric ? fx : 1 + static_cast<long double>(dy) / height;
    // A drag across the whole control would shrink the window to nothing or
    // turn it over.
    if (!(fx > 0 && fy > 0)) return false;
    TRange r = start;
    ScaleAxis(r.LoX, r.HiX, fx);
    ScaleAxis(r.LoY, r.HiY, fy);
    out = r;
    return true;
}

namespace {
// Keeps world point p fixed and scales the distances to it by f (in log space on a log axis); a
// log axis with p not above 0 is left unchanged.
void ZoomAxis(long double& lo, long double& hi, bool log, long double p, long double f) {
    if (log) {
        if (!(p > 0)) return;
        lo = p * std::pow(lo / p, f);
        hi = p * std::pow(hi / p, f);
    } else {
        lo = p + (lo - p) * f;
        hi = p + (hi - p) * f;
    }
}
}  // namespace

// Applies ZoomAxis about (px, py) to each axis whose flag is set; f below 1 zooms in.
TRange WheelZoomRange(const TRange& r, bool logX, bool logY, double px, double py, double f,
                      bool zoomX, bool zoomY) {
    TRange out = r;
    if (zoomX) ZoomAxis(out.LoX, out.HiX, logX, px, f);
    if (zoomY) ZoomAxis(out.LoY, out.HiY, logY, py, f);
    return out;
}

}  // namespace kro::DUreza
