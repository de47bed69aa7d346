// Text labels (modes, order, AddTextLabel) and cross-hairs (overlay only,
// limits, cheap moves).
#include "chart/PaintFixture.h"

namespace kro::DUreza::test {
namespace {

using kro::test::Count;

// Label i at data pixel (90, 56), left-aligned, a yellow box with a blue border.
TTextLabel& Label(TDUreza& c, int i, TTxtLblMode mode) {
    TTextLabel& l = *c.GetFTextLabel(i);
    l.SetPosX(90);
    l.SetPosY(56);
    l.SetAlignment(platform::taLeftJustify);
    l.SetColorBkg(kYellow);
    l.SetColorBorder(kBlue);
    l.SetColorShadow(kGreen);
    l.Font().SetColor(kRed);
    l.SetCaption("AB");
    l.SetMode(mode);
    return l;
}

// Each row gives the expected colours of four probes. The corner is (86, 57), the box's
// bottom-left pixel. The inside pixel is (87, 56), and the pixel under the text start is (90, 56).
// The shadow probe is (89, 59). The border only shows in box and shadow modes, and transparency
// leaves the white data area under the box.
TEST_F(ChartPaint, LabelModes) {
    // Box: 86 .. 86 + W + 8 wide, its bottom row at 57, its left column at
    // 86; the text's bottom sits on row 56.
    struct Case {
        TTxtLblMode mode;
        bool transparent;
        TColor corner, inside, underline, shadow;
    } cases[] = {
        {tlsimple, false, kYellow, kYellow, kYellow, kWhite},
        {tlsimple, true, kWhite, kWhite, kWhite, kWhite},
        {tlBox, false, kBlue, kYellow, kYellow, kWhite},
        {tlBox, true, kBlue, kWhite, kWhite, kWhite},
        {tlUnderline, false, kYellow, kYellow, kBlue, kWhite},
        {tlShadow, false, kBlue, kYellow, kYellow, kGreen},
        {tlShadow, true, kBlue, kWhite, kWhite, kGreen},  // the shadow's outline only
    };
    // A fresh chart for each case, so no label from an earlier case is left in the picture.
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << int(k.mode) << (k.transparent ? " transparent" : ""));
        TPixelChart c;
        Label(c, 1, k.mode).SetTransparent(k.transparent);
        const auto& d = c.DataBmp();
        EXPECT_EQ(d.GetPixel(86, 57), k.corner);
        EXPECT_EQ(d.GetPixel(87, 56), k.inside);
        // The underline mode paints the row the text stands on in the border colour, so this probe
        // turns blue only for tlUnderline.
        EXPECT_EQ(d.GetPixel(90, 56), k.underline);
        // The shadow lies 3 pixels right of and below the box.
        EXPECT_EQ(d.GetPixel(89, 59), k.shadow);
        // The font is red, so enough red pixels show the caption was written in every mode,
        // including the transparent ones.
        EXPECT_GT(Count(d, kRed), 10);  // the text
    }
}

// Label 2 (green) and label 1 (yellow) cover the same pixels, and (87, 56) coming out yellow shows
// label 1 is drawn last.
TEST_F(ChartPaint, LabelOneEndsOnTopAndPixelLabelsUseControlPixels) {
    TPixelChart c;
    Label(c, 2, tlBox).SetColorBkg(kGreen);
    Label(c, 1, tlBox);
    EXPECT_EQ(c.DataBmp().GetPixel(87, 56), kYellow);
    TTextLabel& px = Label(c, 3, tlBox);
    px.SetAttachToData(false);
    // Detached labels take control pixels. 140.4 and 84 minus the data area's offset of (50, 16)
    // give data pixel (90, 68). The box corner then lies at (86, 69), 12 rows below the first
    // label's (86, 57).
    px.SetPosX(140.4);  // control pixels: data pixel (90, 68)
    px.SetPosY(84);
    EXPECT_EQ(c.DataBmp().GetPixel(86, 69), kBlue);
}

