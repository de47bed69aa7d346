// AgglomClustering: scipy's linkage as oracle for the heights and member
// sets, the literal O(n^3) rule for every bit of the fast path (random data,
// tied integer grids, overflowing updates), the leaf order and positions, and
// the refused inputs.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cluster_literal.h"
#include "kro/numerics/Math1.h"
#include "kro/numerics/Math2.h"
#include "matrix_test_util.h"
#include "ref_table.h"

using cluster_test::Clustering;
using cluster_test::LiteralClustering;
using kro::Math2::AgglomClustering;
using kro::Math2::TClusterMethod;
using kro::Matrix::TDistMode;
using kro::Matrix::TIntMatrix;
using kro::Matrix::TMatrix;
using kro::Vector::TVector;
using matrix_test::Rows;
using matrix_test::SetRows;
namespace m2 = kro::Math2;
namespace mx = kro::Matrix;

namespace {

Clustering Cluster(const TMatrix& data, TDistMode mode, TClusterMethod method, double alpha) {
    TIntMatrix tree(1, 1);
    TVector merge(1), position(1);
    Clustering out;
    out.code = AgglomClustering(&data, mode, method, alpha, &tree, &merge, &position);
    // On a nonzero code the result carries only that code, and the tree and vectors stay empty;
    // the small 1 x 1 and length-1 outputs passed in are resized by AgglomClustering.
    if (out.code != 0) return out;
    // Each row s of the tree is one merge step, read as column 1 and column 2 for the two merged
    // clusters and column 3 for the new cluster's number, as in {1, 2, 5} for the first merge of
    // four objects.
    for (std::int32_t s = 1; s <= tree.GetNrOfRows(); ++s)
        out.tree.push_back({tree.GetVal(1, s), tree.GetVal(2, s), tree.GetVal(3, s)});
    out.mergeDist.assign(merge.Data(), merge.Data() + merge.GetNrOfElements());
    out.position.assign(position.Data(), position.Data() + position.GetNrOfElements());
    return out;
}

// Compares bit patterns, so 0 and -0, or heights that differ in the last bit, count as different;
// any two NaNs count as equal whatever their payload.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i]) &&
            !(std::isnan(a[i]) && std::isnan(b[i])))
            return false;
    return true;
}

// Counts NaN heights of the literal rule over every comparison, so the last check of the fast-path
// test can prove that the overflow data really reached NaN.
int nanHeights = 0;

void ExpectSameAsLiteral(const TMatrix& data, TDistMode mode, TClusterMethod method, double alpha) {
    SCOPED_TRACE(testing::Message()
                 << "mode " << int(mode) << ", method " << int(method) << ", alpha " << alpha);
    const Clustering want = LiteralClustering(data, mode, method, alpha);
    const Clustering got = Cluster(data, mode, method, alpha);
    for (const double h : want.mergeDist) {
        if (std::isnan(h)) ++nanHeights;
    }
    // ASSERT stops here when the codes differ, since the trees and heights of a refused input are
    // empty and would only add noise.
    ASSERT_EQ(got.code, want.code);
    EXPECT_EQ(got.tree, want.tree);
    EXPECT_TRUE(SameBits(got.mergeDist, want.mergeDist));
    EXPECT_TRUE(SameBits(got.position, want.position));
}

// The objects (0-based) of cluster c of a 1-based tree.
std::set<int> Members(const Clustering& c, std::int32_t n, std::int32_t cluster) {
    // Objects are clusters 1..n; cluster n + k is made by tree row k, so with n = 4 cluster 5 is
    // tree[0].
    if (cluster <= n) return {cluster - 1};
    const auto& t = c.tree[static_cast<std::size_t>(cluster - n - 1)];
    std::set<int> a = Members(c, n, t[0]);
    const std::set<int> b = Members(c, n, t[1]);
    a.insert(b.begin(), b.end());
    return a;
}

