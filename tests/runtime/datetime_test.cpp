/*
 * Pins down the day-number calendar used by TDateTime, with day 0 at 1899-12-30 and the time as
 * the fraction of a day. It also covers the validation and error text of the encode and decode
 * functions, millisecond rounding that can carry into the next day, and FormatDateTime's format
 * codes and TFormatSettings. The helpers Decode and Clock wrap DecodeDate and DecodeTime, so each
 * case compares one value or string.
 */
#include "kro/runtime/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/ThrowMsg.h"

using namespace kro::platform;

namespace {
struct YMD {
    int y, m, d;
    bool operator==(const YMD&) const = default;
};
YMD Decode(TDateTime t) {
    std::uint16_t y, m, d;
    DecodeDate(t, y, m, d);
    return {y, m, d};
}
// Formats a time as hh:nn:ss.zzz so a whole DecodeTime result compares as one string.
std::string Clock(TDateTime t) {
    std::uint16_t h, n, s, ms;
    DecodeTime(t, h, n, s, ms);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", h, n, s, ms);
    return buf;
}
}  // namespace

// Day 1 is 1899-12-31 and 1900-01-01 is day 2, so 1900-03-01 is 2 + 31 + 28 = 61; no 29 February
// 1900 is counted.
TEST(DateTime, DayNumbersAcrossTheCalendar) {
    struct Case {
        YMD date;
        double day;
        int dow;  // 1 = Sunday
    } cases[] = {
        {{1899, 12, 30}, 0, 7},    {{1899, 12, 29}, -1, 6},      {{1900, 3, 1}, 61, 5},
        {{2000, 2, 29}, 36585, 3}, {{2024, 12, 12}, 45638, 5},   {{1600, 3, 1}, -109511, 4},
        {{1, 1, 1}, -693593, 2},   {{9999, 12, 31}, 2958465, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(EncodeDate(c.date.y, c.date.m, c.date.d), c.day);
        EXPECT_EQ(Decode(c.day), c.date);
        // DayOfWeek counts 1 for Sunday, so day 0, a Saturday, gives 7.
        EXPECT_EQ(DayOfWeek(c.day), c.dow);
    }
    // MinDateTime is the day number of 0001-01-01, which is -693593 from the table above.
    EXPECT_EQ(MinDateTime, EncodeDate(1, 1, 1));
}

TEST(DateTime, LeapYearsAndMonthLengths) {
    for (int y : {1600, 2000, 2024, 4}) EXPECT_TRUE(IsLeapYear(y)) << y;
    for (int y : {1700, 1900, 2100, 2023}) EXPECT_FALSE(IsLeapYear(y)) << y;
    EXPECT_EQ(DaysInAMonth(2000, 2), 29);
    EXPECT_EQ(DaysInAMonth(1900, 2), 28);
    EXPECT_EQ(DaysInAMonth(2023, 4), 30);
    EXPECT_EQ(DaysInAMonth(2023, 13), 0);
}

TEST(DateTime, InvalidEncodingsRaiseWithTheValues) {
    struct Case {
        int y, m, d;
        const char* message;
    } dates[] = {
        {1900, 2, 29, "Invalid argument to date encode: 1900-02-29"},
        {2023, 4, 31, "Invalid argument to date encode: 2023-04-31"},
        {2023, 0, 1, "Invalid argument to date encode: 2023-00-01"},
        {0, 1, 1, "Invalid argument to date encode: 0000-01-01"},
        {10000, 1, 1, "Invalid argument to date encode: 10000-01-01"},
    };
    // Every invalid date must both throw and leave TryEncodeDate's output untouched; 7 is a
    // sentinel for that.
    for (const auto& c : dates) {
        EXPECT_THROW_MSG(EncodeDate(c.y, c.m, c.d), EConvertError, c.message);
        TDateTime untouched = 7;
        EXPECT_FALSE(TryEncodeDate(c.y, c.m, c.d, untouched));
        EXPECT_EQ(untouched, 7);
    }
    // The message pads hours, minutes and seconds to two digits and milliseconds to three, but
    // shows wider or negative values in full, as 1000 and -1 show.
    EXPECT_THROW_MSG(EncodeTime(24, 0, 0, 0), EConvertError,
                     "Invalid argument to time encode: 24:00:00.000");
    EXPECT_THROW_MSG(EncodeTime(0, 60, 0, 0), EConvertError,
                     "Invalid argument to time encode: 00:60:00.000");
    EXPECT_THROW_MSG(EncodeTime(0, 0, 0, 1000), EConvertError,
                     "Invalid argument to time encode: 00:00:00.1000");
    EXPECT_THROW_MSG(EncodeTime(-1, 0, 0, 0), EConvertError,
                     "Invalid argument to time encode: -1:00:00.000");
    EXPECT_THROW_MSG(Decode(NAN), EConvertError, "Invalid date/time value: nan");
    // MaxDateTime + 1 is refused, so decoding stops at the last millisecond of 9999-12-31.
    EXPECT_THROW_MSG(Decode(MaxDateTime + 1), EConvertError,
                     "Invalid date/time value: 2958466.9999999902");
    EXPECT_THROW_MSG(DayOfWeek(-1e9), EConvertError, "Invalid date/time value: -1000000000");
}

// For a negative value the whole part picks the day and the absolute fraction picks the time:
// -1.25 is day -1 at 0.25 of a day, 06:00.
TEST(DateTime, NegativeDaysKeepTheTimeOfDayAbsolute) {
    // -1.25: the day before day 0, at 06:00 - not 18:00.
    EXPECT_EQ(Decode(-1.25), (YMD{1899, 12, 29}));
    EXPECT_EQ(Clock(-1.25), "06:00:00.000");
    // Between -1 and 0 the whole part is 0: day 0 at |fraction|.
    EXPECT_EQ(Decode(-0.75), (YMD{1899, 12, 30}));
    EXPECT_EQ(Clock(-0.75), "18:00:00.000");

    // ComposeDateTime subtracts the time when the date is negative, so day -1 plus 06:00 gives
    // -1.25, not -0.75.
    TDateTime t = ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0));
    EXPECT_EQ(t, -1.25);
    t = ComposeDateTime(EncodeDate(1800, 1, 1), EncodeTime(23, 59, 59, 999));
    EXPECT_EQ(Decode(t), (YMD{1800, 1, 1}));
    EXPECT_EQ(Clock(t), "23:59:59.999");
    EXPECT_EQ(ComposeDateTime(2, 0.5), 2.5);
}