TEST_F(ChartPaint, MultiLineLabelsAlignEachLine) {
    TPixelChart c;
    TTextLabel& l = Label(c, 1, tlBox);
    l.SetTransparent(true);
    // Two lines of different widths, so a line placed by the block's width alone would stand out.
    l.SetCaption("W\r\nWWWW");
    l.SetAlignment(platform::taRightJustify);
    // Right-aligned at 90: both lines end at the block's right edge.
    auto rightmost = [&](int top, int bottom) {
        int r = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 181; ++x)
                if (c.DataBmp().GetPixel(x, y) == kRed) r = std::max(r, x);
        return r;
    };
    // The text height is measured with the label's own font, so the split between the two lines
    // matches the one the chart drew.
    platform::TBitmap probe(1, 1);
    probe.Canvas().Font().Assign(l.Font());
    const int th = probe.Canvas().TextHeight("W");
    // The lower line's bottom sits on row 56, so it fills the th rows ending there, and the upper
    // line lies above them.
    const int lower = rightmost(56 - th, 57), upper = rightmost(0, 56 - th);
    // Without this, an undrawn first line (-1) could pass the next check if the second were also
    // missing.
    ASSERT_GE(upper, 0);
    EXPECT_NEAR(lower, upper, 1);
    EXPECT_LE(lower, 90);
}

// Label 2 is styled first, so it is taken. The last argument of AddTextLabel picks a label to copy
// the style from, and 0 means defaults. The return value is the index filled, and 0 means none was
// free.
TEST_F(ChartPaint, AddTextLabelTakesTheFirstFreeLabel) {
    TPixelChart c;
    TTextLabel& t = Label(c, 2, tlShadow);
    t.SetAttachToData(false);
    t.SetTransparent(true);
    EXPECT_EQ(c.AddTextLabel(10, 20, kBlue, "plain", 0), 1);
    const TTextLabel& a = *c.GetFTextLabel(1);
    EXPECT_EQ(a.GetMode(), tlsimple);
    EXPECT_TRUE(a.GetAttachToData());
    EXPECT_EQ(a.GetAlignment(), platform::taCenter);
    EXPECT_EQ(a.GetColorBkg(), c.GetChartColor());
    EXPECT_EQ(a.GetColorBorder(), c.GetScaleColor());
    EXPECT_EQ(a.Font().GetColor(), kBlue);
    EXPECT_EQ(a.GetCaption(), "plain");
    // The free slots are 1 and 3, and slot 1 was just taken, so the copy of label 2's style lands
    // in 3. Mode, attachment, transparency and background come from label 2, and the position from
    // the arguments.
    EXPECT_EQ(c.AddTextLabel(30, 40, kRed, "styled", 2), 3);
    const TTextLabel& b = *c.GetFTextLabel(3);
    EXPECT_EQ(b.GetMode(), tlShadow);
    EXPECT_FALSE(b.GetAttachToData());
    EXPECT_TRUE(b.GetTransparent());
    EXPECT_EQ(b.GetColorBkg(), kYellow);
    EXPECT_EQ(b.GetPosY(), 40);
    // Labels 4 to 20 fill the rest; a template index of 99 does not stop the label from being
    // added.
    for (int i = 4; i <= 20; ++i) EXPECT_EQ(c.AddTextLabel(0, 0, kRed, "x", 99), i);
    // All 20 labels are in use, so the call adds nothing and returns 0.
    EXPECT_EQ(c.AddTextLabel(0, 0, kRed, "one too many", 0), 0);
    EXPECT_EQ(c.GetFTextLabel(0), nullptr);
    EXPECT_EQ(c.GetFTextLabel(21), nullptr);
}

