// Gallery: the chart's axis scales - linear axes with an inscription and
// axis names, a log-log chart in dense mode, a time-of-day axis and a
// date/time axis that writes the date where a new day starts. The four
// charts are saved side by side as one PNG and shown in a window when a
// display exists.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Gallery.h"
#include "kro/chart/DUreza.h"
#include "kro/platform/Bitmap.h"
#include "kro/platform/Canvas.h"
#include "kro/runtime/DateTime.h"
#ifdef KRO_HAVE_HOST
#include "kro/host/WindowHost.h"
#endif

namespace {

using namespace kro::DUreza;
namespace platform = kro::platform;

// Each chart is kW by kH pixels, and Run tiles four of them on a sheet of 2 kW by 2 kH, so the
// chart size and the sheet grid must change together.
constexpr int kW = 400, kH = 260;

// Auto redraw stays off while the callers add their data. Run then calls Repaint once for each
// chart before it copies that chart's FrontBuffer onto the sheet.
std::unique_ptr<TDUreza> NewChart(const char* caption) {
    auto c = std::make_unique<TDUreza>();
    c->SetAutoRedraw(false);
    c->SetBounds(0, 0, kW, kH);
    c->SetLRim(70);
    c->SetBRim(48);
    c->SetTRim(24);
    c->SetRRim(30);
    c->SetCaption(caption);
    return c;
}

std::unique_ptr<TDUreza> LinearChart() {
    auto c = NewChart("damped oscillation");
    c->SetDataColor(0x00C00000);
    c->MoveTo(0, 0);
    // 400 steps of 0.05 end at t = 20, the right end of the range set below. The envelope 3
    // exp(-t/6) is at most 3, so the curve stays inside the y range of -3 to 3.
    for (int i = 1; i <= 400; ++i) {
        const double t = i * 0.05;
        c->DrawTo(t, 3 * std::exp(-t / 6) * std::sin(2 * t));
    }
    // The range is set after the data are added, so it is this range that frames the curve.
    c->SetRange(0, -3, 20, 3);
    c->SetScaleInscrX("&s");
    c->SetDecPlcX(0);
    c->SetDecPlcY(-2);
    c->SetXUnits("time");
    c->SetYUnits("amplitude [mV]");
    return c;
}

std::unique_ptr<TDUreza> LogLogChart() {
    auto c = NewChart("power law");
    c->SetDataColor(0x000080C0);
    c->MoveTo(0.1, 1000);
    for (int i = 1; i <= 100; ++i) {
        // x = 0.1 * 10^(0.02 i) spaces the points evenly on a log axis: i = 50 gives x = 1, and i
        // = 100 gives x = 10, where y = 1000 / (10 * 100) = 1.
        const double x = 0.1 * std::pow(10.0, i * 0.02);
        c->DrawTo(x, 1000 / (x * x * 10));
    }
    c->SetRange(0.1, 0.1, 10, 1000);
    // Both axes turn logarithmic only after the range is set, and all four bounds of that range
    // are above zero.
    c->SetRcXLog(true);
    c->SetRcYLog(true);
    c->SetDecPlcX(-2);
    c->SetDecPlcY(-2);
    return c;
}

std::unique_ptr<TDUreza> TimeChart() {
    auto c = NewChart("time of day (seconds)");
    c->SetXLabType(ftTime);
    c->SetDataColor(0x00008000);
    c->MoveTo(0, 20);
    // There is one point per minute, so i = 90 reaches 5400 s, ninety minutes, which is the right
    // end of the x range.
    for (int i = 1; i <= 90; ++i) c->DrawTo(i * 60, 20 + 5 * std::sin(i / 9.0));
    c->SetRange(0, 10, 5400, 30);
    c->SetXNTick(4);
    return c;
}

std::unique_ptr<TDUreza> DateChart() {
    auto c = NewChart("two days, hourly");
    c->SetXLabType(ftDateTime);
    const double d0 = platform::EncodeDate(2024, 3, 1);
    c->SetDataColor(0x00800080);
    c->MoveTo(d0, 0);
    // One unit of x is one day here, so h / 24 is h hours. The last step, h = 48, lands on d0 + 2,
    // the right end of the range.
    for (int h = 1; h <= 48; ++h) c->DrawTo(d0 + h / 24.0, std::sin(h / 4.0));
    c->SetRange(d0, -1.2, d0 + 2, 1.2);
    c->SetXNTick(4);
    return c;
}

void Run(gallery::Context& ctx) {
    std::vector<std::unique_ptr<TDUreza>> charts;
    charts.push_back(LinearChart());
    charts.push_back(LogLogChart());
    charts.push_back(TimeChart());
    charts.push_back(DateChart());
    platform::TBitmap sheet(2 * kW, 2 * kH);
    for (std::size_t i = 0; i < charts.size(); ++i) {
        charts[i]->Repaint();
        // The index picks the tile: i = 0 goes top left, i = 1 to (kW, 0), i = 2 to (0, kH) and i
        // = 3 to (kW, kH).
        sheet.Canvas().Draw(static_cast<int>(i % 2) * kW, static_cast<int>(i / 2) * kH,
                            charts[i]->FrontBuffer());
    }
    const auto png = (ctx.outputDir / "chart-scales.png").string();
    sheet.SaveToFile(png);
    ctx.out << "  linear, log-log, time-of-day and date/time scales -> " << png << "\n";
    ctx.out << "  x ticks of the date axis:";
    // charts[3] is the date chart, and its ticks are read after every chart has been repainted.
    // The ticks are numbered from 1.
    for (int k = 1; k <= charts[3]->GetTickCountX(); ++k)
        ctx.out << " " << platform::FormatDateTime("dd hh:nn", charts[3]->GetTickPosX(k));
    ctx.out << "\n";

#ifdef KRO_HAVE_HOST
    // The window opens only when a display exists and KRO_GALLERY_NO_WINDOW is unset. Any value of
    // that variable turns the window off.
    if (kro::host::HasDisplay() && !std::getenv("KRO_GALLERY_NO_WINDOW")) {
        ctx.out << "  showing the charts in a window (close it to go on)\n";
        std::vector<platform::TControl*> controls;
        // The controls list holds plain pointers, while charts keeps ownership and lives past the
        // ShowControls call.
        for (auto& c : charts) controls.push_back(c.get());
        kro::host::ShowControls(controls, "kro chart scales");
    }
#endif
}

// A namespace-scope Registrar that carries the entry's key, its title and Run. It is built during
// static initialisation.
const gallery::Registrar reg({"43-chart-scales", "Chart: axis scales", Run});

}  // namespace
