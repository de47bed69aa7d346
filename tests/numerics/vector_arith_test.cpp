// TVector and TIntVector: construction, element access, resizing, arithmetic,
// copying and their change notifications.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "kro/numerics/Vector.h"
#include "support/ThrowMsg.h"

using kro::Vector::EKROVectorError;
using kro::Vector::TIntVector;
using kro::Vector::TVector;

namespace {

// Resizes v to the values and stores them.
void Set(TVector& v, std::initializer_list<double> xs) {
    // Resizes first so the vector holds exactly the listed values; elements are addressed from
    // index 1.
    v.Resize(static_cast<std::int32_t>(xs.size()));
    std::int32_t i = 1;
    for (double x : xs) v.SetVal(i++, x);
}

std::vector<double> Values(const TVector& v) {
    // Reads the raw contiguous buffer through Data(), 0-based, with the length from
    // GetNrOfElements.
    return std::vector<double>(v.Data(), v.Data() + v.GetNrOfElements());
}

}  // namespace

// Any dimension of 0 or less, down to INT32_MIN, throws from both vector types; a valid vector
// starts zero-filled.
TEST(VectorConstruct, DimensionErrorsCarryTheirMessages) {
    for (std::int32_t n : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(n);
        EXPECT_THROW_MSG(TVector{n}, EKROVectorError, "vector dimension zero or negative");
        EXPECT_THROW_MSG(TIntVector{n}, EKROVectorError, "vector dimension zero or negative");
    }
    TVector v(3);
    EXPECT_EQ(v.GetNrOfElements(), 3);
    EXPECT_EQ(Values(v), (std::vector<double>{0, 0, 0}));
}

// Indices outside 1..n read as 0 and writes there do nothing and fire no OnChange; each in-range
// SetVal fires once with the vector itself as sender.
TEST(VectorAccess, OutsideReadsZeroAndOutsideWritesAreIgnoredSilently) {
    TVector v(2);
    int changes = 0;
    v.OnChange = [&](kro::platform::TObject* sender) {
        EXPECT_EQ(sender, &v);
        ++changes;
    };
    v.SetVal(0, 5);
    v.SetVal(3, 5);
    EXPECT_EQ(changes, 0);
    v.SetVal(2, 7.5);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(v.GetVal(2), 7.5);
    EXPECT_EQ(v.GetVal(0), 0.0);
    EXPECT_EQ(v.GetVal(3), 0.0);
    EXPECT_EQ(v.GetVal(-100), 0.0);

    // Writing index 2 of a one-element TIntVector is dropped, so it still reads 0.
    TIntVector w(1);
    w.SetVal(2, 9);
    EXPECT_EQ(w.GetVal(2), 0);
    w.SetVal(1, -4);
    EXPECT_EQ(w.Elem(1), -4);
}

// Resizing to the current size returns true without a notification; a size of 0 or less returns
// false and keeps the contents; growing from 3 to 5 keeps 1, 2, 3, appends zeros and fires once;
// shrinking keeps the prefix.
TEST(VectorResize, KeepsThePrefixZeroesTheRestAndNotifiesOnlyOnChange) {
    TVector v(1);
    Set(v, {1, 2, 3});
    int changes = 0;
    v.OnChange = [&](kro::platform::TObject*) { ++changes; };
    EXPECT_TRUE(v.Resize(3));
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(v.Resize(0));
    EXPECT_FALSE(v.Resize(-2));
    EXPECT_EQ(v.GetNrOfElements(), 3);
    EXPECT_TRUE(v.Resize(5));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Values(v), (std::vector<double>{1, 2, 3, 0, 0}));
    EXPECT_TRUE(v.Resize(2));
    EXPECT_EQ(Values(v), (std::vector<double>{1, 2}));
}

TEST(VectorArith, DotAddSubtractScale) {
    TVector a(1);
    Set(a, {1, 2, 3});
    TVector b(1);
    Set(b, {4, -5, 6});
    // 1*4 + 2*(-5) + 3*6 = 12; with nullptr DotProduct returns 0.
    EXPECT_EQ(a.DotProduct(&b), 4 - 10 + 18);
    EXPECT_EQ(a.DotProduct(nullptr), 0.0);
    a.Add(&b);
    EXPECT_EQ(Values(a), (std::vector<double>{5, -3, 9}));
    a.Subtract(&b);
    // Subtracting the vector from itself must give zeros even though source and target share
    // storage.
    a.Subtract(&a);  // self minus self
    EXPECT_EQ(Values(a), (std::vector<double>{0, 0, 0}));
    // SMult(-0.5) turns 4, -5, 6 into -2, 2.5, -3.
    b.SMult(-0.5);
    EXPECT_EQ(Values(b), (std::vector<double>{-2, 2.5, -3}));
    a.Add(nullptr);  // a missing vector does nothing
    TVector l(1);
    Set(l, {3, 4});
    // sqrt(3² + 4²) = 5.
    EXPECT_DOUBLE_EQ(l.CalcVecLeng(), 5.0);
}

