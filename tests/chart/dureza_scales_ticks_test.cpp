// Tick rules of the axis scales: linear, time of day, logarithmic and
// calendar ticks, the values an axis records, and windows so narrow against
// their distance from zero that a running tick value would never advance.
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "kro/chart_model/DUrezaScales.h"
#include "kro/runtime/DateTime.h"

namespace kro::DUreza {
namespace {

std::vector<double> Labelled(const TTickRun& run) {
    std::vector<double> v;
    for (std::int32_t k = 0; k < run.Count; ++k) v.push_back(static_cast<double>(run.Value(k)));
    return v;
}

void ExpectValues(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9 * (1 + std::fabs(want[i]))) << "tick " << i;
}

TEST(DUrezaTicks, LinearStepsAndTicks) {
    struct Case {
        long double lo, hi;
        int minTick;
        double step;
        int subdiv;
        std::vector<double> ticks;
    } cases[] = {
        {0, 10, 3, 2, 4, {0, 2, 4, 6, 8, 10}},
        {0, 1, 3, 0.2, 4, {0, 0.2, 0.4, 0.6, 0.8, 1.0}},
        {10, 0, 3, -2, 4, {10, 8, 6, 4, 2, 0}},  // reversed axis steps down
        {-3.7L, 12.1L, 3, 5, 5, {0, 5, 10}},
        {0, 0.0003L, 3, 1e-4, 5, {0, 1e-4, 2e-4, 3e-4}},  // raw step a hair below 1e-4
        {0, 1, 5, 0.2, 4, {0, 0.2, 0.4, 0.6, 0.8, 1.0}},  // raw step exactly 0.2
        // Raw steps a few ulps below 2, 5 and 10 times a power of ten (the
        // doubles 0.6, 0.15 and 0.3 lie below the decimals) take that step.
        {0, 0.6, 3, 0.2, 4, {0, 0.2, 0.4, 0.6}},
        {0, 0.15, 3, 0.05, 5, {0, 0.05, 0.1, 0.15}},
        {0, 0.3, 3, 0.1, 5, {0, 0.1, 0.2, 0.3}},
        {0, 0.5994L, 3, 0.1, 5, {0, 0.1, 0.2, 0.3, 0.4, 0.5}},  // 0.1 % below: the lower step
        // 1.7e-8 below 0.2 is beyond the 1e-9 slack: the lower step.
        {0, 0.59999999L, 3, 0.1, 5, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6}},
        {0, 9.9985L, 3, 2, 4, {0, 2, 4, 6, 8, 10}},  // 10 passes hi by < 0.1 % of a step
        {0, 9.99L, 3, 2, 4, {0, 2, 4, 6, 8}},
        {0.0015L, 10, 3, 2, 4, {0, 2, 4, 6, 8, 10}},  // 0 is below lo by < 0.1 % of a step
        {-250, 250, 10, 50, 5, {-250, -200, -150, -100, -50, 0, 50, 100, 150, 200, 250}},
        {3, 3, 3, 0, 1, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(c.lo) << ".."
                                        << static_cast<double>(c.hi) << " /" << c.minTick);
        const TTickRun run = LinearTickRun(c.lo, c.hi, c.minTick);
        EXPECT_NEAR(static_cast<double>(run.Step), c.step, 1e-12 * std::fabs(c.step));
        EXPECT_EQ(run.Subdiv, c.subdiv);
        ExpectValues(Labelled(run), c.ticks);
    }
}

// Over ranges of every size and position the step is the largest 1, 2 or 5
// times a power of ten not above the raw step, ticks stay in the window and
// their count stays small.
TEST(DUrezaTicks, LinearRuleHoldsOverManyRanges) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> expo(-30, 30), unit(-1, 1);
    for (int i = 0; i < 3000; ++i) {
        const long double width = std::pow(10.0L, expo(rng));
        const long double lo = unit(rng) * std::pow(10.0L, expo(rng));
        const long double hi = lo + (i % 2 ? width : -width);
        if (lo == hi) continue;
        const int n = 2 + i % 19;
        const TTickRun run = LinearTickRun(lo, hi, n);
        const long double raw = std::fabs(hi - lo) / n, step = std::fabs(run.Step);
        SCOPED_TRACE(testing::Message()
                     << static_cast<double>(lo) << ".." << static_cast<double>(hi) << " /" << n);
        ASSERT_LE(step, raw * (1 + 1e-9L));
        ASSERT_GT(step, raw / 2.5L * (1 - 1e-9L));
        const long double mant = step / std::pow(10.0L, std::floor(std::log10(step) + 1e-12L));
        ASSERT_TRUE(std::fabs(mant - 1) < 1e-9L || std::fabs(mant - 2) < 1e-9L ||
                    std::fabs(mant - 5) < 1e-9L)
            << static_cast<double>(mant);
        ASSERT_LE(run.Count, 5 * n / 2 + 3);
        const long double dir = hi > lo ? 1 : -1;
        for (std::int32_t k = 0; k < run.Count; ++k) {
            ASSERT_GE((run.Value(k) - lo) * dir, -0.0011L * step);
            ASSERT_LE((run.Value(k) - hi) * dir, 0.0011L * step);
        }
    }
}

