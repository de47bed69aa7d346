// Gallery: chart interaction and export - scripted mouse input draws a zoom
// window (saved mid-drag with its rubber band and after), pans, drags a
// cross-hair, then the chart goes out as BMP, PNG, SVG, PDF, a black-and-white
// PNG, an item file and its dump. With a display, four charts take the
// mouse: zoom window, pan, zoom drag and cross-hair drag, each caption
// showing the pointer's world position.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Gallery.h"
#include "kro/chart/DUreza.h"
#include "kro/platform/Bitmap.h"
#include "kro/platform/Events.h"
#include "kro/platform/Forms.h"
#ifdef KRO_HAVE_HOST
#include "kro/host/WindowHost.h"
#endif

namespace {

using namespace kro::DUreza;
using namespace kro::platform;

// Every chart in this file, scripted or shown in the window, is kCW by kCH pixels.
constexpr int kCW = 390, kCH = 260;

// Each chart gets two curves of 2000 points, and auto redraw stays off while they are added. The
// mouse mode is set next, and auto redraw is switched on last, so that mouse actions repaint the
// chart.
std::unique_ptr<TDUreza> Spectrum(const std::string& title, MouseActMode mode) {
    auto c = std::make_unique<TDUreza>();
    c->SetAutoRedraw(false);
    c->SetBounds(0, 0, kCW, kCH);
    c->SetCaption(title);
    c->SetWindColor(RGB(236, 236, 240));
    c->SetGridStyle(gsDotLines);
    c->SetGridColor(clSilver);
    const TColor colours[] = {clNavy, clMaroon};
    for (int k = 0; k < 2; ++k) {
        c->SetDataColor(colours[k]);
        c->MoveTo(0, 0);
        for (int i = 1; i <= 2000; ++i) {
            const double x = i * 0.01;
            // For k = 0 the navy peaks sit at x = 6 and x = 12. For k = 1 both maroon terms peak
            // at x = 10. The sine term adds ripple with a phase that differs per curve.
            const double peaks = std::exp(-std::pow(x - 6 - 4 * k, 2) * 4) +
                                 0.6 * std::exp(-std::pow(x - 12 + 2 * k, 2) * 9);
            c->DrawTo(x, peaks + 0.05 * std::sin(x * 7 + k));
        }
    }
    c->SetRange(0, -0.2, 20, 1.2);
    c->SetMouseAction(mode);
    c->SetAutoRedraw(true);
    return c;
}

// The file is written from FrontBuffer as it stands, so it shows whatever was last painted,
// including a rubber band in the middle of a drag.
void Save(TDUreza& c, const std::filesystem::path& file, gallery::Context& ctx, const char* what) {
    c.FrontBuffer().SaveToFile(file.string());
    ctx.out << "  " << what << " -> " << file.string() << "\n";
}

void Run(gallery::Context& ctx) {
    const auto& dir = ctx.outputDir;
    auto chart = Spectrum("Zoom, pan, cross-hair", maZoomWindPos);
    TDUreza& c = *chart;
    c.Repaint();

    // A zoom window round the first peak: saved while the band shows.
    TEventScript(c)
        .MouseDown(mbLeft, 110, 40)
        .MouseMove(150, 120)
        .MouseMove(190, 190)
        .Call([&] { Save(c, dir / "interaction-band.png", ctx, "zoom window being drawn"); })
        .MouseUp(mbLeft, 190, 190)
        .Run();
    // This image is saved after MouseUp has finished the zoom window, unlike the band image, which
    // the Call step takes between the last move and the release.
    Save(c, dir / "interaction-zoomed.png", ctx, "after the zoom window");

    // Pan starts from the window the zoom left behind, because the same chart is reused.
    c.SetMouseAction(maPan);
    // The drag runs from pixel (250, 120) to (150, 100), which is 100 pixels to the left, hence
    // the "panned left" label.
    TEventScript(c).Drag(mbLeft, 250, 120, 150, 100, 5).Run();
    Save(c, dir / "interaction-panned.png", ctx, "panned left");

    // The cross-hair is placed at the centre of the current world window, so it lies inside the
    // chart after the zoom and the pan. For example, a window of x from 4 to 8 puts it at x = 6.
    // The double() casts turn the range bounds into doubles before averaging.
    c.CrossHairSetup(1, clRed, chBoth, psDot, 1);
    c.CrossHairSetPos(1, double(c.GetRangeLoX() + c.GetRangeHiX()) / 2,
                      double(c.GetRangeLoY() + c.GetRangeHiY()) / 2);
    c.SetMouseAction(maDragCrossH);
    TEventScript(c).Drag(mbLeft, 200, 120, 260, 80, 4).Run();
    Save(c, dir / "interaction-crosshair.png", ctx, "cross-hair dragged");
    ctx.out << "  window now x " << double(c.GetRangeLoX()) << " .. " << double(c.GetRangeHiX())
            << ", cross-hair at (" << c.GetCHPosX(1) << ", " << c.GetCHPosY(1) << ")\n";

    // Exports of the same chart.
    c.CrossHairSetup(1, clRed, chOff, psDot, 1);
    // The cross-hair was set to chOff just above, so it is left out of every export. The four
    // names differ only in their extension.
    for (const char* name :
         {"interaction.bmp", "interaction.png", "interaction.svg", "interaction.pdf"}) {
        c.CopyToFile((dir / name).string(), false);
        ctx.out << "  exported -> " << (dir / name).string() << "\n";
    }
    // The second argument, true, gives the black-and-white copy, as the printed label says.
    c.CopyToFile((dir / "interaction-bw.png").string(), true);
    ctx.out << "  black and white -> " << (dir / "interaction-bw.png").string() << "\n";
    const auto items = (dir / "interaction.items").string();
    const auto dump = (dir / "interaction-items.txt").string();
    // && short-circuits, so the text dump is written only if SaveLinkedList returns true, and the
    // line is printed only when both calls return true.
    if (c.SaveLinkedList(items) && c.SaveLinkedListASC(dump))
        ctx.out << "  " << c.List().Size() << " items -> " << items << " and " << dump << "\n";

#ifdef KRO_HAVE_HOST
    if (kro::host::HasDisplay() && !std::getenv("KRO_GALLERY_NO_WINDOW")) {
        std::vector<std::unique_ptr<TDUreza>> charts;
        charts.push_back(Spectrum("zoom window", maZoomWind));
        charts.push_back(Spectrum("pan", maPan));
        charts.push_back(Spectrum("zoom drag", maZoomDrag));
        charts.push_back(Spectrum("cross-hair drag", maDragCrossH));
        // charts.back() is the cross-hair chart. Its start (10, 0.5) lies inside the range of 0 to
        // 20 by -0.2 to 1.2.
        charts.back()->CrossHairSetup(1, clRed, chBoth, psDot, 1);
        charts.back()->CrossHairSetPos(1, 10, 0.5);
        std::vector<TControl*> controls;
        for (auto& ch : charts) {
            // The caption is copied before the handler is installed, and the lambda holds this
            // copy by value. When the pointer leaves the chart, in is false and the original
            // caption comes back.
            const std::string title = ch->GetCaption();
            TDUreza* p = ch.get();
            ch->OnMouseMoveInChart = [p, title](TObject*, bool in, TShiftState, double x,
                                                double y) {
                char buf[80];
                // snprintf truncates to the 80-byte buffer, and %.3g keeps each coordinate to
                // three significant digits.
                std::snprintf(buf, sizeof buf, "%s  (%.3g, %.3g)", title.c_str(), x, y);
                p->SetCaption(in ? buf : title);
            };
            // p stays valid while charts owns the chart, which is until Run returns, after
            // ShowControls.
            controls.push_back(p);
        }
        ctx.out << "  try the mouse in the window (close it to go on)\n";
        kro::host::ShowControls(controls, "kro chart interaction");
    }
#endif
}

const gallery::Registrar reg({"45-chart-interaction",
                              "Chart interaction and export: zoom window, pan, "
                              "cross-hair drag; BMP, PNG, SVG, PDF, item files",
                              Run});

}  // namespace
