// Chart painting: a full Paint of an 800 x 600 chart holding 1,000,000
// items (line strips, short lines, point and pattern marks) against Qt's
// aliased QPainter::drawPolyline drawing the same mapped segments (and
// drawPoints the marks' pixels) on an image of the same size, and
// ShowGrafNewOnly after appending 1,000 items to that chart.
#include <benchmark/benchmark.h>
#include "../QtApp.h"
#include "../SideBySide.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>
#include <vector>

#include "kro/chart/DUreza.h"

namespace {

using kro::DUreza::TDUreza;

constexpr int kW = 800, kH = 600;
constexpr int kStrips = 10, kStripPoints = 60000;  // 600,000 strip points
constexpr int kLines = 200000, kMarks = 200000 - kStrips;
// Every other mark is a point, the rest cycle through patterns of 5 to 37
// pixels.
constexpr std::uint8_t kMarkTypes[] = {0, 1, 0, 3, 0, 5, 0, 8, 0, 11, 0, 14, 0, 17, 0, 24};

// A measured signal: damped oscillations with a little noise, a million
// values over 800 pixels, as a chart of a long recording shows them.
double Signal(int strip, int i, std::mt19937& rng) {
    std::normal_distribution<double> noise(0, 0.002);
    const double t = static_cast<double>(i) / kStripPoints;
    return strip + 0.4 * std::exp(-2 * t) * std::sin(40 * t + strip) + noise(rng);
}

void Fill(TDUreza& c) {
    std::mt19937 rng(11);
    c.SetBounds(0, 0, kW, kH);
    c.SetAutoRedraw(false);
    for (int s = 0; s < kStrips; ++s) {
        c.SetDataColor(0x000080 + s * 0x101000);
        c.MoveTo(0, Signal(s, 0, rng));
        for (int i = 1; i < kStripPoints; ++i)
            c.DrawTo(static_cast<double>(i) / kStripPoints, Signal(s, i, rng));
    }
    std::uniform_real_distribution<double> x(0, 1), y(-1, kStrips), d(-0.004, 0.004);
    c.SetDataColor(0x008000);
    for (int i = 0; i < kLines; ++i) {
        const double x0 = x(rng), y0 = y(rng);
        c.Line(x0, y0, x0 + d(rng), y0 + d(rng) * 10);
    }
    c.SetDataColor(0xFF0000);
    for (int i = 0; i < kMarks; ++i) c.MarkAt(x(rng), y(rng), kMarkTypes[i % 16]);
    c.SetRange(0, -1, 1, kStrips);
    c.SetAutoRedraw(true);
}

TDUreza& Chart() {
    static TDUreza* chart = [] {
        auto* c = new TDUreza;
        Fill(*c);
        return c;
    }();
    return *chart;
}

// The same picture for Qt: every strip as one polyline, every line as a
// polyline of two points, the pixels of every mark as points, mapped
// beforehand (the mapping and the pattern lookup are not timed for Qt).
struct QtScene {
    std::vector<std::vector<QPoint>> strips;
    std::vector<QPoint> lines, marks;
};

QtScene MapForQt(TDUreza& c) {
    QtScene s;
    const int dx = -c.GetLRim(), dy = -c.GetTRim();
    auto map = [&](double x, double y) {
        std::int32_t px, py;
        c.R2M(x, y, px, py);
        return QPoint(px + dx, py + dy);
    };
    for (auto* p = c.GetFirstItemLL(); p != c.List().Last(); p = p->next()) {
        switch (p->ElemType) {
            case kro::DUreza::tkMoveTo:
                s.strips.push_back({map(p->X, p->Y)});
                break;
            case kro::DUreza::tkLineto:
                s.strips.back().push_back(map(p->X, p->Y));
                break;
            case kro::DUreza::tkLine:
                s.lines.push_back(map(p->X, p->Y));
                s.lines.push_back(map(p->X2(), p->Y2()));
                break;
            case kro::DUreza::tkMarkAt: {
                const QPoint m = map(p->X, p->Y);
                const std::uint8_t type = p->MarkType();
                if (type == 0) {
                    s.marks.push_back(m);
                    break;
                }
                for (int r = 0; r < 7; ++r)
                    for (int k = 0; k < 7; ++k)
                        if (kro::DUreza::MarkPatternRow(type, r) & (0x40 >> k))
                            s.marks.push_back(m + QPoint(k - 3, r - 3));
                break;
            }
            default:
                break;
        }
    }
    return s;
}

void QtDraw(QImage& img, const QtScene& s) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 0));
    for (const auto& strip : s.strips) p.drawPolyline(strip.data(), static_cast<int>(strip.size()));
    for (std::size_t i = 0; i + 1 < s.lines.size(); i += 2) p.drawPolyline(&s.lines[i], 2);
    p.drawPoints(s.marks.data(), static_cast<int>(s.marks.size()));
}

