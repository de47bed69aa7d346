#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "kro/chemistry/CData.h"
#include "kro/chemistry/cform.h"

using namespace kro::cform;

namespace {

struct Bound {
    int z, mass, lo, hi;
};

void makeBounds(const std::vector<Bound>& elems, TFormulaRec& lower, TFormulaRec& upper) {
    lower = upper = TFormulaRec{};
    lower.NumAtoms = upper.NumAtoms = static_cast<int>(elems.size());
    for (int i = 1; i <= upper.NumAtoms; ++i) {
        const Bound& b = elems[i - 1];
        upper.AtNum[i] = lower.AtNum[i] = static_cast<std::uint8_t>(b.z);
        upper.AtWgt[i] = lower.AtWgt[i] = static_cast<std::uint8_t>(b.mass);
        lower.AtCnt[i] = static_cast<std::uint8_t>(b.lo);
        upper.AtCnt[i] = static_cast<std::uint8_t>(b.hi);
    }
}

// Every combination in odometer order, tested one by one.
std::vector<std::vector<int>> bruteForce(const std::vector<Bound>& elems, double mass, double tol,
                                         bool exact, bool check) {
    const int n = static_cast<int>(elems.size());
    std::vector<int> c(n);
    for (int k = 0; k < n; ++k) c[k] = elems[k].hi;
    std::vector<std::vector<int>> hits;
    for (;;) {
        bool hit;
        if (exact) {
            double sum = 0.0;
            for (int k = 0; k < n; ++k) sum += kro::CData::ExactAtWeight(elems[k].z) * c[k];
            hit = std::fabs(sum - mass) < tol;
        } else {
            long sum = 0;
            for (int k = 0; k < n; ++k) sum += elems[k].mass * c[k];
            hit = sum == std::nearbyint(mass);  // a tie rounds to even
        }
        if (hit && check) {
            TFormulaRec rec;
            rec.NumAtoms = n;
            for (int k = 0; k < n; ++k) {
                rec.AtNum[k + 1] = static_cast<std::uint8_t>(elems[k].z);
                rec.AtCnt[k + 1] = static_cast<std::uint8_t>(c[k]);
            }
            hit = FormulaIsPlausible(rec);
        }
        if (hit) hits.push_back(c);
        int k = n - 1;
        for (; k >= 0; --k) {
            if (--c[k] >= elems[k].lo) break;
            c[k] = elems[k].hi;
        }
        if (k < 0) return hits;
    }
}

std::vector<std::vector<int>> searchAll(TFormulaSearch& search, int n, bool exact, bool check) {
    std::vector<std::vector<int>> hits;
    TFormulaRec result;
    while (exact ? search.FindFormulaExactMass(check, result)
                 : search.FindFormulaNominalMass(check, result)) {
        EXPECT_EQ(result.NumAtoms, n);
        std::vector<int> counts;
        for (int i = 1; i <= n; ++i) counts.push_back(result.AtCnt[i]);
        hits.push_back(counts);
        if (hits.size() > 100000) break;
    }
    return hits;
}

TEST(cformSearch, NominalMassWithAndWithoutPlausibility) {
    TFormulaRec lower, upper, result;
    makeBounds({{6, 12, 0, 10}, {1, 1, 0, 22}}, lower, upper);
    TFormulaSearch search;
    ASSERT_TRUE(search.InitFindFormula(16.0, 0.05, lower, upper));
    ASSERT_TRUE(search.FindFormulaNominalMass(true, result));
    EXPECT_EQ(AsString(result, 0), "C H4 ");
    EXPECT_FALSE(search.FindFormulaNominalMass(true, result));  // C0 H16 is implausible
    EXPECT_EQ(AsString(result, 0), "C H4 ");                    // a miss leaves the result alone
    for (int i = 1; i <= 2; ++i) EXPECT_EQ(search.Counter(i), upper.AtCnt[i]);

    // After the last solution the search starts over.
    ASSERT_TRUE(search.FindFormulaNominalMass(false, result));
    EXPECT_EQ(AsString(result, 0), "C H4 ");
    ASSERT_TRUE(search.FindFormulaNominalMass(false, result));
    EXPECT_EQ(AsString(result, 0), " H16 ");  // the zero count of carbon prints nothing
    EXPECT_EQ(result.AtCnt[1], 0);
    EXPECT_FALSE(search.FindFormulaNominalMass(false, result));
}

// The target of a nominal search is the mass rounded to the nearest integer,
// a tie to the even one: 28.5 searches 28 and 29.5 searches 30.
TEST(cformSearch, NominalTargetRoundsTiesToEven) {
    TFormulaRec lower, upper, result;
    makeBounds({{6, 12, 2, 2}, {1, 1, 0, 6}}, lower, upper);  // C2 H0..6: 24..30
    const std::pair<double, const char*> cases[] = {
        {28.5, "C2 H4 "}, {29.5, "C2 H6 "}, {28.49, "C2 H4 "}, {28.51, "C2 H5 "}, {29.49, "C2 H5 "},
    };
    for (const auto& [mass, formula] : cases) {
        SCOPED_TRACE(mass);
        TFormulaSearch search;
        search.InitFindFormula(mass, 0.05, lower, upper);
        ASSERT_TRUE(search.FindFormulaNominalMass(false, result));
        EXPECT_EQ(AsString(result, 0), formula);
        EXPECT_FALSE(search.FindFormulaNominalMass(false, result));
    }
}

// The skipping search must find exactly what visiting every combination
// finds, in the same order, for any bounds: lower bounds above zero, a lower
// bound above the upper one (the count stays at the upper bound), an element
// searched twice with two isotopes, zero-width ranges and elements of
// identical mass.
TEST(cformSearch, SameSolutionsInTheSameOrderAsVisitingEveryCombination) {
    struct Case {
        std::vector<Bound> elems;
        double mass, tol;
    };
    const Case cases[] = {
        {{{6, 12, 0, 30}, {1, 1, 0, 60}, {7, 14, 0, 6}, {8, 16, 0, 10}}, 250.1, 0.05},
        {{{6, 12, 0, 30}, {1, 1, 0, 60}, {7, 14, 0, 6}, {8, 16, 0, 10}}, 180.0634, 0.001},
        {{{6, 12, 2, 20}, {1, 1, 4, 40}, {8, 16, 1, 8}, {16, 32, 0, 3}, {17, 35, 0, 3}},
         300.0,
         0.2},
        {{{6, 12, 0, 15}, {1, 1, 50, 10}, {8, 16, 0, 9}}, 200.0, 0.5},  // hydrogen pinned at 10
        {{{6, 12, 0, 12}, {6, 13, 0, 3}, {1, 1, 0, 30}, {1, 2, 0, 4}}, 170.0, 0.1},
        {{{9, 19, 0, 10}, {17, 35, 0, 6}, {35, 79, 0, 4}, {53, 127, 0, 2}, {6, 12, 0, 8}},
         400.0,
         0.3},
        {{{6, 12, 5, 5}, {1, 1, 0, 20}}, 76.0, 0.05},
        {{{8, 16, 0, 40}, {16, 32, 0, 20}}, 320.0, 1.0},  // O2 and S weigh alike nominally
        {{{6, 12, 0, 10}}, 1e9, 0.5},                     // out of reach
        {{{6, 12, 0, 10}}, -5.0, 0.5},
    };
    for (const auto& c : cases) {
        for (bool exact : {false, true}) {
            for (bool check : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "mass " << c.mass << " exact " << exact << " check " << check);
                TFormulaRec lower, upper;
                makeBounds(c.elems, lower, upper);
                TFormulaSearch search;
                search.InitFindFormula(c.mass, c.tol, lower, upper);
                const auto expected = bruteForce(c.elems, c.mass, c.tol, exact, check);
                EXPECT_EQ(searchAll(search, upper.NumAtoms, exact, check), expected);
                // The second round after wrapping around gives the same list.
                EXPECT_EQ(searchAll(search, upper.NumAtoms, exact, check), expected);
            }
        }
    }
}

