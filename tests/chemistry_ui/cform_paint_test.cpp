#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "kro/chemistry_ui/cformControl.h"
#include "kro/platform/Bitmap.h"

using namespace kro::cform;
namespace pf = kro::platform;

namespace {

// Rows and columns of the pixels that differ from the background within a
// band of columns.
struct Extent {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    bool empty() const { return right < 0; }
};

Extent extentOf(const pf::TBitmap& b, pf::TColor background, int x0, int x1) {
    Extent e;
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, b.GetWidth()); ++x)
            if (b.GetPixel(x, y) != background) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

Extent extentOf(const pf::TBitmap& b, pf::TColor background) {
    return extentOf(b, background, 0, b.GetWidth());
}

// Text widths in the control's font at a point size, measured as the control
// measures them.
int widthOf(const TMolForm& m, int size, const std::string& s) {
    pf::TBitmap probe(1, 1);
    probe.Canvas().Font().Assign(m.Font());
    probe.Canvas().Font().SetSize(size);
    return probe.Canvas().TextWidth(s);
}

int smallSizeOf(const TMolForm& m) {
    return static_cast<int>(std::lround(0.8 * m.Font().GetSize())) + 1;
}

TEST(cformPaint, HeightFollowsTheSmallFont) {
    TMolForm m;
    m.Font().SetSize(12);
    m.Repaint();
    pf::TBitmap probe(1, 1);
    probe.Canvas().Font().Assign(m.Font());
    probe.Canvas().Font().SetSize(smallSizeOf(m));
    EXPECT_EQ(m.GetHeight(), 2 * probe.Canvas().TextHeight("M"));
    EXPECT_EQ(m.FrontBuffer().GetHeight(), m.GetHeight());
}

// 13C H4 left aligned: the 13 stands raised before the C, the 4 lowered
// after the H; a principal isotope shows no mass with ivSpecial.
TEST(cformPaint, IsotopeMassRaisedAndCountLowered) {
    TMolForm m;
    m.SetWidth(200);
    m.SetAlignment(pf::taLeftJustify);
    m.SetMolFormula("13C H4");
    const pf::TBitmap& b = m.FrontBuffer();
    const int base = m.Font().GetSize(), small = smallSizeOf(m);
    const int xMass = 1, xC = xMass + widthOf(m, small, "13");
    const int xH = xC + widthOf(m, base, "C"), xCount = xH + widthOf(m, base, "H");
    const int xEnd = xCount + widthOf(m, small, "4");

    const Extent mass = extentOf(b, pf::clSilver, xMass, xC);
    const Extent c = extentOf(b, pf::clSilver, xC, xH);
    const Extent h = extentOf(b, pf::clSilver, xH, xCount);
    const Extent count = extentOf(b, pf::clSilver, xCount, xEnd);
    ASSERT_FALSE(mass.empty() || c.empty() || h.empty() || count.empty());
    EXPECT_LT(mass.top, c.top);
    EXPECT_LT(mass.bottom, c.bottom);
    EXPECT_GT(count.bottom, h.bottom);
    EXPECT_GT(count.top, h.top);
    EXPECT_LT(mass.bottom - mass.top, c.bottom - c.top);  // smaller size
    EXPECT_TRUE(extentOf(b, pf::clSilver, xEnd + 1, b.GetWidth()).empty());

    // ivNone drops the 13 and everything after moves left by its width;
    // ivAlways adds the 1 of hydrogen as well.
    const int specialRight = extentOf(b, pf::clSilver).right;
    m.SetIsotopeVis(ivNone);
    EXPECT_EQ(extentOf(b, pf::clSilver).right, specialRight - widthOf(m, small, "13"));
    m.SetIsotopeVis(ivAlways);
    EXPECT_EQ(extentOf(b, pf::clSilver).right, specialRight + widthOf(m, small, "1"));
}

// Top and bottom rows of the ink of `s` drawn with its cell's top at row 0,
// in the control's font at a point size.
std::pair<int, int> inkRows(const TMolForm& m, int size, const std::string& s) {
    constexpr int offset = 10;  // room above, so nothing is cut
    pf::TBitmap probe(100, 80);
    probe.Canvas().Brush().SetColor(pf::clWhite);
    probe.Canvas().FillRect({0, 0, 100, 80});
    probe.Canvas().Font().Assign(m.Font());
    probe.Canvas().Font().SetSize(size);
    probe.Canvas().Brush().SetStyle(pf::bsClear);
    probe.Canvas().TextOut(0, offset, s);
    const Extent e = extentOf(probe, pf::clWhite);
    return {e.top - offset, e.bottom - offset};
}