// Both sides alternately in one run: the ratio a user would see.
void FullPaintKroVsQt(benchmark::State& state) {
    TDUreza& c = Chart();
    c.Repaint();
    const QtScene scene = MapForQt(c);
    QImage img(c.DataBmp().GetWidth(), c.DataBmp().GetHeight(),
               QImage::Format_ARGB32_Premultiplied);
    kro_bench::SideBySide(
        state, "FullPaintKroVsQt", "qt",
        [&] {
            c.Repaint();
            benchmark::DoNotOptimize(c.FrontBuffer().GetPixel(1, 1));
        },
        [&] {
            img.fill(Qt::white);
            QtDraw(img, scene);
            benchmark::DoNotOptimize(img.pixel(1, 1));
        });  // goal: qt_over_kro at least 5
}

// kro alone, for profiling.
void FullPaintKro(benchmark::State& state) {
    TDUreza& c = Chart();
    for (auto _ : state) {
        c.Repaint();
        benchmark::DoNotOptimize(c.FrontBuffer().GetPixel(1, 1));
    }
}

// Incremental plotting: 1,000 new points on a chart of 1,000,000 items
// cost what those points cost, not what the chart holds. The work every
// call does whatever it adds (the frame and the copy to the screen) is
// measured alone by a call with nothing new.
void ShowGrafNewOnlyAfter1000(benchmark::State& state) {
    TDUreza& c = Chart();
    // The full paint of the chart with its 1,000,000 items, for comparison:
    // the best of five, taken once, before any run has added to it.
    static const std::size_t itemsAtFull = c.List().Size();
    static const double full = [&] {
        double best = 1e9;
        for (int i = 0; i < 5; ++i) {
            const double t0 = kro_bench::ThreadCpuSeconds();
            c.Repaint();
            best = std::min(best, kro_bench::ThreadCpuSeconds() - t0);
        }
        return best;
    }();
    c.ShowGraf();  // everything drawn: only what comes next is new
    double added = 0, fixed = 0;
    long k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.SetAutoRedraw(false);
        // A signal running across the chart, a few pixels per point.
        for (int i = 0; i < 1000; ++i, ++k)
            c.DrawTo(0.2 + 0.6 * std::fmod(k * 0.0007, 1.0), 4 + std::sin(k * 0.05));
        c.SetAutoRedraw(true);
        state.ResumeTiming();
        const double t0 = kro_bench::ThreadCpuSeconds();
        c.ShowGrafNewOnly();
        const double t1 = kro_bench::ThreadCpuSeconds();
        c.ShowGrafNewOnly();
        added += t1 - t0;
        fixed += kro_bench::ThreadCpuSeconds() - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["new_only_ms"] = added * 1000 / n;
    state.counters["nothing_new_ms"] = fixed * 1000 / n;
    state.counters["items_part_ms"] = (added - fixed) * 1000 / n;
    // The chart keeps what earlier runs added (1,000 items per iteration);
    // the full paint is of the chart as the first run found it.
    state.counters["full_paint_ms"] = full * 1000;
    state.counters["items_at_full_paint_k"] = static_cast<double>(itemsAtFull) / 1000;
    state.counters["full_over_new_only"] = full / (added / n);
}

}  // namespace

BENCHMARK(FullPaintKroVsQt)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(FullPaintKro)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowGrafNewOnlyAfter1000)->Unit(benchmark::kMicrosecond);