// The cross-hair is drawn on the shown picture only; the chart and data bitmaps keep none of its
// pixels.
TEST_F(ChartPaint, CrossHairsLieOnTheShownPictureOnly) {
    TPixelChart c;
    c.CrossHairSetup(1, kBlue, chBoth, platform::psSolid, 1);
    c.CrossHairSetPos(1, 90, 56);  // control pixel (140, 72)
    EXPECT_EQ(Count(c.ChartBmp(), kBlue), 0);
    EXPECT_EQ(Count(c.DataBmp(), kBlue), 0);
    const auto& s = c.FrontBuffer();
    // Vertical: rows 17 .. 127; horizontal: columns 51 .. 229.
    EXPECT_EQ(Count(s, kBlue, {140, 0, 141, 160}), 127 - 17 + 1);
    EXPECT_EQ(s.GetPixel(140, 17), kBlue);
    EXPECT_EQ(s.GetPixel(140, 127), kBlue);
    EXPECT_EQ(Count(s, kBlue, {0, 72, 240, 73}), 229 - 51 + 1);
    EXPECT_EQ(s.GetPixel(51, 72), kBlue);
    EXPECT_EQ(s.GetPixel(229, 72), kBlue);
}

// Each case places cross-hair 2 and probes for each line through its control pixel. A line on an
// edge of the data area, or in the 3D shadow beside it, is left out while the other line is drawn.
TEST_F(ChartPaint, CrossHairsOnTheEdgesAreLeftOut) {
    struct Case {
        double x, y;
        bool horizontal, vertical;
        int shadow = 0;
    } cases[] = {
        {90, 112, false, true},     // on the top edge
        {0, 56, true, false},       // on the left edge
        {90, 1, true, true},        // one row above the bottom edge
        {90, 0, false, true},       // on the bottom edge
        {90, -3, false, true, 6},   // in the shadow below the data area
        {183, 56, true, false, 6},  // in the shadow right of it
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        TPixelChart c;
        if (k.shadow) c.SetRc3DRim(k.shadow);
        c.CrossHairSetup(2, kBlue, chBoth, platform::psSolid, 1);
        c.CrossHairSetPos(2, k.x, k.y);
        std::int32_t px, py;
        // R2M turns the data point into the control pixel, so the probes follow the mapping,
        // shadow included.
        c.R2M(k.x, k.y, px, py);
        const auto& s = c.FrontBuffer();
        EXPECT_EQ(Count(s, kBlue, {60, py, 220, py + 1}) > 100, k.horizontal);
        EXPECT_EQ(Count(s, kBlue, {px, 30, px + 1, 110}) > 50, k.vertical);
    }
}

// The counting chart records full paints. A red line from (10, 10) to (100, 100) gives a pixel
// that must survive the cross-hair moves.
TEST_F(ChartPaint, MovingACrossHairCopiesOnlyTheOverlay) {
    TCountingChart c;
    c.MoveTo(10, 10);
    c.DrawTo(100, 100);
    c.CrossHairSetup(4, kBlue, chVert, platform::psSolid, 3);
    const int paints = c.paints;
    // Neither move may trigger a paint; only the overlay on the screen changes.
    c.SetCHPosX(4, 60);
    c.SetCHPosY(4, 30);
    EXPECT_EQ(c.paints, paints);
    EXPECT_EQ(c.GetCHPosX(4), 60);
    EXPECT_EQ(c.GetCHPosY(4), 30);
    // x = 60 is control column 110. A width of 3 covers 109 to 111.
    EXPECT_EQ(c.Screen(110, 60), kBlue);  // 3 pixels wide round x = 110
    EXPECT_EQ(c.Screen(111, 60), kBlue);
    // Data point (80, 80) lies on the line, at control pixel (130, 48).
    EXPECT_EQ(c.Screen(50 + 80, 128 - 80), kRed);  // the data is still shown
    c.SetCHPosX(4, 120);
    // After the move the old column shows no cross-hair.
    EXPECT_NE(c.Screen(110, 60), kBlue);
    // Index 9 is not a cross-hair: reading it gives 0 and setting it changes nothing.
    EXPECT_EQ(c.GetCHPosX(9), 0);
    c.SetCHPosX(9, 1);  // ignored
    c.CrossHairSetup(4, kBlue, chOff, platform::psSolid, 1);
    EXPECT_EQ(Count(c.FrontBuffer(), kBlue), 0);
}

}  // namespace
}  // namespace kro::DUreza::test
