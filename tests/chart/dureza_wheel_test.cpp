// Wheel zoom, the way home and through the zoom history, and forwarded keys.
#include <cmath>

#include <gtest/gtest.h>

#include "PaintFixture.h"
#include "kro/platform/Events.h"
#include "kro/platform/Forms.h"

namespace kro::DUreza::test {
namespace {

using platform::TEventScript;

void ExpectRange(const TDUreza& c, double loX, double loY, double hiX, double hiY) {
    EXPECT_NEAR(double(c.GetRangeLoX()), loX, 1e-9);
    EXPECT_NEAR(double(c.GetRangeLoY()), loY, 1e-9);
    EXPECT_NEAR(double(c.GetRangeHiX()), hiX, 1e-9);
    EXPECT_NEAR(double(c.GetRangeHiY()), hiY, 1e-9);
}

class ChartWheel : public ChartPaint {
protected:
    void SetUp() override {
        ChartPaint::SetUp();
        platform::Application().ClearEvents();
        chart.OnZoomPan = [this](platform::TObject*) { ++zoomPans; };
    }
    TPixelChart chart;
    int zoomPans = 0;
};

TEST_F(ChartWheel, OffByDefault) {
    int wheels = 0;
    chart.OnMouseWheel = [&](platform::TObject*, platform::TShiftState, std::int32_t d,
                             std::int32_t, std::int32_t) { wheels += d; };
    TEventScript(chart).Wheel(140, 72, 120).Run();
    ExpectRange(chart, 0, 0, 180, 112);
    EXPECT_EQ(wheels, 120);
    EXPECT_EQ(zoomPans, 0);
}

TEST_F(ChartWheel, NotchZoomsAboutThePointerByAxis) {
    chart.SetWheelZoom(true);
    // World (90, 56) under the pointer; a notch away from the user zooms in
    // by 1.2, one towards the user out.
    const double in = 1 / 1.2;
    struct Case {
        platform::TShiftState shift;
        int delta;
        double loX, loY, hiX, hiY;
    };
    const Case cases[] = {
        {{}, 120, 90 - 90 * in, 56 - 56 * in, 90 + 90 * in, 56 + 56 * in},
        {{platform::ssShift}, 120, 90 - 90 * in, 0, 90 + 90 * in, 112},
        {{platform::ssCtrl}, 120, 0, 56 - 56 * in, 180, 56 + 56 * in},
        {{}, -240, 90 - 90 * 1.44, 56 - 56 * 1.44, 90 + 90 * 1.44, 56 + 56 * 1.44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        chart.SetRange(0, 0, 180, 112);
        TEventScript(chart).Wheel(140, 72, c.delta, c.shift).Run();
        ExpectRange(chart, c.loX, c.loY, c.hiX, c.hiY);
    }
    // Over a rim nothing happens.
    chart.SetRange(0, 0, 180, 112);
    TEventScript(chart).Wheel(20, 72, 120).Run();
    ExpectRange(chart, 0, 0, 180, 112);
}

TEST_F(ChartWheel, LogAxisZoomsInLogSpaceKeepingThePoint) {
    chart.SetRange(1, 1, 1000, 100);
    chart.SetRcXLog(true);
    chart.SetWheelZoom(true);
    double x0, y0, x1, y1;
    chart.M2R(110, 72, x0, y0);
    TEventScript(chart).Wheel(110, 72, 120).Run();
    chart.M2R(110, 72, x1, y1);
    // Within a pixel: a pixel is 1/180 of the window's decades.
    EXPECT_NEAR(std::log10(x1), std::log10(x0), 3.0 / 1.2 / 180);
    EXPECT_NEAR(std::log10(double(chart.GetRangeHiX() / chart.GetRangeLoX())), 3 / 1.2, 1e-9);
    EXPECT_NEAR(y1, y0, 1.0);
}

TEST_F(ChartWheel, RunOfNotchesIsOneHistoryEntry) {
    chart.SetWheelZoom(true);
    const auto pushes = chart.Scaling().History().PushCount();
    TEventScript(chart).Wheel(140, 72, 120).Wheel(140, 72, 120).Wheel(140, 72, 120).Run();
    EXPECT_EQ(chart.Scaling().History().PushCount(), pushes + 1);
    EXPECT_EQ(zoomPans, 3);
    // The entry holds the window after the last notch.
    const TRange now = chart.Scaling().Range();
    EXPECT_EQ(*chart.Scaling().History().Entry(0), now);
    // A move to another pixel or a press ends the run.
    TEventScript(chart).MouseMove(141, 72).Wheel(141, 72, 120).Run();
    EXPECT_EQ(chart.Scaling().History().PushCount(), pushes + 2);
    TEventScript(chart).Click(141, 72, platform::mbRight).Wheel(141, 72, 120).Run();
    EXPECT_EQ(chart.Scaling().History().PushCount(), pushes + 3);
}

TEST_F(ChartWheel, HomeBackAndForward) {
    // SetRange made the latest entry; two key pans add two more.
    EXPECT_TRUE(chart.ChartKey(platform::VK_RIGHT, {}));
    EXPECT_TRUE(chart.ChartKey(platform::VK_RIGHT, {}));
    ExpectRange(chart, 36, 0, 216, 112);
    chart.ZoomBack();
    ExpectRange(chart, 18, 0, 198, 112);
    chart.ZoomBack();
    ExpectRange(chart, 0, 0, 180, 112);
    chart.ZoomForward();
    ExpectRange(chart, 18, 0, 198, 112);
    chart.ZoomForward();
    chart.ZoomForward();  // nothing after the latest
    ExpectRange(chart, 36, 0, 216, 112);
    chart.ZoomBack();
    EXPECT_TRUE(chart.ChartKey(platform::VK_UP, {}));  // a new entry: the cursor starts again
    ExpectRange(chart, 18, 11.2, 198, 123.2);
    chart.ZoomBack();  // the entry before the new one
    ExpectRange(chart, 36, 0, 216, 112);
    EXPECT_TRUE(chart.ChartKey(platform::VK_HOME, {}));
    ExpectRange(chart, 0, 0, 180, 112);
    chart.AutoRange(0);  // an empty list: AutoRange's window is the new home
    const TRange home = chart.Scaling().Range();
    chart.ChartKey(platform::VK_LEFT, {});
    chart.ZoomHome();
    EXPECT_EQ(chart.Scaling().Range(), home);
}

TEST_F(ChartWheel, KeysZoomToggleAndCancel) {
    EXPECT_TRUE(chart.ChartKey(platform::VK_ADD, {}));
    ExpectRange(chart, 90 - 90 / 1.2, 56 - 56 / 1.2, 90 + 90 / 1.2, 56 + 56 / 1.2);
    EXPECT_TRUE(chart.ChartKey(platform::VK_OEM_MINUS, {}));
    ExpectRange(chart, 0, 0, 180, 112);
    chart.ChartKey('P', {});
    EXPECT_EQ(chart.GetMouseAction(), maPan);
    chart.ChartKey('P', {});
    EXPECT_EQ(chart.GetMouseAction(), maNone);
    chart.ChartKey('O', {});
    EXPECT_EQ(chart.GetMouseAction(), maZoomWind);
    chart.ChartKey('G', {});
    EXPECT_NE(chart.GetGridStyle(), gsNone);
    chart.SetRange(1, 1, 100, 100);
    chart.ChartKey('K', {});
    chart.ChartKey('L', {});
    EXPECT_TRUE(chart.GetLogScaleX() && chart.GetLogScaleY());
    EXPECT_FALSE(chart.ChartKey('Z', {}));
    // Escape ends a zoom window without a zoom and leaves no band.
    chart.Repaint();
    const platform::TBitmap before = chart.FrontBuffer();
    TEventScript(chart).MouseDown(platform::mbLeft, 60, 30).MouseMove(150, 100).Run();
    EXPECT_EQ(chart.GetZoomState(), zsDrawWin);
    EXPECT_TRUE(chart.ChartKey(platform::VK_ESCAPE, {}));
    EXPECT_EQ(chart.GetZoomState(), zsNormal);
    EXPECT_TRUE(kro::test::SamePixels(chart.FrontBuffer(), before));
    TEventScript(chart).MouseUp(platform::mbLeft, 150, 100).Run();
    EXPECT_NEAR(double(chart.GetRangeHiX()), 100, 1e-9);
    EXPECT_FALSE(chart.ChartKey(platform::VK_ESCAPE, {}));
}

TEST_F(ChartWheel, EscapeEndsAMouseBox) {
    double x1 = 3, y1 = 3, x2 = 3, y2 = 3;
    TEventScript(chart).Click(60, 30).MouseMove(100, 90).Call(
        [&] { EXPECT_TRUE(chart.ChartKey(platform::VK_ESCAPE, {})); });
    EXPECT_FALSE(chart.MouseBox(x1, y1, x2, y2));
    EXPECT_EQ(x1 + y1 + x2 + y2, 12);
}

}  // namespace
}  // namespace kro::DUreza::test
