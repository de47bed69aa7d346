// Rectangles, ellipses, polygons, arcs and pies: which pixels the pen and the
// brush cover.
#include <gtest/gtest.h>

#include "kro/platform/Bitmap.h"
#include "kro/platform/Metafile.h"
#include "support/Pixels.h"

using namespace kro::platform;
using kro::test::Ascii;
using kro::test::BoundingBox;
using kro::test::Count;
using kro::test::Filled;

namespace {
const std::vector<TColor> kPenBrush{clWhite, clBlack, clRed};
const std::string kChars = ".#r";
}  // namespace

TEST(CanvasRectangle, OutlineInPenInsideInBrushRightAndBottomExclusive) {
    TBitmap b = Filled(10, 8);
    b.Canvas().Brush().SetColor(clRed);
    b.Canvas().Rectangle(1, 1, 7, 6);
    EXPECT_EQ(Ascii(b, {0, 0, 8, 7}, kPenBrush, kChars),
              "........\n"
              ".######.\n"
              ".#rrrr#.\n"
              ".#rrrr#.\n"
              ".#rrrr#.\n"
              ".######.\n"
              "........");
}

TEST(CanvasRectangle, PenStylesAndBrushes) {
    // No pen: the brush covers the whole box.
    TBitmap b = Filled(8, 6);
    b.Canvas().Pen().SetStyle(psClear);
    b.Canvas().Brush().SetColor(clRed);
    b.Canvas().Rectangle(1, 1, 5, 4);
    EXPECT_EQ(BoundingBox(b), Rect(1, 1, 5, 4));
    EXPECT_EQ(Count(b, clRed), 12);

    // A clear brush leaves the inside alone.
    TBitmap c = Filled(8, 6, clYellow);
    c.Canvas().Brush().SetStyle(bsClear);
    c.Canvas().Rectangle(1, 1, 6, 5);
    EXPECT_EQ(Count(c, clBlack), 14);
    EXPECT_EQ(c.GetPixel(3, 2), clYellow);

    // Swapped corners draw the same rectangle; an empty one draws nothing.
    TBitmap d = Filled(8, 6);
    d.Canvas().Rectangle(6, 5, 1, 1);
    EXPECT_EQ(BoundingBox(d), Rect(1, 1, 6, 5));
    TBitmap e = Filled(8, 6);
    e.Canvas().Rectangle(3, 3, 3, 5);
    EXPECT_EQ(Count(e, clBlack), 0);
}

TEST(CanvasRectangle, WidePensAndInsideFrame) {
    TBitmap b = Filled(30, 30);
    b.Canvas().Pen().SetWidth(5);
    b.Canvas().Pen().SetStyle(psInsideFrame);
    b.Canvas().Rectangle(5, 5, 25, 25);
    EXPECT_EQ(BoundingBox(b), Rect(5, 5, 25, 25));
    EXPECT_EQ(b.GetPixel(9, 15), clBlack);  // five pixels of frame
    EXPECT_EQ(b.GetPixel(10, 15), clWhite);

    TBitmap c = Filled(30, 30);
    c.Canvas().Pen().SetWidth(5);
    c.Canvas().Rectangle(5, 5, 25, 25);  // centred on the outline: reaches 2 outside
    EXPECT_EQ(BoundingBox(c), Rect(3, 3, 27, 27));
}

TEST(CanvasFillRect, BrushOnlyAndHatches) {
    TBitmap b = Filled(10, 10);
    b.Canvas().Brush().SetColor(clBlue);
    b.Canvas().Pen().SetMode(pmXor);  // a fill ignores the pen mode
    b.Canvas().FillRect({2, 3, 5, 9});
    EXPECT_EQ(BoundingBox(b), Rect(2, 3, 5, 9));
    EXPECT_EQ(Count(b, clBlue), 18);

    TBitmap h = Filled(16, 16, clWhite);
    h.Canvas().Brush().SetColor(clBlack);
    h.Canvas().Brush().SetStyle(bsCross);
    h.Canvas().FillRect({0, 0, 16, 16});
    // Hatches are anchored at the picture's origin and leave the gaps alone.
    EXPECT_EQ(Count(h, clBlack), 2 * 16 * 2 - 4);
    EXPECT_EQ(h.GetPixel(0, 5), clBlack);
    EXPECT_EQ(h.GetPixel(5, 8), clBlack);
    EXPECT_EQ(h.GetPixel(5, 5), clWhite);

    // A frame is drawn in the brush; a clear brush draws none.
    TBitmap f = Filled(6, 6);
    f.Canvas().Brush().SetColor(clRed);
    f.Canvas().FrameRect({1, 1, 5, 5});
    EXPECT_EQ(Count(f, clRed), 12);
    f.Canvas().Brush().SetColor(clBlue);
    f.Canvas().Brush().SetStyle(bsClear);
    f.Canvas().FrameRect({0, 0, 6, 6});
    EXPECT_EQ(Count(f, clBlue), 0);
}

