// The chart's mouse, headless through scripted input: zoom windows, pans,
// drag zoom, dragged cross-hairs and labels, cursors, the pointer event,
// rubber bands and the modal rectangle pick.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "PaintFixture.h"
#include "kro/chart_model/DUrezaMouse.h"
#include "kro/platform/Events.h"
#include "kro/platform/Forms.h"

namespace kro::DUreza::test {
namespace {

using platform::mbLeft;
using platform::mbMiddle;
using platform::mbRight;
using platform::TEventScript;

// Each getter's long double is narrowed to double and checked against an absolute tolerance of
// 1e-9. That suits the linear ranges here; log ranges with large ends use their own looser bounds.
void ExpectRange(const TDUreza& c, double loX, double loY, double hiX, double hiY) {
    EXPECT_NEAR(double(c.GetRangeLoX()), loX, 1e-9);
    EXPECT_NEAR(double(c.GetRangeLoY()), loY, 1e-9);
    EXPECT_NEAR(double(c.GetRangeHiX()), hiX, 1e-9);
    EXPECT_NEAR(double(c.GetRangeHiY()), hiY, 1e-9);
}

// Each end moves by the pointer offset times the range over the area. Here 10 * 100 / 200 = 5
// along x and -20 * 50 / 100 = -10 along y.
TEST(DUrezaMouseMath, PanMovesTheWindowByThePointerOffset) {
    const TRange lin{0, 0, 100, 50};
    TRange r;
    ASSERT_TRUE(PanRange(lin, false, false, paBoth, 10, -20, 200, 100, r));
    EXPECT_EQ(r, (TRange{5, -10, 105, 40}));
    ASSERT_TRUE(PanRange(lin, false, false, paX, 10, -20, 200, 100, r));
    EXPECT_EQ(r, (TRange{5, 0, 105, 50}));
    ASSERT_TRUE(PanRange(lin, false, false, paY, 10, -20, 200, 100, r));
    EXPECT_EQ(r, (TRange{0, -10, 100, 40}));
    // A log axis moves by a factor: half the area over three decades is
    // a factor 10^1.5, and the width in decades stays.
    ASSERT_TRUE(PanRange({1, 1, 1000, 10}, true, false, paBoth, 100, 0, 200, 100, r));
    // Half the area is 0.5 of three decades, which is 1.5 decades. So LoX becomes 1 * 10^1.5 and
    // HiX becomes 1000 * 10^1.5 = 10^4.5. The larger value needs the 1e-6 bound.
    EXPECT_NEAR(double(r.LoX), std::pow(10.0, 1.5), 1e-9);
    EXPECT_NEAR(double(r.HiX), std::pow(10.0, 4.5), 1e-6);
    // Y is linear and its offset is 0, so its low end stays exactly 1.
    EXPECT_EQ(r.LoY, 1);
    // An area that rim setters made empty divides by nothing.
    for (auto [w, h] : {std::pair{0, 100}, {200, 0}, {-5, 100}})
        EXPECT_FALSE(PanRange(lin, false, false, paBoth, 1, 1, w, h, r));
}

// The expected ends fit a factor of 1 - dx/w on x and 1 + dy/h on y, applied about the centre 50.
// For dx 24 that gives 0.9 and ends 50 ± 45. For dy -40 it gives 0.75 and ends 50 ± 37.5.
TEST(DUrezaMouseMath, ZoomDragScalesAboutTheCentre) {
    TRange r;
    ASSERT_TRUE(ZoomDragRange({0, 0, 100, 100}, 24, -40, 240, 160, false, r));
    EXPECT_NEAR(double(r.LoX), 5, 1e-12);  // fx 0.9
    EXPECT_NEAR(double(r.HiX), 95, 1e-12);
    EXPECT_NEAR(double(r.LoY), 12.5, 1e-12);  // fy 0.75: dragging up zooms in
    // With dx -24 the factor is 1.1. In isometric mode y takes the same factor, so HiY = 50 + 55 =
    // 105.
    ASSERT_TRUE(ZoomDragRange({0, 0, 100, 100}, -24, 0, 240, 160, true, r));
    EXPECT_NEAR(double(r.HiY), 105, 1e-12);  // isometric: fy = fx = 1.1
    // A drag of the whole width or height makes the factor 0, and the call refuses it.
    EXPECT_FALSE(ZoomDragRange({0, 0, 100, 100}, 240, 0, 240, 160, false, r));
    EXPECT_FALSE(ZoomDragRange({0, 0, 100, 100}, 0, -160, 240, 160, false, r));
}

// The event queue is cleared before and after each test, and the terminated flag is reset. A test
// that quits or leaves events queued then cannot leak into the next. OnZoomPan calls are counted
// in zoomPans.
class ChartMouse : public ChartPaint {
protected:
    void SetUp() override {
        ChartPaint::SetUp();
        platform::Application().ClearEvents();
        chart.OnZoomPan = [this](platform::TObject*) { ++zoomPans; };
    }
    void TearDown() override {
        platform::Application().ClearEvents();
        platform::Application().ResetTerminated();
    }
    // Control pixel of a world point.
    static int Px(double x) { return int(50 + x); }
    // The default range 0..180 by 0..112 lies on a data area that starts at pixel 50, with LoY on
    // pixel 128. That is one world unit per pixel. int() truncation is exact for the whole numbers
    // the tests pass.
    static int Py(double y) { return int(128 - y); }
    TPixelChart chart;
    int zoomPans = 0;
};

TEST_F(ChartMouse, ZoomWindowsByModeAndDirection) {
    struct Case {
        MouseActMode mode;
        double x0, y0, x1, y1;  // world corners, start and end
        double loX, loY, hiX, hiY;
    };
    // maZoomWindPos sorts the corners whichever way the window was drawn. maZoomWind keeps the
    // drag direction, so drawing leftwards or downwards reverses that axis.
    const Case cases[] = {
        {maZoomWindPos, 10, 100, 60, 50, 10, 50, 60, 100},  // top-left to bottom-right
        {maZoomWindPos, 60, 50, 10, 100, 10, 50, 60, 100},  // bottom-right to top-left
        {maZoomWindPos, 10, 50, 60, 100, 10, 50, 60, 100},
        {maZoomWindPos, 60, 100, 10, 50, 10, 50, 60, 100},
        {maZoomWind, 10, 100, 60, 50, 10, 100, 60, 50},  // drawn downwards: y reversed
        {maZoomWind, 60, 50, 10, 100, 60, 50, 10, 100},  // leftwards: x reversed
        {maZoomWind, 10, 50, 60, 100, 10, 50, 60, 100},
        {maZoomWind, 60, 100, 10, 50, 60, 100, 10, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.mode) << " " << c.x0 << "," << c.y0);
        // The previous case zoomed, so the range is set again before each drag.
        chart.SetRange(0, 0, 180, 112);
        chart.SetMouseAction(c.mode);
        zoomPans = 0;
        // The Call runs between press and move, proving that the window state starts on the press.
        TEventScript(chart)
            .MouseDown(mbLeft, Px(c.x0), Py(c.y0))
            .Call([&] { EXPECT_EQ(chart.GetZoomState(), zsDrawWin); })
            .MouseMove(Px(c.x1), Py(c.y1))
            .MouseUp(mbLeft, Px(c.x1), Py(c.y1))
            .Run();
        ExpectRange(chart, c.loX, c.loY, c.hiX, c.hiY);
        // A finished window zooms once and reports exactly one OnZoomPan.
        EXPECT_EQ(zoomPans, 1);
        EXPECT_EQ(chart.GetZoomState(), zsNormal);
    }
}

// A window whose corners share a pixel column or row has no area. A release with the other button
// cancels. Neither case may zoom or leave a band on the front buffer.
TEST_F(ChartMouse, ZoomWindowWithoutAreaOrReleasedRightChangesNothing) {
    chart.SetMouseAction(maZoomWind);
    const platform::TBitmap before = chart.FrontBuffer();
    TEventScript(chart)
        .Drag(mbLeft, Px(10), Py(50), Px(10), Py(90))  // shared x pixel
        .Drag(mbLeft, Px(10), Py(50), Px(90), Py(50))  // shared y pixel
        .MouseDown(mbLeft, Px(10), Py(50))
        .MouseMove(Px(90), Py(90))
        .MouseUp(mbRight, Px(90), Py(90))
        .Run();
    ExpectRange(chart, 0, 0, 180, 112);
    EXPECT_EQ(zoomPans, 0);
    EXPECT_FALSE(chart.GetZoomState() == zsDrawWin);
    EXPECT_TRUE(kro::test::SamePixels(chart.FrontBuffer(), before));  // no band left
    // A press on a rim starts no window.
    TEventScript(chart).Drag(mbLeft, 20, 40, Px(90), Py(90)).Run();
    // The press at (20, 40) lies on the left rim, left of pixel 50.
    EXPECT_EQ(zoomPans, 0);
}

// The log case spans three decades over 180 pixels on x, so 18 pixels is 0.3 decades. It spans two
// decades over 112 pixels on y, so 28 pixels is 0.5 decades. Both ranges move down by those powers
// of ten.
TEST_F(ChartMouse, PansByModeAndAxisKind) {
    struct Case {
        MouseActMode mode;
        bool log;
        double loX, loY, hiX, hiY;
    };
    // A drag 18 pixels right and 28 up: a tenth of the width, a quarter of
    // the height; the world follows the pointer.
    const Case cases[] = {
        {maPan, false, -18, -28, 162, 84},
        {maPanHoriz, false, -18, 0, 162, 112},
        {maPanVert, false, 0, -28, 180, 84},
        {maPan, true, 1 / std::pow(10.0, 0.3), 1 / std::pow(10.0, 0.5), std::pow(10.0, 2.7),
         std::pow(10.0, 1.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.mode) << (c.log ? " log" : ""));
        // Log mode is switched off before setting the range. The log case sets its positive range
        // first and only then turns log on.
        chart.SetRcXLog(false);
        chart.SetRcYLog(false);
        if (c.log) {
            chart.SetRange(1, 1, 1000, 100);
            chart.SetRcXLog(true);
            chart.SetRcYLog(true);
        } else {
            chart.SetRange(0, 0, 180, 112);
        }
        chart.SetMouseAction(c.mode);
        // After the drag the history index should be one step further. It wraps as pushes % 8 + 1,
        // so a three-step drag adds a single entry rather than three.
        const int pushes = chart.Scaling().History().ZoomNext();
        zoomPans = 0;
        // Three intermediate moves give three OnZoomPan calls.
        TEventScript(chart).Drag(mbLeft, 100, 80, 118, 52, 3).Run();
        if (c.log) {
            EXPECT_NEAR(double(chart.GetRangeLoX()), c.loX, 1e-9);
            EXPECT_NEAR(double(chart.GetRangeHiX()), c.hiX, 1e-6);
            EXPECT_NEAR(double(chart.GetRangeLoY()), c.loY, 1e-9);
            EXPECT_NEAR(double(chart.GetRangeHiY()), c.hiY, 1e-6);
        } else {
            ExpectRange(chart, c.loX, c.loY, c.hiX, c.hiY);
        }
        EXPECT_EQ(zoomPans, 3);  // every step
        // One history entry for the drag.
        EXPECT_EQ(chart.Scaling().History().ZoomNext(), pushes % 8 + 1);
    }
    // A click is no drag: no entry.
    const int pushes = chart.Scaling().History().ZoomNext();
    // A press and release at one pixel pushes nothing.
    TEventScript(chart).Click(100, 80).Run();
    EXPECT_EQ(chart.Scaling().History().ZoomNext(), pushes);
}

// Unconfined, the 50-pixel drag would give -50..130. The pan stops at the bound -10 and keeps the
// width of 180. Y is unchanged because dy is 0.
TEST_F(ChartMouse, ConfinedPanStopsAtTheBoundKeepingTheWidth) {
    chart.ConfineZoomRange(-10, -10, 190, 122);
    chart.SetMouseAction(maPan);
    TEventScript(chart).Drag(mbLeft, 100, 80, 150, 80).Run();
    ExpectRange(chart, -10, 0, 170, 112);
}

// The factor 1 - 24/240 = 0.9 about the centre 90 gives 90 ± 81, which is 9..171. Y is unchanged
// and two steps give two reports.
TEST_F(ChartMouse, ZoomDragScalesTheStartRange) {
    chart.SetMouseAction(maZoomDrag);
    TEventScript(chart).Drag(mbLeft, 100, 80, 124, 80, 2).Run();
    ExpectRange(chart, 9, 0, 171, 112);
    EXPECT_EQ(zoomPans, 2);
}

// Hair 3 is nearest but switched off, so it is passed over. Hair 4 is horizontal and far away, and
// its distance must not overflow into a false winner.
TEST_F(ChartMouse, NearestCrossHairIsDraggedAndReported) {
    chart.CrossHairSetup(1, kGreen, chVert, platform::psSolid, 1);
    chart.CrossHairSetup(2, kGreen, chVert, platform::psSolid, 1);
    chart.CrossHairSetup(3, kGreen, chOff, platform::psSolid, 1);
    chart.CrossHairSetup(4, kGreen, chHoriz, platform::psSolid, 1);
    chart.CrossHairSetPos(1, 20, 0);
    chart.CrossHairSetPos(2, 100, 0);
    chart.CrossHairSetPos(3, 60, 60);   // nearest, but off
    chart.CrossHairSetPos(4, 0, 1e12);  // far away: its pixel squared overflows integers
    chart.SetMouseAction(maDragCrossH);
    std::vector<int> moved;
    chart.OnCrossHairMove = [&](platform::TObject*, std::int32_t i) { moved.push_back(i); };
    TEventScript(chart)
        .MouseDown(mbLeft, Px(61), Py(60))
        .MouseMove(Px(61), Py(60))  // chooses: 100 is 39 away, 20 is 41
        .MouseMove(Px(70), Py(30))
        .MouseUp(mbLeft, Px(70), Py(30))
        .Run();
    // The first move only picks hair 2 without moving it. Only the second move reports.
    EXPECT_EQ(moved, std::vector<int>{2});
    EXPECT_DOUBLE_EQ(chart.GetCHPosX(2), 70);
    EXPECT_DOUBLE_EQ(chart.GetCHPosY(2), 30);
    EXPECT_DOUBLE_EQ(chart.GetCHPosX(1), 20);
    // Equally near: the lower number wins.
    TEventScript(chart).Drag(mbLeft, Px(45), Py(60), Px(46), Py(60), 2).Run();
    // Hair 1 is at 20 and hair 2 at 70, so the pointer at 45 is 25 from each. The tie goes to hair
    // 1, which ends at 46.
    EXPECT_DOUBLE_EQ(chart.GetCHPosX(1), 46);
}

// Label a is positioned in control pixels and label b in world units. Each drag picks the label
// nearest the press and moves it in its own units.
TEST_F(ChartMouse, NearestLabelFollowsThePointer) {
    const int a = chart.AddTextLabel(60, 40, kBlack, "pixels", 1);
    const int b = chart.AddTextLabel(0, 0, kBlack, "world", 1);
    chart.GetFTextLabel(a)->SetAttachToData(false);
    TTextLabel& world = *chart.GetFTextLabel(b);
    world.SetAttachToData(true);
    world.SetPosX(100);
    world.SetPosY(50);
    chart.SetMouseAction(maDragLabel);
    std::vector<int> moved;
    chart.OnTextLabelMove = [&](platform::TObject*, std::int32_t i) { moved.push_back(i); };
    TEventScript(chart).Drag(mbLeft, Px(98), Py(52), Px(120), Py(40), 2).Run();
    EXPECT_EQ(moved, std::vector<int>{b});
    EXPECT_DOUBLE_EQ(chart.GetFTextLabel(b)->GetPosX(), 120);
    TEventScript(chart).Drag(mbLeft, 62, 41, 80, 30, 2).Run();
    EXPECT_DOUBLE_EQ(chart.GetFTextLabel(a)->GetPosX(), 80);  // control pixels
    EXPECT_DOUBLE_EQ(chart.GetFTextLabel(a)->GetPosY(), 30);
}

// Numbered cursors are the chart's own images for the pan and zoom modes. The rim always shows the
// default cursor.
TEST_F(ChartMouse, CursorPerModeAndFixed) {
    const std::pair<MouseActMode, platform::TCursor> cases[] = {
        {maNone, platform::crCross},
        {maPan, 1},
        {maPanHoriz, 1},
        {maPanVert, 1},
        {maZoomWind, 2},
        {maZoomDrag, 3},
        {maZoomWindPos, 4},
        {maDragCrossH, platform::crDefault},
        {maDragLabel, platform::crDefault},
    };
    for (const auto& [mode, cursor] : cases) {
        chart.SetMouseAction(mode);
        TEventScript(chart).MouseMove(100, 80).Run();
        EXPECT_EQ(platform::Screen().GetCursor(), cursor) << int(mode);
        TEventScript(chart).MouseMove(10, 80).Run();  // over the rim
        EXPECT_EQ(platform::Screen().GetCursor(), platform::crDefault);
    }
    EXPECT_NE(platform::Screen().GetCursors(1), nullptr);
    EXPECT_NE(platform::Screen().GetCursors(4), nullptr);
    // A fixed cursor overrides the mode's cursor.
    chart.SetMouseCursorFixed(true);
    chart.SetMouseAction(maPan);
    TEventScript(chart).MouseMove(100, 80).Run();
    EXPECT_EQ(platform::Screen().GetCursor(), platform::crDefault);
    // A chart that goes while its cursor shows takes the cursor with it.
    {
        // Destroying this chart at the end of the block must restore the default cursor, as
        // checked after the block.
        TPixelChart gone;
        gone.SetMouseAction(maZoomDrag);
        TEventScript(gone).MouseMove(100, 80).Run();
        EXPECT_EQ(platform::Screen().GetCursor(), 3);
    }
    EXPECT_EQ(platform::Screen().GetCursor(), platform::crDefault);
}

// The flag is true only over the data area, its corner pixel (50, 16) included. Positions are
// still mapped on the rims. The last move to (100, 129) gives world 50 and, one pixel below LoY's
// 128, -1.
TEST_F(ChartMouse, MoveInChartReportsWorldPositionAndTheRims) {
    std::vector<std::tuple<bool, double, double>> seen;
    chart.OnMouseMoveInChart = [&](platform::TObject*, bool in, platform::TShiftState, double x,
                                   double y) { seen.emplace_back(in, x, y); };
    TEventScript(chart)
        .MouseMove(Px(30), Py(40))
        .MouseMove(50, 16)    // the data area's corner: inside
        .MouseMove(49, 80)    // left rim
        .MouseMove(231, 80)   // right rim
        .MouseMove(100, 129)  // bottom rim
        .Run();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], std::make_tuple(true, 30.0, 40.0));
    EXPECT_TRUE(std::get<0>(seen[1]));
    for (int i = 2; i < 5; ++i) EXPECT_FALSE(std::get<0>(seen[i])) << i;
    EXPECT_DOUBLE_EQ(chart.GetMousePosX(), 50);
    EXPECT_DOUBLE_EQ(chart.GetMousePosY(), -1);
}

