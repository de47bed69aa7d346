// Dates and times as day numbers, and their text forms.
//
// A TDateTime is a double: the whole part counts days from 1899-12-30 (day
// 0), the fraction is the time of day. Days before day 0 are negative and
// count backwards, while the fraction is still the time of day taken as an
// absolute value: -1.25 is 1899-12-29 06:00. ComposeDateTime builds such
// values correctly. The valid range is 0001-01-01 (MinDateTime) to
// 9999-12-31 23:59:59.999.
//
// Decoding rounds to the nearest millisecond; a time that rounds up to
// 24:00 becomes 00:00 of the next day (DecodeDate sees that day too), so no
// routine ever reports hour 24.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kro/runtime/Exception.h"

namespace kro::platform {

using TDateTime = double;

inline constexpr double MinDateTime = -693593.0;         // 0001-01-01 00:00
inline constexpr double MaxDateTime = 2958465.99999999;  // 9999-12-31 23:59:59.999
inline constexpr std::int32_t HoursPerDay = 24;
inline constexpr std::int32_t MinsPerDay = 24 * 60;
inline constexpr std::int32_t SecsPerDay = MinsPerDay * 60;
inline constexpr std::int32_t MSecsPerDay = SecsPerDay * 1000;

bool IsLeapYear(std::int32_t Year);
// 28..31; 0 for a month outside 1..12.
std::int32_t DaysInAMonth(std::int32_t Year, std::int32_t Month);

// Raise EConvertError with a message naming the rejected values, e.g.
// "Invalid argument to date encode: 2023-02-29" or "Invalid argument to time
// encode: 24:00:00.000". Years run from 1 to 9999.
TDateTime EncodeDate(std::int32_t Year, std::int32_t Month, std::int32_t Day);
TDateTime EncodeTime(std::int32_t Hour, std::int32_t Min, std::int32_t Sec, std::int32_t MSec);
// The same without raising: false (and Result untouched) for invalid input.
bool TryEncodeDate(std::int32_t Year, std::int32_t Month, std::int32_t Day, TDateTime& Result);
bool TryEncodeTime(std::int32_t Hour, std::int32_t Min, std::int32_t Sec, std::int32_t MSec,
                   TDateTime& Result);
// Date + time of day, respecting the backwards count of negative days.
TDateTime ComposeDateTime(TDateTime Date, TDateTime Time);

// Raise EConvertError ("Invalid date/time value: ...") for NaN or a value
// outside MinDateTime..MaxDateTime.
void DecodeDate(TDateTime DateTime, std::uint16_t& Year, std::uint16_t& Month, std::uint16_t& Day);
void DecodeTime(TDateTime DateTime, std::uint16_t& Hour, std::uint16_t& Min, std::uint16_t& Sec,
                std::uint16_t& MSec);
void DecodeDateTime(TDateTime DateTime, std::uint16_t& Year, std::uint16_t& Month,
                    std::uint16_t& Day, std::uint16_t& Hour, std::uint16_t& Min, std::uint16_t& Sec,
                    std::uint16_t& MSec);
bool TryDecodeDate(TDateTime DateTime, std::uint16_t& Year, std::uint16_t& Month,
                   std::uint16_t& Day);
// 1 = Sunday .. 7 = Saturday.
std::int32_t DayOfWeek(TDateTime DateTime);

// The local clock.
TDateTime Now();
TDateTime Date();  // today at 00:00
TDateTime Time();  // the time of day only

// Names and default layouts used by FormatDateTime. The defaults are English
// (United States) layouts; a caller may change the global FormatSettings or
// pass its own.
struct TFormatSettings {
    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "m/d/yyyy";
    std::string LongDateFormat = "dddd, mmmm d, yyyy";
    std::string ShortTimeFormat = "h:nn AMPM";
    std::string LongTimeFormat = "h:nn:ss AMPM";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames{"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};
    std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
};
inline TFormatSettings FormatSettings;

// Formats a date and time. Codes (letters in either case):
//   c      short date, then " " and the long time unless the time of day is
//          exactly midnight (00:00:00.000): a time of only seconds or
//          milliseconds still shows the long time
//   d dd   day 1..31 / 01..31      ddd dddd   day name short / long
//   ddddd  short date format        dddddd     long date format
//   m mm   month 1..12 / 01..12     mmm mmmm   month name short / long
//          (m and mm right after an h or hh code mean minutes)
//   yy     two-digit year           yyyy       four-digit year
//   h hh   hour (12-hour clock when an am/pm code follows)
//   n nn   minute                   s ss       second
//   z zzz  millisecond 0..999 / 000..999
//   t tt   short / long time format
//   am/pm  "am"/"pm" in the case written   a/p  "a"/"p" likewise
//   ampm   TimeAMString / TimePMString
//   /      DateSeparator            :          TimeSeparator
//   "..." '...'  literal text; any other character is copied.
// An empty format means "c". Raises EConvertError for an invalid DateTime.
std::string FormatDateTime(const std::string& Format, TDateTime DateTime);
std::string FormatDateTime(const std::string& Format, TDateTime DateTime,
                           const TFormatSettings& Settings);
std::string DateToStr(TDateTime DateTime);      // "ddddd"
std::string TimeToStr(TDateTime DateTime);      // "tt"
std::string DateTimeToStr(TDateTime DateTime);  // "c"

}  // namespace kro::platform