// Absolute rows for one font (Arial 12, so the small size is 11): the mass
// cell starts at row 0, the symbol cell at height div 5 and the count cell
// at height div 4 + 11; the ink of each lies where its glyphs put it in
// such a cell.
TEST(cformPaint, AbsoluteRowsOfMassSymbolAndCount) {
    TMolForm m;
    m.Font().SetName("Arial");
    m.Font().SetSize(12);
    m.SetWidth(200);
    m.SetAlignment(pf::taLeftJustify);
    m.SetMolFormula("13C H4");
    ASSERT_EQ(smallSizeOf(m), 11);
    const int h = m.GetHeight();
    const pf::TBitmap& b = m.FrontBuffer();
    const int xC = 1 + widthOf(m, 11, "13"), xH = xC + widthOf(m, 12, "C");
    const int xCount = xH + widthOf(m, 12, "H"), xEnd = xCount + widthOf(m, 11, "4");
    const Extent mass = extentOf(b, pf::clSilver, 1, xC);
    const Extent c = extentOf(b, pf::clSilver, xC, xH);
    const Extent count = extentOf(b, pf::clSilver, xCount, xEnd);
    const auto [massTop, massBottom] = inkRows(m, 11, "13");
    const auto [cTop, cBottom] = inkRows(m, 12, "C");
    const auto [countTop, countBottom] = inkRows(m, 11, "4");
    ASSERT_GT(massTop, 0);  // row 0 is not copied: the ink must start below it
    EXPECT_EQ(mass.top, massTop);
    EXPECT_EQ(mass.bottom, massBottom);
    EXPECT_EQ(c.top, h / 5 + cTop);
    EXPECT_EQ(c.bottom, h / 5 + cBottom);
    EXPECT_EQ(count.top, h / 4 + 11 + countTop);
    EXPECT_EQ(count.bottom, h / 4 + 11 + countBottom);
    EXPECT_LT(count.bottom, h);  // the lowered count is not cut off
}

TEST(cformPaint, DeuteriumShownAsDOrAsTheIsotopeOfHydrogen) {
    TMolForm d, h;
    for (TMolForm* m : {&d, &h}) {
        m->SetWidth(200);
        m->SetAlignment(pf::taLeftJustify);
        m->SetMolFormula("D2O");
    }
    h.SetUseDeuterium(false);
    const int small = smallSizeOf(d);
    // With D the picture starts with the symbol at full size; without, with
    // the raised 2 of the isotope.
    const Extent first =
        extentOf(d.FrontBuffer(), pf::clSilver, 1, 1 + widthOf(d, d.Font().GetSize(), "D"));
    const Extent raised = extentOf(h.FrontBuffer(), pf::clSilver, 1, 1 + widthOf(h, small, "2"));
    ASSERT_FALSE(first.empty() || raised.empty());
    EXPECT_LT(raised.bottom, first.bottom);
    EXPECT_EQ(extentOf(h.FrontBuffer(), pf::clSilver).right,
              extentOf(d.FrontBuffer(), pf::clSilver).right - widthOf(d, d.Font().GetSize(), "D") +
                  widthOf(h, small, "2") + widthOf(h, h.Font().GetSize(), "H"));
}

// The same text lands at the left, the right or the middle, pixel for pixel
// the same picture (never stretched).
TEST(cformPaint, AlignmentModes) {
    TMolForm left, right, centre;
    for (TMolForm* m : {&left, &right, &centre}) {
        m->SetWidth(150);
        m->SetMolFormula("C6 H12 O6");
    }
    left.SetAlignment(pf::taLeftJustify);
    right.SetAlignment(pf::taRightJustify);
    centre.SetAlignment(pf::taCenter);
    const int w = 150;
    const int base = left.Font().GetSize(), small = smallSizeOf(left);
    int used = 1;
    for (const char* s : {"C", "H", "O"}) used += widthOf(left, base, s);
    for (const char* s : {"6", "12", "6"}) used += widthOf(left, small, s);

    const Extent l = extentOf(left.FrontBuffer(), pf::clSilver);
    const Extent r = extentOf(right.FrontBuffer(), pf::clSilver);
    const Extent c = extentOf(centre.FrontBuffer(), pf::clSilver);
    ASSERT_FALSE(l.empty() || r.empty() || c.empty());
    EXPECT_GE(l.left, 1);
    EXPECT_LT(l.right, used);
    EXPECT_GE(r.left, w - used);
    EXPECT_LT(r.right, w - 1);
    EXPECT_GE(c.left, (w - used) / 2);
    EXPECT_LT(c.right, (w - used) / 2 + used);
    // Pixel for pixel the same text: column 1 of the strip, where the
    // left-aligned text starts, lands at w - used (right, so the strip's last
    // column is the one before the control's last) or at (w - used) div 2
    // (centre).
    for (const auto& [picture, shift] :
         {std::pair{&right, w - used - 1}, std::pair{&centre, (w - used) / 2 - 1}}) {
        for (int y = 1; y < left.GetHeight(); ++y)
            for (int x = 1; x < used; ++x)
                ASSERT_EQ(picture->FrontBuffer().GetPixel(x + shift, y),
                          left.FrontBuffer().GetPixel(x, y))
                    << x << "," << y;
    }
}

