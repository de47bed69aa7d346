// Raw-array sorting and insertion with the shared progress counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "kro/numerics/Math1.h"

namespace M = kro::Math1;

namespace {

// Saves and restores the host-owned progress globals around each test.
class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedStat_ = M::ProcStat;
        savedProc_ = M::MathFeedBackProc;
        M::ProcStat = 0;
        M::MathFeedBackProc = nullptr;
        reported().clear();
    }
    void TearDown() override {
        M::ProcStat = savedStat_;
        M::MathFeedBackProc = savedProc_;
    }
    static std::vector<std::int32_t>& reported() {
        static std::vector<std::int32_t> values;
        return values;
    }
    static void record(std::int32_t v) { reported().push_back(v); }

private:
    std::int32_t savedStat_ = 0;
    M::TMathFeedBackProc savedProc_ = nullptr;
};

template <class T>
std::vector<T> randomValues(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<T> v(n);
    for (auto& x : v) {
        if constexpr (std::is_integral_v<T>)
            x = static_cast<T>(rng());  // full signed range, negatives included
        else
            x = static_cast<T>(std::uniform_real_distribution<double>(-1e6, 1e6)(rng));
    }
    // A few duplicates so that equal keys are exercised.
    for (std::size_t i = 0; i + 7 < n; i += 97) v[i + 7] = v[i];
    return v;
}

template <class T>
void expectSortsLikeStdSort(M::VarType type, std::size_t n) {
    for (bool ascending : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "type " << int(type) << " n " << n
                                          << (ascending ? " ascending" : " descending"));
        auto v = randomValues<T>(n, static_cast<unsigned>(n) + type);
        auto expected = v;
        if (ascending)
            std::sort(expected.begin(), expected.end());
        else
            std::sort(expected.begin(), expected.end(), std::greater<T>());
        M::SortArray(v.data(), static_cast<std::int32_t>(n), type, ascending);
        EXPECT_EQ(v, expected);
    }
}

}  // namespace

using SortArray = ProgressFixture;

TEST_F(SortArray, OrdersEveryNumericElementType) {
    for (std::size_t n : {2u, 3u, 10u, 1000u}) {
        expectSortsLikeStdSort<double>(M::rnum, n);
        expectSortsLikeStdSort<double>(M::dnum, n);
        expectSortsLikeStdSort<float>(M::snum, n);
        expectSortsLikeStdSort<std::int32_t>(M::inum, n);
        expectSortsLikeStdSort<std::int32_t>(M::lnum, n);
    }
}

TEST_F(SortArray, SortsArraysLongerThanASixteenBitGap) {
    // 65,537 elements and more: the first gap must not be truncated.
    expectSortsLikeStdSort<double>(M::dnum, 70001);
    expectSortsLikeStdSort<std::int32_t>(M::inum, 65537);

    // The order alone cannot show a truncated gap (the gap-1 passes finish
    // the job, only far slower), but the pass count does: sorted input takes
    // exactly one pass per gap of 65537/1.3, 50413/1.3, ... down to 1, i.e.
    // 38 passes. A gap cut to 16 bits would start at 1 and stop after one.
    std::vector<std::int32_t> sorted(65537);
    for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i] = static_cast<std::int32_t>(i);
    M::ProcStat = 0;
    M::SortArray(sorted.data(), 65537, M::inum, true);
    EXPECT_EQ(M::ProcStat, 38);
}