// scipy's members from its 0-based linkage rows.
std::set<int> ScipyMembers(const Rows& z, int n, int cluster) {
    // In scipy's linkage, leaves are 0..n-1 and cluster n + k is made by row k of z.
    if (cluster < n) return {cluster};
    const auto& row = z[static_cast<std::size_t>(cluster - n)];
    std::set<int> a = ScipyMembers(z, n, static_cast<int>(row[0]));
    const std::set<int> b = ScipyMembers(z, n, static_cast<int>(row[1]));
    a.insert(b.begin(), b.end());
    return a;
}

}  // namespace

// Single link on 0, 1, 3, 7: objects 1 and 2 merge at 1 into cluster 5, then 5 takes 3 at 3 - 1 =
// 2, then 6 takes 4 at 7 - 3 = 4. Leaves are placed 3, 2, 1, 4, and each cluster sits at the mean
// of its two children: (3 + 2) / 2 = 2.5, (2.5 + 1) / 2 = 1.75, (1.75 + 4) / 2 = 2.875.
TEST(Math2Cluster, FourPointsOnALine) {
    TMatrix data(1, 1);
    SetRows(data, {{0}, {1}, {3}, {7}});
    const Clustering c = Cluster(data, mx::dmEuclid, m2::cmSingleLink, 0);
    ASSERT_EQ(c.code, 0);
    using T = std::array<std::int32_t, 3>;
    EXPECT_EQ(c.tree, (std::vector<T>{{1, 2, 5}, {5, 3, 6}, {6, 4, 7}}));
    EXPECT_EQ(c.mergeDist, (std::vector<double>{1, 2, 4}));
    EXPECT_EQ(c.position, (std::vector<double>{3, 2, 1, 4, 2.5, 1.75, 2.875}));
}

TEST(Math2Cluster, MatchesScipysLinkage) {
    const auto ref = kro_test::ReadRefTable("cluster.txt");
    ASSERT_EQ(ref.count("points"), 1u);
    TMatrix data(1, 1);
    SetRows(data, ref.at("points"));
    const int n = data.GetNrOfRows();
    struct Case {
        const char* scipy;
        TClusterMethod method;
        TDistMode mode;
        bool squared;
    };
    // Each case pairs a scipy method name with the method and distance mode that are checked
    // against it; Ward runs on squared Euclidean distances.
    for (const Case& k : {Case{"single", m2::cmSingleLink, mx::dmEuclid, false},
                          Case{"complete", m2::cmCompleteLink, mx::dmEuclid, false},
                          Case{"weighted", m2::cmAvgLink, mx::dmEuclid, false},
                          Case{"ward", m2::cmWard, mx::dmEuclidSqr, true}}) {
        SCOPED_TRACE(k.scipy);
        const Rows& z = ref.at(k.scipy);
        const Clustering c = Cluster(data, k.mode, k.method, 0);
        ASSERT_EQ(c.code, 0);
        ASSERT_EQ(c.tree.size(), z.size());
        for (int s = 0; s < n - 1; ++s) {
            // scipy reports Ward heights as Euclidean distances, so they are squared before they
            // are compared with the heights computed on squared distances.
            const double want = k.squared ? z[s][2] * z[s][2] : z[s][2];
            EXPECT_NEAR(c.mergeDist[s], want, 1e-12 * want);
            const std::set<int> got[2] = {Members(c, n, c.tree[s][0]), Members(c, n, c.tree[s][1])};
            const std::set<int> exp[2] = {ScipyMembers(z, n, static_cast<int>(z[s][0])),
                                          ScipyMembers(z, n, static_cast<int>(z[s][1]))};
            // The two children of a merge may come in either order, so only the unordered pair of
            // member sets must agree.
            EXPECT_TRUE((got[0] == exp[0] && got[1] == exp[1]) ||
                        (got[0] == exp[1] && got[1] == exp[0]))
                << "step " << s + 1;
        }
    }
}

