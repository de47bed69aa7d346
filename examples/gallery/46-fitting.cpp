// Gallery: fitting, spectra and smoothing on the chart - a noisy Gaussian
// peak with its CalcGaussFit curve, an order-4 polynomial and the natural
// spline through a few knots; the magnitude spectrum of two sines in noise
// with the rectangle and the Hamming window on a logarithmic axis; a noisy
// signal with its L = 11 and L = 25 smoothings, and its derivative.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Gallery.h"
#include "kro/chart/DUreza.h"
#include "kro/numerics/Fourier.h"
#include "kro/numerics/Math1.h"
#include "kro/numerics/Math2.h"
#include "kro/numerics/Vector.h"
#include "kro/platform/Bitmap.h"
#include "kro/runtime/Random.h"
#ifdef KRO_HAVE_HOST
#include "kro/host/WindowHost.h"
#endif

namespace {

using namespace kro::DUreza;
using namespace kro::platform;
namespace M2 = kro::Math2;
namespace F = kro::Fourier;

// The four charts are tiled two by two on a sheet of 2 kW by 2 kH in Run.
constexpr int kW = 400, kH = 280;
constexpr double kPi = std::numbers::pi;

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

// Draws f over [lo, hi] as steps + 1 points spaced evenly. Here -1 to 5 in 240 steps gives a
// spacing of 0.025.
template <class F>
void Curve(TDUreza& c, double lo, double hi, int steps, F f) {
    c.MoveTo(lo, f(lo));
    for (int i = 1; i <= steps; ++i) {
        const double x = lo + (hi - lo) * i / steps;
        c.DrawTo(x, f(x));
    }
}

std::unique_ptr<TDUreza> Fits(std::ostream& out) {
    auto c = NewChart("Gaussian fit, order-4 polynomial, natural spline");
    // RandSeed gets a fixed value before GRandom supplies the noise.
    kro::platform::RandSeed = 21;
    M2::TCurveFit peak;
    c->SetDataColor(clNavy);
    // 41 samples run from x = -1 to 5 in steps of 0.15. They follow a peak of height 3 at x = 2,
    // with noise of up to a few percent multiplying each value.
    for (int i = 0; i <= 40; ++i) {
        const double x = -1 + i * 0.15;
        const double y =
            3 * std::exp(-(x - 2) * (x - 2) / 1.5) * (1 + 0.06 * kro::Math1::GRandom());
        peak.EnterStatValue(x, y);
        c->MarkAt(x, y, 4);
    }
    double amplitude, centre, quality, width;
    // The curve below uses amplitude * exp(-(x - centre)^2 / width), the same form the samples
    // were built from, so width is compared with the 1.5 used there.
    peak.CalcGaussFit(amplitude, centre, quality, width);
    std::vector<double> poly;
    double polyQuality = 0;
    peak.CalcPolyFit(4, poly, polyQuality);
    c->SetLineWidth(2);
    c->SetDataColor(clMaroon);
    Curve(*c, -1, 5, 240,
          [&](double x) { return amplitude * std::exp(-(x - centre) * (x - centre) / width); });
    c->SetDataColor(clGreen);
    Curve(*c, -1, 5, 240, [&](double x) {
        double y = 0;
        // This is Horner's rule, with poly[j] taken as the coefficient of x^j. For {1, 2, 3} at x
        // = 2 it goes 3, 3 * 2 + 2 = 8, 8 * 2 + 1 = 17, which equals 1 + 4 + 12. An empty poly
        // gives 0.
        for (std::size_t j = poly.size(); j-- > 0;) y = y * x + poly[j];
        return y;
    });
    // The natural spline through seven knots of the peak.
    M2::TCurveFit knots;
    // The knots are exact peak values with no noise, entered into their own TCurveFit, so they do
    // not mix with the noisy samples.
    c->SetDataColor(clPurple);
    for (double x : {-1.0, 0.2, 1.1, 2.0, 2.9, 3.8, 5.0}) {
        const double y = 3 * std::exp(-(x - 2) * (x - 2) / 1.5);
        knots.EnterStatValue(x, y);
        c->MarkAt(x, y, 2);
    }
    Curve(*c, -1, 5, 240, [&](double x) { return knots.CubicSpline(x); });
    c->SetRange(-1, -0.5, 5, 3.5);
    out << "  Gauss fit: amplitude " << amplitude << ", centre " << centre << ", width " << width
        << " (quality " << quality << "); order 4 quality " << polyQuality << "\n";
    return c;
}

std::unique_ptr<TDUreza> Spectra(std::ostream& out) {
    auto c = NewChart("two sines in noise: rectangle and Hamming window");
    constexpr std::int32_t n = 1024;
    constexpr double dt = 0.001;  // 1 kHz sampling
    kro::platform::RandSeed = 5;
    std::vector<double> signal(n);
    for (std::int32_t j = 0; j < n; ++j)
        signal[static_cast<std::size_t>(j)] = std::sin(2 * kPi * 101.3 * j * dt) +
                                              0.01 * std::sin(2 * kPi * 160.7 * j * dt) +
                                              0.001 * kro::Math1::GRandom();
    const std::pair<F::TFastFourierWgtWin, TColor> windows[] = {{F::fwRectangle, clGray},
                                                                {F::fwHamming, clNavy}};
    F::TFastFourier fft;
    fft.SetNumData(n);
    for (auto [w, colour] : windows) {
        // The samples are entered again on each pass, so both windows transform the same data. The
        // imaginary parts are zero, and index j is 1-based while signal is 0-based.
        for (std::int32_t j = 1; j <= n; ++j) {
            fft.SetRealVal(j, signal[static_cast<std::size_t>(j - 1)]);
            fft.SetImagVal(j, 0);
        }
        fft.SetWgtWin(w);
        fft.Transform();
        c->SetDataColor(colour);
        // The Hamming curve is thicker and drawn second, over the grey rectangle curve.
        c->SetLineWidth(w == F::fwHamming ? 2 : 1);
        c->MoveTo(fft.FreqOfLine(1, dt), fft.GetMagnitude(1));
        for (std::int32_t k = 2; k <= n / 2; ++k)
            c->DrawTo(fft.FreqOfLine(k, dt), fft.GetMagnitude(k));
        out << "  " << (w == F::fwHamming ? "Hamming" : "rectangle") << ": largest magnitude "
            << fft.GetMaxMagni() << "\n";
    }
    // The window must lie above 0 before the axis can turn logarithmic.
    c->SetRange(0, 1e-5, 500, 1);
    c->SetRcYLog(true);
    c->SetRange(0, 1e-5, 500, 1);
    return c;
}

// Fills both out-parameters with new charts. Run moves them into its list afterwards.
void Smoothing(std::ostream& out, std::unique_ptr<TDUreza>& smooth,
               std::unique_ptr<TDUreza>& deriv) {
    constexpr std::int32_t n = 400;
    kro::platform::RandSeed = 11;
    // The vectors are indexed from 1 to n, as the loops below use them.
    kro::Vector::TVector x(n), s11(n), s25(n), d25(n);
    for (std::int32_t i = 1; i <= n; ++i)
        x.SetVal(i, std::sin(i * 0.03) + 0.4 * std::sin(i * 0.11) + 0.15 * kro::Math1::GRandom());
    // All three results come from the same noisy x: two smoothings, with 11 and with 25, and a
    // first derivative with 25.
    M2::PolynomialSmooth(&x, 1, n, &s11, 11);
    M2::PolynomialSmooth(&x, 1, n, &s25, 25);
    M2::FirstDeriv(&x, 1, n, &d25, 25);
    smooth = NewChart("noisy signal, smoothed with L = 11 and L = 25");
    deriv = NewChart("its derivative (L = 25) and the true one");
    smooth->SetDataColor(clSilver);
    // The raw samples are marked in silver first, so the smoothed lines are drawn over them.
    for (std::int32_t i = 1; i <= n; ++i) smooth->MarkAt(i, x.GetVal(i), 1);
    const std::pair<const kro::Vector::TVector*, TColor> lines[] = {{&s11, clGreen},
                                                                    {&s25, clMaroon}};
    for (auto [v, colour] : lines) {
        smooth->SetDataColor(colour);
        smooth->SetLineWidth(2);
        smooth->MoveTo(1, v->GetVal(1));
        for (std::int32_t i = 2; i <= n; ++i) smooth->DrawTo(i, v->GetVal(i));
    }
    smooth->SetRange(0, -2, n, 2);
    deriv->SetDataColor(clGray);
    // This is the exact derivative of the noise-free signal: 0.03 cos(0.03 i) + 0.4 * 0.11
    // cos(0.11 i). Its peak of 0.074 fits inside the range of ±0.1.
    Curve(*deriv, 1, n, n,
          [](double i) { return 0.03 * std::cos(i * 0.03) + 0.044 * std::cos(i * 0.11); });
    deriv->SetDataColor(clNavy);
    deriv->SetLineWidth(2);
    deriv->MoveTo(1, d25.GetVal(1));
    for (std::int32_t i = 2; i <= n; ++i) deriv->DrawTo(i, d25.GetVal(i));
    deriv->SetRange(0, -0.1, n, 0.1);
    out << "  smoothed " << n << " samples with L = 11 and 25, and their derivative\n";
}

void Run(gallery::Context& ctx) {
    std::vector<std::unique_ptr<TDUreza>> charts;
    charts.push_back(Fits(ctx.out));
    charts.push_back(Spectra(ctx.out));
    // Smoothing fills both pointers, which are then moved into charts, giving the tile order fits,
    // spectra, smoothed, derivative.
    std::unique_ptr<TDUreza> smooth, deriv;
    Smoothing(ctx.out, smooth, deriv);
    charts.push_back(std::move(smooth));
    charts.push_back(std::move(deriv));
    TBitmap sheet(2 * kW, 2 * kH);
    for (std::size_t i = 0; i < charts.size(); ++i) {
        charts[i]->Repaint();
        sheet.Canvas().Draw(static_cast<int>(i % 2) * kW, static_cast<int>(i / 2) * kH,
                            charts[i]->FrontBuffer());
    }
    const auto png = (ctx.outputDir / "fitting.png").string();
    sheet.SaveToFile(png);
    ctx.out << "  fits, spectra, smoothings and derivative -> " << png << "\n";
#ifdef KRO_HAVE_HOST
    if (kro::host::HasDisplay() && !std::getenv("KRO_GALLERY_NO_WINDOW")) {
        ctx.out << "  showing the charts in a window (close it to go on)\n";
        std::vector<TControl*> controls;
        for (auto& c : charts) controls.push_back(c.get());
        kro::host::ShowControls(controls, "kro fitting");
    }
#endif
}

// A namespace-scope Registrar holding the entry's key, its title and Run.
const gallery::Registrar reg({"46-fitting", "Fitting, spectra and smoothing", Run});

}  // namespace