TEST_F(SortArray, IgnoresBoolStringAndTinyArrays) {
    std::vector<std::int32_t> v{3, 1, 2};
    M::SortArray(v.data(), 3, M::Bool, true);
    M::SortArray(v.data(), 3, M::strg, true);
    M::SortArray(v.data(), 1, M::inum, true);
    M::SortArray(v.data(), 0, M::inum, true);
    M::SortArray(v.data(), -5, M::inum, true);
    EXPECT_EQ(v, (std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_EQ(M::ProcStat, 0);
}

TEST_F(SortArray, CountsOnePassPerGapAndReportsEachToTheCallback) {
    M::MathFeedBackProc = &record;
    std::vector<double> two{1.0, 2.0};
    M::SortArray(two.data(), 2, M::rnum, true);
    EXPECT_EQ(M::ProcStat, 1);
    EXPECT_EQ(reported(), (std::vector<std::int32_t>{1}));

    // Gaps for 10 elements: 7 5 3 2 1, then gap-1 passes until one makes no
    // exchange. Reversed input needs more than the five shrinking passes;
    // the counter continues from its current value (the sort never resets it).
    M::ProcStat = 100;
    reported().clear();
    std::vector<std::int32_t> v{9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    M::SortArray(v.data(), 10, M::inum, true);
    ASSERT_FALSE(reported().empty());
    EXPECT_GE(reported().size(), 6u);
    for (std::size_t i = 0; i < reported().size(); ++i)
        EXPECT_EQ(reported()[i], 101 + static_cast<std::int32_t>(i));
    EXPECT_EQ(M::ProcStat, reported().back());

    // Sorted input of 10: exactly the five shrinking passes, the last with gap
    // 1 and no exchange.
    M::ProcStat = 0;
    M::SortArray(v.data(), 10, M::inum, true);
    EXPECT_EQ(M::ProcStat, 5);
}

TEST(AdvanceProcStat, IncrementsThenCallsBack) {
    const auto savedStat = M::ProcStat;
    const auto savedProc = M::MathFeedBackProc;
    static std::int32_t seen = 0;
    M::ProcStat = 41;
    M::MathFeedBackProc = [](std::int32_t v) { seen = v; };
    M::AdvanceProcStat();
    EXPECT_EQ(M::ProcStat, 42);
    EXPECT_EQ(seen, 42);
    M::MathFeedBackProc = nullptr;
    M::AdvanceProcStat();  // no callback installed: just counts
    EXPECT_EQ(M::ProcStat, 43);
    M::ProcStat = savedStat;
    M::MathFeedBackProc = savedProc;
}

TEST(SortIntoArray, KeepsAFixedLengthSortedList) {
    struct Case {
        std::vector<double> before;
        double item;
        bool ascending;
        bool duplicates;
        std::int32_t position;
        std::vector<double> after;
    };
    const Case cases[] = {
        {{1, 3, 5}, 2, true, false, 2, {1, 2, 3}},
        {{1, 3, 5}, 0, true, false, 1, {0, 1, 3}},
        {{1, 3, 5}, 6, true, false, 0, {1, 3, 5}},  // belongs behind the end
        {{1, 3, 5}, 3, true, false, 0, {1, 3, 5}},  // duplicate refused
        {{1, 3, 5}, 3, true, true, 2, {1, 3, 3}},
        {{1, 3, 5}, 5, true, true, 3, {1, 3, 5}},  // replaces the last element
        {{1, 3, 5}, 4, true, false, 3, {1, 3, 4}},
        {{5, 3, 1}, 4, false, false, 2, {5, 4, 3}},
        {{5, 3, 1}, 0, false, false, 0, {5, 3, 1}},
        {{5, 3, 1}, 9, false, false, 1, {9, 5, 3}},
        {{7}, 7, true, false, 0, {7}},
        {{7}, 2, true, false, 1, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "item " << c.item << (c.ascending ? " asc" : " desc")
                                          << (c.duplicates ? " dup" : ""));
        auto v = c.before;
        EXPECT_EQ(M::SortIntoArray(v.data(), static_cast<std::int32_t>(v.size()), M::dnum, &c.item,
                                   c.ascending, c.duplicates),
                  c.position);
        EXPECT_EQ(v, c.after);
    }
}

TEST(SortIntoArray, UsesTheElementTypeOfTheArray) {
    std::vector<std::int32_t> ints{-10, 0, 10};
    const std::int32_t i = -3;
    EXPECT_EQ(M::SortIntoArray(ints.data(), 3, M::lnum, &i, true, false), 2);
    EXPECT_EQ(ints, (std::vector<std::int32_t>{-10, -3, 0}));

    std::vector<float> floats{0.5f, 0.25f};
    const float f = 0.375f;
    EXPECT_EQ(M::SortIntoArray(floats.data(), 2, M::snum, &f, false, false), 2);
    EXPECT_EQ(floats, (std::vector<float>{0.5f, 0.375f}));
}

TEST(SortIntoArray, RefusesEmptyListsAndNonNumericTypes) {
    std::vector<double> v{1, 2};
    const double item = 0;
    EXPECT_EQ(M::SortIntoArray(v.data(), 0, M::dnum, &item, true, true), 0);
    EXPECT_EQ(M::SortIntoArray(v.data(), 2, M::Bool, &item, true, true), 0);
    EXPECT_EQ(M::SortIntoArray(v.data(), 2, M::strg, &item, true, true), 0);
    EXPECT_EQ(v, (std::vector<double>{1, 2}));
}

TEST(InsertIntoArray, ShiftsUpAndDropsTheLastElement) {
    struct Case {
        std::int32_t position;
        std::vector<std::int32_t> after;
    };
    const Case cases[] = {
        {1, {9, 1, 2, 3}},
        {2, {1, 9, 2, 3}},
        {4, {1, 2, 3, 9}},
        {5, {1, 2, 3, 4}},  // beyond the end: nothing happens
        // Below 1 writes nothing: a "not inserted" 0 from SortIntoArray is
        // passed straight in by callers.
        {0, {1, 2, 3, 4}},
        {-1, {1, 2, 3, 4}},
        {INT32_MIN, {1, 2, 3, 4}},
    };
    const std::int32_t item = 9;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "position " << c.position);
        std::vector<std::int32_t> v{1, 2, 3, 4};
        M::InsertIntoArray(v.data(), 4, M::inum, &item, c.position);
        EXPECT_EQ(v, c.after);
    }
    std::vector<double> d{1.5, 2.5};
    const double x = -1;
    M::InsertIntoArray(d.data(), 2, M::rnum, &x, 1);
    EXPECT_EQ(d, (std::vector<double>{-1, 1.5}));
    M::InsertIntoArray(d.data(), 2, M::strg, &x, 1);
    EXPECT_EQ(d, (std::vector<double>{-1, 1.5}));
}

TEST(InsertIntoArray, TakesTheItemFromTheSameArray) {
    // Repeating an element of the array in front of itself: the shift moves
    // the item's storage, so its value has to be read first.
    std::vector<std::int32_t> v{1, 2, 3, 4};
    M::InsertIntoArray(v.data(), 4, M::inum, &v[1], 1);
    EXPECT_EQ(v, (std::vector<std::int32_t>{2, 1, 2, 3}));

    std::vector<double> d{0.5, 1.5, 2.5};
    M::InsertIntoArray(d.data(), 3, M::dnum, &d[0], 1);
    EXPECT_EQ(d, (std::vector<double>{0.5, 0.5, 1.5}));
}
