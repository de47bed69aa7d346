// The chart's pictures: the face with shadow and title, the data area with
// background, frame and grid, the background image, repainting on changes.
#include <fstream>
#include <set>

#include "chart/PaintFixture.h"
#include "kro/platform/Forms.h"
#include "support/TempDir.h"

namespace kro::DUreza::test {
namespace {

using kro::test::Count;
using platform::ColorToRGB;

TEST_F(ChartPaint, FaceDataAreaAndFrame) {
    TPixelChart c;
    c.SetWindColor(kGreen);
    c.SetChartColor(kYellow);
    c.Repaint();
    EXPECT_EQ(c.DataBmp().GetWidth(), 181);
    EXPECT_EQ(c.DataBmp().GetHeight(), 113);
    EXPECT_EQ(c.Screen(5, 5), kGreen);
    EXPECT_EQ(c.Screen(239, 159), kGreen);
    EXPECT_EQ(c.Screen(140, 70), kYellow);
    // The frame runs round the mapped area; the area's far border pixels
    // (where HiX and LoY lie) keep the border of the background fill.
    for (auto [x, y] : {std::pair{50, 70}, {229, 70}, {230, 70}, {140, 16}, {140, 127}, {140, 128}})
        EXPECT_EQ(c.Screen(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(c.Screen(228, 70), kYellow);
    EXPECT_EQ(c.Screen(49, 70), kGreen);
    EXPECT_EQ(c.Screen(231, 70), kGreen);
}

TEST_F(ChartPaint, ShadowStylesAndOutline) {
    struct Case {
        TShadowStyle style;
        TColor belowTheSlant;  // pixel (234, 4)
    } cases[] = {{ssFlying, kYellow}, {ssBox, kBlue}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.style);
        TPixelChart c;
        c.SetShadowColor(kBlue);
        c.SetShadowBakColor(kYellow);
        c.SetRc3DRim(8);
        c.SetShadowStyle(k.style);
        c.Repaint();
        EXPECT_EQ(c.Screen(236, 1), kYellow);  // above the shadow's slant
        EXPECT_EQ(c.Screen(236, 80), kBlue);
        EXPECT_EQ(c.Screen(120, 156), kBlue);
        EXPECT_EQ(c.Screen(2, 157), kYellow);
        EXPECT_EQ(c.Screen(234, 4), k.belowTheSlant);
        // The black outline of the face.
        for (auto [x, y] : {std::pair{0, 0}, {0, 100}, {232, 100}, {100, 152}, {100, 0}})
            EXPECT_EQ(c.Screen(x, y), kBlack) << x << "," << y;
        // The data area shrinks by the shadow.
        EXPECT_EQ(c.DataBmp().GetWidth(), 173);
    }
}

TEST_F(ChartPaint, TitleIsRightAlignedAboveTheDataArea) {
    TPixelChart c;
    c.Font().SetColor(kRed);
    c.SetCaption("Title");
    int r = -1, b = -1, l = 1000;
    for (int y = 0; y < 40; ++y)
        for (int x = 60; x < 240; ++x)
            if (c.Screen(x, y) == kRed) r = std::max(r, x), b = std::max(b, y), l = std::min(l, x);
    ASSERT_GE(r, 0);
    EXPECT_LE(r, 229);
    EXPECT_GE(r, 224);
    EXPECT_LT(b, 16);
    EXPECT_GT(l, 150);
}

TEST_F(ChartPaint, GridAtFixedSpacing) {
    TPixelChart c;
    c.SetGridColor(kBlue);
    c.SetGridDx(30);
    c.SetGridStyle(gsVertLines);
    for (int x = 30; x <= 150; x += 30) {
        EXPECT_EQ(c.DataBmp().GetPixel(x, 50), kBlue) << x;
        EXPECT_EQ(c.DataBmp().GetPixel(x + 1, 50), kWhite) << x;
    }
    EXPECT_EQ(Count(c.DataBmp(), kBlue, {0, 1, 181, 2}), 6);  // 30..180 on one row

    c.SetGridDy(28);
    c.SetGridStyle(gsHorizDotLines);
    EXPECT_EQ(Count(c.DataBmp(), kBlue, {30, 50, 31, 51}), 0);  // no vertical lines
    const int dots = Count(c.DataBmp(), kBlue, {0, 84, 181, 85});
    EXPECT_GT(dots, 60);
    EXPECT_LT(dots, 120);

    c.SetGridStyle(gsPoints);
    EXPECT_EQ(c.DataBmp().GetPixel(30, 84), kBlue);
    EXPECT_EQ(c.DataBmp().GetPixel(31, 84), kWhite);
    EXPECT_EQ(c.DataBmp().GetPixel(30, 83), kWhite);
    // 7 x 5 crossings; the frame covers those on its left column and top
    // row (its far sides lie inside the area, one pixel short of 180 and 112).
    EXPECT_EQ(Count(c.DataBmp(), kBlue), 35 - 4 - 5);

    c.SetGridDx(-4);  // ignored
    EXPECT_EQ(c.GetGridDx(), 30);
}

// Steps near the precision of the values (1e-6 at 1e10, where a double
// moves by about 2e-6): some positions round onto the one before, but the
// lines after them are still drawn, so a finer step shows every line of a
// coarser one.
TEST_F(ChartPaint, FineGridFarFromZeroKeepsEveryLine) {
    TPixelChart c;
    c.SetRange(1e10, 0, 1e10 + 1e-5, 1);
    c.SetGridColor(kBlue);
    c.SetGridStyle(gsVertLines);
    auto columns = [&](double dx) {
        c.SetGridDx(dx);
        std::set<int> xs;
        for (int x = 0; x < c.DataBmp().GetWidth(); ++x)
            if (c.DataBmp().GetPixel(x, 50) == kBlue) xs.insert(x);
        return xs;
    };
    const std::set<int> coarse = columns(2e-6), fine = columns(1e-6);
    EXPECT_GE(coarse.size(), 4u);
    for (int x : coarse) EXPECT_TRUE(fine.count(x)) << x;
}

TEST_F(ChartPaint, GridPerDecadeOnLogarithmicAxes) {
    TPixelChart c;
    c.SetRange(1, 0, 1000, 112);
    c.SetRcXLog(true);
    c.SetGridColor(kBlue);
    c.SetGridStyle(gsVertLines);
    c.SetGridDx(-1);
    auto columns = [&] {
        std::vector<int> xs;
        for (int x = 1; x < 181; ++x)
            if (c.DataBmp().GetPixel(x, 50) == kBlue) xs.push_back(x);
        return xs;
    };
    EXPECT_EQ(columns(), (std::vector<int>{60, 120, 180}));
    c.SetGridDx(-2);  // 1, 2, 5 per decade: log10(2) * 60 = 18.06
    EXPECT_EQ(columns(), (std::vector<int>{18, 42, 60, 78, 102, 120, 138, 162, 180}));
    c.SetGridDx(-2.5);  // between patterns: the one nearer to zero
    EXPECT_EQ(columns(), (std::vector<int>{18, 42, 60, 78, 102, 120, 138, 162, 180}));
    c.SetGridDx(-0.5);
    EXPECT_EQ(columns(), (std::vector<int>{60, 120, 180}));
}

TEST_F(ChartPaint, SettersRepaintOnlyWithAutoRedraw) {
    TCountingChart c;
    c.paints = 0;
    c.SetChartColor(kYellow);
    c.SetGridStyle(gsLines);
    c.GetFTextLabel(3)->SetCaption("x");
    c.CrossHair(2)->SetColor(kBlue);
    c.BackGroundImg().SetFillMode(bfTile);
    c.SetTextFontStyle({platform::fsBold});
    c.Font().SetSize(12);
    EXPECT_EQ(c.paints, 7);
    c.SetGridDx(-5);  // refused: no paint
    EXPECT_EQ(c.paints, 7);
    c.SetAutoRedraw(false);
    c.SetScaleColor(kRed);
    c.GetFTextLabel(3)->SetMode(tlBox);
    // Nor later through the message pump for the inherited caption and font.
    platform::Application().ProcessMessages();
    c.paints = 7;
    c.SetCaption("Title");
    c.Font().SetSize(14);
    platform::Application().ProcessMessages();
    EXPECT_EQ(c.paints, 7);
    c.SetDesigning(true);
    c.SetScaleColor(kBlue);
    EXPECT_EQ(c.paints, 8);
}

class BackgroundImage : public ChartPaint {
protected:
    kro::test::TempDir dir;
    std::string Picture(TColor colour, const char* name = "bg.bmp") {
        platform::TBitmap b = kro::test::Filled(4, 4, colour);
        const std::string path = dir.File(name);
        b.SaveToFile(path);
        return path;
    }
};

TEST_F(BackgroundImage, IsReadOncePerName) {
    TPixelChart c;
    c.SetChartColor(kYellow);
    c.BackGroundImg().SetIncludePath(true);
    const std::string path = Picture(kGreen);
    c.BackGroundImg().SetName(path);
    EXPECT_EQ(c.DataPixel(90, 56), kGreen);  // stretched over the area
    Picture(kBlue);                          // the file changes ...
    c.Repaint();
    c.BackGroundImg().SetName(path);                // ... the same name is set again ...
    c.BackGroundImg().SetFillMode(bfSimple);        // ... and another fill chosen:
    EXPECT_EQ(c.DataBmp().GetPixel(1, 1), kGreen);  // the picture held is used
    EXPECT_EQ(c.DataBmp().GetPixel(5, 5), kYellow);
    c.BackGroundImg().SetName(Picture(kRed, "other.bmp"));  // a new name is read
    EXPECT_EQ(c.DataBmp().GetPixel(1, 1), kRed);
    c.BackGroundImg().SetName(path);  // and so is the first one again
    EXPECT_EQ(c.DataBmp().GetPixel(1, 1), kBlue);
}

TEST_F(BackgroundImage, FillModes) {
    TPixelChart c;
    c.SetChartColor(kYellow);
    c.BackGroundImg().SetIncludePath(true);
    c.BackGroundImg().SetFillMode(bfSimple);
    c.BackGroundImg().SetName(Picture(kGreen));
    EXPECT_EQ(c.DataBmp().GetPixel(3, 3), kGreen);
    EXPECT_EQ(c.DataBmp().GetPixel(4, 4), kYellow);
    c.BackGroundImg().SetFillMode(bfTile);
    EXPECT_EQ(c.DataBmp().GetPixel(177, 109), kGreen);
    EXPECT_EQ(Count(c.DataBmp(), kYellow), 0);
}

TEST_F(BackgroundImage, UnreadablePictureGivesThePlainAreaAndOneMessage) {
    TPixelChart c;
    c.SetChartColor(kYellow);
    c.BackGroundImg().SetIncludePath(true);
    c.BackGroundImg().SetName(dir.File("missing.bmp"));
    c.Repaint();
    c.ShowGraf();
    EXPECT_EQ(c.DataPixel(90, 56), kYellow);
    const auto& shown = platform::ScriptedDialogs().Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, platform::mtError);
    EXPECT_NE(shown[0].text.find("missing.bmp"), std::string::npos);
    // Not a picture at all: also reported, also no exception.
    std::ofstream(dir.File("junk.bmp")) << "no picture";
    c.BackGroundImg().SetName(dir.File("junk.bmp"));
    EXPECT_EQ(platform::ScriptedDialogs().Shown().size(), 2u);
    EXPECT_EQ(c.DataPixel(90, 56), kYellow);
}

TEST_F(BackgroundImage, NameKeepsThePathOnlyWhenAsked) {
    TBakGndImg b;
    int changes = 0;
    b.OnChange = [&](platform::TObject*) { ++changes; };
    b.SetName("/some/dir/pic.bmp");
    EXPECT_EQ(b.GetName(), "pic.bmp");
    b.SetIncludePath(true);
    b.SetName("/some/dir/pic.bmp");
    EXPECT_EQ(b.GetName(), "/some/dir/pic.bmp");
    b.SetIncludePath(false);
    EXPECT_EQ(b.GetName(), "pic.bmp");
    EXPECT_EQ(changes, 4);
}

}  // namespace
}  // namespace kro::DUreza::test

