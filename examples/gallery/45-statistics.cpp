// Gallery: statistics on the chart - densities of the normal, t, chi-square
// and F distributions with their 0.975 quantiles marked; a histogram of
// 100,000 draws from a Weibull table over the table's own curve; 500
// correlated normal points with their principal axes, and the same points
// as principal component scores.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Gallery.h"
#include "kro/chart/DUreza.h"
#include "kro/numerics/Math1.h"
#include "kro/numerics/Math2.h"
#include "kro/numerics/Matrix.h"
#include "kro/numerics/Statis.h"
#include "kro/platform/Bitmap.h"
#include "kro/runtime/Random.h"
#ifdef KRO_HAVE_HOST
#include "kro/host/WindowHost.h"
#endif

namespace {

using namespace kro::DUreza;
using namespace kro::platform;
namespace S = kro::Statis;

// The four charts are tiled two by two on a sheet of 2 kW by 2 kH in Run.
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

std::unique_ptr<TDUreza> Densities(std::ostream& out) {
    auto c = NewChart("densities and their 0.975 quantiles");
    // pdf and quantile are plain function pointers, so the lambdas below must stay captureless in
    // order to convert to them.
    struct Curve {
        const char* name;
        TColor colour;
        double (*pdf)(double);
        double (*quantile)(double);
    };
    const Curve curves[] = {
        {"normal", clNavy, [](double x) { return S::nDistriDensity(x); },
         [](double p) { return S::nDistriQuantile(p); }},
        {"t(1)", clMaroon, [](double x) { return S::tDistriDensity(x, 1); },
         [](double p) { return S::tDistriQuantile(p, 1); }},
        {"t(5)", clGreen, [](double x) { return S::tDistriDensity(x, 5); },
         [](double p) { return S::tDistriQuantile(p, 5); }},
        {"chi2(3)", clPurple, [](double x) { return S::Chi2DistriDensity(x, 3); },
         [](double p) { return S::chi2DistriQuantile(p, 3); }},
        {"F(3,10)", RGB(200, 120, 0), [](double x) { return S::FDistriDensity(x, 3, 10); },
         [](double p) { return S::FDistriQuantile(p, 3, 10); }},
    };
    out << "  0.975 quantiles:";
    // The labels sit at x = 11. They start at y = 0.78 and drop 0.07 per curve, so the fifth label
    // lands at 0.50.
    double labelY = 0.78;
    for (const Curve& k : curves) {
        c->SetDataColor(k.colour);
        c->SetLineWidth(2);
        // From x = -5, 760 steps of 0.025 reach x = 14, the right end of the range set below.
        c->MoveTo(-5, k.pdf(-5));
        for (int i = 1; i <= 760; ++i) {
            const double x = -5 + i * 0.025;
            c->DrawTo(x, k.pdf(x));
        }
        const double q = k.quantile(0.975);
        // A short upright stroke at the quantile, reaching above its curve.
        c->SetLineWidth(1);
        // The stroke runs from the axis up to 0.08 above the density's value at q, and the mark
        // sits on the curve itself.
        c->Line(q, 0, q, k.pdf(q) + 0.08);
        c->MarkAt(q, k.pdf(q), 4);
        c->Text(11, labelY, 8, k.name);
        labelY -= 0.07;
        out << " " << k.name << " " << q;
    }
    out << "\n";
    // The range is set last, after every curve and label is in place.
    c->SetRange(-5, 0, 14, 0.8);
    return c;
}

std::unique_ptr<TDUreza> WeibullHistogram(std::ostream& out) {
    auto c = NewChart("100,000 draws from a Weibull table (k 2, scale 1)");
    // RandSeed gets a fixed value before the generator is built and drawn from.
    kro::platform::RandSeed = 15;
    kro::Math1::TRandGen g;
    // The table gets 300 entries over [0, 3], filled by WeibullDistri with the shape 2 and scale 1
    // named in the caption.
    g.SetResolution(300);
    g.SetRangeLow(0);
    g.SetRangeHigh(3);
    g.WeibullDistri(2, 1);
    const int n = 100000, bins = 60;
    // 60 bins over [0, 3] are each 0.05 wide.
    const double width = 3.0 / bins;
    std::vector<int> count(bins, 0);
    for (int i = 0; i < n; ++i) {
        // Truncation picks the bin: a draw of 1.27 gives 25.4, which becomes bin 25. Draws with an
        // index outside 0..59 are not counted.
        const int b = static_cast<int>(g.GetRandNum() / width);
        if (b >= 0 && b < bins) ++count[static_cast<std::size_t>(b)];
    }
    c->SetDataColor(clGray);
    c->SetFillColor(RGB(190, 210, 240));
    // Dividing by n * width turns counts into density, so the bars compare with the table's curve.
    // For example, 2500 draws in a bin give 2500 / (100000 * 0.05) = 0.5.
    for (int b = 0; b < bins; ++b)
        c->Rectangle(b * width, 0, (b + 1) * width,
                     count[static_cast<std::size_t>(b)] / (n * width));
    // The table itself is the density the draws follow.
    c->SetDataColor(clMaroon);
    c->SetLineWidth(2);
    c->MoveTo(0, 0);
    // The table's entries are drawn as the curve, GetProbability(i) against GetLambda(i), for i
    // from 1 to the resolution.
    for (std::int32_t i = 1; i <= g.GetResolution(); ++i)
        c->DrawTo(g.GetLambda(i), g.GetProbability(i));
    c->SetRange(0, 0, 3, 1);
    out << "  histogram of " << n << " TRandGen draws over the table's curve\n";
    return c;
}

// Fills both out-parameters with new charts. Run moves them into its list afterwards.
void Principal(std::ostream& out, std::unique_ptr<TDUreza>& points,
               std::unique_ptr<TDUreza>& scores) {
    constexpr int n = 500;
    kro::platform::RandSeed = 9;
    // data holds n observations, indexed by r, of two variables, indexed 1 and 2.
    kro::Matrix::TMatrix data(2, n);
    for (int r = 1; r <= n; ++r) {
        const double u = kro::Math1::GRandom(), v = kro::Math1::GRandom();
        // Both variables use u, which makes them correlated, and v adds noise to the second only.
        // For draws of unit variance, the variances are 2.25 and 0.81 + 0.25 = 1.06.
        data.SetVal(1, r, 2 + 1.5 * u);
        data.SetVal(2, r, 1 + 0.9 * u + 0.5 * v);
    }
    kro::Matrix::TMatrix cov(2, 2);
    kro::Math2::CalcCovar(&data, &cov, 1, 2, 1, n, 1);
    // The total variance is the trace of the covariance matrix, and it scales each component's
    // share below.
    const double total = cov.GetVal(1, 1) + cov.GetVal(2, 2);
    // GetEigenResult(k, 0) is printed as component k's share of the variance, and (k, 1) and (k,
    // 2) are used as its direction.
    kro::Math2::CalcPrincComp(&data, 1, 2, 1, n, 1);
    using kro::Math2::GetEigenResult;
    // The column means are computed here so that the points can be centred for the scores and the
    // axes.
    double mean[2] = {0, 0};
    for (int r = 1; r <= n; ++r)
        for (int j = 0; j < 2; ++j) mean[j] += data.GetVal(j + 1, r) / n;

    points = NewChart("500 correlated points, principal axes");
    scores = NewChart("the same points as PC1 / PC2 scores");
    points->SetDataColor(clNavy);
    scores->SetDataColor(clNavy);
    for (int r = 1; r <= n; ++r) {
        const double x = data.GetVal(1, r), y = data.GetVal(2, r);
        points->MarkAt(x, y, 1);
        // A score is the dot product of the centred point with component k's direction.
        const double s1 =
            (x - mean[0]) * GetEigenResult(1, 1) + (y - mean[1]) * GetEigenResult(1, 2);
        const double s2 =
            (x - mean[0]) * GetEigenResult(2, 1) + (y - mean[1]) * GetEigenResult(2, 2);
        scores->MarkAt(s1, s2, 1);
    }
    const TColor axis[2] = {clMaroon, clGreen};
    for (int k = 1; k <= 2; ++k) {
        // Two standard deviations of the component each way.
        const double half = 2 * std::sqrt(GetEigenResult(k, 0) * total);
        // For example, a share of 0.9 with a total of 3.3 gives a variance of 2.97, a standard
        // deviation of 1.72 and a half-length of 3.45 along the direction.
        const double dx = half * GetEigenResult(k, 1), dy = half * GetEigenResult(k, 2);
        points->SetDataColor(axis[k - 1]);
        points->SetLineWidth(2);
        points->Line(mean[0] - dx, mean[1] - dy, mean[0] + dx, mean[1] + dy);
    }
    points->SetRange(-3, -3, 7, 5);
    scores->SetRange(-5, -5, 5, 5);
    out << "  principal components: " << GetEigenResult(1, 0) << " and " << GetEigenResult(2, 0)
        << " of the variance\n";
}

void Run(gallery::Context& ctx) {
    std::vector<std::unique_ptr<TDUreza>> charts;
    charts.push_back(Densities(ctx.out));
    charts.push_back(WeibullHistogram(ctx.out));
    // Principal fills both pointers, which are then moved into charts, so the tiles run densities,
    // histogram, points, scores.
    std::unique_ptr<TDUreza> points, scores;
    Principal(ctx.out, points, scores);
    charts.push_back(std::move(points));
    charts.push_back(std::move(scores));
    TBitmap sheet(2 * kW, 2 * kH);
    for (std::size_t i = 0; i < charts.size(); ++i) {
        charts[i]->Repaint();
        sheet.Canvas().Draw(static_cast<int>(i % 2) * kW, static_cast<int>(i / 2) * kH,
                            charts[i]->FrontBuffer());
    }
    const auto png = (ctx.outputDir / "statistics.png").string();
    sheet.SaveToFile(png);
    ctx.out << "  densities, histogram, principal axes and scores -> " << png << "\n";
#ifdef KRO_HAVE_HOST
    if (kro::host::HasDisplay() && !std::getenv("KRO_GALLERY_NO_WINDOW")) {
        ctx.out << "  showing the charts in a window (close it to go on)\n";
        std::vector<TControl*> controls;
        for (auto& c : charts) controls.push_back(c.get());
        kro::host::ShowControls(controls, "kro statistics");
    }
#endif
}

// A namespace-scope Registrar holding the entry's key, its title and Run.
const gallery::Registrar reg({"45-statistics", "Statistics: distributions, draws, components",
                              Run});

}  // namespace
