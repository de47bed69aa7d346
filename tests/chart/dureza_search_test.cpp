// Kind filters, nearest-item searches, marking, scaling and extents.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "kro/chart_model/DUrezaItems.h"
#include "kro/chart_model/DUrezaScaling.h"

namespace kro::DUreza {
namespace {

TEST(DUrezaKindFilter, MatchesAsDocumented) {
    struct Case {
        ItemType filter, kind;
        bool match;
    } cases[] = {
        {tkEverything, tkMoveTo, true},    {tkEverything, tkText, true},
        {tkNotMoveTo, tkMoveTo, false},    {tkNotMoveTo, tkLineto, true},
        {tkNotMoveTo, tkMoveRelPix, true}, {tkLine, tkLine, true},
        {tkLine, tkLineto, false},         {tkMoveTo, tkMoveTo, true},
        {tkNone, tkMarkAt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesKind(c.filter, c.kind), c.match) << int(c.filter) << "/" << int(c.kind);
}

class DUrezaListFixture : public ::testing::Test {
protected:
    TItemList l;
    TItemAttrs a;
};

TEST_F(DUrezaListFixture, NearestRealHonoursKindClassAndTies) {
    AddMoveTo(l, a, 0, 0);
    PDrawCan first = AddMarkAt(l, a, 3, 0, 1);
    AddMarkAt(l, a, -3, 0, 1);  // same distance, added later
    a.ClassDefault = 5;
    PDrawCan c5 = AddLine(l, a, 10, 0, 0, 0);
    double d = 0;
    EXPECT_EQ(FindNearestItemReal(l, 0, 0, tkMarkAt, 255, d), first);
    EXPECT_DOUBLE_EQ(d, 3);
    EXPECT_EQ(FindNearestItemReal(l, 0.1, 0, tkNotMoveTo, 255, d), first);
    EXPECT_EQ(FindNearestItemReal(l, 0, 0, tkEverything, 5, d), c5);
    EXPECT_DOUBLE_EQ(d, 10);
    EXPECT_EQ(FindNearestItemReal(l, 0, 0, tkNone, 255, d), nullptr);
    EXPECT_DOUBLE_EQ(d, std::sqrt(1.7e308));
    EXPECT_EQ(FindNearestItemReal(l, 0, 0, tkText, 255, d), nullptr);
}

// A reused record lies before later items in memory but after them in the
// list: searches still go by list order.
TEST_F(DUrezaListFixture, TiesGoByListOrderAfterRecordsAreReused) {
    PDrawCan gone = AddMarkAt(l, a, 0, 0, 1);
    PDrawCan b = AddMarkAt(l, a, 2, 0, 1);
    l.Remove(gone);
    AddMarkAt(l, a, 5, 5, 1);                // the new tail takes gone's memory ...
    PDrawCan c = AddMarkAt(l, a, -2, 0, 1);  // ... and becomes this item
    ASSERT_LT(c, b);
    double d;
    EXPECT_EQ(FindNearestItemReal(l, 0, 0, tkEverything, 255, d), b);
    TChartFrame f;
    TMapping m = ComputeMapping(f, TRange{-10, -10, 10, 10}, false, false);
    EXPECT_EQ(FindNearestItemScreen(l, m, 0, 0, tkEverything, 255, d), b);
    std::vector<double> xs;
    l.ForEach([&](const TDrawCan& t) { xs.push_back(t.X); });
    EXPECT_EQ(xs, (std::vector<double>{2, 5, -2}));
}

// Squared distances are summed without overflow, but only those below
// RcMaxDouble count: beyond it the search reports nothing found.
TEST_F(DUrezaListFixture, NearestRealCountsOnlyDistancesBelowTheSearchLimit) {
    PDrawCan farthest = AddMarkAt(l, a, 1e200, 1e200, 1);  // squared: 2e400
    double d = 0;
    EXPECT_EQ(FindNearestItemReal(l, 0, 0, tkEverything, 255, d), nullptr);
    EXPECT_DOUBLE_EQ(d, static_cast<double>(std::sqrt(RcMaxDouble)));
    PDrawCan inRange = AddMarkAt(l, a, 1e150, -1e150, 1);  // squared: 2e300
    EXPECT_EQ(FindNearestItemReal(l, 0, 0, tkEverything, 255, d), inRange);
    EXPECT_DOUBLE_EQ(d, std::sqrt(2.0) * 1e150);
    (void)farthest;
}

// Pixel distances are squared in floating point: with clamped pixels at
// +-2^31 an integer square wraps and would pick the far item.
TEST_F(DUrezaListFixture, NearestScreenMeasuresClampedPixelsInFloatingPoint) {
    TChartFrame f;  // 240 x 160, data area x 50..230 for range 0..10
    TMapping m = ComputeMapping(f, TRange{0, 0, 10, 10}, false, false);
    PDrawCan far = AddMarkAt(l, a, -1e30, 5, 1);   // pixel -2147483647
    PDrawCan nearer = AddMarkAt(l, a, 2e7, 5, 1);  // about 3.6e8 pixels away
    double d = 0;
    EXPECT_EQ(FindNearestItemScreen(l, m, 0, 5, tkEverything, 255, d), nearer);
    std::int32_t px, py, qx, qy;
    R2M(m, 2e7, 5, px, py);
    R2M(m, 0, 5, qx, qy);
    EXPECT_DOUBLE_EQ(d, static_cast<double>(px) - qx);
    (void)far;
}

// Both pixel differences near 2^32: their squares sum past what a 64-bit
// integer holds, so an integer sum would wrap and misreport the distance.
TEST_F(DUrezaListFixture, NearestScreenSumsTwoHugeSquaresWithoutOverflow) {
    TChartFrame f;
    TMapping m = ComputeMapping(f, TRange{0, 0, 10, 10}, false, false);
    PDrawCan far = AddMarkAt(l, a, -1e30, -1e30, 1);
    double d = 0;
    EXPECT_EQ(FindNearestItemScreen(l, m, 1e30, 1e30, tkEverything, 255, d), far);
    std::int32_t px, py, qx, qy;
    R2M(m, -1e30, -1e30, px, py);
    R2M(m, 1e30, 1e30, qx, qy);
    const double dx = static_cast<double>(qx) - px, dy = static_cast<double>(qy) - py;
    EXPECT_GT(std::fabs(dx), 4e9);
    EXPECT_GT(std::fabs(dy), 4e9);
    EXPECT_DOUBLE_EQ(d, std::sqrt(dx * dx + dy * dy));
}

TEST_F(DUrezaListFixture, MarkingUsesClosedWindowAndKindFilter) {
    AddMarkAt(l, a, 1, 1, 0);  // on the border
    AddMarkAt(l, a, 3, 3, 0);
    AddMoveTo(l, a, 3, 3);
    AddMarkAt(l, a, 6, 3, 0);  // outside
    a.ClassDefault = 9;
    AddMarkAt(l, a, 2, 2, 0);  // already another class: still a candidate
    EXPECT_EQ(MarkItemsInWindow(l, 5, 5, 1, 1, tkNotMoveTo, 4), 3);
    std::vector<int> classes;
    for (PDrawCan p = l.First(); p != l.Last(); p = p->next()) classes.push_back(p->ClassNum);
    EXPECT_EQ(classes, (std::vector<int>{4, 4, 0, 0, 4}));
    EXPECT_EQ(MarkItemsInWindow(l, 0, 0, 9, 9, tkEverything, 255), 0);
    EXPECT_EQ(MarkItemsInWindow(l, 0, 0, 9, 9, tkNone, 1), 0);

    MarkAllItems(l, tkMoveTo, 7);
    MarkAllItems(l, tkEverything, 255);  // ignored
    MarkAllItems(l, tkNone, 3);          // ignored
    classes.clear();
    for (PDrawCan p = l.First(); p != l.Last(); p = p->next()) classes.push_back(p->ClassNum);
    EXPECT_EQ(classes, (std::vector<int>{4, 4, 7, 0, 4}));

    NewColorOfClassItems(l, 0xFF, 4);
    EXPECT_EQ(l.First()->Color, 0xFF);
    EXPECT_EQ(l.First()->next()->next()->Color, 0);
    NewColorOfClassItems(l, 0xAB, 255);
    for (PDrawCan p = l.First(); p != l.Last(); p = p->next()) EXPECT_EQ(p->Color, 0xAB);
}

TEST_F(DUrezaListFixture, ScalingTransformsPointsAndKeepsEllipseSize) {
    PDrawCan line = AddLine(l, a, 1, 2, 3, 4);
    PDrawCan mark = AddMarkAt(l, a, 1, 2, 7);
    PDrawCan ell = AddEllipse(l, a, 1, 2, 3, 4);
    a.ClassDefault = 2;
    PDrawCan bar = AddBar3D(l, a, 1, 1, 2, 2, 5, 30);
    ScaleAllItems(l, 2, 10, -1, 5);
    EXPECT_EQ(line->X, 12);
    EXPECT_EQ(line->Y, 3);
    EXPECT_EQ(line->X2(), 16);
    EXPECT_EQ(line->Y2(), 1);
    EXPECT_EQ(mark->MarkType(), 7);  // no second pair to touch
    EXPECT_EQ(ell->X, 12);
    EXPECT_EQ(ell->X2(), 6);  // half axes scale, they do not shift
    EXPECT_EQ(ell->Y2(), -4);
    ScaleSelectedItems(l, 1, 1, 1, 1, 2);
    EXPECT_EQ(bar->X, 13);
    EXPECT_EQ(bar->X2(), 15);
    EXPECT_EQ(bar->Depth(), 5);
    EXPECT_EQ(line->X, 12);
}

TEST_F(DUrezaListFixture, FindMinMaxUsesTheOpenWindow) {
    AddMarkAt(l, a, 5, 5, 0);
    AddLine(l, a, 2, 3, 8, 7);
    AddMarkAt(l, a, 10, 5, 0);         // on the border: ignored
    AddMoveToRelPix(l, a, 1, 1);       // pixel offsets are no world points
    AddEllipse(l, a, 5, 5, 100, 100);  // only its centre counts
    double mnx, mny, mxx, mxy;
    FindMinMax(l, 0, 0, 10, 10, mnx, mny, mxx, mxy);
    EXPECT_EQ(mnx, 2);
    EXPECT_EQ(mny, 3);
    EXPECT_EQ(mxx, 8);
    EXPECT_EQ(mxy, 7);
    FindMinMax(l, 20, 20, 30, 30, mnx, mny, mxx, mxy);
    EXPECT_EQ(mnx, 1.7e308);
    EXPECT_EQ(mxy, -1.7e308);
}

TEST_F(DUrezaListFixture, ExtentsCoverSecondPointsAndEllipses) {
    AddLine(l, a, 0, 0, 10, 20);
    AddEllipse(l, a, 10, 10, 5, 15);
    AddMoveToRelPix(l, a, 1000, 1000);
    double x0, y0, x1, y1;
    LLCalcExtents(l.First(), 0, false, false, x0, y0, x1, y1);
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(y0, -5);
    EXPECT_EQ(x1, 15);
    EXPECT_EQ(y1, 25);
    LLCalcExtents(l.First(), 10, false, false, x0, y0, x1, y1);
    EXPECT_DOUBLE_EQ(x0, -1.5);
    EXPECT_DOUBLE_EQ(x1, 16.5);
}

TEST_F(DUrezaListFixture, LogarithmicMarginIsGeometric) {
    AddMarkAt(l, a, 1, 1, 0);
    AddMarkAt(l, a, 100, 1000, 0);
    double x0, y0, x1, y1;
    LLCalcExtents(l.First(), 50, true, false, x0, y0, x1, y1);
    EXPECT_NEAR(x0, 0.1, 1e-12);  // half of two decades below and above
    EXPECT_NEAR(x1, 1000, 1e-9);
    EXPECT_DOUBLE_EQ(y0, -498.5);
}

// Lists without a single world point give the empty-list answer, not a
// reversed maximal window.
TEST_F(DUrezaListFixture, ExtentsOfListsWithoutWorldPoints) {
    double x0, y0, x1, y1;
    LLCalcExtents(l.First(), 5, false, false, x0, y0, x1, y1);
    EXPECT_EQ(x0, -1);
    EXPECT_EQ(x1, 1);
    EXPECT_EQ(y0, -1);
    EXPECT_EQ(y1, 1);
    AddMoveToRelPix(l, a, 3, 4);
    AddDrawToRelPix(l, a, 5, 6);
    LLCalcExtents(l.First(), 5, false, false, x0, y0, x1, y1);
    EXPECT_EQ(x0, -1);
    EXPECT_EQ(x1, 1);
    EXPECT_EQ(y0, -1);
    EXPECT_EQ(y1, 1);
}

TEST_F(DUrezaListFixture, SingleValueAxesAreWidened) {
    AddMarkAt(l, a, 1e30, 0.5, 0);
    double x0, y0, x1, y1;
    LLCalcExtents(l.First(), 0, false, true, x0, y0, x1, y1);
    EXPECT_LT(x0, 1e30);  // 1e30 - 1 == 1e30: still a real window
    EXPECT_GT(x1, 1e30);
    EXPECT_DOUBLE_EQ(y0, 0.05);  // a log axis cannot go to -0.5
    EXPECT_DOUBLE_EQ(y1, 5);
}

}  // namespace
}  // namespace kro::DUreza
