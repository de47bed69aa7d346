// Gallery: chart painting - a line chart, a log-log chart, a date axis,
// marks 1..39, bars and frames, text labels with cross-hairs and a
// background picture, saved as one page and shown in a window when a
// display exists.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Gallery.h"
#include "kro/chart/DUreza.h"
#include "kro/platform/Bitmap.h"
#include "kro/platform/Dialogs.h"
#ifdef KRO_HAVE_HOST
#include "kro/host/WindowHost.h"
#endif

namespace {

using namespace kro::DUreza;
using namespace kro::platform;

// Builds six charts of one size, each showing another drawing feature, with AutoRedraw off while
// they are filled. Run then turns AutoRedraw on, repaints each chart and copies its front buffer
// into a two-column page saved as a PNG. NewChart sets the shared size, caption, window colour and
// rim; each builder draws in world coordinates and sets its own range. LabelsChart needs the
// background bitmap that MakeBackground writes first. If a scripted dialog was shown along the
// way, its last text is printed.
constexpr int kCW = 390, kCH = 260;

std::unique_ptr<TDUreza> NewChart(const std::string& title) {
    auto c = std::make_unique<TDUreza>();
    // Run sets AutoRedraw back to true just before each chart is repainted.
    c->SetAutoRedraw(false);
    c->SetBounds(0, 0, kCW, kCH);
    c->SetCaption(title);
    c->SetWindColor(RGB(236, 236, 240));
    c->SetRc3DRim(4);
    return c;
}

std::unique_ptr<TDUreza> LineChart() {
    auto c = NewChart("Damped oscillations");
    c->SetGridStyle(gsDotLines);
    c->SetGridColor(clSilver);
    c->SetGridDx(1);
    c->SetGridDy(0.5);
    const TColor colours[] = {clNavy, clMaroon, clGreen};
    for (int k = 0; k < 3; ++k) {
        c->SetDataColor(colours[k]);
        // The first curve is 2 pixels wide and the third dashed; curve k decays with 3 + k and
        // oscillates with 2 + k.
        c->SetLineWidth(k == 0 ? 2 : 1);
        c->SetPenStyle(k == 2 ? psDash : psSolid);
        c->MoveTo(0, 0);
        // The 1000 points end at t = 10, the right end of the range set below.
        for (int i = 1; i <= 1000; ++i) {
            const double t = i * 0.01;
            c->DrawTo(t, std::exp(-t / (3 + k)) * std::sin((2 + k) * t));
        }
    }
    c->SetRange(0, -1, 10, 1);
    return c;
}

std::unique_ptr<TDUreza> LogLogChart() {
    auto c = NewChart("Power laws, log-log");
    // The range is set before the log flags, and all its bounds are positive.
    c->SetRange(1, 1e-3, 1e4, 1e3);
    c->SetRcXLog(true);
    c->SetRcYLog(true);
    c->SetGridStyle(gsLines);
    c->SetGridColor(RGB(220, 220, 230));
    c->SetGridDx(-2);
    c->SetGridDy(-1);
    const double powers[] = {-1, -0.5, 0.5};
    const TColor colours[] = {clBlue, clPurple, clTeal};
    for (int k = 0; k < 3; ++k) {
        c->SetDataColor(colours[k]);
        c->MoveTo(1, 1);
        for (int i = 1; i <= 80; ++i) {
            // x = 10^(i/20), so i = 80 gives 10^4, the range's right end. Every tenth point gets a
            // mark, eight per curve, of kinds 26 to 28.
            const double x = std::pow(10.0, i / 20.0);
            c->DrawTo(x, std::pow(x, powers[k]));
            if (i % 10 == 0) c->MarkAt(x, std::pow(x, powers[k]), 26 + k);
        }
    }
    return c;
}

std::unique_ptr<TDUreza> DateChart() {
    auto c = NewChart("A week of readings");
    c->SetXLabType(ftDateTime);
    const double start = 46000;  // day numbers, time of day as fraction
    c->SetDataColor(clMaroon);
    c->MoveTo(start, 20);
    for (int h = 1; h <= 7 * 24; ++h)
        c->DrawTo(start + h / 24.0, 20 + 5 * std::sin(h * 2 * 3.14159 / 24) + (h % 7) * 0.3);
    c->SetFillColor(RGB(255, 220, 180));
    // One bar per day, from 0.3 to 0.7 into that day, with heights 12 to 18.
    for (int d = 0; d < 7; ++d) c->Rectangle(start + d + 0.3, 10, start + d + 0.7, 12 + d);
    c->SetRange(start, 8, start + 7, 28);
    return c;
}

std::unique_ptr<TDUreza> MarksChart() {
    auto c = NewChart("Marks 1..39");
    c->SetXLabType(ftNoScales);
    c->SetYLabType(ftNoScales);
    c->SetLRim(10);
    c->SetBRim(10);
    for (int m = 1; m <= 39; ++m) {
        // Ten marks per row, in rows 0 to 3: mark 39 sits at column 8, row 3, so x = 8.5 and y =
        // 0.6, with its number 0.35 below.
        const int col = (m - 1) % 10, row = (m - 1) / 10;
        c->SetDataColor(m <= 25 ? clNavy : clMaroon);
        c->MarkAt(col + 0.5, 3.6 - row, static_cast<std::uint8_t>(m));
        c->SetDataColor(clGray);
        c->Text(col + 0.5, 3.25 - row, 7, std::to_string(m));
    }
    c->SetRange(0, 0, 10, 4);
    return c;
}

std::unique_ptr<TDUreza> BarsChart() {
    auto c = NewChart("Bars and frames");
    const TColor fills[] = {RGB(120, 160, 230), RGB(230, 140, 120), RGB(140, 210, 140),
                            RGB(230, 210, 110)};
    for (int i = 0; i < 4; ++i) {
        c->SetFillColor(fills[i]);
        c->SetDataColor(clBlack);
        // Bars span x 0.5 to 1.5, 2.5 to 3.5 and so on, with heights 2 to 6.5. The first two get
        // 45 as the last argument and the other two get 135.
        c->Bar3D(i * 2 + 0.5, 0, i * 2 + 1.5, 2 + i * 1.5, 8, i < 2 ? 45 : 135);
    }
    c->SetFillColor(clBtnFace);
    const TRFrameStyle styles[] = {rbLowered, rbRaised, rbEmbossed, rbEngraved};
    // Four frames along the top, between y 8 and 9.5, one per style in the listed order.
    for (int i = 0; i < 4; ++i)
        c->RectFrame(i * 2 + 0.2, 8, i * 2 + 1.8, 9.5, styles[i], clGray, clWhite);
    c->SetFillColor(RGB(250, 250, 200));
    c->Ellipse(4, 7, 3, 0.6);
    c->SetRange(0, 0, 8, 10);
    return c;
}

std::unique_ptr<TDUreza> LabelsChart(const std::string& picture) {
    auto c = NewChart("Labels, cross-hairs, background");
    // The path and fill mode are set before the picture's name.
    c->BackGroundImg().SetIncludePath(true);
    c->BackGroundImg().SetFillMode(bfStretch);
    c->BackGroundImg().SetName(picture);
    c->SetDataColor(clNavy);
    c->SetLineWidth(2);
    c->MoveTo(0, 1);
    for (int i = 1; i <= 100; ++i) c->DrawTo(i * 0.1, 1 + std::sin(i * 0.1) * 0.8);
    c->SetRange(0, 0, 10, 2);
    TTextLabel& peak = *c->GetFTextLabel(1);
    peak.SetPosX(1.57);
    peak.SetPosY(1.85);
    peak.SetCaption("maximum");
    peak.SetMode(tlShadow);
    peak.SetColorBkg(RGB(255, 255, 220));
    c->AddTextLabel(7, 0, clMaroon, "minimum\nnear 3/2 pi", 0);
    // Indices 2 and 3 are used right after each AddTextLabel call.
    c->GetFTextLabel(2)->SetPosY(0.35);
    c->GetFTextLabel(2)->SetPosX(4.7);
    c->GetFTextLabel(2)->SetMode(tlBox);
    c->AddTextLabel(300, 60, clGreen, "pixel label", 0);
    // The label made with 300 and 60 is detached from the data coordinates.
    c->GetFTextLabel(3)->SetAttachToData(false);
    c->GetFTextLabel(3)->SetMode(tlUnderline);
    c->GetFTextLabel(3)->SetTransparent(true);
    c->CrossHairSetup(1, clRed, chBoth, psSolid, 1);
    // Cross-hair 1 sits near the "minimum" label and cross-hair 2 near the "maximum" label.
    c->CrossHairSetPos(1, 4.71, 0.2);
    c->CrossHairSetup(2, clGreen, chVert, psDot, 1);
    c->CrossHairSetPos(2, 1.57, 1.8);
    return c;
}

std::string MakeBackground(const std::filesystem::path& dir) {
    TBitmap b(64, 64);
    // Red runs from 235 to 242 across x and blue from 255 to 240 down y, so both stay within 8
    // bits.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            b.SetPixel(x, y,
                       RGB(static_cast<std::uint8_t>(235 + x / 8), 240,
                           static_cast<std::uint8_t>(255 - y / 4)));
    const std::string path = (dir / "chart-background.bmp").string();
    b.SaveToFile(path);
    return path;
}

