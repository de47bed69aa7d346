// World <-> pixel mapping as free functions over TMapping.
#include <cmath>

#include "kro/chart_model/DUrezaScaling.h"

namespace kro::DUreza {

// For x the window runs from the left rim to the width less the right rim and shadow. Example for
// y: Height 300, BRim 20, ShadowWidth 5, TRim 10 gives {275, 10, 300, true}.
TAxisPlace AxisPlace(const TChartFrame& f, TAxis a) {
    // y grows downwards: LoY sits on the bottom pixel, HiY on the top rim.
    if (a == axY) return {f.Height - f.BRim - f.ShadowWidth, f.TRim, f.Height, true};
    return {f.LRim, f.Width - f.RRim - f.ShadowWidth, f.Width, false};
}

// Each axis is mapped on its own from its range, log flag and pixel placement.
TMapping ComputeMapping(const TChartFrame& f, const TRange& r, bool logX, bool logY) {
    TMapping m;
    m.Axes[axX] = MapAxis({r.LoX, r.HiX, logX}, AxisPlace(f, axX));
    m.Axes[axY] = MapAxis({r.LoY, r.HiY, logY}, AxisPlace(f, axY));
    return m;
}

void R2M(const TMapping& m, double x, double y, std::int32_t& px, std::int32_t& py) {
    px = m[axX].Pixel(x);
    py = m[axY].Pixel(y);
}

void M2R(const TMapping& m, std::int32_t px, std::int32_t py, double& x, double& y) {
    x = static_cast<double>(m[axX].World(px));
    y = static_cast<double>(m[axY].World(py));
}

// Finds the top y that makes the world units per pixel match on both axes, scaled by aspY/aspX.
// Example: LoX 0, HiX 10, area 200 by 100, aspect 1:1 gives hiY = LoY + 5. On false, hiY is left
// as it was.
bool IsometricHiY(const TRange& r, const TChartFrame& f, std::int32_t aspX, std::int32_t aspY,
                  long double& hiY) {
    const std::int32_t w = f.AreaWidth(), h = f.AreaHeight();
    if (w <= 0 || h <= 0 || aspX <= 0 || aspY <= 0) return false;
    long double v = r.LoY + (r.HiX - r.LoX) * (static_cast<long double>(h) / w) *
                                (static_cast<long double>(aspY) / aspX);
    if (!std::isfinite(v)) return false;
    hiY = v;
    return true;
}

// Measures in pixels after mapping both points, so log axes and unequal scales count as seen on
// screen; the strict less-than keeps the earlier item on a tie.
PDrawCan FindNearestItemScreen(const TItemList& l, const TMapping& m, double x, double y,
                               ItemType kind, std::uint8_t cls, double& dist) {
    PDrawCan best = nullptr;
    // Clamped pixel squares stay far below it, so every matching item counts.
    double bestD = static_cast<double>(RcMaxDouble);
    if (kind != tkNone) {
        std::int32_t qx, qy;
        R2M(m, x, y, qx, qy);
        l.ForEach([&](const TDrawCan& t) {
            if (!MatchesKind(kind, t.ElemType)) return;
            if (cls < 255 && t.ClassNum != cls) return;
            std::int32_t ix, iy;
            R2M(m, t.X, t.Y, ix, iy);
            double dx = static_cast<double>(ix) - qx;
            double dy = static_cast<double>(iy) - qy;
            double d = dx * dx + dy * dy;
            if (d < bestD) {
                bestD = d;
                best = const_cast<PDrawCan>(&t);
            }
        });
    }
    dist = best ? std::sqrt(bestD) : static_cast<double>(std::sqrt(RcMaxDouble));
    return best;
}

}  // namespace kro::DUreza