TEST(Math2Cluster, JaccardIsOneMinusTanimoto) {
    const auto ref = kro_test::ReadRefTable("cluster.txt");
    ASSERT_EQ(ref.count("jaccard"), 1u);
    // Each reference row holds the 7 values of object 1, then the 7 of object 2, then the expected
    // height at index 14.
    for (const auto& r : ref.at("jaccard")) {
        TMatrix data(7, 2);
        for (int c = 0; c < 7; ++c) {
            data.SetVal(c + 1, 1, r[c]);
            data.SetVal(c + 1, 2, r[7 + c]);
        }
        const Clustering c = Cluster(data, mx::dmJaccard, m2::cmSingleLink, 0);
        ASSERT_EQ(c.code, 0);
        EXPECT_NEAR(c.mergeDist[0], r[14], 1e-12);
    }
    // The most similar pair merges first, not the least similar.
    TMatrix data(1, 1);
    // Rows 2 and 4 are identical, so their distance is 0 and they must form cluster 5 in the first
    // step.
    SetRows(data, {{1, 0, 0, 1}, {0, 1, 1, 0}, {1, 0, 1, 1}, {0, 1, 1, 0}});
    const Clustering c = Cluster(data, mx::dmJaccard, m2::cmSingleLink, 0);
    EXPECT_EQ(c.tree[0], (std::array<std::int32_t, 3>{2, 4, 5}));
    EXPECT_EQ(c.mergeDist[0], 0);
}

TEST(Math2Cluster, FastPathIsTheLiteralRuleBitForBit) {
    std::mt19937_64 rng(18);
    std::uniform_real_distribution<double> uniform(-5, 5);
    std::uniform_int_distribution<int> grid(0, 6);
    std::uniform_int_distribution<int> bit(0, 1);
    const TClusterMethod methods[] = {m2::cmSingleLink, m2::cmCompleteLink, m2::cmWard,
                                      m2::cmAvgLink, m2::cmFlexLink};
    // After merging rows 2 and 4, row 3's distance to the merged cluster
    // equals its distance to row 5: the earlier row, 4, is now its partner.
    TMatrix takeOver(1, 1);
    SetRows(takeOver, {{100}, {2}, {0}, {3}, {-2}});
    for (const TClusterMethod method : methods)
        ExpectSameAsLiteral(takeOver, mx::dmEuclid, method, 0.5);
    // In the second merge row 3 is tied at distance 2 with both cluster 6 and row 5, and it must
    // take cluster 6 as its partner.
    EXPECT_EQ(Cluster(takeOver, mx::dmEuclid, m2::cmSingleLink, 0).tree[1][1], 6);
    for (int trial = 0; trial < 6; ++trial) {
        // real holds 3 columns of uniform values, tied 1 or 2 columns of integers 0..6 so that
        // many distances are equal, binary 0/1 values for Jaccard, and huge values up to about
        // 4e307 whose sums overflow.
        TMatrix real(3, 23 + trial), tied(trial % 2 + 1, 25 + trial), binary(6, 20),
            huge(trial % 3 + 1, 12 + 5 * trial);
        for (auto* m : {&real, &tied, &binary, &huge}) {
            for (std::int32_t r = 1; r <= m->GetNrOfRows(); ++r)
                for (std::int32_t c = 1; c <= m->GetNrOfColumns(); ++c)
                    m->SetVal(c, r,
                              m == &real     ? uniform(rng)
                              : m == &tied   ? grid(rng)
                              : m == &binary ? bit(rng)
                                             : uniform(rng) * 8e306);
        }
        for (const TClusterMethod method : methods) {
            for (const double alpha : {0.5, 0.7, 1.0}) {
                // alpha only matters for flexible link; the other methods run once, with 0.5.
                if (method != m2::cmFlexLink && alpha != 0.5) continue;
                for (const TDistMode mode : {mx::dmEuclid, mx::dmEuclidSqr, mx::dmManhattan})
                    ExpectSameAsLiteral(real, mode, method, alpha);
                ExpectSameAsLiteral(tied, mx::dmManhattan, method, alpha);
                ExpectSameAsLiteral(tied, mx::dmEuclidSqr, method, alpha);
                ExpectSameAsLiteral(binary, mx::dmJaccard, method, alpha);
                // Updates overflow to infinity and then to NaN.
                ExpectSameAsLiteral(huge, mx::dmManhattan, method, alpha);
            }
        }
    }
    // Without this check the overflow data could stay finite and leave the NaN paths of the fast
    // rule untested.
    EXPECT_GT(nanHeights, 0);
}

