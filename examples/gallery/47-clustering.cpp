// Gallery: clustering and regression on the chart - three clouds of 40
// points with the centres FindCenters leaves; their Ward dendrogram drawn from
// MergeDist and Position, with the cut into three clusters dashed; and the
// least-squares fit of y = 1 + 2 x1 - 0.5 x2 + noise, fitted against
// observed, with the coefficients and their standard errors.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Gallery.h"
#include "kro/chart/DUreza.h"
#include "kro/numerics/Math2.h"
#include "kro/numerics/Matrix.h"
#include "kro/numerics/Vector.h"
#include "kro/platform/Bitmap.h"
#ifdef KRO_HAVE_HOST
#include "kro/host/WindowHost.h"
#endif

namespace {

using namespace kro::DUreza;
using namespace kro::platform;
namespace M2 = kro::Math2;
using kro::Matrix::TIntMatrix;
using kro::Matrix::TMatrix;
using kro::Vector::TVector;

// Run tiles the charts two by two on a sheet of 2 kW by 2 kH. Three charts leave the bottom-right
// tile empty.
constexpr int kW = 400, kH = 280;

// Auto redraw is off while callers add items. Run calls Repaint once before it copies each
// FrontBuffer.
std::unique_ptr<TDUreza> NewChart(const std::string& caption) {
    auto c = std::make_unique<TDUreza>();
    c->SetAutoRedraw(false);
    c->SetBounds(0, 0, kW, kH);
    c->SetCaption(caption);
    c->SetLRim(56);
    c->SetBRim(40);
    c->SetTRim(24);
    c->SetRRim(16);
    return c;
}

// Three clouds of 40 points around (1, 1), (5, 2) and (3, 5).
void Clouds(TMatrix& data) {
    // A fixed seed for std::mt19937 gives the same clouds on every run. data must have at least
    // 120 rows and 2 columns.
    std::mt19937 rng(47);
    std::normal_distribution<double> noise(0, 0.6);
    const double centres[3][2] = {{1, 1}, {5, 2}, {3, 5}};
    for (std::int32_t r = 1; r <= 120; ++r) {
        // The row picks the cloud: (r - 1) / 40 is 0 for rows 1 to 40, 1 for rows 41 to 80 and 2
        // for rows 81 to 120.
        const auto& c = centres[(r - 1) / 40];
        data.SetVal(1, r, c[0] + noise(rng));
        data.SetVal(2, r, c[1] + noise(rng));
    }
}

std::unique_ptr<TDUreza> Centres(const TMatrix& data, std::ostream& out) {
    auto c = NewChart("three clouds and the centres FindCenters leaves");
    const TColor colours[3] = {clNavy, clGreen, clPurple};
    for (std::int32_t r = 1; r <= data.GetNrOfRows(); ++r) {
        // Points are coloured by the cloud they were drawn from, so the red centres can be checked
        // against the colours.
        c->SetDataColor(colours[(r - 1) / 40]);
        c->MarkAt(data.GetVal(1, r), data.GetVal(2, r), 2);
    }
    TMatrix centres(2, 3);
    double mean = 0;
    // Three centres are sought over rows 1 to n. mean receives the figure printed below as the
    // mean distance to the nearest other centre.
    M2::FindCenters(&data, 1, data.GetNrOfRows(), 3, &centres, mean);
    c->SetDataColor(clRed);
    for (std::int32_t k = 1; k <= 3; ++k) c->MarkAt(centres.GetVal(1, k), centres.GetVal(2, k), 26);
    c->SetRange(-1, -1, 7, 7);
    out << "  centres:";
    for (std::int32_t k = 1; k <= 3; ++k)
        out << " (" << centres.GetVal(1, k) << ", " << centres.GetVal(2, k) << ")";
    out << ", mean distance to the nearest other " << mean << "\n";
    return c;
}

std::unique_ptr<TDUreza> Dendrogram(const TMatrix& data, std::ostream& out) {
    auto c = NewChart("Ward dendrogram (squared distances), three clusters");
    TIntMatrix tree(1, 1);
    TVector merge(1), position(1);
    // The clustering uses squared Euclidean distances with Ward merging. It fills tree with the
    // pair joined at each step, merge with that step's height and position with each cluster's x
    // place.
    M2::AgglomClustering(&data, kro::Matrix::dmEuclidSqr, M2::cmWard, 0, &tree, &merge, &position);
    const std::int32_t n = data.GetNrOfRows();
    // Ids up to n are single points at height 0, and id n + s is the cluster formed at step s.
    // With n = 120, id 125 sits at merge(5).
    auto height = [&](std::int32_t cluster) {
        return cluster <= n ? 0.0 : merge.GetVal(cluster - n);
    };
    c->SetDataColor(clNavy);
    // There are n - 1 merges, and each draws a bracket: up from a's height to h, across to b, then
    // down to b's height.
    for (std::int32_t s = 1; s < n; ++s) {
        const std::int32_t a = tree.GetVal(1, s), b = tree.GetVal(2, s);
        const double h = merge.GetVal(s);
        c->MoveTo(position.GetVal(a), height(a));
        c->DrawTo(position.GetVal(a), h);
        c->DrawTo(position.GetVal(b), h);
        c->DrawTo(position.GetVal(b), height(b));
    }
    // Between the last two merges' heights there are three clusters.
    const double cut = (merge.GetVal(n - 3) + merge.GetVal(n - 2)) / 2;
    // After step n - 3 there are n - (n - 3) = 3 clusters, so a line between merges 117 and 118
    // (for n = 120) crosses exactly three branches.
    c->SetDataColor(clRed);
    c->SetPenStyle(psDash);
    c->MoveTo(0, cut);
    c->DrawTo(n + 1, cut);
    c->SetPenStyle(psSolid);
    // The top of the range is the final merge height plus 5%, so the root bracket stays inside the
    // chart.
    c->SetRange(0, 0, n + 1, merge.GetVal(n - 1) * 1.05);
    kro::Vector::TIntVector labels(1);
    M2::CutTree(&tree, 3, &labels);
    std::int32_t wrong = 0;
    // Each point's label is compared with the label of the first point of its cloud. For r = 57
    // that is row 1 + 40 * 1 = 41, so any numbering of the clusters counts the same.
    for (std::int32_t r = 1; r <= n; ++r)
        wrong += labels.GetVal(r) != labels.GetVal(1 + 40 * ((r - 1) / 40));
    out << "  Ward: last merges at " << merge.GetVal(n - 2) << " and " << merge.GetVal(n - 1)
        << "; the three-cluster cut separates the clouds with " << wrong
        << " points off their cloud\n";
    return c;
}

std::unique_ptr<TDUreza> Regression(std::ostream& out) {
    auto c = NewChart("y = 1 + 2 x1 - 0.5 x2 + noise: fitted against observed");
    constexpr std::int32_t m = 60;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 10);
    std::normal_distribution<double> noise(0, 0.5);
    // The columns of a are the constant 1 for the intercept, x1 and x2, and there is one row per
    // observation.
    TMatrix a(3, m);
    TVector y(m), x(3), sd(3);
    for (std::int32_t r = 1; r <= m; ++r) {
        const double x1 = u(rng), x2 = u(rng);
        a.SetVal(1, r, 1);
        a.SetVal(2, r, x1);
        a.SetVal(3, r, x2);
        y.SetVal(r, 1 + 2 * x1 - 0.5 * x2 + noise(rng));
    }
    TMatrix design(3, m);
    // The fitted values below read the regressors from design, which Clone fills before
    // MultiLinReg is given a.
    design.Clone(&a);
    std::int32_t rank = 0;
    double rss = 0;
    M2::MultiLinReg(&a, &y, &x, &sd, rank, rss);
    // The residual scale is sqrt(rss / (m - rank)). For example, rss = 14.25 with m = 60 and rank
    // = 3 gives sqrt(0.25) = 0.5, the noise level used above.
    const double scale = std::sqrt(rss / (m - rank));
    c->SetDataColor(clSilver);
    // Points on this y = x line are fitted exactly.
    c->MoveTo(-5, -5);
    c->DrawTo(22, 22);
    c->SetDataColor(clNavy);
    for (std::int32_t r = 1; r <= m; ++r) {
        const double fit =
            x.GetVal(1) + x.GetVal(2) * design.GetVal(2, r) + x.GetVal(3) * design.GetVal(3, r);
        // Observed values go on x and fitted values on y.
        c->MarkAt(y.GetVal(r), fit, 3);
    }
    const char* names[3] = {"b0", "b1", "b2"};
    c->SetDataColor(clBlack);
    for (std::int32_t j = 1; j <= 3; ++j) {
        // Chart texts are short strings: the coefficient and its error apart.
        char text[64], coefficient[16], error[16];
        // snprintf truncates to the buffer: "b1 = 2.003" takes 10 characters of the 16.
        std::snprintf(coefficient, sizeof coefficient, "%s = %.3f", names[j - 1], x.GetVal(j));
        std::snprintf(error, sizeof error, "+- %.3f", sd.GetVal(j) * scale);
        std::snprintf(text, sizeof text, "%s %s", coefficient, error);
        // Each row goes at y = 5 - 2.5 j, which gives 2.5, 0 and -2.5, with the coefficient at x =
        // 10 and the error at 16.5.
        c->Text(10, 5 - 2.5 * j, 9, coefficient);
        c->Text(16.5, 5 - 2.5 * j, 9, error);
        out << "  " << text << "\n";
    }
    // With x1 and x2 in [0, 10], y runs from about 1 - 5 = -4 up to 1 + 20 = 21, inside -5 to 22.
    c->SetRange(-5, -5, 22, 22);
    return c;
}

