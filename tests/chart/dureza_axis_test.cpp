// One axis's map on its own, without a chart or a frame: pixels and values
// round trip, the logarithm's floor lies beyond the smaller end, real
// pixels keep what integer pixels clamp, and an axis without pixels maps to
// the middle.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "kro/chart_model/DUrezaAxis.h"

namespace kro::DUreza {
namespace {

// An axis 400 pixels long whose range shows on pixels 100..300 (or
// 300..100 when it runs downward, as screen y does).
TAxisPlace Place(bool downward) {
    return downward ? TAxisPlace{300, 100, 400, true} : TAxisPlace{100, 300, 400, false};
}

TEST(DUrezaAxisMap, PixelsAndValuesRoundTrip) {
    const TAxisRange ranges[] = {
        {2, 12, false}, {12, 2, false}, {1e-3L, 1e5L, true}, {1e5L, 1e-3L, true}};
    for (bool downward : {false, true})
        for (const TAxisRange& r : ranges) {
            SCOPED_TRACE(testing::Message()
                         << static_cast<double>(r.Lo) << ".." << static_cast<double>(r.Hi)
                         << " log " << r.Log << " downward " << downward);
            const TAxisPlace p = Place(downward);
            const TAxisMap m = MapAxis(r, p);
            EXPECT_EQ(m.Pixel(r.Lo), p.From);
            EXPECT_EQ(m.Pixel(r.Hi), p.To);
            for (std::int32_t px = 100; px <= 300; px += 3) ASSERT_EQ(m.Pixel(m.World(px)), px);
        }
    // Halfway in value on a linear axis, halfway in decades on a log one.
    EXPECT_EQ(MapAxis({2, 12, false}, Place(false)).Real(7), 200);
    EXPECT_NEAR(static_cast<double>(MapAxis({1, 1e4L, true}, Place(true)).Real(100)), 200, 1e-12);
}

// Values without a logarithm land on the control's edge beyond the axis's
// smaller end: left or bottom, right or top when the axis is reversed.
TEST(DUrezaAxisMap, LogFloorLiesBeyondTheSmallerEnd) {
    struct Case {
        bool reversed, downward;
        long double floor;
    } cases[] = {{false, false, 0}, {true, false, 400}, {false, true, 400}, {true, true, 0}};
    const long double below[] = {1e-100L, 1e-101L, 0, -5, std::nanl("")};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reversed " << c.reversed << " downward " << c.downward);
        const TAxisRange r = c.reversed ? TAxisRange{100, 1, true} : TAxisRange{1, 100, true};
        const TAxisMap m = MapAxis(r, Place(c.downward));
        EXPECT_EQ(m.Floor, c.floor);
        for (long double v : below) EXPECT_EQ(m.Real(v), c.floor) << static_cast<double>(v);
        // Just above the floor a value has its place, far out beyond the end.
        const long double above = m.Real(1.0000000001e-100L);
        EXPECT_GT(std::fabs(above - 200), 5000);
        EXPECT_EQ(above < 200, c.floor == 0);
    }
    // A linear axis has no floor.
    const TAxisMap lin = MapAxis({1, 100, false}, Place(false));
    EXPECT_NEAR(static_cast<double>(lin.Real(0)), 100 - 200.0 / 99, 1e-12);
    EXPECT_LT(lin.Real(-5), lin.Real(0));
}

// The real pixel keeps fractions and positions far beyond the integers
// that Pixel clamps to, so far segments can be cut on their true course.
TEST(DUrezaAxisMap, RealPixelKeepsWhatPixelsClamp) {
    const TAxisMap m = MapAxis({0, 200, false}, Place(false));  // one value per pixel
    EXPECT_EQ(m.Real(0.25L), 100.25L);
    EXPECT_EQ(m.Pixel(0.25L), 100);
    EXPECT_EQ(m.Real(1e20L), 1e20L + 100);
    EXPECT_EQ(m.Pixel(1e20L), kMaxPixel);
    EXPECT_EQ(ToCanvas(m.Pixel(1e20L)), kCanvasLimit);
    EXPECT_EQ(m.ToLinear(m.Real(-3e15L)), -3e15L);
}

// From and To the wrong way round, or equal, and ranges without a width
// or a logarithm: every value maps to the middle of the control and every
// pixel back to the middle of the range.
TEST(DUrezaAxisMap, AxisWithoutPixelsOrWidthMapsToTheMiddle) {
    struct Case {
        TAxisRange r;
        TAxisPlace p;
        long double middle;
    } cases[] = {
        {{2, 12, false}, {300, 100, 400, false}, 7},   {{2, 12, false}, {100, 300, 400, true}, 7},
        {{2, 12, false}, {100, 100, 400, false}, 7},   {{5, 5, false}, Place(false), 5},
        {{1, 1e4L, true}, {300, 300, 400, true}, 100},  // the geometric middle
        {{-1, 1e4L, true}, Place(false), 4999.5L},      // no logarithm of an end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.p.From << ".." << c.p.To << " " << static_cast<double>(c.r.Lo));
        const TAxisMap m = MapAxis(c.r, c.p);
        EXPECT_EQ(m.K, 0);
        EXPECT_EQ(m.Real(3), 200);
        EXPECT_NEAR(static_cast<double>(m.World(17)), static_cast<double>(c.middle), 1e-12);
    }
}

}  // namespace
}  // namespace kro::DUreza