TEST(CanvasEllipse, FitsItsBoxAndIsSymmetric) {
    struct Case {
        TRect box;
    };
    const Case cases[] = {
        {{2, 2, 12, 9}}, {{3, 1, 20, 18}}, {{5, 5, 6, 9}}, {{4, 4, 7, 5}}, {{1, 1, 30, 4}}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.box.Left << "," << k.box.Top << "," << k.box.Right
                                        << "," << k.box.Bottom);
        TBitmap b = Filled(32, 20);
        b.Canvas().Brush().SetColor(clRed);
        b.Canvas().Ellipse(k.box);
        EXPECT_EQ(BoundingBox(b), k.box);
        // Mirror symmetry in both axes.
        for (int y = k.box.Top; y < k.box.Bottom; ++y)
            for (int x = k.box.Left; x < k.box.Right; ++x) {
                const int mx = k.box.Left + k.box.Right - 1 - x;
                const int my = k.box.Top + k.box.Bottom - 1 - y;
                ASSERT_EQ(b.GetPixel(x, y), b.GetPixel(mx, y)) << x << "," << y;
                ASSERT_EQ(b.GetPixel(x, y), b.GetPixel(x, my)) << x << "," << y;
            }
    }
    // The outline is closed: the brush never touches the outside.
    TBitmap b = Filled(20, 20);
    b.Canvas().Brush().SetColor(clRed);
    b.Canvas().Ellipse(2, 2, 18, 14);
    EXPECT_EQ(b.GetPixel(10, 8), clRed);
    EXPECT_EQ(Ascii(b, {2, 2, 18, 3}, kPenBrush, kChars), ".....######.....");
    for (int y = 0; y < 20; ++y) {
        bool seenPen = false;
        for (int x = 0; x < 20; ++x) {
            if (b.GetPixel(x, y) == clBlack) seenPen = true;
            if (b.GetPixel(x, y) == clRed) {
                ASSERT_TRUE(seenPen) << x << "," << y;
            }
        }
    }
}

TEST(CanvasPolygon, AlternateFillAndClosedOutline) {
    TBitmap b = Filled(21, 21);
    auto& c = b.Canvas();
    c.Brush().SetColor(clRed);
    c.Pen().SetStyle(psClear);
    // A five-pointed star drawn in one stroke: its centre is covered twice
    // and so stays empty under the alternate rule.
    c.Polygon({{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}});
    EXPECT_EQ(b.GetPixel(10, 11), clWhite);
    EXPECT_EQ(b.GetPixel(10, 3), clRed);
    EXPECT_EQ(b.GetPixel(3, 8), clRed);

    TBitmap t = Filled(12, 12);
    t.Canvas().Brush().SetColor(clRed);
    t.Canvas().Polygon({{1, 1}, {9, 1}, {9, 9}});  // outline includes every vertex
    EXPECT_EQ(t.GetPixel(1, 1), clBlack);
    EXPECT_EQ(t.GetPixel(9, 1), clBlack);
    EXPECT_EQ(t.GetPixel(9, 9), clBlack);
    EXPECT_EQ(t.GetPixel(7, 4), clRed);
    EXPECT_EQ(BoundingBox(t), Rect(1, 1, 10, 10));
}

TEST(CanvasArcPie, QuartersStayInTheirQuadrants) {
    // Pie from the ray to the right counter-clockwise to the ray up: the
    // upper right quarter.
    TBitmap b = Filled(41, 41);
    b.Canvas().Brush().SetColor(clRed);
    b.Canvas().Pie(0, 0, 41, 41, 40, 20, 20, 0);
    EXPECT_EQ(b.GetPixel(30, 10), clRed);
    EXPECT_EQ(Count(b, clRed, {0, 0, 19, 41}), 0);
    EXPECT_EQ(Count(b, clRed, {0, 22, 41, 41}), 0);
    EXPECT_EQ(BoundingBox(b), Rect(20, 0, 41, 21));

    TBitmap a = Filled(41, 41);
    a.Canvas().Arc(0, 0, 41, 41, 20, 40, 40, 20);  // lower right quarter, outline only
    const TRect box = BoundingBox(a);
    EXPECT_GE(box.Left, 19);
    EXPECT_GE(box.Top, 19);
    EXPECT_EQ(box.Right, 41);
    EXPECT_EQ(box.Bottom, 41);
    EXPECT_EQ(a.GetPixel(30, 30), clWhite);
}