// Time is rounded to the nearest millisecond before splitting: 0.9999999999 of a day is
// 86399999.99 ms, which rounds to 86400000 and rolls over to midnight of the next day.
TEST(DateTime, RoundingUpToMidnightCarriesIntoTheNextDay) {
    struct Case {
        double t;
        YMD date;
        const char* clock;
    } cases[] = {
        {EncodeDate(2023, 12, 31) + 0.9999999999, {2024, 1, 1}, "00:00:00.000"},
        {-1.9999999999, {1899, 12, 30}, "00:00:00.000"},  // day -1 late evening -> day 0
        {EncodeDate(2023, 12, 31) + EncodeTime(23, 59, 59, 999), {2023, 12, 31}, "23:59:59.999"},
        {0.5 + 0.4 / MSecsPerDay, {1899, 12, 30}, "12:00:00.000"},
        {0.5 + 0.6 / MSecsPerDay, {1899, 12, 30}, "12:00:00.001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        EXPECT_EQ(Decode(c.t), c.date);
        EXPECT_EQ(Clock(c.t), c.clock);
    }
}

// Now depends on the system clock, so only plausibility is checked: Date has no fraction and Time
// lies in [0, 1).
TEST(DateTime, ClockIsPlausible) {
    TDateTime now = Now();
    EXPECT_GT(now, EncodeDate(2020, 1, 1));
    EXPECT_EQ(Date(), std::trunc(Date()));
    EXPECT_GE(Time(), 0.0);
    EXPECT_LT(Time(), 1.0);
}

// Each format string is formatted against one fixed Tuesday afternoon, so every code can be
// checked against a known field.
TEST(FormatDateTime, CodeTable) {
    // Tuesday 2024-03-05 14:07:09.045
    TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
    struct Case {
        const char* format;
        const char* text;
    } cases[] = {
        {"d dd ddd dddd", "5 05 Tue Tuesday"},
        {"m mm mmm mmmm", "3 03 Mar March"},
        {"yy yyyy", "24 2024"},
        {"h hh n nn s ss", "14 14 7 07 9 09"},
        {"z zzz", "45 045"},
        {"hh:mm", "14:07"},               // m after h is the minute
        {"hh:nn:ss mm", "14:07:09 03"},   // after another code, m is the month again
        {"hh mmm mmmm", "14 Mar March"},  // month names stay month names after h
        {"dd/mm hh", "05/03 14"},
        {"h:nn am/pm", "2:07 pm"},
        {"h:nn AM/PM", "2:07 PM"},
        {"h:nn Am/Pm", "2:07 Pm"},
        {"h:nn a/p", "2:07 p"},
        {"h:nn ampm", "2:07 PM"},
        {"hh 'am/pm'", "14 am/pm"},  // a quoted am/pm does not switch the clock
        {"\"Day\" d 'of' mmmm", "Day 5 of March"},
        {"yyyy-mm-dd\"T\"hh:nn:ss.zzz", "2024-03-05T14:07:09.045"},
        {"mmddyyhhmm", "0305241407"},
        {"ddddd", "3/5/2024"},
        {"dddddd", "Tuesday, March 5, 2024"},
        {"t", "2:07 PM"},
        {"tt", "2:07:09 PM"},
        {"c", "3/5/2024 2:07:09 PM"},
        {"", "3/5/2024 2:07:09 PM"},
        {"x?#", "x?#"},
        {"'unterminated", "unterminated"},
    };
    // The cases show m and mm as the minute only right after an h code; mmm and mmmm always mean
    // month names, and a/p or am/pm copy the case written in the format.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatDateTime(c.format, t), c.text);
    }
}

