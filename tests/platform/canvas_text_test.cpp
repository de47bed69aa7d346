// Text cells, backgrounds, clipping of TextRect and stable metrics.
#include <gtest/gtest.h>

#include "kro/platform/Bitmap.h"
#include "support/Pixels.h"

using namespace kro::platform;
using kro::test::BoundingBox;
using kro::test::Count;
using kro::test::Filled;

// With an opaque brush, TextOut fills exactly the cell measured by TextWidth and TextHeight, so
// the ink's bounding box is that cell placed at (7,9).
TEST(CanvasText, OpaqueBackgroundIsTheTextCell) {
    TBitmap b = Filled(200, 60);
    auto& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetSize(12);
    c.Font().SetColor(clBlack);
    c.Brush().SetColor(clYellow);
    const int w = c.TextWidth("Hello, kro"), h = c.TextHeight("Hello, kro");
    // The lower bounds keep the equalities below from holding trivially for a near-empty cell.
    ASSERT_GT(w, 40);
    ASSERT_GT(h, 12);
    c.TextOut(7, 9, "Hello, kro");
    EXPECT_EQ(BoundingBox(b), Rect(7, 9, 7 + w, 9 + h));
    EXPECT_GT(Count(b, clBlack), 30);
    // The counts can sum to w*h only if every cell pixel is either pure yellow or pure black, with
    // no blended shades at glyph edges.
    EXPECT_EQ(Count(b, clYellow) + Count(b, clBlack), w * h);  // binary text, no blending
    // The pen advances by the text width on the same row; a 60-pixel string drawn from (7,9) would
    // leave it at (67,9).
    EXPECT_EQ(c.GetPenPos(), Point(7 + w, 9));
}

TEST(CanvasText, ClearBackgroundPaintsGlyphsOnly) {
    TBitmap b = Filled(120, 40, clAqua);
    auto& c = b.Canvas();
    c.Brush().SetStyle(bsClear);
    c.Font().SetColor(clRed);
    c.TextOut(3, 3, "Wg");
    EXPECT_GT(Count(b, clRed), 10);
    EXPECT_EQ(Count(b, clRed) + Count(b, clAqua), 120 * 40);
    // Aqua is the background here, and the right edge may reach one pixel past the advance width.
    const TRect box = BoundingBox(b, clAqua);
    EXPECT_GE(box.Left, 3);
    EXPECT_LE(box.Right, 3 + c.TextWidth("Wg") + 1);
    EXPECT_LE(box.Bottom, 3 + c.TextHeight("Wg"));
}

TEST(CanvasText, TextRectClipsToItsRectangle) {
    TBitmap b = Filled(120, 40);
    auto& c = b.Canvas();
    c.Font().SetSize(14);
    c.Brush().SetColor(clYellow);
    const TRect r{10, 10, 30, 20};
    // The origin (5,5) lies outside r, so both the yellow cell and the glyphs are cut to r and the
    // bounding box equals r exactly.
    c.TextRect(r, 5, 5, "WWWWWWWW");  // starts outside and runs far past
    EXPECT_EQ(BoundingBox(b), r);
    EXPECT_GT(Count(b, clBlack, r), 0);

    // A reversed rectangle is the same rectangle: given reversed, or turned
    // over on the device by a mapping that flips y.
    struct Case {
        const char* what;
        TRect rect;
        bool flipY;
    } cases[] = {{"left > right", {30, 10, 10, 20}, false},
                 {"top > bottom", {10, 20, 30, 10}, false},
                 {"y flipped", {10, 20, 30, 30}, true}};  // device rows 10..20
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TBitmap f = Filled(120, 40);
        auto& fc = f.Canvas();
        fc.Font().SetSize(14);
        fc.Brush().SetColor(clYellow);
        TPoint at{5, 5};
        // With the viewport origin at 40 and a -40 extent, device y is 40 minus logical y: logical
        // rows 20..30 become device rows 20..10, the same rows as r. DPtoLP turns the start (5,5)
        // into logical (5,35) so the text begins at the same device spot.
        if (k.flipY) {
            fc.SetMapMode(mmAnisotropic);
            fc.SetWindowExt(120, 40);
            fc.SetViewportExt(120, -40);
            fc.SetViewportOrg(0, 40);
            at = fc.DPtoLP(at);
        }
        fc.TextRect(k.rect, at.X, at.Y, "WWWWWWWW");
        EXPECT_EQ(BoundingBox(f), r);
        EXPECT_GT(Count(f, clBlack, r), 0);
        EXPECT_GT(Count(f, clYellow, r), 0);
    }

    // Centred layout inside the rectangle.
    TBitmap d = Filled(100, 30);
    d.Canvas().Brush().SetStyle(bsClear);
    d.Canvas().TextRect({0, 0, 100, 30}, "ab", tfCenter | tfVerticalCenter | tfSingleLine);
    const TRect box = BoundingBox(d);
    // The ink's centre must fall within 3 pixels of x=50, which leaves room for glyph ink that
    // sits unevenly inside its advance.
    EXPECT_NEAR((box.Left + box.Right) / 2.0, 50.0, 3.0);
}

