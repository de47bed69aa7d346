// One-pixel lines: the pixels of each direction, the left-out end pixel,
// dash patterns, raster modes and far-away coordinates.
#include <gtest/gtest.h>

#include <random>

#include "kro/platform/Bitmap.h"
#include "support/Pixels.h"

using namespace kro::platform;
using kro::test::Ascii;
using kro::test::Count;
using kro::test::Filled;

namespace {

std::vector<TPoint> LinePixels(int x0, int y0, int x1, int y1) {
    TBitmap b = Filled(20, 20);
    b.Canvas().MoveTo(x0, y0);
    b.Canvas().LineTo(x1, y1);
    return kro::test::PixelsOf(b, clBlack);
}

}  // namespace

TEST(CanvasLine, EveryDirectionLeavesOutTheEndPixel) {
    struct Case {
        int x0, y0, x1, y1;
        std::vector<TPoint> pixels;
    };
    const Case cases[] = {
        {2, 5, 6, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},          // east
        {6, 5, 2, 5, {{3, 5}, {4, 5}, {5, 5}, {6, 5}}},          // west
        {5, 2, 5, 5, {{5, 2}, {5, 3}, {5, 4}}},                  // south
        {5, 5, 5, 2, {{5, 3}, {5, 4}, {5, 5}}},                  // north
        {2, 2, 5, 5, {{2, 2}, {3, 3}, {4, 4}}},                  // south-east
        {5, 5, 2, 2, {{3, 3}, {4, 4}, {5, 5}}},                  // north-west
        {2, 5, 5, 2, {{4, 3}, {3, 4}, {2, 5}}},                  // north-east
        {5, 2, 2, 5, {{5, 2}, {4, 3}, {3, 4}}},                  // south-west
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},  // shallow
        {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},  // steep
        {7, 7, 7, 7, {}},                                        // a point draws nothing
        // At the edges of the 20 x 20 picture: ends on the last column and
        // row; ends one row below it, where the last drawn step (18,20) is
        // already outside and must be dropped; leaves the picture; enters it.
        {19, 16, 19, 19, {{19, 16}, {19, 17}, {19, 18}}},
        {10,
         17,
         19,
         20,
         {{10, 17}, {11, 17}, {12, 18}, {13, 18}, {14, 18}, {15, 19}, {16, 19}, {17, 19}}},
        {15, 15, 25, 18, {{15, 15}, {16, 15}, {17, 16}, {18, 16}, {19, 16}}},
        {25, 18, 15, 15, {{16, 15}, {17, 16}, {18, 16}, {19, 16}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
        EXPECT_EQ(LinePixels(c.x0, c.y0, c.x1, c.y1), c.pixels);
    }
}

TEST(CanvasLine, PolylineSharesVerticesOnceAndMovesNoPen) {
    TBitmap b = Filled(10, 10);
    auto& c = b.Canvas();
    c.Pen().SetMode(pmXor);
    c.Pen().SetColor(clWhite);  // xor with white inverts: a pixel drawn twice would vanish
    c.MoveTo(9, 9);
    c.Polyline({{1, 1}, {5, 1}, {5, 5}, {1, 5}, {1, 1}});
    EXPECT_EQ(Ascii(b, {0, 0, 7, 7}),
              ".......\n"
              ".#####.\n"
              ".#...#.\n"
              ".#...#.\n"
              ".#...#.\n"
              ".#####.\n"
              ".......");
    EXPECT_EQ(c.GetPenPos(), Point(9, 9));
}

TEST(CanvasLine, DashPatternsAndTheirGaps) {
    struct Case {
        TPenStyle style;
        const char* row;  // the first 26 pixels of a horizontal line
    };
    const Case cases[] = {
        {psSolid, "##########################"},      {psDot, "###...###...###...###...##"},
        {psDash, "##################......##"},       {psDashDot, "#########......###......##"},
        {psDashDotDot, "#########...###...###...##"}, {psClear, ".........................."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.style));
        TBitmap b = Filled(30, 3);
        b.Canvas().Pen().SetStyle(k.style);
        b.Canvas().Brush().SetStyle(bsClear);  // gaps stay untouched
        b.Canvas().MoveTo(0, 1);
        b.Canvas().LineTo(29, 1);
        EXPECT_EQ(Ascii(b, {0, 1, 26, 2}), k.row);
    }
    // With a solid brush the gaps take the brush colour.
    TBitmap b = Filled(12, 1);
    b.Canvas().Pen().SetStyle(psDot);
    b.Canvas().Brush().SetColor(clRed);
    b.Canvas().MoveTo(0, 0);
    b.Canvas().LineTo(12, 0);
    EXPECT_EQ(Ascii(b, {0, 0, 12, 1}, {clBlack, clRed}, "#r"), "###rrr###rrr");
}

