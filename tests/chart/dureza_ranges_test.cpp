// Range rules: SetRange, the range setters, minimum range, logarithmic and
// isometric axes, confinement, automatic ranging, the zoom history.
#include <cmath>

#include <gtest/gtest.h>

#include "kro/chart_model/DUrezaScaling.h"

namespace kro::DUreza {
namespace {

// Every window the scaling holds can be divided by.
void ExpectUsableMapping(const TChartScaling& s) {
    const TRange& r = s.Range();
    EXPECT_NE(r.HiX - r.LoX, 0);
    EXPECT_NE(r.HiY - r.LoY, 0);
    EXPECT_TRUE(std::isfinite(s.Mapping()[axX].K) && s.Mapping()[axX].K != 0);
    EXPECT_TRUE(std::isfinite(s.Mapping()[axY].K) && s.Mapping()[axY].K != 0);
}

TEST(DUrezaRange, NewScalingShowsTheDefaultWindowAndHasPushedIt) {
    TChartScaling s;
    EXPECT_EQ(s.Range(), (TRange{0, 0, 10, 10}));
    EXPECT_EQ(s.History().ZoomNext(), 2);
    EXPECT_EQ(s.History().Entry(0), s.Range());
    ExpectUsableMapping(s);
}

TEST(DUrezaRange, SetRangeWidensEqualEnds) {
    TChartScaling s;
    s.SetRange(3, 0, 3, 1);
    EXPECT_NEAR(static_cast<double>(s.Range().LoX), 3 - 5e-11, 1e-18);
    EXPECT_NEAR(static_cast<double>(s.Range().HiX), 3 + 5e-11, 1e-18);
    EXPECT_DOUBLE_EQ(static_cast<double>(s.Range().HiY), 1);
    // Far from zero the minimum range is below the last place: the window
    // is still made a few units wide instead of zero.
    const long double big = 1e30, huge = -1e300;
    s.SetRange(big, huge, big, huge);
    EXPECT_LT(s.Range().LoX, big);
    EXPECT_GT(s.Range().HiX, big);
    EXPECT_LT(s.Range().LoY, huge);
    ExpectUsableMapping(s);
}

TEST(DUrezaRange, RangeSetters) {
    const long double kMin = 1e-10;  // the default minimum range, a double
    struct Case {
        const char* name;
        void (TChartScaling::*set)(long double);
        long double value;
        TRange expect;
        bool pushed;
    } cases[] = {
        {"LoX stored", &TChartScaling::SetBndLoX, 4, {4, 0, 10, 10}, true},
        {"LoX past HiX stored", &TChartScaling::SetBndLoX, 20, {20, 0, 10, 10}, true},
        {"LoX at HiX moves HiX", &TChartScaling::SetBndLoX, 10, {10, 0, 10 + kMin, 10}, true},
        {"HiX at LoX moves LoX", &TChartScaling::SetBndHiX, 0, {-kMin, 0, 0, 10}, true},
        {"LoY stored", &TChartScaling::SetBndLoY, -5, {0, -5, 10, 10}, true},
        {"HiY stored", &TChartScaling::SetBndHiY, 3, {0, 0, 10, 3}, true},
        {"NaN refused", &TChartScaling::SetBndHiY, NAN, {0, 0, 10, 10}, false},
        {"inf refused", &TChartScaling::SetBndLoX, INFINITY, {0, 0, 10, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TChartScaling s;
        (s.*c.set)(c.value);
        EXPECT_EQ(s.Range(), c.expect);
        EXPECT_EQ(s.History().ZoomNext(), c.pushed ? 3 : 2);
        ExpectUsableMapping(s);
    }
}

TEST(DUrezaRange, SettersNeverStoreAZeroWidthWindow) {
    TChartScaling s;
    s.SetRange(1e30, 0, 2e30, 1);
    s.SetBndLoX(2e30);  // 2e30 + MinRangeX == 2e30
    EXPECT_GT(s.Range().HiX, s.Range().LoX);
    s.SetBndHiY(1e-300);
    s.SetBndLoY(1e-300);
    EXPECT_GT(s.Range().HiY, s.Range().LoY);
    ExpectUsableMapping(s);
}

TEST(DUrezaRange, LogAxisRefusesValuesWithoutLogarithm) {
    TChartScaling s;
    EXPECT_FALSE(s.SetRcXLog(true));  // LoX is 0
    EXPECT_FALSE(s.LogScaleX());
    s.SetRange(1, 1, 1000, 1000);
    EXPECT_FALSE(s.SetRcXLog(true, /*dateTimeAxis=*/true));
    EXPECT_TRUE(s.SetRcXLog(true));
    EXPECT_TRUE(s.SetRcYLog(true));
    const int next = s.History().ZoomNext();
    s.SetBndLoX(0);
    s.SetBndLoX(-3);
    EXPECT_EQ(s.Range().LoX, 1);
    EXPECT_EQ(s.History().ZoomNext(), next);  // nothing stored, nothing pushed
    // A value next to the other end must not drag that end below the floor.
    s.SetRange(1e-11, 1, 1e-3, 10);
    s.SetBndHiX(1e-11);
    EXPECT_GE(s.Range().LoX, kLogFloor);
    // ForceRange keeps an end without logarithm and moves the other.
    s.SetRange(1, 1, 1000, 1000);
    s.ForceRange(-1, 1, 50, 1000, false, false);
    EXPECT_EQ(s.Range().LoX, 1);
    EXPECT_EQ(s.Range().HiX, 50);
    // ... unless the kept end would leave no window.
    s.ForceRange(1, 1, -5, 1000, false, false);
    EXPECT_EQ(s.Range().HiX, 50);
    EXPECT_TRUE(s.SetRcXLog(false));
    ExpectUsableMapping(s);
}

TEST(DUrezaRange, MinimumRangeWidensAboutTheCentre) {
    TChartScaling s;
    s.SetRange(4, 0, 6, 1);
    s.SetMinRngX(0);       // ignored
    s.SetMinRngX(1e-101);  // ignored
    EXPECT_EQ(s.MinRangeX(), 1e-10);
    s.SetMinRngX(10);
    EXPECT_EQ(s.Range().LoX, 0);
    EXPECT_EQ(s.Range().HiX, 10);
    // ForceRange refuses windows narrower than the minimum.
    s.ForceRange(6, 0, 5, 1, true, false);
    EXPECT_EQ(s.Range().LoX, 0);
    EXPECT_EQ(s.Range().HiY, 1);  // the y axis is wide enough and is taken
    TChartScaling r;
    r.SetRange(6, 0, 5, 1);  // a reversed axis stays reversed
    r.SetMinRngX(20);
    EXPECT_EQ(r.Range().LoX, 15.5);
    EXPECT_EQ(r.Range().HiX, -4.5);
}

TEST(DUrezaRange, ConfinementAppliesToMouseActionsOnly) {
    TChartScaling s;
    s.ConfineZoomRange(0, 0, 100, 100);
    s.SetRange(-50, 0, 50, 10);  // SetRange is not confined
    EXPECT_EQ(s.Range().LoX, -50);
    s.SetRange(20, 20, 60, 60);
    // A pan keeps the width and stops at the bound.
    s.ForceRange(-10, 20, 30, 60, false, true, paX);
    EXPECT_EQ(s.Range().LoX, 0);
    EXPECT_EQ(s.Range().HiX, 40);
    s.ForceRange(80, 90, 120, 130, false, true, paBoth);
    EXPECT_EQ(s.Range(), (TRange{60, 60, 100, 100}));
    // A zoom only cuts the end that passed the bound.
    s.ForceRange(-10, 20, 30, 60, false, true, paNone);
    EXPECT_EQ(s.Range().LoX, 0);
    EXPECT_EQ(s.Range().HiX, 30);
    // All bounds 0: no confinement.
    s.ConfineZoomRange(0, 0, 0, 0);
    s.ForceRange(-10, 20, 30, 60, false, true, paX);
    EXPECT_EQ(s.Range().LoX, -10);
}

TEST(DUrezaRange, IsometricRuleFollowsRangeAndRims) {
    TChartScaling s;  // area 181 x 113, square pixels
    s.SetRange(0, 0, 181, 5);
    s.SetIsoMetric(true);
    EXPECT_DOUBLE_EQ(static_cast<double>(s.Range().HiY), 113);
    s.SetRange(0, 10, 362, 11);
    EXPECT_DOUBLE_EQ(static_cast<double>(s.Range().HiY), 236);
    s.SetBndHiX(181);
    EXPECT_DOUBLE_EQ(static_cast<double>(s.Range().HiY), 123);
    s.SetTRim(16 + 13);  // area 181 x 100
    EXPECT_DOUBLE_EQ(static_cast<double>(s.Range().HiY), 110);
    // A data area without pixels has no ratio: HiY stays, nothing divides by 0.
    s.SetLRim(300);
    EXPECT_DOUBLE_EQ(static_cast<double>(s.Range().HiY), 110);
    EXPECT_EQ(s.Mapping()[axX].K, 0);
    s.SetRc3DRim(99);
    EXPECT_EQ(s.Frame().ShadowWidth, 32);
}

TEST(DUrezaRange, AutoRangeWindowAndIsometry) {
    TChartScaling s;
    s.ApplyAutoRange(-1, -1, 1, 1);
    EXPECT_EQ(s.Range(), (TRange{-1, -1, 1, 1}));
    s.SetIsoMetric(true);
    s.ApplyAutoRange(0, 0, 181, 1000);
    EXPECT_DOUBLE_EQ(static_cast<double>(s.Range().HiY), 113);
}

TEST(DUrezaZoomHistory, IndicesSelectPastWindows) {
    struct Case {
        int index;
        long double loX;  // 0: nothing happens
    } cases[] = {{0, 9}, {-1, 8}, {-6, 3}, {-7, 2}, {1, 0}, {-8, 0}};
    TChartScaling t;
    for (int k = 1; k <= 9; ++k) t.SetRange(k, 0, k + 10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        t.ForceRange(500, 0, 510, 10, false, false);
        const bool restored = t.ZoomHistory(c.index);
        EXPECT_EQ(restored, c.loX != 0);
        EXPECT_EQ(t.Range().LoX, restored ? c.loX : 500);
    }
    EXPECT_EQ(t.History().ZoomNext(), 3);  // restoring pushes nothing
}

TEST(DUrezaZoomHistory, EmptySlotsAreIgnoredAndClearingRestarts) {
    TChartScaling s;  // slot 1 holds the initial window
    EXPECT_FALSE(s.ZoomHistory(-1));
    s.SetRange(1, 1, 2, 2);
    s.SetRange(3, 3, 4, 4);
    s.ClearZoomHistory();  // slot 1 := current; slots 2.. are kept
    EXPECT_EQ(s.History().ZoomNext(), 2);
    EXPECT_EQ(s.History().Entry(0), (TRange{3, 3, 4, 4}));
    EXPECT_FALSE(s.ZoomHistory(-1));  // slot 8: never written
    EXPECT_EQ(s.History().Slot(2), (TRange{1, 1, 2, 2}));
}

TEST(DUrezaZoomHistory, LoadingFreezesMappingAndHistory) {
    TChartScaling s;
    s.SetLoading(true);
    s.SetRange(0, 0, 100, 100);
    EXPECT_EQ(s.History().ZoomNext(), 2);
    double x, y;
    s.M2R(230, 16, x, y);
    EXPECT_DOUBLE_EQ(x, 10);  // still the old mapping
    s.SetLoading(false);
    s.AdjustScaling();
    s.M2R(230, 16, x, y);
    EXPECT_DOUBLE_EQ(x, 100);
    EXPECT_DOUBLE_EQ(y, 100);
}

}  // namespace
}  // namespace kro::DUreza
