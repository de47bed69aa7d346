// Tick label texts: the number layout with its exponent and asterisk rules,
// decimal places from the range, zero for rounding noise, the 14-character
// cut, user texts, inscriptions, time-of-day and date/time labels, and what a
// whole axis plans to show and record.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kro/chart_model/DUrezaScales.h"
#include "kro/runtime/DateTime.h"

namespace kro::DUreza {
namespace {

TEST(DUrezaLabels, RCSpecStrfLayouts) {
    struct Case {
        double v;
        int width, dec;
        const char* want;
    } cases[] = {
        {3.14159, 1, 2, "3.14"},
        {-0.5, 1, 1, "-0.5"},
        {5, 6, 1, "   5.0"},
        {1234.5678, 1, 0, "1235"},
        {7.25, 1, -3, "7"},  // other negative counts: no decimals
        {12345.0, 1, -1, " 1.2E+04"},
        {-12345.0, 1, -1, "-1.2E+04"},
        {0.000123, 1, -1, " 1.2E-04"},
        {0, 1, -1, " 0.0E+00"},
        {1e300, 1, -1, "********"},  // exponent of three digits: overflow
        {-3e-150, 1, -1, "********"},
        {6.02e23, 12, -1, " 6.02000E+23"},
        // Fixed notation rounds ties half away from zero, like strf.
        {0.125, 1, 2, "0.13"},
        {2.5, 1, 0, "3"},
        {-0.5, 1, 0, "-1"},
        {-0.04, 1, 1, "0.0"},  // rounds to zero: no sign
        // So do exponent mantissas, on exact binary ties (a round-to-even
        // layout gives 1.2, 1.2, -2.2 and 1.12 here).
        {125000.0, 1, -1, " 1.3E+05"},
        {0.125, 1, -1, " 1.3E-01"},
        {-2250.0, 1, -1, "-2.3E+03"},
        {1.125, 9, -1, " 1.13E+00"},
        {9.96, 1, -1, " 1.0E+01"},  // rounding up moves to the next power of ten
        {-9.5e-5, 1, -1, "-9.5E-05"},
        {-0.0, 1, -1, " 0.0E+00"},
        // Absurd fields are bounded instead of overflowing or allocating
        // gigabytes: at most 255 wide, at most 60 decimals.
        {1.5, 2147483647, 0, nullptr},
        {1.5, 2147483647, -1, nullptr},
        {0.25, 1, 2147483647, "0.250000000000000000000000000000000000000000000000000000000000"},
    };
    for (const Case& c : cases) {
        const std::string s = RCSpecStrf(c.v, c.width, c.dec);
        if (c.want)
            EXPECT_EQ(s, c.want) << c.v << " " << c.width << " " << c.dec;
        else
            EXPECT_EQ(s.size(), 255u) << c.v << " " << c.width << " " << c.dec;
    }
}

TEST(DUrezaLabels, UserTextAndInscription) {
    struct Ext {
        const char* text;
        int index;
        const char* want;
    } ext[] = {
        {"low|mid|high", 1, "low"},
        {"low|mid|high", 2, "mid"},
        {"low|mid|high", 5, "high"},
        {"low|mid|high", 0, "low"},
        {"a||c", 2, ""},
        {"", 3, ""},
        {"only", 2, "only"},
        {"a|b|", 3, ""},
    };
    for (const Ext& c : ext)
        EXPECT_EQ(ExtractUserText(c.text, c.index), c.want) << c.text << " #" << c.index;

    EXPECT_EQ(AddScaleInscription("5", "&\xB0"), "5\xB0");  // degree sign behind
    EXPECT_EQ(AddScaleInscription("5", "x="), "x=5");
    EXPECT_EQ(AddScaleInscription("5", "[&]"), "[5]");
    EXPECT_EQ(AddScaleInscription("5", ""), "5");
    EXPECT_EQ(AddScaleInscription("", "&kg"), "");
}

TEST(DUrezaLabels, DecimalPlacesFromTheRange) {
    struct Case {
        int dec;
        long double lo, hi;
        int linear, log;
    } cases[] = {
        {-2, 0, 1, 2, 2},  // (log rules only where lo > 0)
        {-3, 0, 10, 1, 1},      {-2, 0, 100, 0, 0},   {-2, 0, 1e6L, -1, -1},
        {-2, 0, 1e-4L, -1, -1}, {-2, 0, 0.01L, 4, 4},  // 2 - [ln 0.01 / 2.5] = 2 - [-1.84]
        {-2, 1, 1000, 0, 0},                           // log: lo >= 1
        {-2, 0.01L, 10, 1, 3},                         // log: 1 - [log10 0.01]
        {-2, 0.5L, 50, 0, 1},   {5, 0, 1, 5, 5},       // fixed counts are kept
        {-1, 0, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dec << " " << static_cast<double>(c.lo) << ".."
                                        << static_cast<double>(c.hi));
        EXPECT_EQ(LinearDecPlaces(c.dec, c.lo, c.hi), c.linear);
        if (c.lo > 0) {
            EXPECT_EQ(LogDecPlaces(c.dec, c.lo, c.hi), c.log);
        }
    }
    EXPECT_EQ(LogDecPlaces(-2, 1000, 0.01L), 3);  // a reversed axis uses its smaller end
    EXPECT_EQ(LogDecPlaces(-2, 1e-100L, 1), 12);  // never more than DecPlace allows
    EXPECT_EQ(LinearDecPlaces(-2, std::numeric_limits<long double>::quiet_NaN(), 1), -1);
}

TEST(DUrezaLabels, NumericAndLogLabels) {
    // Rounding noise of a tick at zero shows as zero, in the decimals asked.
    EXPECT_EQ(NumericTickLabel(-1.3e-17L, -1, 1, 2), "0.00");
    EXPECT_EQ(NumericTickLabel(-1.3e-17L, -1, 1, -1), " 0.0E+00");
    EXPECT_EQ(NumericTickLabel(1e-9L, -5e5L, 5e5L, 2), "0.0");  // wide range: plain zero
    EXPECT_EQ(NumericTickLabel(1e-9L, -5e5L, 5e5L, 0), "0");
    EXPECT_EQ(NumericTickLabel(1e-9L, 0, 1, 12), "0.000000001000");  // not noise here
    EXPECT_EQ(NumericTickLabel(-0.4L, -1, 1, 1), "-0.4");
    // At most 14 characters.
    EXPECT_EQ(NumericTickLabel(123456789.123L, 0, 1e9L, 5), "123456789.1230");
    // Decimals beyond 14 characters are rounded away, not cut into noise.
    EXPECT_EQ(NumericTickLabel(123456.7L, 123456.7L, 123456.8L, 12), "123456.7000000");
    EXPECT_EQ(NumericTickLabel(123456.78L, 123456.7L, 123456.8L, 12), "123456.7800000");
    EXPECT_EQ(NumericTickLabel(-9999999.99999999L, -1e7L, 0, 9), "-10000000.0000");
    // Decades beyond the fixed layout switch to exponent notation instead of
    // being cut or shown as zero.
    EXPECT_EQ(LogTickLabel(100, 1, 1000, 0), "100");
    EXPECT_EQ(LogTickLabel(1e20L, 1, 1e30L, 1), " 1.0E+20");
    EXPECT_EQ(LogTickLabel(1e-5L, 1e-6L, 1, 1), " 1.0E-05");
    EXPECT_EQ(LogTickLabel(0.01L, 0.01L, 10, 3), "0.010");
    EXPECT_EQ(LogTickLabel(1e5L, 1, 1e6L, -1), " 1.0E+05");
    // Small decades on a wide log axis are not rounding noise.
    EXPECT_EQ(LogTickLabel(1e-10L, 1e-10L, 1e7L, -1), " 1.0E-10");
    EXPECT_EQ(LogTickLabel(1e-20L, 1e-20L, 1, -1), " 1.0E-20");
    // A cut through the whole digits would show another number: exponent.
    EXPECT_EQ(NumericTickLabel(1e15L, 0, 3e15L, 0), " 1.0E+15");
    EXPECT_EQ(NumericTickLabel(1e12L, 0, 3e12L, 1), " 1.0E+12");
}

TEST(DUrezaLabels, TimeOfDayLabels) {
    EXPECT_EQ(TimeTickLabel(3725, 0, 4000, false), " 01:02:05");
    EXPECT_EQ(TimeTickLabel(-90, -100, 100, false), "-00:01:30");
    EXPECT_EQ(TimeTickLabel(1.25L, 0, 2, true), " 00:00:01.250");
    EXPECT_EQ(TimeTickLabel(59.9996L, 0, 60, true), " 00:01:00.000");  // never 60 seconds
    EXPECT_EQ(TimeTickLabel(-1e-15L, -10, 10, false), " 00:00:00");    // noise is zero
    EXPECT_EQ(TimeTickLabel(360000, 0, 400000, false), " 100:00:00");
    EXPECT_EQ(TimeTickLabel(61, 0, 100, false, '.'), " 00.01.01");
    // Hours past the integer range are written out, not clamped to one value.
    EXPECT_EQ(TimeTickLabel(1e16L, 1e16L, 1e16L + 100, false), " 2777777777777:46:40");
    EXPECT_EQ(TimeTickLabel(-2e16L, -2e16L, -2e16L + 100, false), "-5555555555555:33:20");
    EXPECT_EQ(TimeTickLabel(1e16L + 0.25L, 1e16L, 1e16L + 1, true), " 2777777777777:46:40.250");
    // Past 2^64 milliseconds (this value counts 212328549851641005504 ms).
    EXPECT_EQ(
        TimeTickLabel(212328549851641005.5L, 212328549851641004.0L, 212328549851641006.0L, true),
        " 58980152736566:56:45.504");
    // Hours just below 2^64: a division in floating point would be one off.
    EXPECT_EQ(TimeTickLabel(27176177008331368833024.0L, 2.7e22L, 2.8e22L, false),
              " 7548938057869824675:50:24");
    EXPECT_EQ(TimeTickLabel(-65999999999999999975424.0L, -6.7e22L, -6.5e22L, false),
              "-18333333333333333326:30:24");
}

TEST(DUrezaLabels, DateAndTimeFormats) {
    TDTSettings s;  // dd-mmm-yyyy, hh:nn
    EXPECT_EQ(DateFormatOf(s, drDays), "dd\"-\"mmm\"-\"yyyy");
    EXPECT_EQ(DateFormatOf(s, drMonths), "dd\"-\"mmm\"-\"yyyy");
    EXPECT_EQ(DateFormatOf(s, drYears), "dd\"-\"mmm\"-\"yyyy");
    s.DateOrder = doMMDDYY;
    s.MonthName = false;
    s.YearLength = ylYY;
    s.DateSeparator = '/';
    EXPECT_EQ(DateFormatOf(s, drDays), "mm\"/\"dd\"/\"yy");
    s.DateOrder = doYYMMDD;
    s.YearLength = ylNone;
    EXPECT_EQ(DateFormatOf(s, drDays), "mm\"/\"dd");
    EXPECT_EQ(DateFormatOf(s, drYears), "yyyy\"/\"mm\"/\"dd");  // a year scale shows years anyway
    s.DateSeparator = '"';
    EXPECT_EQ(DateFormatOf(s, drMonths), "mm'\"'dd");

    struct Case {
        TimeFormatType tf;
        TDTResolution r;
        const char* want;
    } cases[] = {
        {tfHHMMSS, drHours, "hh\":\"nn"},
        {tfHHMMSS, drMinutes, "hh\":\"nn"},
        {tfHHMMSS, drSeconds, "hh\":\"nn\":\"ss"},
        {tfHHhMM, drHours, "h\"h\""},
        {tfHHhMM, drMinutes, "h\"h\"nn"},
        {tfHHhMM, drSeconds, "h\"h\"nn\":\"ss"},
        {tfAMPM, drHours, "ham/pm"},
        {tfAMPM, drMinutes, "h\":\"nnam/pm"},
        {tfAMPM, drSeconds, "h\":\"nn\".\"ssam/pm"},
        {tfHHMMSS, drDays, ""},
    };
    for (const Case& c : cases) {
        TDTSettings t;
        t.TimeFormat = c.tf;
        EXPECT_EQ(TimeFormatOf(t, c.r), c.want) << int(c.tf) << " " << int(c.r);
    }
}

TEST(DUrezaLabels, DateTimeTickLabelsCarryDatesAsAsked) {
    const double d0 = platform::EncodeDate(2024, 3, 1);
    TDateTicks t;
    t.Resolution = drHours;
    t.Values = {d0 + 0.5, d0 + 0.75, d0 + 1, d0 + 1.25, -0.25};
    struct Case {
        DateForTimeType dft;
        std::vector<bool> dated;
    } cases[] = {
        {dtNone, {false, false, false, false, false}},
        {dtOnePedUreza, {true, false, false, false, false}},
        {dtOnePerDay, {true, false, true, false, true}},
        {dtAllTicks, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        TDTSettings s;
        s.DateForTime = c.dft;
        const auto labels = DateTimeTickLabels(s, t);
        ASSERT_EQ(labels.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(!labels[i].Date.empty(), c.dated[i]) << int(c.dft) << " tick " << i;
    }
    TDTSettings s;
    s.DateForTime = dtAllTicks;
    auto labels = DateTimeTickLabels(s, t);
    EXPECT_EQ(labels[0].Main, "12:00");
    EXPECT_EQ(labels[0].Date, "01-Mar-2024");
    EXPECT_EQ(labels[2].Date, "02-Mar-2024");
    // A quarter day before day 0 is the evening of the day before it.
    EXPECT_EQ(labels[4].Main, "18:00");
    EXPECT_EQ(labels[4].Date, "29-Dec-1899");

    s.TimeFormat = tfAMPM;
    labels = DateTimeTickLabels(s, t);
    EXPECT_EQ(labels[0].Main, "12pm");
    EXPECT_EQ(labels[3].Main, "6am");

    TDateTicks days;
    days.Resolution = drMonths;
    days.Values = {platform::EncodeDate(2024, 4, 1)};
    EXPECT_EQ(DateTimeTickLabels(TDTSettings{}, days)[0].Main, "01-Apr-2024");
    EXPECT_TRUE(DateTimeTickLabels(TDTSettings{}, days)[0].Date.empty());
}

// ---- whole axes

std::vector<std::string> Texts(const TScalePlan& p) {
    std::vector<std::string> v;
    for (const TScaleTick& t : p.Ticks)
        if (t.Labelled) v.push_back(t.Text.Main);
    return v;
}

TEST(DUrezaScalePlan, LinearAxisLabelsAndRecordedTicks) {
    TScaleInput in;
    in.Lo = 0;
    in.Hi = 10;
    TScalePlan p = PlanScale(in);
    EXPECT_EQ(Texts(p), (std::vector<std::string>{"0.0", "2.0", "4.0", "6.0", "8.0", "10.0"}));
    // The x axis records its short ticks (every 0.5) when it draws them ...
    ASSERT_EQ(p.Table.size(), 21u);
    EXPECT_DOUBLE_EQ(p.Table[1], 0.5);
    // ... its labelled ticks otherwise, and the y axis always its labelled ones.
    in.Axis.ShortTicks = false;
    EXPECT_EQ(PlanScale(in).Table, (std::vector<double>{0, 2, 4, 6, 8, 10}));
    in.Axis.ShortTicks = true;
    in.IsX = false;
    EXPECT_EQ(PlanScale(in).Table, (std::vector<double>{0, 2, 4, 6, 8, 10}));
    // A window of zero width has no short ticks: both axes record its one tick.
    for (bool x : {true, false}) {
        in.IsX = x;
        in.Lo = in.Hi = 3;
        EXPECT_EQ(PlanScale(in).Table, (std::vector<double>{3})) << x;
    }
    in.Lo = 0;
    in.Hi = 10;
    in.IsX = false;

    // Labelled ticks are drawn after the short ones, in axis order.
    in.Lo = 10;
    in.Hi = 0;
    p = PlanScale(in);
    EXPECT_EQ(Texts(p).front(), "10.0");
    EXPECT_FALSE(p.Ticks.front().Labelled);
    EXPECT_TRUE(p.Ticks.back().Labelled);

    // Only 50 values are recorded; the rest are still drawn.
    in.Lo = 0;
    in.Hi = 100;
    in.Axis.MinTick = 20;
    in.IsX = true;
    p = PlanScale(in);
    EXPECT_EQ(p.Table.size(), 50u);
    EXPECT_EQ(p.Ticks.size(), 21u + 101u);
}

TEST(DUrezaScalePlan, LabelVariants) {
    TScaleInput in;
    in.Lo = 0;
    in.Hi = 1;
    in.Axis.DecPlace = -2;
    EXPECT_EQ(Texts(PlanScale(in)),
              (std::vector<std::string>{"0.00", "0.20", "0.40", "0.60", "0.80", "1.00"}));
    in.Axis.Inscript = "&kg";
    EXPECT_EQ(Texts(PlanScale(in)).back(), "1.00kg");
    in.UserText = true;
    in.Axis.UserTickText = "none|low|mid";
    EXPECT_EQ(Texts(PlanScale(in)),
              (std::vector<std::string>{"none", "low", "mid", "mid", "mid", "mid"}));
    in.UserText = false;
    in.Figures = false;
    const TScalePlan p = PlanScale(in);
    EXPECT_EQ(Texts(p), std::vector<std::string>(6));  // ticks without labels
    EXPECT_EQ(p.Table.size(), 21u);
}

// The inscription wraps time-of-day and calendar labels as it wraps numbers;
// a date line under a time label stays as it is, and ticks without figures
// get no text at all.
TEST(DUrezaScalePlan, InscriptionWrapsTimeAndDateLabels) {
    TScaleInput in;
    in.Axis.Inscript = "[&]";
    in.Kind = skTime;
    in.Lo = 0;
    in.Hi = 7200;
    EXPECT_EQ(Texts(PlanScale(in)).front(), "[ 00:00:00]");
    in.Kind = skDateTime;
    const double d0 = platform::EncodeDate(2024, 3, 1);
    in.Lo = d0;
    in.Hi = d0 + 1;  // hours, dated at the start of each day
    TScalePlan p = PlanScale(in);
    ASSERT_FALSE(p.Ticks.empty());
    EXPECT_EQ(p.Ticks.front().Text.Main, "[00:00]");
    EXPECT_EQ(p.Ticks.front().Text.Date, "01-Mar-2024");
    in.Hi = d0 + 100;  // months
    EXPECT_EQ(Texts(PlanScale(in)).front(), "[01-Mar-2024]");
    in.Figures = false;
    EXPECT_EQ(Texts(PlanScale(in)).front(), "");
}

TEST(DUrezaScalePlan, ChoiceOfRule) {
    TScaleInput in;
    // Time of day, and numbers where the window does not fit the time steps.
    in.Kind = skTime;
    in.Lo = 0;
    in.Hi = 7200;
    EXPECT_EQ(Texts(PlanScale(in)), (std::vector<std::string>{" 00:00:00", " 00:30:00", " 01:00:00",
                                                              " 01:30:00", " 02:00:00"}));
    in.Hi = 1e6L;
    EXPECT_EQ(Texts(PlanScale(in)).front(), "0.0");
    // Logarithmic: decades in axis order; less than a decade: linear ticks.
    in.Kind = skNumeric;
    in.Log = true;
    in.Lo = 1000;
    in.Hi = 1;
    in.Axis.DecPlace = 0;
    TScalePlan p = PlanScale(in);
    EXPECT_EQ(Texts(p), (std::vector<std::string>{"1000", "100", "10", "1"}));
    in.Lo = 2;
    in.Hi = 8;
    EXPECT_EQ(Texts(PlanScale(in)), (std::vector<std::string>{"2", "4", "6", "8"}));
    // Dates: a message in place of an unusable scale, in pieces on y.
    in.Log = false;
    in.Kind = skDateTime;
    in.Lo = 10;
    in.Hi = 5;
    p = PlanScale(in);
    EXPECT_TRUE(p.Ticks.empty());
    EXPECT_TRUE(p.Table.empty());
    EXPECT_EQ(p.Message, (std::vector<std::string>{"invalid DateTime scale"}));
    in.IsX = false;
    EXPECT_EQ(PlanScale(in).Message, (std::vector<std::string>{"invalid", "DateTime", "scale"}));
    in.Lo = 5;
    in.Hi = 5 + 1e-5L;
    EXPECT_EQ(PlanScale(in).Message,
              (std::vector<std::string>{"DateTime", "range is", "below 1", "second"}));
    in.IsX = true;
    EXPECT_EQ(PlanScale(in).Message,
              (std::vector<std::string>{"DateTime range is below 1 second"}));
    in.Hi = 5 + 10.0L / 86400;
    p = PlanScale(in);
    EXPECT_TRUE(p.Message.empty());
    EXPECT_EQ(Texts(p).size(), 6u);
    EXPECT_EQ(Texts(p)[1], "00:00:02");
    EXPECT_EQ(p.Ticks[0].Text.Date, "04-Jan-1900");
}

}  // namespace
}  // namespace kro::DUreza