namespace kro::DUreza::test {
namespace {

// Without a spacing the grid lies on the ticks the scales recorded.
TEST_F(ChartPaint, GridFollowsTheTickTables) {
    TDUreza c;
    c.SetRange(0, 0, 10, 5);
    c.SetShortTicksX(false);
    c.SetGridColor(kBlue);
    c.SetGridStyle(gsLines);
    ASSERT_GT(c.GetTickCountX(), 2);
    ASSERT_GT(c.GetTickCountY(), 2);
    const auto& d = c.DataBmp();
    std::vector<int> want, got;
    for (int i = 1; i <= c.GetTickCountX(); ++i) {
        std::int32_t px, py;
        c.R2M(c.GetTickPosX(i), 0, px, py);
        if (px - 50 > 0 && px - 50 < 179) want.push_back(px - 50);  // inside the frame
    }
    for (int x = 1; x < 179; ++x)
        if (d.GetPixel(x, 1) == kBlue) got.push_back(x);
    EXPECT_EQ(got, want);
    for (int i = 1; i <= c.GetTickCountY(); ++i) {
        std::int32_t px, py;
        c.R2M(0, c.GetTickPosY(i), px, py);
        if (py - 16 > 0 && py - 16 < 111) {
            EXPECT_EQ(d.GetPixel(90, py - 16), kBlue) << i;
        }
    }
}

}  // namespace
}  // namespace kro::DUreza::test
