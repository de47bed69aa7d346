// The grid of the data area: lines or points at the tick positions of the
// last scale drawing, at a fixed world spacing, or per decade on a
// logarithmic axis.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kro/chart/DUreza.h"

namespace kro::DUreza {

namespace {

constexpr int kMaxGridLines = 1000;

// Positions k * step from the first whole multiple of step at or above lo,
// computed from k rather than by adding steps, so that the loop ends even
// when step is below the precision of the values.
std::vector<double> SpacedPositions(double lo, double hi, double step) {
    std::vector<double> out;
    const double first = std::ceil(lo / step - 1e-9) * step;
    const double limit = hi + step * 1e-9;
    for (int k = 0; k < kMaxGridLines; ++k) {
        const double v = first + k * step;
        if (!(v <= limit)) break;
        // A step below the precision of the values can round to no
        // progress once and move on at the next k: only that one repeat
        // is left out, never the lines after it.
        if (!out.empty() && v <= out.back()) continue;
        out.push_back(v);
    }
    return out;
}

// Decade patterns: -1 the decades, -2 1, 2, 5 and -3 1..9 per decade.
std::vector<double> DecadePositions(double lo, double hi, int pattern) {
    static const double one[] = {1}, fifths[] = {1, 2, 5}, all[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const double* m = pattern == -1 ? one : pattern == -2 ? fifths : all;
    const int nm = pattern == -1 ? 1 : pattern == -2 ? 3 : 9;
    std::vector<double> out;
    if (!(lo > 0) || !(hi >= lo)) return out;
    for (int e = static_cast<int>(std::floor(std::log10(lo))); e <= 308; ++e) {
        const double decade = std::pow(10.0, e);
        for (int i = 0; i < nm; ++i) {
            const double v = m[i] * decade;
            if (v > hi * (1 + 1e-12)) return out;
            if (v >= lo * (1 - 1e-12)) out.push_back(v);
            if (static_cast<int>(out.size()) >= kMaxGridLines) return out;
        }
    }
    return out;
}

}  // namespace

void TDUreza::SetGridStep(TAxis a, double V) {
    if (V < -3) return;
    gridStep_[a] = V;
    RepaintIfAuto();
}

void TDUreza::DrawGrid(platform::TCanvas& c, std::int32_t offX, std::int32_t offY) {
    const TChartFrame& f = scaling_.Frame();
    const TMapping& m = scaling_.Mapping();
    auto positions = [&](TAxis a) {
        const double step = gridStep_[a];
        const TAxisRange& r = scaling_.Axis(a);
        const double lo = static_cast<double>(std::min(r.Lo, r.Hi));
        const double hi = static_cast<double>(std::max(r.Lo, r.Hi));
        if (step > 0) return SpacedPositions(lo, hi, step);
        // Steps between the patterns take the next one up: -0.5 and -1.5
        // decades, -2.5 1-2-5 (a cast would turn -0.5 into 0 and pick 1..9).
        if (step < 0 && r.Log)
            return DecadePositions(lo, hi, step <= -3 ? -3 : step <= -2 ? -2 : -1);
        std::vector<double> ticks;
        for (std::int32_t i = 1; i <= tick_[a].Count && i <= kMaxGridLines; ++i)
            ticks.push_back(GetTickPos(a, i));
        return ticks;
    };
    const std::int32_t sx = offX - f.LRim, sy = offY - f.TRim;
    // A world value as a pixel on the canvas.
    auto pixX = [&](double x) { return ToCanvas(m[axX].Pixel(x)) + sx; };
    auto pixY = [&](double y) { return ToCanvas(m[axY].Pixel(y)) + sy; };
    // The span of the range in canvas pixels.
    std::int32_t x0 = pixX(static_cast<double>(GetRangeLoX()));
    std::int32_t x1 = pixX(static_cast<double>(GetRangeHiX()));
    std::int32_t y0 = pixY(static_cast<double>(GetRangeLoY()));
    std::int32_t y1 = pixY(static_cast<double>(GetRangeHiY()));
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);

    const std::vector<double> xs = positions(axX), ys = positions(axY);
    platform::TPen& pen = c.Pen();
    pen.SetColor(gridColor_);
    pen.SetWidth(1);
    pen.SetMode(platform::pmCopy);
    if (gridStyle_ == gsPoints) {
        for (double x : xs)
            for (double y : ys) c.SetPixel(pixX(x), pixY(y), gridColor_);
        return;
    }
    const bool dots =
        gridStyle_ == gsHorizDotLines || gridStyle_ == gsVertDotLines || gridStyle_ == gsDotLines;
    const bool vert = gridStyle_ == gsVertLines || gridStyle_ == gsVertDotLines ||
                      gridStyle_ == gsLines || gridStyle_ == gsDotLines;
    const bool horiz = gridStyle_ == gsHorizLines || gridStyle_ == gsHorizDotLines ||
                       gridStyle_ == gsLines || gridStyle_ == gsDotLines;
    pen.SetStyle(dots ? platform::psDot : platform::psSolid);
    c.Brush().SetStyle(platform::bsClear);
    if (vert)
        for (double x : xs) {
            c.MoveTo(pixX(x), y0);
            c.LineTo(pixX(x), y1 + 1);
        }
    if (horiz)
        for (double y : ys) {
            c.MoveTo(x0, pixY(y));
            c.LineTo(x1 + 1, pixY(y));
        }
    pen.SetStyle(platform::psSolid);
}

}  // namespace kro::DUreza
