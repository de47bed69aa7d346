// World <-> pixel mapping: coefficients, rounding and clamping, logarithmic
// axes, degenerate data areas, the isometric ratio.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "kro/chart_model/DUrezaScaling.h"

namespace kro::DUreza {
namespace {

TEST(DUrezaPixel, ClampsThenRoundsTiesToEven) {
    struct Case {
        long double in;
        std::int32_t out;
    } cases[] = {
        {0.5L, 0},
        {1.5L, 2},
        {2.5L, 2},
        {-0.5L, 0},
        {-1.5L, -2},
        {-2.5L, -2},
        {2.4999L, 2},
        {-2.5001L, -3},
        {2147483646.5L, 2147483646},
        {2147483647.4L, 2147483647},
        {1e30L, 2147483647},
        {-1e30L, -2147483647},
        {-2147483648.0L, -2147483647},
        {std::numeric_limits<long double>::infinity(), 2147483647},
        {std::numeric_limits<long double>::quiet_NaN(), -2147483647},
    };
    for (const Case& c : cases) EXPECT_EQ(PixelFromReal(c.in), c.out) << static_cast<double>(c.in);
}

TEST(DUrezaMapping, DefaultFrameMapsRangeOntoDataArea) {
    TChartFrame f;  // 240 x 160, rims 50/10/16/32
    TMapping m = ComputeMapping(f, TRange{0, 0, 10, 10}, false, false);
    std::int32_t px, py;
    R2M(m, 0, 0, px, py);
    EXPECT_EQ(px, 50);
    EXPECT_EQ(py, 128);  // LoY on the bottom pixel
    R2M(m, 10, 10, px, py);
    EXPECT_EQ(px, 230);
    EXPECT_EQ(py, 16);  // HiY on the top rim
    R2M(m, 1e300, -1e300, px, py);
    EXPECT_EQ(px, 2147483647);
    EXPECT_EQ(py, 2147483647);
    R2M(m, -1e300, 1e300, px, py);
    EXPECT_EQ(px, -2147483647);
    EXPECT_EQ(py, -2147483647);
}

// M2R inverts R2M on every pixel of the data area, linear and logarithmic,
// ascending and reversed.
TEST(DUrezaMapping, PixelToWorldInvertsWorldToPixel) {
    TChartFrame f;
    f.ShadowWidth = 4;
    const TRange ranges[] = {
        {0, 0, 10, 10}, {-3, 5, 7, -20}, {1, 1e-3, 1e4, 1e3}, {1e4, 1e3, 1, 1e-3}};
    for (bool lg : {false, true}) {
        for (const TRange& r : ranges) {
            if (!lg && r.LoX == 1) continue;
            if (lg && r.LoX <= 0) continue;
            TMapping m = ComputeMapping(f, r, lg, lg);
            for (std::int32_t p = f.LRim; p <= f.Width - f.RRim - f.ShadowWidth; p += 7) {
                double x, y;
                M2R(m, p, p / 2, x, y);
                std::int32_t qx, qy;
                R2M(m, x, y, qx, qy);
                ASSERT_EQ(qx, p) << lg;
                ASSERT_EQ(qy, p / 2) << lg;
            }
        }
    }
}

TEST(DUrezaMapping, LogAxisCutsAtTheFloor) {
    TChartFrame f;
    TMapping m = ComputeMapping(f, TRange{1, 1, 100, 100}, true, true);
    std::int32_t px, py;
    R2M(m, 10, 10, px, py);
    EXPECT_EQ(px, 140);  // one decade of two: the middle
    EXPECT_EQ(py, 72);
    R2M(m, 1e-100, 0, px, py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 160);
    TMapping rev = ComputeMapping(f, TRange{100, 100, 1, 1}, true, true);
    R2M(rev, -5, 1e-101, px, py);
    EXPECT_EQ(px, 240);
    EXPECT_EQ(py, 0);
    R2M(m, 1.0000000001e-100, 1.0000000001e-100, px, py);  // above the floor: mapped
    EXPECT_LT(px, -1000);
}

// No pixels, or no width to divide by: everything maps to the middle, and
// pixels map back to the middle of the range, never to inf or NaN.
TEST(DUrezaMapping, DegenerateAreaAndRangeDoNotDivideByZero) {
    TChartFrame tiny;
    tiny.Width = 40;  // narrower than the rims
    tiny.Height = 30;
    TChartFrame normal;
    struct Case {
        TChartFrame f;
        TRange r;
        bool lg;
    } cases[] = {
        {tiny, TRange{0, 0, 10, 10}, false},
        {normal, TRange{5, 5, 5, 5}, false},
        {normal, TRange{0, -1, 10, 10}, true},  // no logarithm of the low ends
    };
    for (const Case& c : cases) {
        TMapping m = ComputeMapping(c.f, c.r, c.lg, c.lg);
        EXPECT_EQ(m[axX].K, 0);
        EXPECT_EQ(m[axY].K, 0);
        std::int32_t px, py;
        R2M(m, 3, 3, px, py);
        EXPECT_EQ(px, c.f.Width / 2);
        EXPECT_EQ(py, c.f.Height / 2);
        double x, y;
        M2R(m, 17, 23, x, y);
        EXPECT_TRUE(std::isfinite(x));
        EXPECT_TRUE(std::isfinite(y));
    }
}

TEST(DUrezaMapping, IsometricRatioUsesAreaAndAspect) {
    TChartFrame f;  // area 181 x 113
    long double hi = 0;
    ASSERT_TRUE(IsometricHiY(TRange{0, 2, 181, 0}, f, 36, 36, hi));
    EXPECT_DOUBLE_EQ(static_cast<double>(hi), 115);
    ASSERT_TRUE(IsometricHiY(TRange{0, 0, 181, 0}, f, 36, 72, hi));
    EXPECT_DOUBLE_EQ(static_cast<double>(hi), 226);
    hi = 7;
    TChartFrame tiny;
    tiny.Width = 10;
    EXPECT_FALSE(IsometricHiY(TRange{0, 0, 10, 0}, tiny, 36, 36, hi));
    EXPECT_FALSE(IsometricHiY(TRange{0, 0, 10, 0}, f, 0, 36, hi));
    EXPECT_EQ(hi, 7);
}

}  // namespace
}  // namespace kro::DUreza