// The front buffer is snapshotted before the band appears. After a repaint while the band shows,
// the band is drawn again on the new picture, so erasing it on release must restore the snapshot
// exactly.
TEST_F(ChartMouse, BandErasedAfterARepaintLeavesNoTrace) {
    chart.SetMouseAction(maZoomWind);
    chart.MoveTo(0, 0);
    chart.DrawTo(180, 112);
    chart.Repaint();
    const platform::TBitmap before = chart.FrontBuffer();
    TEventScript(chart).MouseDown(mbLeft, 60, 30).MouseMove(150, 100).Run();
    EXPECT_FALSE(kro::test::SamePixels(chart.FrontBuffer(), before));
    chart.Repaint();  // the band is drawn again on the new picture
    chart.ShowGrafNewOnly();
    TEventScript(chart).MouseMove(120, 90).MouseUp(mbRight, 120, 90).Run();
    EXPECT_TRUE(kro::test::SamePixels(chart.FrontBuffer(), before));
}

TEST_F(ChartMouse, MouseBoxGivesOrderedCornersMappedWhenClicked) {
    // The events are only queued here; MouseBox's modal loop consumes them. Each corner is mapped
    // with the range current at its click. The middle click gives (120, 20) under 0..180. The
    // range is then doubled, so the next click gives (40, 180), and the corners come back sorted.
    TEventScript(chart)
        .Click(Px(120), Py(20), mbMiddle)
        .MouseMove(Px(100), Py(60))
        .Call([&] { chart.SetRange(0, 0, 360, 224); })  // changes how the next click maps
        .Click(Px(20), Py(90))
        .Click(Px(60), Py(60));  // not the box's any more
    chart.SetMouseAction(maZoomWind);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(chart.MouseBox(x1, y1, x2, y2));
    EXPECT_DOUBLE_EQ(x1, 40);
    EXPECT_DOUBLE_EQ(x2, 120);
    EXPECT_DOUBLE_EQ(y1, 20);
    EXPECT_DOUBLE_EQ(y2, 180);
    EXPECT_EQ(chart.GetMouseBoxState(), msNormal);
    // The box pick takes the clicks, so the zoom-window mode does nothing with them.
    EXPECT_EQ(zoomPans, 0);  // the zoom window waited
}