// At 1e10 a double holds no step below 2e-6: a tick loop adding a step of
// 2e-7 to a running double would stand still forever. Ticks come from their
// index in extended precision instead: distinct while the format can tell
// them apart, and for a window only an ulp or a few wide (1e-9 at 1e10) a
// short ordered list inside the window rather than a hang.
TEST(DUrezaTicks, NarrowWindowFarFromZeroEnds) {
    struct Case {
        long double lo, width;
        bool distinct;
    } cases[] = {{1e10L, 1e-6L, true},
                 {-1e10L, 1e-6L, true},
                 {1e10L, 1e-9L, false},
                 {1.23456789e15L, 1e-3L, false}};
    for (const Case& c : cases) {
        const long double lo = c.lo, hi = c.lo + c.width;
        SCOPED_TRACE(testing::Message()
                     << static_cast<double>(lo) << " +" << static_cast<double>(c.width));
        ASSERT_LT(lo, hi);
        for (int n : {2, 3, 10, 20}) {
            const TTickRun run = LinearTickRun(lo, hi, n);
            ASSERT_GE(run.Count, c.distinct ? 2 : 1);
            ASSERT_LE(run.Count, 5 * n / 2 + 3);
            const long double slack = 0.0011L * std::fabs(run.Step) + 2 * (hi - lo);
            for (std::int32_t k = 0; k < run.Count; ++k) {
                ASSERT_GE(run.Value(k), lo - slack);
                ASSERT_LE(run.Value(k), hi + slack);
                if (k == 0) continue;
                if (c.distinct)
                    ASSERT_GT(run.Value(k), run.Value(k - 1));
                else
                    ASSERT_GE(run.Value(k), run.Value(k - 1));
            }
            const auto shorts = ShortTickValues(run, lo, hi);
            ASSERT_LE(shorts.size(), static_cast<std::size_t>((run.Count + 1) * run.Subdiv + 1));
        }
        TTickRun time;
        ASSERT_TRUE(TimeTickRun(lo, lo + 0.01L, 3, time));  // step 2 ms
        EXPECT_GE(time.Count, 5);
        EXPECT_LE(time.Count, 6);
        std::vector<TLogTick> logTicks;
        EXPECT_FALSE(LogTicks(std::fabs(lo), std::fabs(lo) + c.width, 3, true, logTicks));
    }
    // Whatever the width, the counts are capped.
    const TTickRun wide = LinearTickRun(-1e300L, 1e300L, 20);
    EXPECT_LE(wide.Count, kMaxTicks);
}

TEST(DUrezaTicks, ShortTicksFillTheWindowFromOneStepBeforeTheFirstTick) {
    const TTickRun run = LinearTickRun(-0.7L, 3.3L, 3);  // step 1, ticks 0..3
    ASSERT_EQ(Labelled(run), (std::vector<double>{0, 1, 2, 3}));
    std::vector<double> got;
    for (long double v : ShortTickValues(run, -0.7L, 3.3L)) got.push_back(static_cast<double>(v));
    ExpectValues(got, {-0.6, -0.4, -0.2, 0, 0.2, 0.4, 0.6, 0.8, 1, 1.2,
                       1.4,  1.6,  1.8,  2, 2.2, 2.4, 2.6, 2.8, 3, 3.2});
    const TTickRun down = LinearTickRun(10, 0, 3);  // reversed: still in axis order
    const auto d = ShortTickValues(down, 10, 0);
    ASSERT_EQ(d.size(), 21u);
    EXPECT_DOUBLE_EQ(static_cast<double>(d.front()), 10);
    EXPECT_DOUBLE_EQ(static_cast<double>(d[1]), 9.5);
    EXPECT_NEAR(static_cast<double>(d.back()), 0, 1e-15);
}