// A length mismatch throws EKROVectorError with the same message from Dot, Add and Subtract of
// both types.
TEST(VectorArith, DifferentDimensionsRaise) {
    TVector a(2), b(3);
    TIntVector ia(2), ib(3);
    const char* msg = "vectors have different dimensions";
    EXPECT_THROW_MSG(a.DotProduct(&b), EKROVectorError, msg);
    EXPECT_THROW_MSG(a.Add(&b), EKROVectorError, msg);
    EXPECT_THROW_MSG(a.Subtract(&b), EKROVectorError, msg);
    EXPECT_THROW_MSG(ia.DotProduct(&ib), EKROVectorError, msg);
    EXPECT_THROW_MSG(ia.Add(&ib), EKROVectorError, msg);
    EXPECT_THROW_MSG(ia.Subtract(&ib), EKROVectorError, msg);
}

TEST(VectorLength, SetVecLengScalesAndRejectsTheZeroVector) {
    TVector v(1);
    Set(v, {3, 4});
    // SetVecLeng(1) divides (3, 4) by its length 5, giving 0.6 and 0.8; the all-zero vector has no
    // direction and throws.
    v.SetVecLeng(1);
    EXPECT_DOUBLE_EQ(v.GetVal(1), 0.6);
    EXPECT_DOUBLE_EQ(v.GetVal(2), 0.8);
    TVector z(2);
    EXPECT_THROW_MSG(z.SetVecLeng(1), EKROVectorError, "vector has zero length");
}

TEST(IntVectorArith, WrapsLike32BitIntegersWithoutUndefinedOverflow) {
    TIntVector a(2), b(2);
    a.SetVal(1, std::numeric_limits<std::int32_t>::max());
    a.SetVal(2, 65536);
    b.SetVal(1, 1);
    b.SetVal(2, 65536);
    // 2^31 - 1 + 2^32 wraps to 2^31 - 1.
    EXPECT_EQ(a.DotProduct(&b), std::numeric_limits<std::int32_t>::max());
    a.Add(&b);
    // Adding max + 1 wraps to INT32_MIN; element 2 becomes 65536 + 65536 = 131072.
    EXPECT_EQ(a.GetVal(1), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(a.Sum(1, 2), std::numeric_limits<std::int32_t>::min() + 131072);
    // The length squares in floating point: 50000^2 overflows 32 bits.
    TIntVector big(2);
    big.SetVal(1, 30000);
    big.SetVal(2, 40000);
    EXPECT_DOUBLE_EQ(big.CalcVecLeng(), 50000.0);
}

TEST(VectorCopy, CopyFromClampsDropsAndFiresPerElementPlusOnce) {
    TVector src(1);
    Set(src, {1, 2, 3, 4});
    TVector dst(3);
    int changes = 0;
    dst.OnChange = [&](kro::platform::TObject*) { ++changes; };
    // Source range 4..0 is clamped to 1..4 and ordered; only 2 fit from 2 on.
    dst.CopyFrom(&src, 9, 0, 2);
    EXPECT_EQ(Values(dst), (std::vector<double>{0, 1, 2}));
    // One notification per element written plus one at the end.
    EXPECT_EQ(changes, 2 + 1);
}

// Copying within one vector must give the same result as copying from an equal, separate vector,
// so overlapping ranges are read before they are overwritten.
TEST(VectorCopy, CopyFromItselfWithOverlapMatchesACopyFromADistinctVector) {
    struct Case {
        std::int32_t first, last, dest;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {1, 4, 2, {1, 1, 2, 3, 4}},  // shift up: a forward copy would smear element 1
        {2, 5, 1, {2, 3, 4, 5, 5}},  // shift down
        {1, 5, 1, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dest);
        TVector v(1);
        Set(v, {1, 2, 3, 4, 5});
        TVector other(1);
        Set(other, {1, 2, 3, 4, 5});
        TVector viaOther(1);
        Set(viaOther, {1, 2, 3, 4, 5});
        viaOther.CopyFrom(&other, c.first, c.last, c.dest);
        v.CopyFrom(&v, c.first, c.last, c.dest);
        EXPECT_EQ(Values(v), c.expected);
        EXPECT_EQ(Values(v), Values(viaOther));
    }
}

TEST(VectorCopy, CloneResizesAndCopies) {
    TVector src(1);
    Set(src, {7, 8, 9});
    TVector dst(1);
    int changes = 0;
    dst.OnChange = [&](kro::platform::TObject*) { ++changes; };
    dst.Clone(&src);
    EXPECT_EQ(Values(dst), Values(src));
    // Clone resizes 1 to 3 (one notification), sets three elements (three) and fires once at the
    // end; Clone(nullptr) leaves the size at 3.
    EXPECT_EQ(changes, 1 /*resize*/ + 3 /*elements*/ + 1 /*end*/);
    dst.Clone(nullptr);
    EXPECT_EQ(dst.GetNrOfElements(), 3);

    TIntVector is(2), id(4);
    is.SetVal(1, 5);
    is.SetVal(2, 6);
    // Cloning also shrinks, from 4 elements to 2.
    id.Clone(&is);
    EXPECT_EQ(id.GetNrOfElements(), 2);
    EXPECT_EQ(id.GetVal(2), 6);
    id.Fill(3);
    // Fill(3) over two elements sums to 6; Clear sets every element back to 0.
    EXPECT_EQ(id.Sum(1, 2), 6);
    id.Clear();
    EXPECT_EQ(id.Sum(1, 2), 0);
}
