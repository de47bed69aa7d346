// Draw, StretchDraw and CopyRect: sizes, mirroring, copy modes, clipping and
// mapping.
#include <gtest/gtest.h>

#include "kro/platform/Bitmap.h"
#include "support/Pixels.h"

using namespace kro::platform;
using kro::test::Ascii;
using kro::test::BoundingBox;
using kro::test::Count;
using kro::test::Filled;

TEST(CanvasDraw, DrawAndStretchDrawCoverTheirRectangles) {
    TBitmap src = Filled(4, 3, clRed);
    TBitmap b = Filled(40, 30);
    b.Canvas().Draw(5, 6, src);
    EXPECT_EQ(BoundingBox(b), Rect(5, 6, 9, 9));
    b.Canvas().StretchDraw({10, 10, 30, 25}, src);
    EXPECT_EQ(Count(b, clRed), 12 + 20 * 15);
    EXPECT_EQ(Count(b, clRed, {10, 10, 30, 25}), 300);
}

TEST(CanvasDraw, CopyModesCombineWithTheDestination) {
    struct Case {
        TCopyMode mode;
        TColor src, dst, expected;
    };
    const Case cases[] = {
        {cmSrcCopy, 0x112233, 0xFFFFFF, 0x112233},    {cmSrcAnd, 0x0F0F0F, 0x3C3C3C, 0x0C0C0C},
        {cmSrcPaint, 0x0F0000, 0x00000F, 0x0F000F},   {cmSrcInvert, 0xFF00FF, 0xFFFFFF, 0x00FF00},
        {cmNotSrcCopy, 0x000000, 0x123456, 0xFFFFFF}, {cmDstInvert, 0x000000, 0x0000FF, 0xFFFF00},
        {cmBlackness, 0x123456, 0xFFFFFF, 0x000000},  {cmWhiteness, 0x123456, 0x000000, 0xFFFFFF},
        {cmSrcErase, 0x00FFFF, 0x0000FF, 0x00FF00},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.mode));
        TBitmap src = Filled(2, 2, k.src);
        TBitmap b = Filled(4, 4, k.dst);
        b.Canvas().SetCopyMode(k.mode);
        b.Canvas().Draw(1, 1, src);
        EXPECT_EQ(b.GetPixel(1, 1), k.expected);
        EXPECT_EQ(b.GetPixel(0, 0), k.dst);
    }
}

TEST(CanvasDraw, MaskAndPaintMakeTransparentText) {
    // The transparency trick of layered controls: AND a white-background
    // mask, then OR a black-background picture.
    TBitmap mask = Filled(3, 1, clWhite), pic = Filled(3, 1, clBlack);
    mask.SetPixel(1, 0, clBlack);
    pic.SetPixel(1, 0, clRed);
    TBitmap b = Filled(3, 1, clBlue);
    b.Canvas().SetCopyMode(cmSrcAnd);
    b.Canvas().Draw(0, 0, mask);
    b.Canvas().SetCopyMode(cmSrcPaint);
    b.Canvas().Draw(0, 0, pic);
    EXPECT_EQ(b.GetPixel(0, 0), clBlue);
    EXPECT_EQ(b.GetPixel(1, 0), clRed);
    EXPECT_EQ(b.GetPixel(2, 0), clBlue);
}

TEST(CanvasCopyRect, SizesMirrorsAndOverlap) {
    TBitmap src = Filled(3, 1);
    src.SetPixel(0, 0, clRed);
    src.SetPixel(2, 0, clBlue);
    TBitmap b = Filled(8, 2);
    b.Canvas().CopyRect({0, 0, 6, 1}, src.Canvas(), {0, 0, 3, 1});  // doubled
    EXPECT_EQ(Ascii(b, {0, 0, 6, 1}, {clRed, clWhite, clBlue}, "r.b"), "rr..bb");
    b.Canvas().CopyRect({0, 1, 3, 2}, src.Canvas(), {3, 0, 0, 1});  // mirrored
    EXPECT_EQ(Ascii(b, {0, 1, 3, 2}, {clRed, clWhite, clBlue}, "r.b"), "b.r");

    // Within one picture, overlapping rectangles copy the original pixels.
    TBitmap s = Filled(6, 1);
    s.SetPixel(0, 0, clRed);
    s.SetPixel(1, 0, clBlue);
    s.Canvas().CopyRect({1, 0, 6, 1}, s.Canvas(), {0, 0, 5, 1});
    EXPECT_EQ(Ascii(s, {0, 0, 6, 1}, {clRed, clWhite, clBlue}, "r.b"), "rrb...");
    // The same for a bitmap drawn onto its own canvas (rows top to bottom).
    TBitmap col = Filled(1, 6);
    col.SetPixel(0, 0, clRed);
    col.SetPixel(0, 1, clBlue);
    col.Canvas().Draw(0, 1, col);
    EXPECT_EQ(Ascii(col, {0, 0, 1, 6}, {clRed, clWhite, clBlue}, "r.b"), "r\nr\nb\n.\n.\n.");
}