TEST(CanvasText, MetricsAreStableAndFollowTheFont) {
    TBitmap b(10, 10);
    auto& c = b.Canvas();
    c.Font().SetName("Courier New");
    c.Font().SetSize(10);
    const int w1 = c.TextWidth("iiii"), w2 = c.TextWidth("MMMM");
    EXPECT_EQ(w1, w2);  // the mono face stands in for Courier New
    EXPECT_EQ(c.TextWidth(""), 0);
    EXPECT_EQ(c.TextHeight(""), c.TextHeight("Xg"));  // the full cell height

    c.Font().SetName("Arial");
    const int small = c.TextHeight("X");
    c.Font().SetSize(20);
    EXPECT_GT(c.TextHeight("X"), small);
    c.Font().SetStyle({fsBold});
    const int bold = c.TextWidth("Hello");
    c.Font().SetStyle({});
    // A bold face may be wider but never narrower.
    EXPECT_GE(bold, c.TextWidth("Hello"));

    // Same text, same numbers, every time.
    TBitmap other(10, 10);
    // A second canvas given the same font through Assign must measure the same, so metrics depend
    // only on the font settings and the text.
    other.Canvas().Font().Assign(c.Font());
    EXPECT_EQ(other.Canvas().TextWidth("Hello"), c.TextWidth("Hello"));

    // An unknown face falls back to the default sans face.
    c.Font().SetName("No Such Face");
    TBitmap sans(10, 10);
    sans.Canvas().Font().Assign(c.Font());
    // The two canvases differ only in the face name, so equal widths show the unknown name lands
    // on the same face as Tahoma.
    sans.Canvas().Font().SetName("Tahoma");
    EXPECT_EQ(c.TextWidth("Hello"), sans.Canvas().TextWidth("Hello"));
}

TEST(FontSize, PointsHeightAndResolution) {
    TFont f;
    // At 96 pixels per inch, 8 points is 8*96/72 = 10.67, which rounds to the height magnitude 11;
    // 12 points gives exactly 16.
    EXPECT_EQ(f.GetSize(), 8);
    EXPECT_EQ(f.GetHeight(), -11);
    f.SetSize(12);
    EXPECT_EQ(f.GetHeight(), -16);
    // 16 pixels at 600 per inch is 16*72/600 = 1.92 points, which rounds to 2; setting 12 points
    // afterwards gives 12*600/72 = 100.
    f.SetPixelsPerInch(600);  // keeps the pixel height, so the size shrinks
    EXPECT_EQ(f.GetHeight(), -16);
    EXPECT_EQ(f.GetSize(), 2);
    f.SetSize(12);
    EXPECT_EQ(f.GetHeight(), -100);
    int changes = 0;
    // OnChange fires only on a real change, so setting the same red twice counts once.
    f.OnChange = [&] { ++changes; };
    f.SetColor(clRed);
    f.SetColor(clRed);
    EXPECT_EQ(changes, 1);
}

TEST(FontNames, ClassicFacesMapToInstalledFamilies) {
    // Lookup ignores case, and a face with no mapping goes to DejaVu Sans.
    EXPECT_EQ(ResolveFontFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(ResolveFontFamily("times new roman"), "Liberation Serif");
    EXPECT_EQ(ResolveFontFamily("Courier New"), "Liberation Mono");
    EXPECT_EQ(ResolveFontFamily("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(ResolveFontFamily("Wingdings 7"), "DejaVu Sans");
}