// The same comparison over many random setups, so that skips at every level
// and resumption after hits in the middle of a block are exercised.
TEST(cformSearch, RandomSetupsAgreeWithVisitingEveryCombination) {
    std::mt19937 rng(20261212);
    const int elements[] = {1, 6, 7, 8, 9, 15, 16, 17, 35};
    for (int round = 0; round < 60; ++round) {
        std::vector<Bound> elems;
        const int n = 1 + static_cast<int>(rng() % 5);
        double reach = 0;
        for (int k = 0; k < n; ++k) {
            const int z = elements[rng() % 9];
            const int lo = static_cast<int>(rng() % 4);
            const int hi = static_cast<int>(rng() % 14);
            elems.push_back({z, kro::CData::IntAtWeight(z), lo, hi});
            reach += kro::CData::ExactAtWeight(z) * hi;
        }
        const double mass = std::round(reach * (rng() % 1000) / 1000.0) + (rng() % 3) * 0.01;
        const double tol = (rng() % 2) ? 0.02 : 0.3;
        TFormulaRec lower, upper;
        makeBounds(elems, lower, upper);
        for (bool exact : {false, true}) {
            const bool check = rng() % 2;
            SCOPED_TRACE(testing::Message() << "round " << round << " exact " << exact);
            TFormulaSearch search;
            search.InitFindFormula(mass, tol, lower, upper);
            EXPECT_EQ(searchAll(search, n, exact, check),
                      bruteForce(elems, mass, tol, exact, check));
        }
    }
}