TEST(CanvasLine, PatternContinuesAlongAPolyline) {
    TBitmap b = Filled(20, 3);
    auto& c = b.Canvas();
    c.Pen().SetStyle(psDot);
    c.Brush().SetStyle(bsClear);
    c.Polyline({{0, 1}, {4, 1}, {8, 1}, {12, 1}});
    EXPECT_EQ(Ascii(b, {0, 1, 12, 2}), "###...###...");
}

TEST(CanvasLine, RasterModes) {
    struct Case {
        TPenMode mode;
        TColor pen, under, expected;
    };
    const Case cases[] = {
        {pmCopy, clRed, clWhite, clRed},
        {pmNot, clRed, clWhite, clBlack},
        {pmNot, clRed, 0x123456, 0xEDCBA9},
        {pmXor, 0x00FF00, 0x0F0F0F, 0x0FF00F},
        {pmNotXor, 0x00FF00, 0x0F0F0F, 0xF00FF0},
        {pmMerge, 0x0000F0, 0x00000F, 0x0000FF},
        {pmMask, 0x0000F0, 0x0000FF, 0x0000F0},
        {pmNotCopy, clBlack, clRed, clWhite},
        {pmBlack, clRed, clWhite, clBlack},
        {pmWhite, clRed, clBlack, clWhite},
        {pmNop, clRed, clBlue, clBlue},
        {pmMaskPenNot, 0x0000FF, 0x0000F0, 0x00000F},
        {pmMergeNotPen, 0xFFFF00, 0x000000, 0x0000FF},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.mode));
        TBitmap b = Filled(4, 1, k.under);
        b.Canvas().Pen().SetMode(k.mode);
        b.Canvas().Pen().SetColor(k.pen);
        b.Canvas().MoveTo(0, 0);
        b.Canvas().LineTo(2, 0);
        EXPECT_EQ(b.GetPixel(1, 0), k.expected);
        EXPECT_EQ(b.GetPixel(2, 0), k.under);
    }
}

TEST(CanvasLine, XorTwiceRestoresThePicture) {
    TBitmap b = Filled(40, 30, clYellow);
    b.Canvas().Brush().SetColor(clNavy);
    b.Canvas().Ellipse(5, 5, 30, 25);
    const TBitmap before = b;
    auto& c = b.Canvas();
    c.Pen().SetMode(pmXor);
    c.Pen().SetColor(clRed);
    c.Brush().SetStyle(bsClear);
    for (int pass = 0; pass < 2; ++pass) {
        for (TPenStyle s : {psSolid, psDot, psDash}) {
            c.Pen().SetStyle(s);
            c.MoveTo(-5, 3);
            c.LineTo(45, 27);
            c.Rectangle(2, 2, 37, 28);
            c.Rectangle(10, 10, 11, 20);  // one pixel wide
            c.Ellipse(8, 4, 33, 26);
            c.Polygon({{3, 3}, {35, 8}, {12, 27}});
        }
    }
    EXPECT_TRUE(kro::test::SamePixels(b, before));
}

TEST(CanvasLine, FarCoordinatesAreClippedExactly) {
    TBitmap b = Filled(50, 40);
    auto& c = b.Canvas();
    // The diagonal through the picture, from far outside to far outside.
    c.MoveTo(-1000000000, -1000000000);
    c.LineTo(1000000000, 1000000000);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(b.GetPixel(i, i), clBlack) << i;
    EXPECT_EQ(Count(b, clBlack), 40);
    // A horizontal line with both ends far away covers its whole row.
    c.Pen().SetColor(clRed);
    c.MoveTo(-2000000000, 20);
    c.LineTo(2000000000, 20);
    EXPECT_EQ(Count(b, clRed), 50);
    EXPECT_EQ(Count(b, clRed, {0, 20, 50, 21}), 50);
    // A line entirely outside draws nothing, even across the corner region.
    c.Pen().SetColor(clBlue);
    c.MoveTo(-1000000000, -5);
    c.LineTo(1000000000, -3);
    c.MoveTo(2147483647, -2147483647 - 1);
    c.LineTo(-2147483647 - 1, 2147483647);
    EXPECT_EQ(Count(b, clBlue), 0);
}

// Segments drawn one by one with LineTo take a direct route on unscaled
// bitmaps; a polyline takes the general mapping. Under shifted origins, a
// clip rectangle and a dash pattern both must give the same picture.
TEST(CanvasLine, LineToMatchesPolylineUnderOriginsAndClip) {
    const std::vector<TPoint> pts{{-30, 4}, {70, 33}, {12, -9},
                                  {13, 50}, {-5, -5}, {2000000000, 7}};
    auto draw = [&](bool segmentwise) {
        TBitmap b = Filled(60, 45);
        auto& c = b.Canvas();
        c.SetWindowOrg(7, -3);
        c.SetViewportOrg(-2, 5);
        c.SelectClipRect({3, 4, 52, 40});
        c.Pen().SetStyle(psDashDot);
        if (segmentwise) {
            c.MoveTo(pts[0].X, pts[0].Y);
            for (std::size_t i = 1; i < pts.size(); ++i) c.LineTo(pts[i].X, pts[i].Y);
        } else {
            c.Polyline(pts);
        }
        return b;
    };
    const TBitmap a = draw(true), p = draw(false);
    EXPECT_GT(Count(a, clBlack), 60);
    EXPECT_TRUE(kro::test::SamePixels(a, p));
}

