// TMat3D: index order, reads and writes outside, filling, resizing.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <tuple>

#include "kro/numerics/Matrix.h"
#include "support/ThrowMsg.h"

using kro::Matrix::EKROMatrixError;
using kro::Matrix::TMat3D;

// Tests TMat3D's flat layout, its bounds, Fill and Resize. Data() stores element (i, j, k) with k
// varying fastest, then i, then j. Indices outside any dimension read 0, and writes there are
// dropped without notifying. Neither Fill nor a same-size Resize triggers OnChange. A real resize
// keeps the overlap at the same indices and notifies once, and a refused resize leaves the size
// and contents unchanged.
TEST(Mat3D, KVariesFastestThenIThenJ) {
    TMat3D m(2, 3, 4);
    m.SetVal(2, 1, 3, 1.5);  // ((1 - 1) 2 + (2 - 1)) 4 + 3 = element 7
    m.SetVal(1, 2, 1, 2.5);  // ((2 - 1) 2 + 0) 4 + 1 = element 9
    // Elements 7 and 9 in the 1-based count sit at offsets 6 and 8.
    EXPECT_EQ(m.Data()[6], 1.5);
    EXPECT_EQ(m.Data()[8], 2.5);
    EXPECT_EQ(m.GetVal(2, 1, 3), 1.5);
    // Outside any dimension: read 0, write ignored, no notification.
    int changes = 0;
    m.OnChange = [&](kro::platform::TObject*) { ++changes; };
    for (const auto& [i, j, k] :
         {std::tuple{0, 1, 1}, {3, 1, 1}, {1, 4, 1}, {1, 1, 5}, {1, 1, 0}}) {
        m.SetVal(i, j, k, 9);
        EXPECT_EQ(m.GetVal(i, j, k), 0);
    }
    m.Fill(4);
    EXPECT_EQ(changes, 0);
}

TEST(Mat3D, FillReachesEveryElementOfLongDimensions) {
    TMat3D m(70000, 1, 2);
    m.Fill(3);
    EXPECT_EQ(m.GetVal(70000, 1, 2), 3);
    EXPECT_EQ(m.GetVal(4465, 1, 1), 3);
}

TEST(Mat3D, ResizeKeepsTheOverlapAtTheSameIndices) {
    TMat3D m(2, 2, 2);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
            for (int k = 1; k <= 2; ++k) m.SetVal(i, j, k, 100 * i + 10 * j + k);
    int changes = 0;
    m.OnChange = [&](kro::platform::TObject*) { ++changes; };
    EXPECT_TRUE(m.Resize(2, 2, 2));
    EXPECT_EQ(changes, 0);
    ASSERT_TRUE(m.Resize(3, 1, 3));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(m.GetVal(2, 1, 2), 212);
    EXPECT_EQ(m.GetVal(1, 1, 1), 111);
    EXPECT_EQ(m.GetVal(3, 1, 1), 0);
    EXPECT_EQ(m.GetVal(1, 1, 3), 0);
    EXPECT_FALSE(m.Resize(1, 0, 1));
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The element count of kMax cubed is refused by returning false, not by throwing.
    EXPECT_FALSE(m.Resize(kMax, kMax, kMax));
    EXPECT_EQ(m.GetD1(), 3);
    EXPECT_EQ(m.GetVal(2, 1, 2), 212);
}

TEST(Mat3D, ConstructorRefusesBadDimensions) {
    EXPECT_THROW_MSG(TMat3D(1, 0, 1), EKROMatrixError, "array dimensions zero or negative");
    // 65536 x 65536 x 1 must not wrap to nothing in 32 bits.
    EXPECT_THROW_MSG(TMat3D(2147483647, 65536, 65536), EKROMatrixError,
                     "not enough memory on heap");
}