TEST(CanvasClip, ClipRectLimitsEveryOperation) {
    TBitmap src = Filled(50, 50, clGreen);
    TBitmap b = Filled(50, 50);
    auto& c = b.Canvas();
    c.SelectClipRect({10, 12, 20, 18});
    c.Brush().SetColor(clRed);
    c.Rectangle(0, 0, 50, 50);
    c.MoveTo(0, 15);
    c.LineTo(50, 15);
    c.Ellipse(0, 0, 50, 50);
    c.TextOut(0, 10, "clipped text");
    c.Draw(0, 0, src);
    c.SetPixel(5, 5, clRed);
    EXPECT_EQ(BoundingBox(b), Rect(10, 12, 20, 18));
    EXPECT_EQ(c.GetPixel(5, 5), -1);
    EXPECT_EQ(c.GetClipRect(), Rect(10, 12, 20, 18));
    c.ResetClip();
    c.SetPixel(5, 5, clRed);
    EXPECT_EQ(c.GetPixel(5, 5), clRed);
    EXPECT_EQ(c.GetClipRect(), Rect(0, 0, 50, 50));
}

TEST(CanvasMapping, IsotropicMappingScalesEvenlyAndKeepsOrigin) {
    TBitmap b = Filled(200, 200);
    auto& c = b.Canvas();
    c.SetMapMode(mmIsotropic);
    c.SetWindowExt(96, 96);
    c.SetViewportExt(192, 288);  // the smaller scale (2) wins in both axes
    c.SetViewportOrg(10, 20);
    EXPECT_EQ(c.GetViewportExt(), Point(192, 192));
    EXPECT_EQ(c.LPtoDP({5, 7}), Point(20, 34));
    EXPECT_EQ(c.DPtoLP({20, 34}), Point(5, 7));
    c.Brush().SetColor(clRed);
    c.Pen().SetStyle(psClear);
    c.Rectangle(0, 0, 10, 5);
    EXPECT_EQ(BoundingBox(b), Rect(10, 20, 30, 30));
    // The font grows with the mapping; text sizes are reported in logical units.
    const int logical = c.TextHeight("X");
    c.SetMapMode(mmText);
    EXPECT_NEAR(c.TextHeight("X"), logical, 1);
    // Device caps of a bitmap: the screen's resolution.
    EXPECT_EQ(c.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(c.GetDeviceCaps(HORZRES), 200);
    EXPECT_EQ(c.GetDeviceCaps(ASPECTX), c.GetDeviceCaps(ASPECTY));
}

// Between logical and device units a point exactly halfway rounds towards
// +infinity in both directions, whatever its sign.
TEST(CanvasMapping, HalfwayPointsRoundTowardsPlusInfinity) {
    TBitmap b(10, 10);
    auto& c = b.Canvas();
    c.SetMapMode(mmAnisotropic);
    c.SetWindowExt(1, 1);
    c.SetViewportExt(2, 2);  // one logical unit is two device units
    const std::pair<TPoint, TPoint> toLogical[] = {
        {{5, 7}, {3, 4}},      // 2.5, 3.5
        {{-5, -7}, {-2, -3}},  // -2.5, -3.5
        {{4, -4}, {2, -2}},    // no tie
        {{-1, 1}, {0, 1}},     // -0.5, 0.5
    };
    for (const auto& [device, logical] : toLogical) EXPECT_EQ(c.DPtoLP(device), logical);

    c.SetWindowExt(2, 2);
    c.SetViewportExt(1, 1);  // two logical units are one device unit
    const std::pair<TPoint, TPoint> toDevice[] = {
        {{5, 7}, {3, 4}},
        {{-5, -7}, {-2, -3}},
        {{-1, 1}, {0, 1}},
    };
    for (const auto& [logical, device] : toDevice) EXPECT_EQ(c.LPtoDP(logical), device);
}
