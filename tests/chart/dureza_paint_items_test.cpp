// Painting items: the pixel rules of every kind, line strips, classes,
// relative moves and far coordinates.
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "chart/PaintFixture.h"

namespace kro::DUreza::test {
namespace {

using kro::test::Count;
using kro::test::PixelsOf;

TEST_F(ChartPaint, LongStripIsOneUnbrokenLineWithoutItsEndPixel) {
    TPixelChart c;
    c.MoveTo(10, 10);
    for (int i = 1; i <= 250; ++i) c.DrawTo(10 + i * 0.4, 10);  // ends at x = 110
    c.Repaint();
    for (int x = 10; x < 110; ++x) ASSERT_EQ(c.DataPixel(x, 10), kRed) << x;
    EXPECT_EQ(c.DataPixel(110, 10), kWhite);
    EXPECT_EQ(Count(c.DataBmp(), kRed), 100);
}

TEST_F(ChartPaint, DashedStripKeepsItsPatternAcrossRepeatedPixels) {
    // Points on one pixel are dropped only from solid strips; a dashed strip
    // of the same points gives the same dashes as one drawn point by point.
    TPixelChart a, b;
    a.SetPenStyle(platform::psDash);
    b.SetPenStyle(platform::psDash);
    a.MoveTo(10, 10);
    b.MoveTo(10, 10);
    for (int i = 1; i <= 150; ++i) a.DrawTo(10 + i, 10);
    for (int i = 1; i <= 150; ++i) {
        b.DrawTo(10 + i, 10);
        b.DrawTo(10 + i, 10);
    }
    a.Repaint();
    b.Repaint();
    // b's 300 points flush at 200 points (at x = 109), a's at x = 160 and
    // never before: the first 99 pixels agree, and both are dashed.
    for (int x = 10; x < 109; ++x) ASSERT_EQ(a.DataPixel(x, 10), b.DataPixel(x, 10)) << x;
    EXPECT_EQ(a.DataPixel(28, 10), kWhite);
    EXPECT_EQ(a.DataPixel(10, 10), kRed);
}

// A colour change in the middle of a strip ends the polyline gathered so
// far in its own colour, whatever the pen (thin strips are written
// directly, wide and dashed ones go through polylines).
TEST_F(ChartPaint, StripChangesColourWhereItsPenChanges) {
    const struct {
        const char* name;
        platform::TPenStyle style;
        std::uint8_t width;
    } cases[] = {{"thin", platform::psSolid, 1},
                 {"wide", platform::psSolid, 3},
                 {"dashed", platform::psDash, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TPixelChart c;
        c.SetPenStyle(k.style);
        c.SetLineWidth(k.width);
        c.MoveTo(10, 10);
        for (int x = 12; x <= 60; x += 2) c.DrawTo(x, 10);
        c.SetDataColor(kBlue);
        for (int x = 62; x <= 110; x += 2) c.DrawTo(x, 10);
        c.Repaint();
        // Dashes start again with the new polyline: 18 pixels on from x = 60.
        EXPECT_EQ(c.DataPixel(20, 10), kRed);
        EXPECT_EQ(c.DataPixel(70, 10), kBlue);
        EXPECT_EQ(Count(c.DataBmp(), kBlue, {0, 0, 55, 112}), 0);
        EXPECT_EQ(Count(c.DataBmp(), kRed, {65, 0, 180, 112}), 0);
        EXPECT_GT(Count(c.DataBmp(), kRed), 20);
    }
}

TEST_F(ChartPaint, InvisibleClassIsSkippedWithItsMove) {
    TPixelChart c;
    c.MoveTo(10, 10);
    c.SetClassDefault(5);
    c.MoveTo(100, 100);  // would start the strip elsewhere if it counted
    c.MarkAt(120, 50, 9);
    c.SetClassDefault(0);
    c.DrawTo(20, 10);
    c.SetClassVisib(5, false);
    c.Repaint();
    EXPECT_EQ(Count(c.DataBmp(), kRed), 10);
    EXPECT_EQ(c.DataPixel(10, 10), kRed);
    EXPECT_EQ(c.DataPixel(19, 10), kRed);
    c.SetClassVisib(5, true);
    EXPECT_EQ(c.DataPixel(120, 50), kRed);
    EXPECT_EQ(c.DataPixel(10, 10), kWhite);  // the strip now starts at (100, 100)
}

TEST_F(ChartPaint, DegenerateItemsDrawOnePixel) {
    struct Case {
        const char* name;
        void (*add)(TDUreza&);
    } cases[] = {
        {"line", [](TDUreza& c) { c.Line(40.1, 30, 40.3, 30.2); }},
        {"rectangle", [](TDUreza& c) { c.Rectangle(40.1, 30, 40.3, 30.2); }},
        {"ellipse", [](TDUreza& c) { c.Ellipse(40, 30, 0.2, 0.2); }},
        {"mark 0", [](TDUreza& c) { c.MarkAt(40, 30, 0); }},
        {"mark 44", [](TDUreza& c) { c.MarkAt(40, 30, 44); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TPixelChart c;
        k.add(c);
        c.Repaint();
        EXPECT_EQ(PixelsOf(c.DataBmp(), kRed), (std::vector<platform::TPoint>{{40, 82}}));
    }
}

TEST_F(ChartPaint, RectanglesIncludeTheirLastRowAndColumn) {
    TPixelChart c;
    c.SetFillColor(kGreen);
    c.Rectangle(20, 10, 10, 20);  // corners in any order
    c.SetFillTransparent(true);
    c.Rectangle(40, 10, 50, 20);
    c.Repaint();
    const auto& d = c.DataBmp();
    EXPECT_EQ(kro::test::Ascii(d, {9, 91, 22, 104}, {kWhite, kRed, kGreen}, ".#g"),
              ".............\n"
              ".###########.\n"
              ".#ggggggggg#.\n"
              ".#ggggggggg#.\n"
              ".#ggggggggg#.\n"
              ".#ggggggggg#.\n"
              ".#ggggggggg#.\n"
              ".#ggggggggg#.\n"
              ".#ggggggggg#.\n"
              ".#ggggggggg#.\n"
              ".#ggggggggg#.\n"
              ".###########.\n"
              ".............");
    EXPECT_EQ(c.DataPixel(50, 20), kRed);
    EXPECT_EQ(c.DataPixel(45, 15), kWhite);  // transparent inside
}

TEST_F(ChartPaint, RelativeLinesIncludeTheirEndPixel) {
    TPixelChart c;
    c.MoveTo(10, 10);
    c.DrawToRelPix(5, 0);
    c.MoveToRelPix(0, -3);  // pixels: up on the screen
    c.DrawToRelPix(0, -2);
    c.Repaint();
    EXPECT_EQ(PixelsOf(c.DataBmp(), kRed), (std::vector<platform::TPoint>{{15, 97},
                                                                          {15, 98},
                                                                          {15, 99},
                                                                          {10, 102},
                                                                          {11, 102},
                                                                          {12, 102},
                                                                          {13, 102},
                                                                          {14, 102},
                                                                          {15, 102}}));
}

TEST_F(ChartPaint, LineContinuesTheStripFromItsEnd) {
    TPixelChart c;
    c.Line(10, 10, 20, 10);
    c.DrawTo(20, 15);
    c.Repaint();
    EXPECT_EQ(c.DataPixel(20, 10), kRed);  // the strip's first pixel
    EXPECT_EQ(c.DataPixel(20, 14), kRed);
    EXPECT_EQ(Count(c.DataBmp(), kRed), 15);
}

TEST_F(ChartPaint, BarFacesFollowTheAngle) {
    struct Case {
        std::int32_t angle;
        platform::TPoint faceInside, faceOutside;
    } cases[] = {
        {45, {43, 50}, {17, 50}},   // faces up and to the right
        {135, {17, 50}, {43, 50}},  // up and to the left
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.angle);
        TPixelChart c;
        c.SetFillColor(kGreen);
        c.Bar3D(20, 20, 40, 60, 10, k.angle);  // front 20..40 x 52..92
        c.Repaint();
        const auto& d = c.DataBmp();
        EXPECT_EQ(d.GetPixel(30, 70), kGreen);
        EXPECT_EQ(d.GetPixel(20, 92), kRed);  // front corners included
        EXPECT_EQ(d.GetPixel(40, 92), kRed);
        EXPECT_EQ(d.GetPixel(30, 48), kGreen);  // top face above the front
        EXPECT_EQ(d.GetPixel(30, 44), kWhite);  // beyond the depth of 7 pixels
        EXPECT_EQ(d.GetPixel(k.faceInside.X, k.faceInside.Y), kGreen);
        EXPECT_EQ(d.GetPixel(k.faceOutside.X, k.faceOutside.Y), kWhite);
    }
}

TEST_F(ChartPaint, FrameStylesColourTheirCorners) {
    // The frame from (10, 10) to (30, 30): pixel corners bottom-left
    // (10, 102) and top-right (30, 82). Sample: the four corners, then the
    // middles of left, top, right and bottom side, then one pixel inside
    // the top-left corner.
    struct Case {
        TRFrameStyle style;
        const char* colours;
    } cases[] = {
        {rbLowered, "SSHH SSHH g"},
        {rbRaised, "HHSS HHSS g"},
        {rbEmbossed, "HHSS HHSS S"},
        {rbEngraved, "SSHH SSHH H"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.style);
        TPixelChart c;
        c.SetFillColor(kGreen);
        c.RectFrame(10, 10, 30, 30, k.style, kBlue, kYellow);
        c.Repaint();
        const platform::TPoint at[] = {{10, 102}, {10, 82}, {30, 82},  {30, 102}, {10, 92},
                                       {20, 82},  {30, 92}, {20, 102}, {11, 83}};
        std::string got;
        for (int i = 0; i < 9; ++i) {
            if (i == 4 || i == 8) got += ' ';
            const TColor p = c.DataBmp().GetPixel(at[i].X, at[i].Y);
            got += p == kBlue ? 'S' : p == kYellow ? 'H' : p == kGreen ? 'g' : '?';
        }
        EXPECT_EQ(got, k.colours);
    }
}

TEST_F(ChartPaint, EllipseFitsItsBoxAndFlatOnesAreLines) {
    TPixelChart c;
    c.SetFillColor(kGreen);
    c.Ellipse(40, 50, 10, 5);   // box 30..50 x 57..67, exclusive
    c.Ellipse(100, 50, 10, 0);  // flat: a line 90..110
    c.Repaint();
    const auto box = kro::test::BoundingBox(c.DataBmp());
    EXPECT_EQ(c.DataPixel(40, 50), kGreen);
    EXPECT_EQ(c.DataPixel(30, 50), kRed);
    EXPECT_EQ(c.DataPixel(49, 50), kRed);
    EXPECT_EQ(c.DataPixel(50, 50), kWhite);
    EXPECT_EQ(c.DataPixel(89, 50), kWhite);
    for (int x = 90; x <= 110; ++x) ASSERT_EQ(c.DataPixel(x, 50), kRed) << x;
    (void)box;
}

TEST_F(ChartPaint, TextItemsAreAlignedOnTheirPoint) {
    struct Case {
        platform::TAlignment align;
        int minLeft, maxLeft, minRight, maxRight;
    } cases[] = {
        {platform::taLeftJustify, 90, 92, 95, 140},
        {platform::taRightJustify, 40, 89, 88, 90},
        {platform::taCenter, 60, 89, 91, 120},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.align);
        TPixelChart c;
        c.SetTextAlignment(k.align);
        c.Text(90, 56, 12, "HHHH");
        c.Repaint();
        const auto pts = PixelsOf(c.DataBmp(), kRed);
        ASSERT_FALSE(pts.empty());
        int l = 1000, r = -1, t = 1000, b = -1;
        for (auto p : pts)
            l = std::min(l, p.X), r = std::max(r, p.X), t = std::min(t, p.Y), b = std::max(b, p.Y);
        EXPECT_GE(l, k.minLeft);
        EXPECT_LE(l, k.maxLeft);
        EXPECT_GE(r, k.minRight);
        EXPECT_LE(r, k.maxRight);
        EXPECT_LE(t, 56);  // vertically centred on the point
        EXPECT_GE(b, 56);
    }
}

TEST_F(ChartPaint, TextBackgroundFollowsTheStyle) {
    TPixelChart c;
    c.SetTextBkColor(kYellow);
    c.Text(90, 56, 12, "x");
    c.Repaint();
    EXPECT_EQ(Count(c.DataBmp(), kYellow), 0);
    c.SetTextBkStyle(tbSolid);
    EXPECT_GT(Count(c.DataBmp(), kYellow), 20);
}

// Zoomed far in, a line to a point far outside keeps its slope: its visible
// part is cut out in floating point instead of bending towards a clamped end.
TEST_F(ChartPaint, FarLinesKeepTheirSlope) {
    struct Case {
        const char* name;
        void (*add)(TDUreza&);
    } cases[] = {
        {"line", [](TDUreza& c) { c.Line(20, 20, 20 + 2e7, 20 + 1e7); }},
        {"strip",
         [](TDUreza& c) {
             c.MoveTo(20, 20);
             c.DrawTo(20 + 2e7, 20 + 1e7);
             c.DrawTo(20 + 2e7, 20 - 1e7);
         }},
        {"both ends far", [](TDUreza& c) { c.Line(20 - 2e7, 20 - 1e7, 20 + 2e7, 20 + 1e7); }},
        {"relative",
         [](TDUreza& c) {
             c.MoveTo(20, 20);
             c.DrawToRelPix(2000000000, -1000000000);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TPixelChart c;
        k.add(c);
        c.Repaint();
        // Slope 1/2: every second column one row up.
        for (int x = 20; x <= 170; x += 10)
            EXPECT_EQ(c.DataBmp().GetPixel(x, 92 - (x - 20) / 2), kRed) << x;
    }
}

// Points so far out that their own rounding error spans many pixels (a
// line "across everything" from -1e30 to 1e30, a spike to 1e25) still draw
// what the same lines with nearer ends draw.
TEST_F(ChartPaint, VeryFarPointsDrawLikeNearOnes) {
    struct Case {
        const char* name;
        void (*add)(TDUreza&, double far);
    } cases[] = {
        {"spike up and back",
         [](TDUreza& c, double f) {
             c.MoveTo(20, 20);
             c.DrawTo(30, f);
             c.DrawTo(40, 20);
         }},
        {"horizontal line", [](TDUreza& c, double f) { c.Line(-f, 50, 3 * f, 50); }},
        {"horizontal strip",
         [](TDUreza& c, double f) {
             c.MoveTo(-f, 30);
             c.DrawTo(3 * f, 30);
         }},
        {"vertical line", [](TDUreza& c, double f) { c.Line(70, 2 * f, 70, -f); }},
        {"diagonal from the far end", [](TDUreza& c, double f) { c.Line(f, f, 30, 20); }},
        {"strip out and back",
         [](TDUreza& c, double f) {
             c.MoveTo(10, 10);
             c.DrawTo(f, f);
             c.DrawTo(100, 10);
         }},
        {"diagonal with both ends far", [](TDUreza& c, double f) { c.Line(-f, -f, f, f); }},
        {"slope -3/7 with both ends far, through the middle",
         [](TDUreza& c, double f) {
             c.SetRange(-90, -56, 90, 56);
             c.MoveTo(-7 * f, 3 * f);
             c.DrawTo(7 * f, -3 * f);
         }},
        {"axes of very different units, level on the screen",
         [](TDUreza& c, double f) {
             c.SetRange(0, 0, 1, 1e22);
             // Slope -1.01 in world units is flat in pixels here.
             c.Line(0.5 - f / 180, 5e21 + 1.01 * f / 180, 0.5, 5e21);
         }},
        {"strip from a far start",
         [](TDUreza& c, double f) {
             c.MoveTo(-f, -f);
             c.DrawTo(100, 50);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TPixelChart nearChart;
        k.add(nearChart, 1e9);
        nearChart.Repaint();
        ASSERT_GT(Count(nearChart.DataBmp(), kRed), 40);
        for (double f : {1e20, 1e25, 1e30, 1e300}) {
            SCOPED_TRACE(f);
            TPixelChart c;
            k.add(c, f);
            c.Repaint();
            EXPECT_TRUE(kro::test::SamePixels(nearChart.DataBmp(), c.DataBmp()));
        }
    }
}

TEST_F(ChartPaint, BlackAndWhiteDrawsItemsInBlackOnWhite) {
    TPixelChart c;
    c.SetFillColor(kGreen);
    c.Rectangle(10, 10, 30, 30);
    c.MarkAt(60, 60, 9);
    c.SetBlackWhite(true);
    c.Repaint();
    EXPECT_EQ(Count(c.DataBmp(), kRed), 0);
    EXPECT_EQ(Count(c.DataBmp(), kGreen), 0);
    EXPECT_EQ(c.DataPixel(10, 10), kBlack);
    EXPECT_EQ(c.DataPixel(20, 20), kWhite);
    EXPECT_EQ(c.DataPixel(60, 60), kBlack);
}

}  // namespace
}  // namespace kro::DUreza::test

namespace kro::DUreza::test {
namespace {

// The painter's double-precision mapping must give R2M's pixels exactly,
// half-pixel ties (rounded to even) and far values included.
TEST(ChartPaintMapping, MapperGivesTheR2MPixels) {
    struct Case {
        const char* name;
        TRange range;
        bool logX, logY;
    } cases[] = {
        {"pixel units", {0, 0, 180, 112}, false, false},
        {"odd window", {-3.7, 1e-3, 11.1, 2e-3}, false, false},
        {"logarithmic", {1e-2, 1, 1e5, 1e9}, true, true},
        {"narrow window far from zero", {1e10, -2e-7, 1e10 + 1e-3, -1e-7}, false, false},
    };
    std::mt19937 rng(5);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TChartFrame f;
        const TMapping m = ComputeMapping(f, k.range, k.logX, k.logY);
        const TPointMapper mapper(m);
        const double lo = static_cast<double>(k.range.LoX), hi = static_cast<double>(k.range.HiX);
        const double ylo = static_cast<double>(k.range.LoY), yhi = static_cast<double>(k.range.HiY);
        std::uniform_real_distribution<double> u(-0.5, 1.5);
        for (int i = 0; i < 20000; ++i) {
            double x = lo + (hi - lo) * u(rng), y = ylo + (yhi - ylo) * u(rng);
            if (i % 4 == 0) x = lo + (hi - lo) * (std::floor(u(rng) * 180) + 0.5) / 180;  // ties
            if (i % 97 == 0) x = 1e12 * u(rng), y = -1e15 * u(rng);                       // far
            std::int32_t px, py;
            R2M(m, x, y, px, py);
            const TMappedPoint p = mapper.Map(x, y);
            ASSERT_EQ(p.X, std::clamp(px, -kCanvasLimit, kCanvasLimit)) << x;
            ASSERT_EQ(p.Y, std::clamp(py, -kCanvasLimit, kCanvasLimit)) << y;
            ASSERT_EQ(p.Far, px != p.X || py != p.Y);
        }
    }
}

TEST(ChartPaintMapping, ClipKeepsTheSlope) {
    long double ax = 0, ay = 0, bx = 4e9L, by = 2e9L;
    ASSERT_TRUE(ClipSegment(ax, ay, bx, by, {-10, -10, 100, 100}));
    EXPECT_EQ(ax, 0);
    EXPECT_EQ(bx, 100);
    EXPECT_EQ(by, 50);
    long double cx = -1e9L, cy = 200, dx = 1e9L, dy = 200;
    EXPECT_FALSE(ClipSegment(cx, cy, dx, dy, {-10, -10, 100, 100}));
    // Ends far beyond the precision of the box: the cut lands on the edges.
    long double fx = -1e30L, fy = 40, gx = 1e30L, gy = 40;
    ASSERT_TRUE(ClipSegment(fx, fy, gx, gy, {-10, -10, 100, 100}));
    EXPECT_EQ(fx, -10);
    EXPECT_EQ(gx, 100);
    EXPECT_EQ(fy, 40);
    EXPECT_EQ(gy, 40);
    // Ends in pixels (relative moves) far out stay on their line too.
    TChartFrame frame;
    const TPointMapper mapper(ComputeMapping(frame, {-1, -1, 1, 1}, false, false));
    long double px, py, qx, qy;
    ASSERT_TRUE(mapper.ClipFar(TPointMapper::FromPixels(-1e24, -3e23),
                               TPointMapper::FromPixels(1e24, 3e23), {-100, -100, 100, 100}, px, py,
                               qx, qy));
    EXPECT_NEAR(px, -100, 1e-9);
    EXPECT_NEAR(py, -30, 1e-9);
    EXPECT_NEAR(qx, 100, 1e-9);
    EXPECT_NEAR(qy, 30, 1e-9);
    long double nx = std::numeric_limits<long double>::quiet_NaN(), ny = 0, ex = 5, ey = 5;
    EXPECT_FALSE(ClipSegment(nx, ny, ex, ey, {-10, -10, 100, 100}));
}

}  // namespace
}  // namespace kro::DUreza::test