TEST(DUrezaTicks, TimeOfDayStepsAndFallback) {
    struct Case {
        long double lo, hi;
        double step;
        int subdiv;
        std::vector<double> ticks;
    } cases[] = {
        {0, 60, 20, 4, {0, 20, 40, 60}},
        {0, 3600, 1200, 6, {0, 1200, 2400, 3600}},
        {0, 0.01L, 0.002, 4, {0, 0.002, 0.004, 0.006, 0.008, 0.01}},
        {0, 150000, 43200, 6, {0, 43200, 86400, 129600}},  // 86400 is no step
        {100, -100, -60, 6, {60, 0, -60}},
        {0, 0.003L, 0.001, 5, {0, 0.001, 0.002, 0.003}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<double>(c.lo) << ".." << static_cast<double>(c.hi));
        TTickRun run;
        ASSERT_TRUE(TimeTickRun(c.lo, c.hi, 3, run));
        EXPECT_NEAR(static_cast<double>(run.Step), c.step, 1e-12 * std::fabs(c.step));
        EXPECT_EQ(run.Subdiv, c.subdiv);
        ExpectValues(Labelled(run), c.ticks);
    }
    TTickRun run;
    EXPECT_FALSE(TimeTickRun(0, 0.0029L, 3, run));  // below 1 ms per tick
    EXPECT_FALSE(TimeTickRun(0, 259200, 3, run));   // a day per tick
    EXPECT_TRUE(TimeTickRun(0, 259199, 3, run));
}

TEST(DUrezaTicks, LogarithmicDecadesDenseModeAndShortTicks) {
    struct Case {
        long double lo, hi;
        int minTick;
        bool shortTicks;
        std::vector<double> labelled, unlabelled;
    } cases[] = {
        {1, 1000, 3, true, {1, 10, 100, 1000}, {}},  // 3 decades: sparse
        {1, 100, 3, false, {1, 2, 5, 10, 20, 50, 100}, {}},
        {1, 100, 3, true, {1, 2, 5, 10, 20, 50, 100}, {3, 4, 6, 7, 8, 9, 30, 40, 60, 70, 80, 90}},
        {2, 500, 3, false, {2, 5, 10, 20, 50, 100, 200, 500}, {}},  // nothing outside
        {1e-3L,
         1e3L,
         10,
         false,
         {1e-3, 2e-3, 5e-3, 1e-2, 2e-2, 5e-2, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500,
          1000},
         {}},
        {1000, 1, 3, false, {1, 10, 100, 1000}, {}},         // ascending for a reversed axis too
        {0.999999999999L, 10, 2, false, {1, 2, 5, 10}, {}},  // one decade: always dense
        {1, 10, 3, false, {1, 2, 5, 10}, {}},                // exactly one decade
        {0.5L, 5, 3, false, {0.5, 1, 2, 5}, {}},
        // Decades within 1e-9 (relative) of the range count as inside it.
        {1, 999.9999999999L, 3, false, {1, 10, 100, 1000}, {}},
        {1.000000000001L, 1000, 3, false, {1, 10, 100, 1000}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<double>(c.lo) << ".." << static_cast<double>(c.hi));
        std::vector<TLogTick> ticks;
        ASSERT_TRUE(LogTicks(c.lo, c.hi, c.minTick, c.shortTicks, ticks));
        std::vector<double> lab, unl;
        for (const TLogTick& t : ticks)
            (t.Labelled ? lab : unl).push_back(static_cast<double>(t.Value));
        ExpectValues(lab, c.labelled);
        ExpectValues(unl, c.unlabelled);
    }
    std::vector<TLogTick> ticks;
    EXPECT_FALSE(LogTicks(1, 9.9L, 3, true, ticks));  // less than a decade
    EXPECT_TRUE(ticks.empty());
    // The widest window a log axis can have stays a bounded list.
    ASSERT_TRUE(LogTicks(1e-100L, 1e308L, 3, true, ticks));
    EXPECT_EQ(ticks.size(), 409u);
}

double Day(int y, int m, int d) {
    return platform::EncodeDate(y, m, d);
}