TEST(CanvasShapes, FarCoordinatesFillOnlyWhatIsVisible) {
    TBitmap b = Filled(40, 30);
    auto& c = b.Canvas();
    c.Brush().SetColor(clRed);
    c.Rectangle(-1000000000, -1000000000, 1000000000, 1000000000);
    EXPECT_EQ(Count(b, clRed), 40 * 30);

    c.Brush().SetColor(clBlue);
    c.Ellipse(-1000000000, -1000000000, 1000000000, 1000000000);
    EXPECT_EQ(Count(b, clBlue), 40 * 30);

    c.Brush().SetColor(clLime);
    c.Pen().SetStyle(psClear);
    c.Polygon(
        {{-2000000000, 15}, {2000000000, 15}, {2000000000, 2000000000}, {-2000000000, 2000000000}});
    EXPECT_EQ(Count(b, clLime), 40 * 15);

    c.Pen().SetStyle(psSolid);
    c.Pen().SetWidth(3);
    c.Pen().SetColor(clBlack);
    c.MoveTo(-1500000000, 5);
    c.LineTo(1500000000, 5);
    EXPECT_EQ(Count(b, clBlack), 40 * 3);
}

// Rectangles wider than the coordinate range: sizes are taken without
// overflow, and only the visible part is painted.
TEST(CanvasShapes, FarRectanglesForPicturesAndText) {
    constexpr std::int32_t kFar = 1200000000;
    TMetafile red;
    red.SetWidth(20);
    red.SetHeight(20);
    {
        TMetafileCanvas c(red);
        c.Brush().SetColor(clRed);
        c.FillRect({0, 0, 20, 20});
    }
    TBitmap b = Filled(40, 40);
    b.Canvas().StretchDraw({-kFar, 0, kFar, 10}, red);
    EXPECT_EQ(BoundingBox(b), Rect(0, 0, 40, 10));

    // A bitmap stretched that far across a metafile.
    TMetafile mf;
    mf.SetWidth(40);
    mf.SetHeight(40);
    {
        TMetafileCanvas c(mf);
        c.StretchDraw({-kFar, 0, kFar, 10}, Filled(4, 4, clRed));
    }
    TBitmap back = Filled(40, 40);
    back.Canvas().Draw(0, 0, mf);
    EXPECT_EQ(BoundingBox(back), Rect(0, 0, 40, 10));

    // Text laid out in such a rectangle: centred on 0, or against a right
    // edge far to the left; a pen position past the range stays at its end.
    TBitmap t = Filled(40, 20);
    auto& c = t.Canvas();
    c.Brush().SetStyle(bsClear);
    c.TextRect({-kFar, 0, kFar, 20}, "hello", tfCenter | tfVerticalCenter);
    const TRect box = BoundingBox(t);
    EXPECT_EQ(box.Left, 0);
    EXPECT_LT(box.Right, c.TextWidth("hello") / 2 + 2);
    c.TextRect({-2147483600, 0, -2147483000, 20}, "hello", tfRight | tfBottom);
    c.TextOut(2147483640, 0, "hello");
    EXPECT_EQ(BoundingBox(t), box);
    EXPECT_EQ(c.GetPenPos().X, 2147483647);
}

TEST(CanvasPixels, ReadWriteOutsideAndClip) {
    TBitmap b = Filled(5, 5);
    auto& c = b.Canvas();
    c.SetPixel(2, 3, clRed);
    EXPECT_EQ(c.GetPixel(2, 3), clRed);
    c.SetPixel(-1, 0, clRed);
    c.SetPixel(5, 0, clRed);
    EXPECT_EQ(Count(b, clRed), 1);
    EXPECT_EQ(c.GetPixel(5, 0), -1);
    EXPECT_EQ(c.GetPixel(0, -1), -1);
    c.SetPixel(0, 0, clBtnFace);  // system colours resolve through the fixed table
    EXPECT_EQ(c.GetPixel(0, 0), ColorToRGB(clBtnFace));

    // Outside the clip a pixel is neither written nor read.
    c.SelectClipRect({1, 1, 3, 3});
    c.SetPixel(0, 1, clBlue);
    c.SetPixel(1, 1, clBlue);
    EXPECT_EQ(c.GetPixel(0, 0), -1);
    EXPECT_EQ(c.GetPixel(1, 1), clBlue);
    EXPECT_EQ(b.GetPixel(0, 1), clWhite);
    EXPECT_EQ(b.GetPixel(0, 0), ColorToRGB(clBtnFace));
}
