// Gallery: the chart's model - items in world coordinates, automatic
// ranging, the nearest item to a point, and the zoom history.
#include <cmath>
#include <iomanip>

#include "Gallery.h"
#include "kro/chart_model/DUrezaItems.h"
#include "kro/chart_model/DUrezaScaling.h"

namespace {

using namespace kro::DUreza;

// Builds a chart item list (a damped sine polyline, marks on it and a label), takes an automatic
// range from the items' extents, finds the mark nearest to a point and converts it to pixels. It
// then sets two zoom ranges and steps back through the zoom history, printing the range after each
// step. PrintRange reads the scaling's current range, so each step in Tour shows the state the one
// before left behind.
void PrintRange(std::ostream& out, const char* what, const TChartScaling& s) {
    const TRange& r = s.Range();
    out << "  " << what << ": x " << static_cast<double>(r.LoX) << " .. "
        << static_cast<double>(r.HiX) << ", y " << static_cast<double>(r.LoY) << " .. "
        << static_cast<double>(r.HiY) << "\n";
}

void Tour(gallery::Context& ctx) {
    std::ostream& out = ctx.out;
    // Every number printed by the tour uses three decimals.
    out << std::fixed << std::setprecision(3);
    TItemList items;
    TItemAttrs pen;
    TChartScaling scaling;  // a 240 x 160 chart with the default rims

    // A damped sine as a polyline, a few marks and a label.
    AddMoveTo(items, pen, 0, 0);
    // Draws 200 points, from t = 0.05 to t = 10, after the move to the origin.
    for (int i = 1; i <= 200; ++i) {
        double t = i * 0.05;
        AddDrawTo(items, pen, t, std::exp(-t / 4) * std::sin(2 * t));
    }
    pen.DataColor = 0x0000FF;
    for (int i = 0; i <= 10; i += 2)
        AddMarkAt(items, pen, i, std::exp(-i / 4.0) * std::sin(2.0 * i), 5);
    AddText(items, pen, 5, 0.8, 10, "damped sine");
    out << "  items: " << items.Count(tkLineto) << " line points, " << items.Count(tkMarkAt)
        << " marks, " << items.Count(tkText) << " label, " << items.BytesReserved() / items.Size()
        << " bytes each\n";

    double x0, y0, x1, y1;
    // The extents are taken with 5 as the margin, matching the "5 %" label printed below.
    LLCalcExtents(items, 5, false, false, x0, y0, x1, y1);
    scaling.ApplyAutoRange(x0, y0, x1, y1);
    PrintRange(out, "auto range (5 % margin)", scaling);

    double dist = 0;
    PDrawCan mark = FindNearestItemReal(items, 3.9, 0.0, tkMarkAt, 255, dist);
    std::int32_t px, py;
    scaling.R2M(mark->X, mark->Y, px, py);
    out << "  nearest mark to (3.9, 0): (" << mark->X << ", " << mark->Y << "), " << dist
        << " away, drawn at pixel (" << px << ", " << py << ")\n";

    scaling.SetRange(2, -0.5, 4, 0.5);
    PrintRange(out, "zoomed in", scaling);
    scaling.SetRange(2.5, -0.2, 3, 0.2);
    PrintRange(out, "zoomed further", scaling);
    scaling.ZoomHistory(-1);
    PrintRange(out, "one step back", scaling);
    scaling.ZoomHistory(-2);
    PrintRange(out, "two steps back", scaling);
}

gallery::Registrar reg({"40-chart-model",
                        "Chart model: items, auto range, nearest item, zoom history", Tour});

}  // namespace