// alpha 0.2 and NaN give the average-link heights, alpha 7 gives the heights of 1, and 0.99 must
// differ from 1, so values just below the upper bound are not pulled to it.
TEST(Math2Cluster, FlexibilityIsClamped) {
    TMatrix data(2, 9);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 1);
    for (std::int32_t r = 1; r <= 9; ++r)
        for (std::int32_t c = 1; c <= 2; ++c) data.SetVal(c, r, u(rng));
    const Clustering avg = Cluster(data, mx::dmEuclid, m2::cmAvgLink, 0);
    EXPECT_EQ(Cluster(data, mx::dmEuclid, m2::cmFlexLink, 0.2).mergeDist, avg.mergeDist);
    EXPECT_EQ(Cluster(data, mx::dmEuclid, m2::cmFlexLink, std::nan("")).mergeDist, avg.mergeDist);
    EXPECT_EQ(Cluster(data, mx::dmEuclid, m2::cmFlexLink, 7).mergeDist,
              Cluster(data, mx::dmEuclid, m2::cmFlexLink, 1).mergeDist);
    EXPECT_NE(Cluster(data, mx::dmEuclid, m2::cmFlexLink, 0.99).mergeDist,
              Cluster(data, mx::dmEuclid, m2::cmFlexLink, 1).mergeDist);
}

TEST(Math2Cluster, ResultsAreSizedAndProcStatAdvances) {
    TMatrix data(1, 1);
    SetRows(data, {{0}, {1}, {3}, {7}, {8}});
    // The one-argument constructor gives a sparse matrix, and the value at (9, 9) must not survive
    // into the dense result.
    TIntMatrix tree(2);  // sparse: made dense
    tree.SetVal(9, 9, 1);
    TVector merge(10), position(1);
    // Counts the OnChange notifications of merge, so the check below can show that resizing and
    // filling it sent at least one.
    int changes = 0;
    merge.OnChange = [&](kro::platform::TObject*) { ++changes; };
    kro::Math1::ProcStat = 5;
    ASSERT_EQ(
        AgglomClustering(&data, mx::dmEuclid, m2::cmCompleteLink, 0, &tree, &merge, &position), 0);
    // Five objects need 4 merges: ProcStat advances by n - 1, and the tree gets 3 columns and 4
    // rows, merge 4 heights and position 2n - 1 = 9 entries.
    EXPECT_EQ(kro::Math1::ProcStat, 5 + 4);
    EXPECT_FALSE(tree.IsSparse());
    EXPECT_EQ(tree.GetNrOfColumns(), 3);
    EXPECT_EQ(tree.GetNrOfRows(), 4);
    EXPECT_EQ(merge.GetNrOfElements(), 4);
    EXPECT_EQ(position.GetNrOfElements(), 9);
    EXPECT_GE(changes, 1);
    // Complete link on 0, 1, 3, 7, 8 ends with cluster 9 = 2n - 1 joining {0, 1, 3} and {7, 8} at
    // the largest span, 8 - 0 = 8.
    EXPECT_EQ(tree.GetVal(3, 4), 9);
    EXPECT_EQ(merge.GetVal(4), 8);
}