// Every false return leaves the four variables at 7, so their sum stays 28.
TEST_F(ChartMouse, MouseBoxEndsFalseWithoutTouchingTheVariables) {
    chart.Repaint();
    const platform::TBitmap before = chart.FrontBuffer();
    double x1 = 7, y1 = 7, x2 = 7, y2 = 7;
    // Empty queue headless: no click can ever come.
    EXPECT_FALSE(chart.MouseBox(x1, y1, x2, y2));
    // A right click after the first corner; its band is erased.
    TEventScript(chart).Click(60, 30).MouseMove(150, 100).Click(150, 100, mbRight);
    EXPECT_FALSE(chart.MouseBox(x1, y1, x2, y2));
    EXPECT_TRUE(kro::test::SamePixels(chart.FrontBuffer(), before));
    // The application quits.
    TEventScript(chart).Click(60, 30).Call([] { platform::Application().Terminate(); });
    EXPECT_FALSE(chart.MouseBox(x1, y1, x2, y2));
    platform::Application().ResetTerminated();
    platform::Application().ClearEvents();
    // A second MouseBox while one waits.
    bool inner = true;
    // The inner MouseBox, started while the outer one waits, returns false at once. The outer call
    // then gets a first corner and a right click, so it also ends false.
    TEventScript(chart)
        .Call([&] { inner = chart.MouseBox(x1, y1, x2, y2); })
        .Click(60, 30)
        .Click(Px(100), Py(50), mbRight);
    EXPECT_FALSE(chart.MouseBox(x1, y1, x2, y2));
    EXPECT_FALSE(inner);
    EXPECT_EQ(x1 + y1 + x2 + y2, 28);
    EXPECT_EQ(chart.GetMouseBoxState(), msNormal);
}

TEST_F(ChartMouse, MouseBoxOfAChartFreedWhileWaiting) {
    auto doomed = std::make_unique<TPixelChart>();
    double x1, y1, x2, y2;
    // The chart is destroyed from inside its own MouseBox loop. The call still returns false, and
    // afterwards the owning pointer is null.
    TEventScript(*doomed).Click(60, 30).Call([&] { doomed.reset(); }).Click(90, 90);
    EXPECT_FALSE(doomed->MouseBox(x1, y1, x2, y2));
    EXPECT_EQ(doomed, nullptr);
}

}  // namespace
}  // namespace kro::DUreza::test