// Right aligned, the text keeps the control's last column free, as left
// aligned text keeps the first: a last glyph whose ink fills its advance
// ends one column inside the edge instead of touching it, and none of its
// ink is lost.
TEST(cformPaint, RightAlignedTextEndsInsideTheControl) {
    const struct {
        const char* formula;
        int size;
    } cases[] = {{"C H4", 12}, {"C H4", 9}, {"C6 H12 O6", 12}, {"U F6", 10}, {"H2O", 14}};
    constexpr int w = 160;
    auto inkOf = [](const pf::TBitmap& b) {
        int n = 0;
        for (int y = 0; y < b.GetHeight(); ++y)
            for (int x = 0; x < b.GetWidth(); ++x) n += b.GetPixel(x, y) != pf::clSilver;
        return n;
    };
    int touching = 0;  // cases whose ink reaches the strip's last column
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " " + std::to_string(c.size));
        TMolForm left, right;
        for (TMolForm* m : {&left, &right}) {
            m->Font().SetSize(c.size);
            m->SetWidth(w);
            m->SetMolFormula(c.formula);
        }
        left.SetAlignment(pf::taLeftJustify);
        right.SetAlignment(pf::taRightJustify);
        const Extent r = extentOf(right.FrontBuffer(), pf::clSilver);
        ASSERT_FALSE(r.empty());
        EXPECT_LE(r.right, w - 2);
        EXPECT_EQ(inkOf(right.FrontBuffer()), inkOf(left.FrontBuffer()));
        touching += r.right == w - 2;
    }
    EXPECT_GT(touching, 0);  // else the table shows nothing of the edge
}

TEST(cformPaint, TextWiderThanTheControl) {
    TMolForm left, right, centre;
    for (TMolForm* m : {&left, &right, &centre}) {
        m->SetWidth(30);
        m->SetMolFormula("C6 H12 O6 N2 S P4");
    }
    left.SetAlignment(pf::taLeftJustify);
    right.SetAlignment(pf::taRightJustify);
    centre.SetAlignment(pf::taCenter);
    // Left shows the start, right the end, centre the middle: three
    // different pictures, each filling the control.
    for (TMolForm* m : {&left, &right, &centre}) {
        const Extent e = extentOf(m->FrontBuffer(), pf::clSilver);
        EXPECT_LE(e.left, 3);
        EXPECT_GE(e.right, 26);
    }
    bool sameLR = true, sameLC = true;
    for (int y = 0; y < left.GetHeight(); ++y)
        for (int x = 0; x < 30; ++x) {
            sameLR =
                sameLR && left.FrontBuffer().GetPixel(x, y) == right.FrontBuffer().GetPixel(x, y);
            sameLC =
                sameLC && left.FrontBuffer().GetPixel(x, y) == centre.FrontBuffer().GetPixel(x, y);
        }
    EXPECT_FALSE(sameLR);
    EXPECT_FALSE(sameLC);
}

TEST(cformPaint, ShowAsTextPaintsTheStoredText) {
    TMolForm text, parts;
    for (TMolForm* m : {&text, &parts}) {
        m->SetWidth(200);
        m->SetAlignment(pf::taLeftJustify);
        m->SetMolFormula("H2O");
    }
    text.SetShowAsText(true);
    // One line of text in the full size: "H2O" ends where its width ends.
    const int base = text.Font().GetSize();
    const Extent e = extentOf(text.FrontBuffer(), pf::clSilver);
    EXPECT_LT(e.right, 1 + widthOf(text, base, "H2O"));
    EXPECT_GE(e.right, 1 + widthOf(text, base, "H2"));
    EXPECT_NE(e.right, extentOf(parts.FrontBuffer(), pf::clSilver).right);
}

// Transparent: what lies behind stays (here the parent-less control's own
// colour), only the text is laid on it, in the text colour, and it is placed
// by the alignment like an opaque one.
TEST(cformPaint, TransparentKeepsTheBackgroundAndHonoursAlignment) {
    TMolForm opaque, clear;
    for (TMolForm* m : {&opaque, &clear}) {
        m->SetWidth(150);
        m->SetColor(pf::clWhite);
        m->SetColorTxt(pf::clRed);
        m->SetAlignment(pf::taRightJustify);
        m->SetMolFormula("C6 H12 O6");
    }
    clear.SetTransparent(true);
    clear.Update();
    const pf::TBitmap& b = clear.FrontBuffer();
    EXPECT_EQ(b.GetPixel(0, 0), pf::clWhite);
    int silver = 0;
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x) silver += b.GetPixel(x, y) == pf::clSilver;
    EXPECT_EQ(silver, 0);
    const Extent text = extentOf(b, pf::clWhite);
    const Extent ref = extentOf(opaque.FrontBuffer(), pf::clSilver);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.left, ref.left);
    EXPECT_EQ(text.right, ref.right);
    // Fully covered text pixels are in the text colour.
    int red = 0;
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x) red += b.GetPixel(x, y) == pf::clRed;
    EXPECT_GT(red, 0);
}

}  // namespace
