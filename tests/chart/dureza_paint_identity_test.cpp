// The picture of the item list does not depend on how fast it is drawn:
// line strips, lines and marks (the items a chart holds by the million)
// equal a plain drawing of the same R2M pixels with the canvas' own
// primitives, and a varied chart of every kind keeps its pinned picture.
#include <cstdint>
#include <random>

#include "chart/PaintFixture.h"

namespace kro::DUreza::test {
namespace {

using platform::TBitmap;
using platform::TCanvas;

// The items of the reference drawing, in list order.
struct TRefItem {
    enum Kind { Move, LineTo, Line, Mark } kind;
    double x, y, x2 = 0, y2 = 0;
    TColor color = 0;
    std::uint8_t mark = 0;
};

// Strips (with colour changes inside them, points past every edge and runs
// of points on one pixel), short and degenerate lines, and marks of every
// pixel kind, some cut by the edges.
std::vector<TRefItem> RandomItems(double loX, double hiX, double loY, double hiY, bool logY) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-0.2, 1.2), d(-0.01, 0.01), unit(0, 1);
    const TColor colours[] = {kRed, kGreen, kBlue, kYellow, 0x123456};
    auto X = [&](double t) { return loX + t * (hiX - loX); };
    auto Y = [&](double t) { return logY ? loY * std::pow(hiY / loY, t) : loY + t * (hiY - loY); };
    std::vector<TRefItem> items;
    for (int s = 0; s < 12; ++s) {
        double tx = u(rng), ty = u(rng);
        items.push_back({TRefItem::Move, X(tx), Y(ty)});
        const int n = 50 + static_cast<int>(unit(rng) * 400);
        TColor col = colours[s % 5];
        for (int i = 0; i < n; ++i) {
            if (unit(rng) < 0.02) col = colours[static_cast<int>(unit(rng) * 5) % 5];
            const double step = unit(rng) < 0.3 ? 0.0004 : 0.03;  // often the same pixel
            tx += d(rng) * step * 100;
            ty += d(rng) * step * 100;
            items.push_back({TRefItem::LineTo, X(tx), Y(ty), 0, 0, col});
        }
    }
    for (int i = 0; i < 600; ++i) {
        const double tx = u(rng), ty = u(rng);
        const double w = i % 7 == 0 ? 0 : d(rng);  // some on one pixel
        items.push_back({TRefItem::Line, X(tx), Y(ty), X(tx + w), Y(ty + w * 3), colours[i % 5]});
    }
    for (int i = 0; i < 900; ++i) {
        const auto mark = static_cast<std::uint8_t>(i % 30 < 26 ? i % 30 : 40 + i % 8);
        items.push_back({TRefItem::Mark, X(u(rng)), Y(u(rng)), 0, 0, colours[i % 5], mark});
    }
    return items;
}

void AddItems(TDUreza& c, const std::vector<TRefItem>& items) {
    for (const TRefItem& it : items) {
        c.SetDataColor(it.color);
        switch (it.kind) {
            case TRefItem::Move:
                c.MoveTo(it.x, it.y);
                break;
            case TRefItem::LineTo:
                c.DrawTo(it.x, it.y);
                break;
            case TRefItem::Line:
                c.Line(it.x, it.y, it.x2, it.y2);
                break;
            case TRefItem::Mark:
                c.MarkAt(it.x, it.y, it.mark);
                break;
        }
    }
}

// The data area drawn item by item with MoveTo/LineTo and SetPixel.
TBitmap Reference(TDUreza& c, const std::vector<TRefItem>& items) {
    const int w = c.DataBmp().GetWidth(), h = c.DataBmp().GetHeight();
    TBitmap bmp(w, h);
    TCanvas& cv = bmp.Canvas();
    cv.Pen().SetColor(c.GetScaleColor());
    cv.Brush().SetColor(c.GetChartColor());
    cv.Rectangle(0, 0, w, h);
    auto px = [&](double x, double y) {
        std::int32_t a, b;
        c.R2M(x, y, a, b);
        return platform::TPoint{a - c.GetLRim(), b - c.GetTRim()};
    };
    for (const TRefItem& it : items) {
        const platform::TPoint p = px(it.x, it.y);
        cv.Pen().SetColor(it.color);
        switch (it.kind) {
            case TRefItem::Move:
                cv.MoveTo(p.X, p.Y);
                break;
            case TRefItem::LineTo:
                cv.LineTo(p.X, p.Y);
                break;
            case TRefItem::Line: {
                const platform::TPoint q = px(it.x2, it.y2);
                if (p == q) {
                    cv.SetPixel(p.X, p.Y, it.color);
                } else {
                    cv.MoveTo(p.X, p.Y);
                    cv.LineTo(q.X, q.Y);
                }
                break;
            }
            case TRefItem::Mark:
                if (it.mark == 0 || it.mark >= 40) {
                    cv.SetPixel(p.X, p.Y, it.color);
                    break;
                }
                for (int r = 0; r < 7; ++r)
                    for (int k = 0; k < 7; ++k)
                        if (MarkPatternRow(it.mark, r) & (0x40 >> k))
                            cv.SetPixel(p.X - 3 + k, p.Y - 3 + r, it.color);
                break;
        }
    }
    cv.Pen().SetColor(c.GetScaleColor());
    cv.Brush().SetStyle(platform::bsClear);
    cv.Rectangle(0, 0, c.GetWidth() - c.GetLRim() - c.GetRRim(),
                 c.GetHeight() - c.GetTRim() - c.GetBRim());
    return bmp;
}

