// The axis scales on the control face: tick marks and label positions, the
// tick tables read back from the low end, the shadow limit of x labels, axis
// names, the date/time message, a window that once made the tick loop hang,
// and the scale settings with their clamps and repaints.
#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "kro/chart/DUreza.h"
#include "kro/platform/Canvas.h"
#include "kro/runtime/DateTime.h"
#include "support/CountingChart.h"
#include "support/Pixels.h"

namespace kro::DUreza {
namespace {

using platform::clBlack;
using platform::clWhite;
using platform::TBitmap;
using platform::TRect;

// Reaches the protected scale drawing and counts the paints the chart asks for.
class TScaleChart : public test::TCounting<> {
public:
    TScaleChart() { SetAutoRedraw(false); }

    // Draws the scales as the control face does: pen in the scale colour,
    // clear brush, the chart's font, the mapping brought up to date first.
    TBitmap Draw() {
        TBitmap bmp = test::Filled(GetWidth(), GetHeight());
        platform::TCanvas& c = bmp.Canvas();
        c.Pen().SetColor(clBlack);
        c.Brush().SetStyle(platform::bsClear);
        c.Font().Assign(Font());
        AdjustScaling();
        DrawScales(c);
        return bmp;
    }
    std::int32_t TextHeight() {
        TBitmap b(1, 1);
        b.Canvas().Font().Assign(Font());
        return b.Canvas().TextHeight("0");
    }
    std::int32_t TextWidth(const std::string& s) {
        TBitmap b(1, 1);
        b.Canvas().Font().Assign(Font());
        return b.Canvas().TextWidth(s);
    }
    std::int32_t PixX(double x) {
        std::int32_t px, py;
        R2M(x, 0, px, py);
        return px;
    }
    std::int32_t PixY(double y) {
        std::int32_t px, py;
        R2M(0, y, px, py);
        return py;
    }
};

bool Black(const TBitmap& b, int x, int y) {
    return b.Canvas().GetPixel(x, y) == clBlack;
}

// The smallest box (exclusive right/bottom) of the pixels inside r that
// differ from the background.
TRect Ink(const TBitmap& b, const TRect& r, platform::TColor background = clWhite) {
    TRect box{r.Right, r.Bottom, r.Left, r.Top};
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (b.Canvas().GetPixel(x, y) != background) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

TEST(DUrezaScaleDrawing, TickMarksLabelsAndTables) {
    TScaleChart c;  // 240 x 160, data area (50,16) - (230,128)
    c.SetRange(0, 0, 10, 10);
    const TBitmap b = c.Draw();
    const int th = c.TextHeight();
    // x: labelled ticks 7 pixels down from the bottom edge, short ones 4.
    for (int k = 0; k <= 5; ++k) {
        const int px = c.PixX(2 * k);
        for (int y = 128; y <= 134; ++y) EXPECT_TRUE(Black(b, px, y)) << px << "," << y;
    }
    const int sx = c.PixX(0.5);
    for (int y = 128; y <= 131; ++y) EXPECT_TRUE(Black(b, sx, y));
    for (int y = 132; y <= 134; ++y) EXPECT_FALSE(Black(b, sx, y));
    // y: labelled ticks 6 pixels left of the axis, short ones 4; labels end
    // two pixels before the tick's end.
    for (int k = 0; k <= 5; ++k) {
        const int py = c.PixY(2 * k);
        for (int x = 45; x <= 50; ++x) EXPECT_TRUE(Black(b, x, py)) << x << "," << py;
        EXPECT_EQ(b.Canvas().GetPixel(44, py), clWhite);
        EXPECT_EQ(b.Canvas().GetPixel(43, py), clWhite);
    }
    const int sy = c.PixY(1);
    for (int x = 47; x <= 50; ++x) EXPECT_TRUE(Black(b, x, sy));
    EXPECT_FALSE(Black(b, 46, sy));

    // "4.0" centred under its tick, its cell 7 pixels below the edge.
    const int p4 = c.PixX(4);
    const TRect l4 = Ink(b, {p4 - 16, 135, p4 + 16, 135 + th});
    ASSERT_LT(l4.Left, l4.Right);
    EXPECT_NEAR((l4.Left + l4.Right) / 2.0, p4, 2.0);
    // Beside the tick mark and between the short ticks (9 pixels apart).
    const TRect left4 = Ink(b, {p4 - 8, 129, p4 - 1, 135 + 2 * th});
    EXPECT_GE(left4.Top, 135);
    EXPECT_LE(left4.Bottom, 135 + th);
    // "10.0" right-aligned at x = 42 and centred on the tick's height.
    const int p10 = c.PixY(10);
    const TRect l10 = Ink(b, {0, p10 - th / 2, 44, p10 - th / 2 + th});
    EXPECT_LE(l10.Right, 42);
    EXPECT_GE(l10.Right, 38);
    EXPECT_EQ(Ink(b, {0, 0, 44, p10 - th / 2}).Top, p10 - th / 2) << "nothing above the cell";

    // The x axis recorded its short ticks, the y axis its labelled ones.
    EXPECT_EQ(c.GetTickCountX(), 21);
    EXPECT_DOUBLE_EQ(c.GetTickPosX(2), 0.5);
    EXPECT_DOUBLE_EQ(c.GetTickPosX(21), 10);
    EXPECT_EQ(c.GetTickCountY(), 6);
    EXPECT_DOUBLE_EQ(c.GetTickPosY(6), 10);
    EXPECT_EQ(c.GetTickPosX(0), 0);
    EXPECT_EQ(c.GetTickPosX(22), 0);
    EXPECT_EQ(c.GetTickPosY(-1), 0);

    // A reversed axis is read from its low end too, and its highest value is
    // drawn at the bottom.
    c.SetRange(0, 10, 10, 0);
    const TBitmap r = c.Draw();
    EXPECT_DOUBLE_EQ(c.GetTickPosY(1), 0);
    EXPECT_DOUBLE_EQ(c.GetTickPosY(6), 10);
    EXPECT_TRUE(Black(r, 45, 128));
    EXPECT_EQ(c.PixY(10), 128);
}

// The tables are read in the direction they were drawn in: a range turned
// round since the last drawing does not turn the reading round with it.
TEST(DUrezaScaleDrawing, TickTablesKeepTheDirectionTheyWereDrawnIn) {
    TScaleChart c;
    c.SetShortTicksX(false);
    c.SetRange(0, 10, 10, 0);  // y reversed
    (void)c.Draw();
    c.SetRange(10, 0, 0, 10);  // now x reversed, y not; no drawing since
    EXPECT_DOUBLE_EQ(c.GetTickPosX(1), 0);
    EXPECT_DOUBLE_EQ(c.GetTickPosX(6), 10);
    EXPECT_DOUBLE_EQ(c.GetTickPosY(1), 0);
    EXPECT_DOUBLE_EQ(c.GetTickPosY(6), 10);
    (void)c.Draw();
    EXPECT_DOUBLE_EQ(c.GetTickPosX(1), 0);
    EXPECT_DOUBLE_EQ(c.GetTickPosY(2), 2);
}

TEST(DUrezaScaleDrawing, XLabelsStayLeftOfTheShadow) {
    TScaleChart c;
    c.SetRc3DRim(10);
    c.SetRange(0, 0, 1000, 10);
    const TBitmap b = c.Draw();
    const int edge = 160 - 32 - 10, th = c.TextHeight();
    ASSERT_EQ(c.PixX(1000), 220);
    ASSERT_GT(220 + c.TextWidth("1000.0") / 2, 230);  // centred it would reach past 230
    const TRect last = Ink(b, {180, edge + 7, 240, edge + 7 + th});
    EXPECT_LE(last.Right, 230);
    EXPECT_GE(last.Right, 227);
}

TEST(DUrezaScaleDrawing, AxisNames) {
    TScaleChart c;
    c.SetRange(0, 0, 10, 10);
    c.SetXUnits("Time [s]");
    c.SetYUnits("Volt");
    const TBitmap b = c.Draw();
    const int th = c.TextHeight();
    // One text line below the tick labels, centred under the data area.
    const TRect x = Ink(b, {0, 135 + th, 240, 135 + 2 * th});
    ASSERT_LT(x.Left, x.Right);
    EXPECT_NEAR((x.Left + x.Right) / 2.0, (50 + 230) / 2.0, 2.0);
    // Above the y axis, starting at it.
    const TRect y = Ink(b, {45, 16 - th, 240, 16});
    ASSERT_LT(y.Left, y.Right);
    EXPECT_GE(y.Left, 50);
    EXPECT_LE(y.Left, 52);
}

// Time labels that carry dates take two lines: the abscissa's name goes one
// line further down instead of being written over the dates.
TEST(DUrezaScaleDrawing, AxisNameGoesBelowTheDates) {
    TScaleChart c;
    const int th = c.TextHeight();
    c.SetBRim(7 + 3 * th + 2);
    c.SetXLabType(ftDateTime);
    const double d0 = platform::EncodeDate(2024, 3, 1);
    c.SetRange(d0, 0, d0 + 1, 10);  // a tick every 6 hours, dated at midnight
    c.SetXUnits("Time");
    const TBitmap b = c.Draw();
    const int dateRow = 160 - c.GetBRim() + 7 + th;
    // Dates at both ends of the axis, nothing in the middle of their line ...
    EXPECT_LT(Ink(b, {0, dateRow, 100, dateRow + th}).Left, 100);
    EXPECT_EQ(Ink(b, {110, dateRow, 170, dateRow + th}).Left, 170);
    // ... and the name centred one line below them.
    const TRect name = Ink(b, {0, dateRow + th, 240, dateRow + 2 * th});
    ASSERT_LT(name.Left, name.Right);
    EXPECT_NEAR((name.Left + name.Right) / 2.0, (50 + 230) / 2.0, 2.0);
}

TEST(DUrezaScaleDrawing, NoScalesDrawsNothingAndClearsTheTables) {
    TScaleChart c;
    c.SetRange(0, 0, 10, 10);
    (void)c.Draw();
    ASSERT_GT(c.GetTickCountX(), 0);
    c.SetXLabType(ftNoScales);
    c.SetYLabType(ftNoScales);
    c.SetXUnits("seconds");  // no scale: no axis name either
    c.SetYUnits("volts");
    const TBitmap b = c.Draw();
    EXPECT_EQ(test::Count(b, clWhite), 240 * 160);
    EXPECT_EQ(c.GetTickCountX(), 0);
    EXPECT_EQ(c.GetTickCountY(), 0);
    c.SetXUnits("");
    c.SetYUnits("");
    // Ticks without figures: marks, no labels.
    c.SetXLabType(ftNoFigs);
    const TBitmap f = c.Draw();
    EXPECT_TRUE(Black(f, 50, 134));
    EXPECT_EQ(Ink(f, {0, 135, 240, 160}).Left, 240);
}

TEST(DUrezaScaleDrawing, InvalidDateTimeWindowWritesItsMessage) {
    TScaleChart c;
    c.SetXLabType(ftDateTime);
    c.SetRange(10, 0, 0, 10);  // a reversed date axis has no calendar
    const TBitmap b = c.Draw();
    const int th = c.TextHeight();
    EXPECT_EQ(c.GetTickCountX(), 0);
    EXPECT_FALSE(Black(b, 50, 131));
    EXPECT_FALSE(Black(b, 229, 131));
    const TRect m = Ink(b, {0, 135, 240, 135 + th});
    ASSERT_LT(m.Left, m.Right);
    EXPECT_NEAR((m.Left + m.Right) / 2.0, c.PixX(5), 2.0);
    EXPECT_NEAR(m.Right - m.Left, c.TextWidth("invalid DateTime scale"), 3);
}

// A window 1e-6 wide at 1e10: ticks every 2e-7 are far below the step a
// double can take there; the scale still ends, with distinct tick marks
// inside the data area. A window of 1e-9 (about one unit of the last digit)
// ends as well.
TEST(DUrezaScaleDrawing, NarrowWindowFarFromZeroDrawsFiniteTicks) {
    TScaleChart c;
    c.SetRange(1e10L, 0, 1e10L + 1e-6L, 10);
    const TBitmap b = c.Draw();
    std::set<int> columns;
    for (int x = 0; x < 240; ++x)
        if (Black(b, x, 133)) columns.insert(x);  // labelled x ticks only reach row 134
    EXPECT_GE(columns.size(), 4u);
    EXPECT_GE(*columns.begin(), 50);
    EXPECT_LE(*columns.rbegin(), 230);
    EXPECT_GT(c.GetTickCountX(), 10);

    c.SetMinRngX(1e-12);
    c.SetRange(1e10L, 0, 1e10L + 1e-9L, 10);
    (void)c.Draw();
    EXPECT_GE(c.GetTickCountX(), 1);
    EXPECT_LE(c.GetTickCountX(), 50);
}

// Through the control's own painting: the face carries the scales, a log
// axis puts its decades where the mapping puts them, and date/time ticks
// carry their date one line below where a new day starts.
TEST(DUrezaScaleDrawing, ControlFaceShowsTheScales) {
    TScaleChart c;
    c.SetAutoRedraw(true);
    c.SetRange(1, 0, 1000, 10);
    c.SetRcXLog(true);
    ASSERT_TRUE(c.GetLogScaleX());
    const TBitmap& logFace = c.FrontBuffer();
    for (int px : {50, 110, 170, 230}) EXPECT_TRUE(Black(logFace, px, 133)) << px;
    EXPECT_FALSE(Black(logFace, 80, 133));
    EXPECT_EQ(c.GetTickCountX(), 4);
    EXPECT_DOUBLE_EQ(c.GetTickPosX(3), 100);

    c.SetRcXLog(false);
    c.SetXLabType(ftDateTime);
    const double d0 = platform::EncodeDate(2024, 3, 1);
    c.SetRange(d0, 0, d0 + 1, 10);  // hours, a tick every 6 hours
    const int th = c.TextHeight(), dateRow = 135 + th;
    ASSERT_EQ(c.GetTickCountX(), 5);
    const TBitmap& dated = c.FrontBuffer();
    const platform::TColor face = dated.Canvas().GetPixel(1, 1);
    EXPECT_LT(Ink(dated, {0, dateRow, 100, dateRow + th}, face).Left, 100);  // 01-Mar-2024
    // Between the two dates, under the 12:00 tick of the same day: nothing.
    EXPECT_EQ(Ink(dated, {100, dateRow, 150, dateRow + th}, face).Left, 150);
    EXPECT_LT(Ink(dated, {200, dateRow, 240, dateRow + th}, face).Left, 240);  // 02-Mar-2024
}

TEST(DUrezaScaleSettings, ClampsAndCuts) {
    TScaleChart c;
    EXPECT_EQ(c.GetXNTick(), 3);
    EXPECT_EQ(c.GetDecPlaceY(), 1);
    EXPECT_TRUE(c.GetShortTicksX());
    struct Case {
        int in, tick, dec;
    } cases[] = {{20, 10, 12}, {1, 2, 1}, {-7, 2, -3}, {5, 5, 5}, {13, 10, 12}};
    for (const Case& k : cases) {
        c.SetXNTick(k.in);
        c.SetYNTick(k.in);
        c.SetDecPlcX(k.in);
        c.SetDecPlcY(k.in);
        EXPECT_EQ(c.GetXNTick(), k.tick) << k.in;
        EXPECT_EQ(c.GetYNTick(), k.tick) << k.in;
        EXPECT_EQ(c.GetDecPlaceX(), k.dec) << k.in;
        EXPECT_EQ(c.GetDecPlaceY(), k.dec) << k.in;
    }
    c.SetScaleInscrX(std::string(1, '&').append(20, 'u'));
    EXPECT_EQ(c.GetScaleInscriptX(), std::string(1, '&').append(14, 'u'));
    c.SetXUnits(std::string(60, 'n'));
    EXPECT_EQ(c.GetXUnits().size(), 50u);
    c.SetYUnits("Volt");
    EXPECT_EQ(c.GetYUnits(), "Volt");
    c.SetDecPlcX(2);
    c.SetXLabType(ftTime);
    EXPECT_EQ(c.GetDecPlaceX(), 4);
    c.SetYLabType(ftTime);
    EXPECT_EQ(c.GetDecPlaceY(), 4);
}

TEST(DUrezaScaleSettings, SettersRepaintOnlyWithAutoRedraw) {
    TScaleChart c;
    TDTLabel other;
    other.SetMonthName(false);
    other.SetDateOrder(doYYMMDD);
    const std::function<void()> setters[] = {
        [&] { c.SetXNTick(4); },
        [&] { c.SetYNTick(4); },
        [&] { c.SetDecPlcX(2); },
        [&] { c.SetDecPlcY(2); },
        [&] { c.SetShortTicksX(false); },
        [&] { c.SetShortTicksY(false); },
        [&] { c.SetScaleInscrX("&s"); },
        [&] { c.SetScaleInscrY("&V"); },
        [&] { c.SetUserTickTextX("a|b"); },
        [&] { c.SetUserTickTextY("a|b"); },
        [&] { c.SetXUnits("t"); },
        [&] { c.SetYUnits("U"); },
        [&] {
            TDTLabel& f = c.GetDTXFormat();
            f.SetTimeFormat(f.GetTimeFormat() == tfAMPM ? tfHHhMM : tfAMPM);
        },
        [&] { c.SetDTYFormat(other); },
    };
    for (bool autoRedraw : {false, true}) {
        c.SetAutoRedraw(autoRedraw);
        for (std::size_t i = 0; i < std::size(setters); ++i) {
            c.paints = 0;
            setters[i]();
            EXPECT_EQ(c.paints, autoRedraw ? 1 : 0) << "setter " << i;
        }
    }
    EXPECT_EQ(c.GetDTYFormat().Settings(), other.Settings());
    // Setting a date/time value it already has changes nothing.
    c.paints = 0;
    c.GetDTXFormat().SetTimeFormat(c.GetDTXFormat().GetTimeFormat());
    EXPECT_EQ(c.paints, 0);
}

}  // namespace
}  // namespace kro::DUreza
