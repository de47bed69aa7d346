/*
 * Checks the coordinate queries of TCTab: the centre and extents of a drawing, the atom inside a
 * box or nearest a point, and rotation onto the drawing's main axis. Place writes all three
 * coordinates of an atom through SetCoords, which takes axis 1, 2 or 3.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CTabFixtures.h"

using namespace kro::CStruct;
using ctab_test::Mol;

namespace {

// z defaults to 0, so a call with two numbers places the atom in the drawing plane.
void Place(TCTab& t, int i, float x, float y, float z = 0.0f) {
    t.SetCoords(i, 1, x);
    t.SetCoords(i, 2, y);
    t.SetCoords(i, 3, z);
}

TEST(CTabGeometry, CentreAndExtents) {
    TCTab t = Mol("C C O", "1-2 2-3");
    Place(t, 1, -5, 2, 1);
    Place(t, 2, -1, -3, 2);
    Place(t, 3, -2, 4, 6);
    double x = 0, y = 0, z = 0;
    // The centre is the mean of the atoms, not the middle of the box: x = (-5 - 1 - 2) / 3 = -8/3
    // and z = (1 + 2 + 6) / 3 = 3.
    t.CalcMolCenter(x, y, z);
    EXPECT_DOUBLE_EQ(x, -8.0 / 3);
    EXPECT_DOUBLE_EQ(z, 3.0);
    double minX, minY, maxX, maxY, cx, cy;
    const double mean = t.CalcMolExtents(minX, minY, maxX, maxY, cx, cy);
    // A drawing at negative x has its own maximum, not 0.
    EXPECT_EQ(minX, -5.0);
    EXPECT_EQ(maxX, -1.0);
    EXPECT_EQ(minY, -3.0);
    EXPECT_EQ(maxY, 4.0);
    // cx and cy repeat the atom mean: cy = (2 - 3 + 4) / 3 = 1. The box midpoint would instead
    // give -3 for x.
    EXPECT_DOUBLE_EQ(cx, -8.0 / 3);
    EXPECT_DOUBLE_EQ(cy, 1.0);
    // The return value is the mean bond length in the xy plane. Bond 1-2 spans (4, 5) and bond 2-3
    // spans (1, 7).
    EXPECT_DOUBLE_EQ(mean, (std::hypot(4.0, 5.0) + std::hypot(1.0, 7.0)) / 2);

    TCTab one = Mol("C");
    // With no bond there is no length to average, so 0 comes back, and the extents take fixed
    // values with the centre at half the maxima.
    EXPECT_EQ(one.CalcMolExtents(minX, minY, maxX, maxY, cx, cy), 0.0);
    EXPECT_EQ(std::vector<double>({minX, minY, maxX, maxY, cx, cy}),
              std::vector<double>({1, 1, 10000, 7000, 5000, 3500}));
    TCTab none;
    none.CalcMolCenter(x, y, z);
    EXPECT_EQ(x + y + z, 0.0);
}

// Atoms 2 and 3 sit on the same point, which exposes how a tie is broken. FindAtomInBox takes a
// point and then a half-width for each axis.
TEST(CTabGeometry, AtomsNearAPoint) {
    TCTab t = Mol("C C C");
    Place(t, 1, 0, 0);
    Place(t, 2, 3, 4);
    Place(t, 3, 3, 4);
    EXPECT_EQ(t.FindAtomInBox(3, 4, 0, 0.5, 0.5, 0.5), 3);  // the highest
    // Atom 1 at (0, 0) lies exactly 1 from the point (1, 1) on each axis, so the bound is
    // inclusive.
    EXPECT_EQ(t.FindAtomInBox(1, 1, 0, 1, 1, 0), 1);        // edges included
    EXPECT_EQ(t.FindAtomInBox(9, 9, 0, 1, 1, 1), -1);
    std::int32_t atom = -1;
    double dist = 0;
    t.FindClosestAtom(3, 4, 1, atom, dist);
    EXPECT_EQ(atom, 2);  // the first of a tie
    EXPECT_DOUBLE_EQ(dist, 1.0);
    TCTab none;
    // On an empty table the search keeps its start values: atom 0 and the largest double.
    none.FindClosestAtom(0, 0, 0, atom, dist);
    EXPECT_EQ(atom, 0);
    EXPECT_EQ(dist, std::numeric_limits<double>::max());
}

// The three atoms lie on the line x = y at height z = 5. After rotation each x is its rounded
// distance along that line: 10√2 ≈ 14.14 rounds to 14 and 20√2 ≈ 28.28 rounds to 28. The axis may
// point either way, so only |x| is compared.
TEST(CTabGeometry, RotateWithPCALaysTheDrawingOnItsMainAxis) {
    TCTab t = Mol("C C C", "1-2 2-3");
    Place(t, 1, 0, 0, 5);
    Place(t, 2, 10, 10, 5);
    Place(t, 3, 20, 20, 5);
    t.RotateWithPCA();
    const float expected[] = {0, 14, 28};  // round(distance along the diagonal)
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(std::fabs(t.GetCoords(i, 1)), expected[i - 1]) << i;
        EXPECT_EQ(t.GetCoords(i, 2), 0.0f) << i;
        EXPECT_EQ(t.GetCoords(i, 3), 0.0f) << i;  // z is dropped
    }
    TCTab one = Mol("C");
    Place(one, 1, 1.5f, 2.5f, 3.5f);
    one.RotateWithPCA();  // too few atoms for a decomposition: unchanged
    EXPECT_EQ(one.GetCoords(1, 1), 1.5f);
    EXPECT_EQ(one.GetCoords(1, 3), 3.5f);

    // A handler of the change may rotate another table (a linked view).
    TCTab view = Mol("C C", "1-2");
    Place(view, 2, 3, 4, 0);
    // RotateWithPCA on t calls t's OnChange, which here rotates a second table. The check shows
    // that view ends with its two atoms on its own x axis, 5 apart.
    t.OnChange = [&view](kro::platform::TObject*) { view.RotateWithPCA(); };
    t.RotateWithPCA();
    EXPECT_EQ(std::fabs(view.GetCoords(2, 1) - view.GetCoords(1, 1)), 5.0f);
}

}  // namespace
