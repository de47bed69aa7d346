// kro's one-pixel line routine against Qt's aliased QPainter::drawLine on
// the same 800 x 600 picture, and the cost of showing a front buffer.
#include <benchmark/benchmark.h>
#include "../QtApp.h"
#include "../SideBySide.h"

#include <QImage>
#include <QPainter>
#include <ctime>
#include <random>
#include <vector>

#include "kro/platform/Bitmap.h"

namespace {

using kro::platform::TBitmap;
using kro::platform::TPoint;

constexpr int kW = 800, kH = 600, kSegments = 1000000;

// The same segments for both: random starts, lengths up to 10 pixels.
const std::vector<std::pair<TPoint, TPoint>>& Segments() {
    static const auto segs = [] {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> x(0, kW - 1), y(0, kH - 1), d(-7, 7);
        std::vector<std::pair<TPoint, TPoint>> v;
        v.reserve(kSegments);
        for (int i = 0; i < kSegments; ++i) {
            const TPoint a{x(rng), y(rng)};
            v.push_back({a, {a.X + d(rng), a.Y + d(rng)}});
        }
        return v;
    }();
    return segs;
}

void KroLines(benchmark::State& state) {
    TBitmap bmp(kW, kH);
    auto& c = bmp.Canvas();
    const auto& segs = Segments();
    for (auto _ : state) {
        for (const auto& [a, b] : segs) {
            c.MoveTo(a.X, a.Y);
            c.LineTo(b.X, b.Y);
        }
        benchmark::DoNotOptimize(bmp.GetPixel(1, 1));
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
}

void QtLines(benchmark::State& state) {
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    const auto& segs = Segments();
    for (auto _ : state) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 0));
        for (const auto& [a, b] : segs) p.drawLine(a.X, a.Y, b.X, b.Y);
        p.end();
        benchmark::DoNotOptimize(img.pixel(1, 1));
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
}

// Both sides alternately in one run: the ratio a user would see.
void LinesKroVsQt(benchmark::State& state) {
    TBitmap bmp(kW, kH);
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    const auto& segs = Segments();
    kro_bench::SideBySide(
        state, "LinesKroVsQt", "qt",
        [&] {
            auto& c = bmp.Canvas();
            for (const auto& [a, b] : segs) {
                c.MoveTo(a.X, a.Y);
                c.LineTo(b.X, b.Y);
            }
            benchmark::DoNotOptimize(bmp.GetPixel(1, 1));
        },
        [&] {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(Qt::black, 0));
            for (const auto& [a, b] : segs) p.drawLine(a.X, a.Y, b.X, b.Y);
            p.end();
            benchmark::DoNotOptimize(img.pixel(1, 1));
        });  // goal: qt_over_kro at least 10
}

// What a window host does per frame: copy the 800 x 600 front buffer onto
// the window's backing image.
void ShowFrontBuffer(benchmark::State& state) {
    TBitmap bmp(kW, kH);
    bmp.Canvas().Ellipse(0, 0, kW, kH);
    QImage backing(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&backing);
        // The host draws the buffer's QImage directly; the public view of
        // it is its scan lines.
        const QImage view(reinterpret_cast<const uchar*>(bmp.ScanLine(0)), kW, kH,
                          QImage::Format_ARGB32_Premultiplied);
        p.drawImage(0, 0, view);
        p.end();
        benchmark::DoNotOptimize(backing.bits());
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(LinesKroVsQt)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(KroLines)->Unit(benchmark::kMillisecond);
BENCHMARK(QtLines)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowFrontBuffer)->Unit(benchmark::kMicrosecond);