void Run(gallery::Context& ctx) {
    TMatrix data(2, 120);
    // Centres and Dendrogram read the same 120 points, so the clustering can be checked against
    // the clouds.
    Clouds(data);
    std::vector<std::unique_ptr<TDUreza>> charts;
    charts.push_back(Centres(data, ctx.out));
    charts.push_back(Dendrogram(data, ctx.out));
    charts.push_back(Regression(ctx.out));
    TBitmap sheet(2 * kW, 2 * kH);
    for (std::size_t i = 0; i < charts.size(); ++i) {
        charts[i]->Repaint();
        sheet.Canvas().Draw(static_cast<int>(i % 2) * kW, static_cast<int>(i / 2) * kH,
                            charts[i]->FrontBuffer());
    }
    const auto png = (ctx.outputDir / "clustering.png").string();
    sheet.SaveToFile(png);
    ctx.out << "  clouds and centres, dendrogram, regression -> " << png << "\n";
#ifdef KRO_HAVE_HOST
    if (kro::host::HasDisplay() && !std::getenv("KRO_GALLERY_NO_WINDOW")) {
        ctx.out << "  showing the charts in a window (close it to go on)\n";
        std::vector<TControl*> controls;
        for (auto& c : charts) controls.push_back(c.get());
        kro::host::ShowControls(controls, "kro clustering");
    }
#endif
}

// A namespace-scope Registrar holding the entry's key, its title and Run.
const gallery::Registrar reg({"47-clustering", "Clustering and regression", Run});

}  // namespace