// Hits lying right at the edge of the tolerance must be judged as a plain
// walk judges them, not lost to the skipping.
TEST(cformSearch, ExactHitsAtTheEdgeOfTheTolerance) {
    const std::vector<Bound> elems = {{6, 12, 0, 20}, {1, 1, 0, 40}, {8, 16, 0, 10}};
    TFormulaRec lower, upper;
    makeBounds(elems, lower, upper);
    // C6 H12 O6 weighs 180.06339; tolerances just above and below the distance.
    const double exactMass = 6 * 12.0 + 12 * 1.007825 + 6 * 15.994915;
    for (double tol : {0.001, 1e-9, 1e-12, 0.0}) {
        for (double mass : {exactMass + 0.0005, exactMass, exactMass - 0.00099999}) {
            SCOPED_TRACE(testing::Message() << tol << " " << mass);
            TFormulaSearch search;
            search.InitFindFormula(mass, tol, lower, upper);
            EXPECT_EQ(searchAll(search, 3, true, false), bruteForce(elems, mass, tol, true, false));
        }
    }
}

// When the last combination is itself a solution, the call that finds it
// wraps the odometer around. The next call must still report the end, or a
// caller looping until false would never stop.
TEST(cformSearch, ARoundEndsWithFalseEvenWhenTheLastCombinationHits) {
    TFormulaRec lower, upper, result;
    makeBounds({{6, 12, 5, 5}, {1, 1, 2, 4}}, lower, upper);
    TFormulaSearch search;
    search.InitFindFormula(62.0, 0.05, lower, upper);  // C5 H2, the lowest counts
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(search.FindFormulaNominalMass(false, result));
        EXPECT_EQ(AsString(result, 0), "C5 H2 ");
        EXPECT_FALSE(search.FindFormulaNominalMass(false, result));
    }
}

TEST(cformSearch, DegenerateSetups) {
    TFormulaRec lower, upper, result;
    TFormulaSearch search;
    // Before any setup and with nothing to vary there is nothing to find.
    EXPECT_FALSE(search.FindFormulaExactMass(false, result));
    search.InitFindFormula(0.0, 0.05, lower, upper);
    EXPECT_FALSE(search.FindFormulaNominalMass(false, result));
    EXPECT_EQ(result, TFormulaRec{});

    makeBounds({{6, 12, 0, 10}, {1, 1, 0, 22}}, lower, upper);
    for (double tol : {-1.0, std::nan("")}) {
        search.InitFindFormula(16.0, tol, lower, upper);
        EXPECT_FALSE(search.FindFormulaExactMass(false, result));
        EXPECT_EQ(search.Counter(1), 10);
        EXPECT_EQ(search.Counter(2), 22);
    }
    search.InitFindFormula(std::nan(""), 0.1, lower, upper);
    EXPECT_FALSE(search.FindFormulaNominalMass(false, result));
    EXPECT_EQ(search.Counter(0), 0);
    EXPECT_EQ(search.Counter(21), 0);
}

}  // namespace