// Segments wholly inside the clip take a shortcut: no clipping, and the minor
// steps of short ones come from a table; segments that cross the clip are
// walked with exact clipping arithmetic. The same random segments - short and
// long, many of them on the edges of the picture or of the clip - drawn with
// and without a clip rectangle must agree inside it and leave the rest alone.
TEST(CanvasLine, ShortcutAndClippedWalkAgree) {
    constexpr int kW = 64, kH = 48;
    const TRect clip{9, 7, 50, 41};
    struct Case {
        TPenMode mode;
        TPenStyle style;
    };
    const Case cases[] = {{pmCopy, psSolid},
                          {pmCopy, psInsideFrame},
                          {pmXor, psSolid},
                          {pmCopy, psDash},
                          {pmNotXor, psDot}};
    std::mt19937 rng(11);
    auto coord = [&](int size, int lo, int hi) {
        const int edges[] = {0, size - 1, size, -1, lo, lo - 1, hi - 1, hi};
        if (rng() % 3 == 0) return edges[rng() % 8];
        return static_cast<int>(rng() % static_cast<unsigned>(size + 16)) - 8;
    };
    struct Seg {
        int x0, y0, x1, y1;
    };
    std::vector<Seg> segs;
    for (int i = 0; i < 400; ++i) {
        const int x0 = coord(kW, clip.Left, clip.Right), y0 = coord(kH, clip.Top, clip.Bottom);
        const int reach = i % 4 == 0 ? 60 : 20;  // table-sized steps and longer ones
        auto d = [&] { return static_cast<int>(rng() % (2 * reach + 1)) - reach; };
        const int x1 = rng() % 4 == 0 ? coord(kW, clip.Left, clip.Right) : x0 + d();
        const int y1 = rng() % 4 == 0 ? coord(kH, clip.Top, clip.Bottom) : y0 + d();
        segs.push_back({x0, y0, x1, y1});
    }
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " style " << k.style);
        auto draw = [&](bool clipped) {
            TBitmap b = Filled(kW, kH);
            auto& c = b.Canvas();
            if (clipped) c.SelectClipRect(clip);
            c.Pen().SetMode(k.mode);
            c.Pen().SetStyle(k.style);
            c.Brush().SetStyle(bsClear);
            for (std::size_t i = 0; i < segs.size(); ++i) {
                // Colours that change along the way, so that a pixel left out
                // or put one step off shows under the later segments.
                c.Pen().SetColor(static_cast<TColor>(0x030507 * (i % 50 + 1)));
                c.MoveTo(segs[i].x0, segs[i].y0);
                c.LineTo(segs[i].x1, segs[i].y1);
            }
            return b;
        };
        const TBitmap whole = draw(false), part = draw(true);
        int differ = 0, outside = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (clip.Contains(x, y)) {
                    if (whole.GetPixel(x, y) != part.GetPixel(x, y) && differ++ == 0)
                        ADD_FAILURE() << "first difference at " << x << "," << y;
                } else if (part.GetPixel(x, y) != clWhite) {
                    ++outside;
                }
            }
        }
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(outside, 0);
        EXPECT_GT(Count(whole, clWhite), 0);
        EXPECT_LT(Count(whole, clWhite), kW * kH * 9 / 10);  // the segments did draw
    }
}

// The canvas keeps the picture's size between segments; a resize that keeps
// the number of pixels but changes the shape must be noticed.
TEST(CanvasLine, LinesFollowTheBitmapThroughResizes) {
    TBitmap b = Filled(40, 30);
    auto& c = b.Canvas();
    c.MoveTo(0, 29);
    c.LineTo(39, 29);
    b.SetWidth(30);
    b.SetHeight(40);
    c.Pen().SetColor(clRed);
    c.MoveTo(35, 5);  // beyond the new right edge: nothing may appear
    c.LineTo(39, 6);
    EXPECT_EQ(Count(b, clRed), 0);
    c.MoveTo(0, 39);  // the new bottom row
    c.LineTo(29, 39);
    EXPECT_EQ(Count(b, clRed, {0, 39, 30, 40}), 29);
    EXPECT_EQ(Count(b, clRed), 29);
}