void Run(gallery::Context& ctx) {
    std::vector<std::unique_ptr<TDUreza>> charts;
    charts.push_back(LineChart());
    charts.push_back(LogLogChart());
    charts.push_back(DateChart());
    charts.push_back(MarksChart());
    charts.push_back(BarsChart());
    charts.push_back(LabelsChart(MakeBackground(ctx.outputDir)));

    // Two columns and three rows with 10-pixel margins: 10 + 390 + 10 + 390 + 10 = 810 wide, and 3
    // * 260 + 40 = 820 high.
    TBitmap page(2 * kCW + 30, 3 * kCH + 40);
    page.Canvas().Brush().SetColor(clWhite);
    page.Canvas().FillRect({0, 0, page.GetWidth(), page.GetHeight()});
    for (std::size_t i = 0; i < charts.size(); ++i) {
        TDUreza& c = *charts[i];
        c.SetAutoRedraw(true);
        c.Repaint();
        // Chart i goes to column i % 2 and row i / 2: chart 5 lands at (410, 550).
        page.Canvas().Draw(10 + static_cast<int>(i % 2) * (kCW + 10),
                           10 + static_cast<int>(i / 2) * (kCH + 10), c.FrontBuffer());
    }
    const auto png = (ctx.outputDir / "chart-paint.png").string();
    page.SaveToFile(png);
    ctx.out << "  " << charts.size()
            << " charts (line, log-log, date axis, marks 1..39, bars and "
               "frames, labels with cross-hairs on a background picture) -> "
            << png << "\n";
    // Any dialog a chart showed while painting has been recorded by the scripted dialogs, and only
    // the last one is printed.
    if (!ScriptedDialogs().Shown().empty())
        ctx.out << "  (a chart reported: " << ScriptedDialogs().Shown().back().text << ")\n";

#ifdef KRO_HAVE_HOST
    if (kro::host::HasDisplay() && !std::getenv("KRO_GALLERY_NO_WINDOW")) {
        ctx.out << "  showing the charts in a window (close it to go on)\n";
        std::vector<TControl*> controls;
        // The pointers are borrowed; the charts vector keeps ownership during ShowControls.
        for (auto& c : charts) controls.push_back(c.get());
        kro::host::ShowControls(controls, "kro chart painting");
    }
#endif
}

const gallery::Registrar reg({"41-chart-paint",
                              "Chart painting: lines, log axes, dates, marks, "
                              "bars, labels, cross-hairs, background",
                              Run});

}  // namespace