TEST(DUrezaTicks, DateTimeResolutionsAndSteps) {
    const double d0 = Day(2024, 3, 1);  // a Friday
    struct Case {
        const char* what;
        long double lo, hi;
        TDTResolution res;
        std::vector<double> ticks;
    } cases[] = {
        {"seconds",
         d0,
         d0 + 60.0 / 86400,
         drSeconds,
         {d0, d0 + 20.0 / 86400, d0 + 40.0 / 86400, d0 + 60.0 / 86400}},
        {"minutes",
         d0 + 0.5,
         d0 + 0.5 + 1.0 / 24,
         drMinutes,
         {d0 + 0.5, d0 + 0.5 + 20.0 / 1440, d0 + 0.5 + 40.0 / 1440, d0 + 0.5 + 60.0 / 1440}},
        {"hours", d0 - 0.1, d0 + 1, drHours, {d0, d0 + 0.25, d0 + 0.5, d0 + 0.75, d0 + 1}},
        {"days", d0, d0 + 10, drDays, {d0, d0 + 2, d0 + 4, d0 + 6, d0 + 8, d0 + 10}},
        {"fortnights from Monday", d0, d0 + 60, drDays, {d0 + 10, d0 + 24, d0 + 38, d0 + 52}},
        {"quarters",
         Day(2024, 1, 15),
         Day(2024, 12, 31),
         drMonths,
         {Day(2024, 4, 1), Day(2024, 7, 1), Day(2024, 10, 1)}},
        {"decades",
         Day(2000, 1, 1),
         Day(2050, 1, 1),
         drYears,
         {Day(2000, 1, 1), Day(2010, 1, 1), Day(2020, 1, 1), Day(2030, 1, 1), Day(2040, 1, 1),
          Day(2050, 1, 1)}},
        {"before 1899", -1.2, 0.1, drHours, {-1, -0.75, -0.5, -0.25, 0}},
        {"end of the calendar",
         Day(9900, 1, 1),
         3000000,
         drYears,
         {Day(9900, 1, 1), Day(9950, 1, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TDateTicks t = DateTimeTicks(c.lo, c.hi, 3);
        ASSERT_EQ(t.Status, dsValid);
        EXPECT_EQ(t.Resolution, c.res);
        ExpectValues(t.Values, c.ticks);
    }
}

TEST(DUrezaTicks, DateTimeWindowsWithoutScale) {
    EXPECT_EQ(DateTimeTicks(10, 5, 3).Status, dsInvalid);  // reversed
    EXPECT_EQ(DateTimeTicks(-693594, 0, 3).Status, dsInvalid);
    EXPECT_EQ(DateTimeTicks(0, 3000000.5L, 3).Status, dsInvalid);
    EXPECT_EQ(DateTimeTicks(-693593, 3000000, 3).Status, dsValid);
    // The year steps end at 5000 years, even where one tick would be fewer.
    const TDateTicks whole = DateTimeTicks(-693593, 3000000, 1);
    ASSERT_EQ(whole.Resolution, drYears);
    ExpectValues(whole.Values, {Day(5000, 1, 1)});
    EXPECT_EQ(DateTimeTicks(100, 100 + 2e-5L, 3).Status, dsBelowSecond);
    EXPECT_EQ(DateTimeTicks(100, 100 + 4e-5L, 3).Status, dsValid);
}

}  // namespace
}  // namespace kro::DUreza

namespace kro::DUreza {
namespace {

// Whatever window an axis gets (huge, tiny, reversed, not a number, past the
// calendar), planning its scale ends, throws nothing and records at most 50
// values.
TEST(DUrezaScalePlan, AnyWindowGivesAFiniteScale) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double ends[] = {0,          1e-300L,       -1e-300L, 1e-100L, 1,      -1,
                                1e10L,      1e10L + 1e-9L, -1e10L,   3e6L,    1e300L, -1e300L,
                                2958465.5L, -693593,       inf,      -inf,    nan};
    for (long double lo : ends)
        for (long double hi : ends)
            for (int kind = 0; kind < 3; ++kind)
                for (int flags = 0; flags < 8; ++flags) {
                    TScaleInput in;
                    in.Lo = lo;
                    in.Hi = hi;
                    in.Kind = static_cast<TScaleKind>(kind);
                    in.Log = flags & 1;
                    in.IsX = flags & 2;
                    in.Axis.DecPlace = (flags & 4) ? -2 : 1;
                    in.Axis.MinTick = 2 + flags;
                    TScalePlan p;
                    ASSERT_NO_THROW(p = PlanScale(in))
                        << static_cast<double>(lo) << ".." << static_cast<double>(hi) << " kind "
                        << kind << " flags " << flags;
                    ASSERT_LE(p.Table.size(), 50u);
                    ASSERT_LE(p.Ticks.size(), static_cast<std::size_t>(kMaxTicks + kMaxShortTicks));
                }
}

}  // namespace
}  // namespace kro::DUreza