// The shortcut keeps the picture and clip between segments: every change of
// what it kept (clip, origins, a picture replaced by Assign or a load, a pen
// colour) must show in the next segment exactly as a canvas that never took
// the shortcut draws it (a two-point Polyline takes the general path).
TEST(CanvasLine, ShortcutFollowsClipOriginsPenAndPictureChanges) {
    TBitmap other = Filled(50, 40, clYellow);
    const std::string png = Filled(50, 40, clAqua).SaveToBuffer("PNG");
    auto draw = [&](bool shortcut) {
        TBitmap b = Filled(50, 40);
        auto& c = b.Canvas();
        auto line = [&](int x0, int y0, int x1, int y1) {
            if (shortcut) {
                c.MoveTo(x0, y0);
                c.LineTo(x1, y1);
            } else {
                c.Polyline(std::vector<TPoint>{{x0, y0}, {x1, y1}});
            }
        };
        std::vector<TBitmap> stages;
        line(2, 3, 40, 30);
        c.SelectClipRect({10, 5, 30, 25});
        line(0, 20, 49, 10);
        c.SetWindowOrg(-3, 2);
        line(5, 5, 45, 9);
        c.ResetClip();
        c.Pen().SetColor(clRed);
        line(1, 38, 48, 1);
        stages.push_back(b);
        b.Assign(other);
        line(3, 4, 30, 30);
        stages.push_back(b);
        b.LoadFromBuffer(png.data(), png.size(), "PNG", "aqua.png");
        line(40, 3, 3, 30);
        c.SetWindowOrg(0, 0);
        line(49, 0, 0, 39);
        stages.push_back(b);
        return stages;
    };
    const auto fast = draw(true), plain = draw(false);
    for (std::size_t i = 0; i < fast.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(kro::test::SamePixels(fast[i], plain[i]));
        EXPECT_GT(Count(fast[i], clRed) + Count(fast[i], clBlack), 20);
    }
}

// A writer from DirectPixels draws the canvas' own line pixels, also where a
// segment leaves the picture or the clip, and never outside them.
TEST(PixelWriter, SegmentsAreTheCanvasLines) {
    constexpr int kW = 40, kH = 30;
    std::mt19937 rng(5);
    auto c = [&](int size) { return static_cast<int>(rng() % (size + 40)) - 20; };
    for (const bool clipped : {false, true}) {
        SCOPED_TRACE(clipped);
        TBitmap byCanvas = Filled(kW, kH), byWriter = Filled(kW, kH);
        if (clipped) {
            byCanvas.Canvas().SelectClipRect({4, 3, 33, 27});
            byWriter.Canvas().SelectClipRect({4, 3, 33, 27});
        }
        TPixelWriter w = byWriter.Canvas().DirectPixels();
        ASSERT_TRUE(w.Valid());
        for (int i = 0; i < 300; ++i) {
            const int x0 = c(kW), y0 = c(kH), x1 = c(kW), y1 = c(kH);
            const TColor col = static_cast<TColor>(0x050301 * (i % 40 + 1));
            byCanvas.Canvas().Pen().SetColor(col);
            byCanvas.Canvas().MoveTo(x0, y0);
            byCanvas.Canvas().LineTo(x1, y1);
            w.Segment(x0, y0, x1, y1, TCanvas::PixelValue(col));
        }
        byWriter.Canvas().PixelsChanged();
        EXPECT_TRUE(kro::test::SamePixels(byCanvas, byWriter));
        if (clipped) {
            EXPECT_EQ(Count(byWriter, clWhite, {0, 0, kW, 3}), kW * 3);
            EXPECT_EQ(Count(byWriter, clWhite, {33, 0, kW, kH}), (kW - 33) * kH);
        }
    }
    // Shifted or scaled mappings and vector targets give no writer.
    TBitmap b = Filled(10, 10);
    b.Canvas().SetWindowOrg(1, 0);
    EXPECT_FALSE(b.Canvas().DirectPixels().Valid());
}

// Every pixel a line writes is opaque, whichever path wrote it: black (the
// colour 0) in particular, on the inline path after a general one.
TEST(CanvasLine, LinePixelsAreOpaque) {
    for (const TColor colour : {clBlack, clRed, clWhite}) {
        SCOPED_TRACE(colour);
        TBitmap b = Filled(20, 20, clGray);
        auto& c = b.Canvas();
        c.Pen().SetColor(colour);
        c.MoveTo(-5, 2);  // clipped: the general path, which readies the inline one
        c.LineTo(10, 2);
        c.MoveTo(3, 5);  // wholly inside: the inline path
        c.LineTo(9, 8);
        EXPECT_EQ(b.ScanLine(2)[4], TCanvas::PixelValue(colour));
        EXPECT_EQ(b.ScanLine(5)[3], TCanvas::PixelValue(colour));
        EXPECT_EQ(TCanvas::PixelValue(colour) >> 24, 0xFFu);
    }
}