TEST_F(ChartPaint, StripsLinesAndMarksEqualAPlainDrawingOfTheirPixels) {
    struct Case {
        const char* name;
        double loX, hiX, loY, hiY;
        bool logY;
    } cases[] = {
        {"linear", 0, 10, -1, 1, false},
        {"x reversed", 10, 0, -1, 1, false},
        {"log y", 0, 10, 1e-3, 1e4, true},
        {"tiny range far from zero", 1e10, 1e10 + 1e-3, -2e-7, -1e-7, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TDUreza c;
        c.SetXLabType(ftNoScales);
        c.SetYLabType(ftNoScales);
        c.SetBounds(0, 0, 420, 300);
        c.SetAutoRedraw(false);
        c.SetRange(k.loX, k.loY, k.hiX, k.hiY);
        if (k.logY) c.SetRcYLog(true);
        const auto items = RandomItems(k.loX, k.hiX, k.loY, k.hiY, k.logY);
        AddItems(c, items);
        c.Repaint();
        const TBitmap ref = Reference(c, items);
        EXPECT_TRUE(kro::test::SamePixels(c.DataBmp(), ref));
        // Drawn in two parts, the picture is the same.
        c.ClearGraf();
        const std::size_t half = items.size() / 2;
        AddItems(c, {items.begin(), items.begin() + static_cast<std::ptrdiff_t>(half)});
        c.ShowGraf();
        AddItems(c, {items.begin() + static_cast<std::ptrdiff_t>(half), items.end()});
        c.ShowGrafNewOnly();
        EXPECT_TRUE(kro::test::SamePixels(c.DataBmp(), ref));
    }
}

std::uint64_t Fingerprint(const TBitmap& b) {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x) {
            h ^= static_cast<std::uint32_t>(b.GetPixel(x, y));
            h *= 1099511628211ull;
        }
    return h;
}

// Every item kind but text (whose glyphs belong to the installed fonts),
// with dashed and wide pens, far points, relative moves, hidden classes,
// reversed and logarithmic axes, a dotted grid, and the second half drawn
// by ShowGrafNewOnly. The fingerprints were taken from the straightforward
// drawing; a change of the picture shows here first, and is only right
// when the change was meant.
TEST_F(ChartPaint, VariedChartKeepsItsPinnedPicture) {
    struct Case {
        const char* name;
        bool logX, reverseY;
        std::uint64_t full;
    } cases[] = {
        {"linear", false, false, 0x54c429fb1ef3d9b7ull},
        {"log x, y reversed", true, true, 0xdc818d438811378full},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TDUreza c;
        c.SetXLabType(ftNoScales);
        c.SetYLabType(ftNoScales);
        c.SetBounds(0, 0, 330, 250);
        c.SetAutoRedraw(false);
        c.SetGridStyle(gsDotLines);
        c.SetGridDx(k.logX ? 0 : 1.5);
        c.SetGridDy(2);
        if (k.reverseY)
            c.SetRange(k.logX ? 0.1 : 0, 10, k.logX ? 100 : 10, 0);
        else
            c.SetRange(k.logX ? 0.1 : 0, 0, k.logX ? 100 : 10, 10);
        c.SetRcXLog(k.logX);
        auto X = [&](double t) { return k.logX ? 0.1 * std::pow(1000.0, t / 10) : t; };
        std::mt19937 rng(9);
        std::uniform_real_distribution<double> u(0, 10);
        auto addPart = [&](int part) {
            c.SetDataColor(part ? kBlue : kRed);
            c.SetPenStyle(part ? platform::psDot : platform::psSolid);
            c.SetLineWidth(part ? 1 : 3);
            c.MoveTo(X(1), 1 + part);
            for (int i = 0; i < 300; ++i) c.DrawTo(X(1 + i * 0.03), 1 + part + std::sin(i * 0.2));
            c.SetPenStyle(platform::psSolid);
            c.SetLineWidth(1);
            c.DrawTo(X(5), 1e9);  // far above
            c.DrawTo(X(8), 3);
            c.Line(X(-1e8), -5e7, X(9), 9);
            c.MoveToRelPix(5, -7);
            c.DrawToRelPix(-30, 12);
            c.SetDataColor(kGreen);
            for (int m = 0; m < 48; ++m) c.MarkAt(X(u(rng)), u(rng), static_cast<std::uint8_t>(m));
            c.SetFillColor(kYellow);
            c.Rectangle(X(2), 6, X(3), 7);
            c.RectFrame(X(6), 6, X(7.5), 8, part ? rbEngraved : rbRaised, kBlack, kWhite);
            c.Bar3D(X(4), 0, X(5), 4, 8, part ? 120 : 45);
            c.Ellipse(X(8), 8, 0.5, 1);
            c.SetClassDefault(7);
            c.Line(X(0), 0, X(10), 10);  // hidden
            c.SetClassDefault(0);
        };
        c.SetClassVisib(7, false);
        addPart(0);
        c.ShowGraf();
        addPart(1);
        c.ShowGrafNewOnly();
        const std::uint64_t incremental = Fingerprint(c.DataBmp());
        c.Repaint();
        EXPECT_EQ(Fingerprint(c.DataBmp()), incremental);
        EXPECT_EQ(Fingerprint(c.DataBmp()), k.full) << std::hex << Fingerprint(c.DataBmp());
    }
}

}  // namespace
}  // namespace kro::DUreza::test