// Midnight shows as 12 am and noon as 12 pm, so the 12-hour clock never shows 0.
TEST(FormatDateTime, TwelveHourEdgesSeparatorsAndSettings) {
    TDateTime midnight = EncodeDate(2001, 1, 2);
    EXPECT_EQ(FormatDateTime("h am/pm", midnight), "12 am");
    EXPECT_EQ(FormatDateTime("h am/pm", midnight + EncodeTime(12, 0, 0, 0)), "12 pm");
    EXPECT_EQ(FormatDateTime("hh a/p", midnight + EncodeTime(11, 59, 0, 0)), "11 a");
    // "c" leaves the time out only at midnight exactly; a time of seconds or
    // milliseconds alone is a time.
    const std::pair<TDateTime, const char*> longTime[] = {
        {midnight, "1/2/2001"},
        {midnight + EncodeTime(0, 0, 0, 500), "1/2/2001 12:00:00 AM"},
        {midnight + EncodeTime(0, 0, 1, 0), "1/2/2001 12:00:01 AM"},
        {midnight + EncodeTime(0, 1, 0, 0), "1/2/2001 12:01:00 AM"},
        {midnight + EncodeTime(1, 0, 0, 0), "1/2/2001 1:00:00 AM"},
        {midnight + EncodeTime(23, 59, 59, 999), "1/2/2001 11:59:59 PM"},
    };
    // Only an exact midnight drops the time from "c"; half a second past midnight already prints
    // the full time.
    for (const auto& [dateTime, text] : longTime) EXPECT_EQ(FormatDateTime("c", dateTime), text);
    // yyyy pads the year to four digits, so year 5 prints as 0005.
    EXPECT_EQ(FormatDateTime("yyyy", EncodeDate(5, 6, 7)), "0005");
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy", -1.25), "29.12.1899");

    // The slash and colon in a format are replaced by DateSeparator and TimeSeparator, and
    // LongMonthNames is zero-based, so index 2 is March.
    TFormatSettings de;
    de.DateSeparator = '.';
    de.TimeSeparator = '-';
    de.ShortDateFormat = "dd/mm/yyyy";
    de.LongMonthNames[2] = "März";
    TDateTime t = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
    EXPECT_EQ(FormatDateTime("ddddd hh:nn", t, de), "05.03.2024 14-07");
    EXPECT_EQ(FormatDateTime("mmmm", t, de), "März");

    de.ShortDateFormat = "ddddd";  // names itself: stops instead of recursing forever
    // A ShortDateFormat that is itself ddddd yields an empty string instead of expanding without
    // end.
    EXPECT_EQ(FormatDateTime("ddddd", t, de), "");
    EXPECT_THROW_MSG(FormatDateTime("c", NAN), EConvertError, "Invalid date/time value: nan");
}