TEST(Math2Cluster, RefusesWhatItCannotCluster) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Rows rows;
        TDistMode mode;
        std::int32_t code;
    };
    // One object gives -4; a NaN, an infinity, or finite data whose squared distance overflows
    // gives -5. In every case ProcStat and the preset outputs must stay as they were.
    for (const Case& k :
         {Case{{{1, 2}}, mx::dmEuclid, -4}, Case{{{0}, {std::nan("")}, {2}}, mx::dmEuclid, -5},
          Case{{{0}, {inf}, {2}}, mx::dmManhattan, -5},
          // Finite data whose squared distance overflows.
          Case{{{-1e200}, {1e200}, {0}}, mx::dmEuclidSqr, -5}}) {
        TMatrix data(1, 1);
        SetRows(data, k.rows);
        TIntMatrix tree(2, 2);
        tree.SetVal(1, 1, 42);
        TVector merge(3), position(3);
        merge.SetVal(1, 7);
        kro::Math1::ProcStat = 0;
        EXPECT_EQ(AgglomClustering(&data, k.mode, m2::cmSingleLink, 0, &tree, &merge, &position),
                  k.code);
        EXPECT_EQ(kro::Math1::ProcStat, 0);
        EXPECT_EQ(tree.GetNrOfColumns(), 2);
        EXPECT_EQ(tree.GetVal(1, 1), 42);
        EXPECT_EQ(merge.GetNrOfElements(), 3);
        EXPECT_EQ(merge.GetVal(1), 7);
        EXPECT_EQ(position.GetNrOfElements(), 3);
    }
    TMatrix two(1, 2);
    TIntMatrix tree(1, 1);
    TVector v(1);
    EXPECT_EQ(AgglomClustering(nullptr, mx::dmEuclid, m2::cmWard, 0, &tree, &v, &v), -4);
    EXPECT_EQ(AgglomClustering(&two, mx::dmEuclid, m2::cmWard, 0, nullptr, &v, &v), -4);
    // Two objects at distance 0 are one merge.
    EXPECT_EQ(Cluster(two, mx::dmEuclid, m2::cmWard, 0).position, (std::vector<double>{1, 2, 1.5}));
}

TEST(Math2Cluster, CutsAndSizesOfTheTree) {
    TMatrix data(1, 1);
    // Single link merges 7 and 7.5 at 0.5 (cluster 6), then 0 and 1 (cluster 7), then 7 and 3
    // (cluster 8), then 8 and 6, giving cluster sizes 2, 2, 3, 5 in merge order.
    SetRows(data, {{0}, {1}, {3}, {7}, {7.5}});
    TIntMatrix tree(1, 1);
    TVector merge(1), position(1);
    ASSERT_EQ(AgglomClustering(&data, mx::dmEuclid, m2::cmSingleLink, 0, &tree, &merge, &position),
              0);
    kro::Vector::TIntVector sizes(1), labels(1);
    ASSERT_TRUE(m2::TreeClusterSizes(&tree, &sizes));
    EXPECT_EQ(std::vector<std::int32_t>(sizes.Data(), sizes.Data() + 4),
              (std::vector<std::int32_t>{2, 2, 3, 5}));
    struct Case {
        std::int32_t k;
        std::vector<std::int32_t> labels;
    };
    // Cutting into k clusters labels the objects 1..k; in these cases the labels rise in object
    // order, and k = n gives each object its own label.
    for (const Case& c : {Case{1, {1, 1, 1, 1, 1}}, Case{2, {1, 1, 1, 2, 2}},
                          Case{3, {1, 1, 2, 3, 3}}, Case{5, {1, 2, 3, 4, 5}}}) {
        ASSERT_TRUE(m2::CutTree(&tree, c.k, &labels));
        EXPECT_EQ(std::vector<std::int32_t>(labels.Data(), labels.Data() + 5), c.labels)
            << "k = " << c.k;
    }
    // k must lie in 1..n, so 0 and 6 are refused for five objects.
    EXPECT_FALSE(m2::CutTree(&tree, 0, &labels));
    EXPECT_FALSE(m2::CutTree(&tree, 6, &labels));
    // Row 2 makes cluster 7, so a member numbered 9 refers to a cluster that does not exist yet;
    // both functions refuse the tree.
    tree.SetVal(1, 2, 9);  // a member numbered beyond its cluster
    EXPECT_FALSE(m2::TreeClusterSizes(&tree, &sizes));
    EXPECT_FALSE(m2::CutTree(&tree, 2, &labels));
}
