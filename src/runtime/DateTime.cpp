/*
 * Converts between calendar fields and TDateTime, a double whose whole part counts days from
 * 1899-12-30 and whose fraction, read by magnitude, is the time of day, and formats such values as
 * text. Decoding passes each value through TrySplit, which rejects a whole part outside the
 * MinDateTime..MaxDateTime days and yields a day number plus rounded milliseconds. That day maps
 * to a Gregorian date through CivilFromDays after a shift to a 1970 base, and encoding takes the
 * reverse path. FormatDateTime decodes all fields once into Parts, then Formatter walks the format
 * string, expanding the layouts named in TFormatSettings recursively up to a fixed depth.
 */
#include "kro/runtime/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "kro/runtime/CaseFold.h"

namespace kro::platform {

namespace {

// Days between 1899-12-30 and 1970-01-01.
constexpr std::int64_t kUnixEpochDay = 25569;

// Day number of a proleptic Gregorian date relative to 1970-01-01
// (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is shifted to begin in March so the leap day falls at its end; January and February
    // count with the year before.
    y -= m <= 2;
    // era is the 400-year cycle, floor-divided so negative years land in the earlier cycle; 146097
    // is the number of days in 400 Gregorian years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // doy counts days from 1 March: for 1 May, m is 5, and (153 * 2 + 2) / 5 = 61 gives the 31 +
    // 30 days of March and April.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int32_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // Months 1 and 2 belong to the following civil year, which undoes the March shift on the next
    // line.
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int32_t>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// A TDateTime split into the calendar day number (0 = 1899-12-30) and the
// milliseconds of that day, rounded, with a round-up to 24:00 carried into
// the next day.
struct Split {
    std::int64_t day;
    std::int64_t ms;
};

bool TrySplit(TDateTime dt, Split& out) {
    // The whole part names the day, so anything above day MinDateTime - 1 and
    // below the day after MaxDateTime is a date; NaN fails both tests.
    if (!(dt > MinDateTime - 1.0 && dt < std::floor(MaxDateTime) + 1.0)) return false;
    double whole = std::trunc(dt);
    // Milliseconds come from the magnitude of the fraction: 2.5 gives day 2 (1900-01-01) at
    // 43200000 ms, and -1.25 gives day -1 at 21600000 ms, 06:00.
    std::int64_t ms = std::llround(std::fabs(dt - whole) * MSecsPerDay);
    std::int64_t day = static_cast<std::int64_t>(whole);
    // A fraction within half a millisecond of a whole day rounds to 86400000; without this carry
    // DecodeTime would report hour 24.
    if (ms >= MSecsPerDay) {
        ms -= MSecsPerDay;
        ++day;  // the next calendar day, for negative day numbers too
    }
    out = {day, ms};
    return true;
}

[[noreturn]] void ThrowInvalid(TDateTime dt) {
    char buf[64];
    // Seventeen significant digits show the rejected double exactly.
    std::snprintf(buf, sizeof buf, "%.17g", dt);
    throw EConvertError(std::string("Invalid date/time value: ") + buf);
}

Split SplitOrThrow(TDateTime dt) {
    Split s{};
    if (!TrySplit(dt, s)) ThrowInvalid(dt);
    return s;
}

std::string TwoDigits(long v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02ld", v);
    return buf;
}

}  // namespace

bool IsLeapYear(std::int32_t Year) {
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

std::int32_t DaysInAMonth(std::int32_t Year, std::int32_t Month) {
    static constexpr std::int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The 0 for a bad month lets TryEncodeDate reject the month through its Day check alone, since
    // Day must be at least 1.
    if (Month < 1 || Month > 12) return 0;
    return Month == 2 && IsLeapYear(Year) ? 29 : days[Month - 1];
}

bool TryEncodeDate(std::int32_t Year, std::int32_t Month, std::int32_t Day, TDateTime& Result) {
    if (Year < 1 || Year > 9999 || Day < 1 || Day > DaysInAMonth(Year, Month)) return false;
    // Worked example: 1970-01-01 gives 0 from DaysFromCivil, plus kUnixEpochDay, so the result is
    // 25569.
    Result = static_cast<double>(
        DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day)) +
        kUnixEpochDay);
    return true;
}

TDateTime EncodeDate(std::int32_t Year, std::int32_t Month, std::int32_t Day) {
    TDateTime r = 0;
    if (!TryEncodeDate(Year, Month, Day, r)) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "Invalid argument to date encode: %04ld-%02ld-%02ld",
                      static_cast<long>(Year), static_cast<long>(Month), static_cast<long>(Day));
        throw EConvertError(buf);
    }
    return r;
}

bool TryEncodeTime(std::int32_t Hour, std::int32_t Min, std::int32_t Sec, std::int32_t MSec,
                   TDateTime& Result) {
    if (Hour < 0 || Hour >= 24 || Min < 0 || Min >= 60 || Sec < 0 || Sec >= 60 || MSec < 0 ||
        MSec >= 1000)
        return false;
    // Worked example: 06:00:00.000 is 21600000 ms, or 0.25 of a day; the largest valid input,
    // 86399999 ms, fits in 32 bits.
    Result = static_cast<double>(((Hour * 60 + Min) * 60 + Sec) * 1000 + MSec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(std::int32_t Hour, std::int32_t Min, std::int32_t Sec, std::int32_t MSec) {
    TDateTime r = 0;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, r)) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "Invalid argument to time encode: %02ld:%02ld:%02ld.%03ld",
                      static_cast<long>(Hour), static_cast<long>(Min), static_cast<long>(Sec),
                      static_cast<long>(MSec));
        throw EConvertError(buf);
    }
    return r;
}

TDateTime ComposeDateTime(TDateTime Date, TDateTime Time) {
    double d = std::trunc(Date);
    // The sign of Time is ignored, and its fraction is added away from zero so a negative date
    // keeps the same time reading: date -1 with time 0.25 gives -1.25, which TrySplit reads as
    // 06:00.
    double t = std::fabs(Time - std::trunc(Time));
    return d < 0 ? d - t : d + t;
}

bool TryDecodeDate(TDateTime DateTime, std::uint16_t& Year, std::uint16_t& Month,
                   std::uint16_t& Day) {
    Split s{};
    if (!TrySplit(DateTime, s)) return false;
    std::int32_t y = 0;
    unsigned m = 0, d = 0;
    // s.day counts from 1899-12-30; subtracting kUnixEpochDay gives CivilFromDays its 1970-based
    // day.
    CivilFromDays(s.day - kUnixEpochDay, y, m, d);
    // Only years 1 to 9999 decode, the same bounds TryEncodeDate accepts.
    if (y < 1 || y > 9999) return false;
    Year = static_cast<std::uint16_t>(y);
    Month = static_cast<std::uint16_t>(m);
    Day = static_cast<std::uint16_t>(d);
    return true;
}

void DecodeDate(TDateTime DateTime, std::uint16_t& Year, std::uint16_t& Month, std::uint16_t& Day) {
    if (!TryDecodeDate(DateTime, Year, Month, Day)) ThrowInvalid(DateTime);
}

void DecodeTime(TDateTime DateTime, std::uint16_t& Hour, std::uint16_t& Min, std::uint16_t& Sec,
                std::uint16_t& MSec) {
    Split s = SplitOrThrow(DateTime);
    MSec = static_cast<std::uint16_t>(s.ms % 1000);
    Sec = static_cast<std::uint16_t>(s.ms / 1000 % 60);
    Min = static_cast<std::uint16_t>(s.ms / 60000 % 60);
    // TrySplit keeps ms below 86400000, so the hour stays within 0..23.
    Hour = static_cast<std::uint16_t>(s.ms / 3600000);
}

void DecodeDateTime(TDateTime DateTime, std::uint16_t& Year, std::uint16_t& Month,
                    std::uint16_t& Day, std::uint16_t& Hour, std::uint16_t& Min, std::uint16_t& Sec,
                    std::uint16_t& MSec) {
    // Each half splits the value on its own; for an invalid value DecodeDate throws first, and the
    // time outputs are left untouched.
    DecodeDate(DateTime, Year, Month, Day);
    DecodeTime(DateTime, Hour, Min, Sec, MSec);
}

std::int32_t DayOfWeek(TDateTime DateTime) {
    Split s = SplitOrThrow(DateTime);
    // Day 0, 1899-12-30, was a Saturday.
    return static_cast<std::int32_t>(((s.day % 7) + 7 + 6) % 7 + 1);
}

TDateTime Now() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    if (ms < 0) ms += 1000;
    // tm_sec can read 60 during a leap second, which EncodeTime would reject, so it is clamped to
    // 59; the milliseconds come from the clock itself, folded into 0..999 when the epoch count is
    // negative.
    return EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
           EncodeTime(tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59),
                      static_cast<std::int32_t>(ms));
}

TDateTime Date() {
    return std::trunc(Now());
}

TDateTime Time() {
    TDateTime n = Now();
    return n - std::trunc(n);
}

// --- formatting ---------------------------------------------------------------

namespace {

// Every field is filled by FormatDateTime before formatting starts; hasTime is false only at exact
// midnight, which lets "c" leave the time out.
struct Parts {
    std::uint16_t y, mo, d, h, mi, s, ms;
    std::int32_t dow;  // 1 = Sunday
    bool hasTime;
};

// lit must be lower case, since only the characters of f are lowered before comparing; a match
// that would run past the end of f fails.
bool StartsWithNoCase(const std::string& f, std::size_t i, const char* lit) {
    for (std::size_t k = 0; lit[k]; ++k) {
        if (i + k >= f.size()) return false;
        if (AsciiLower(f[i + k]) != lit[k]) return false;
    }
    return true;
}

// True when an am/pm code comes later in the format (outside literals), which
// switches the preceding hour to the 12-hour clock.
bool AmPmFollows(const std::string& f, std::size_t i) {
    // A quoted literal is skipped whole, so "h 'am/pm'" stays on the 24-hour clock; an unclosed
    // quote ends the search with false.
    while (i < f.size()) {
        char c = f[i];
        if (c == '"' || c == '\'') {
            std::size_t close = f.find(c, i + 1);
            if (close == std::string::npos) return false;
            i = close + 1;
            continue;
        }
        if (StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p") ||
            StartsWithNoCase(f, i, "ampm"))
            return true;
        ++i;
    }
    return false;
}

// Accumulates text in out_ across nested Append calls, reading fields from Parts and names and
// separators from TFormatSettings; both are held by reference and must outlive the Formatter.
class Formatter {
public:
    Formatter(const Parts& p, const TFormatSettings& s) : p_(p), s_(s) {}

    void Append(const std::string& f, int depth) {
        if (depth > 3) return;  // a layout that names itself must not recurse forever
        char last = 0;          // the last code letter, upper case
        std::size_t i = 0, n = f.size();
        while (i < n) {
            char c = f[i];
            char up = AsciiUpper(c);
            bool letter = IsAsciiLetter(c);
            std::size_t count = 1;
            while (i + count < n && f[i + count] == c) ++count;
            if (letter) {
                // Only the numeric m and mm can stand for minutes; a month
                // name after an hour is still the month.
                if (up == 'M' && last == 'H' && count <= 2) up = 'N';
                // last changes only on letters, so a separator between codes keeps the link, and
                // the "mm" of "hh:mm" still means minutes.
                last = up;
            }
            switch (up) {
                case 'Y':
                    // Worked example: year 2024 gives "24" for "yy" and "2024" for "yyy" or
                    // "yyyy".
                    out_ += count <= 2 ? TwoDigits(p_.y % 100) : Pad(p_.y, 4);
                    i += count;
                    break;
                case 'M':
                    if (count == 1)
                        out_ += std::to_string(p_.mo);
                    else if (count == 2)
                        out_ += TwoDigits(p_.mo);
                    else if (count == 3)
                        out_ += s_.ShortMonthNames[p_.mo - 1];
                    else
                        out_ += s_.LongMonthNames[p_.mo - 1];
                    i += count;
                    break;
                case 'D':
                    if (count == 1)
                        out_ += std::to_string(p_.d);
                    else if (count == 2)
                        out_ += TwoDigits(p_.d);
                    else if (count == 3)
                        out_ += s_.ShortDayNames[static_cast<std::size_t>(p_.dow - 1)];
                    else if (count == 4)
                        out_ += s_.LongDayNames[static_cast<std::size_t>(p_.dow - 1)];
                    else if (count == 5)
                        Append(s_.ShortDateFormat, depth + 1);
                    else
                        Append(s_.LongDateFormat, depth + 1);
                    i += count;
                    break;
                case 'H': {
                    int h = p_.h;
                    // The search starts after the run; with am/pm ahead, hour 0 shows as 12 and
                    // hour 13 as 1.
                    if (AmPmFollows(f, i + count)) {
                        h %= 12;
                        if (h == 0) h = 12;
                    }
                    out_ += count == 1 ? std::to_string(h) : TwoDigits(h);
                    i += count;
                    break;
                }
                case 'N':
                    out_ += count == 1 ? std::to_string(p_.mi) : TwoDigits(p_.mi);
                    i += count;
                    break;
                case 'S':
                    out_ += count == 1 ? std::to_string(p_.s) : TwoDigits(p_.s);
                    i += count;
                    break;
                case 'Z':
                    // With fewer than three z's, 7 ms shows as "7"; with "zzz" it shows as "007".
                    out_ += count < 3 ? std::to_string(p_.ms) : Pad(p_.ms, 3);
                    i += count;
                    break;
                case 'T':
                    Append(count == 1 ? s_.ShortTimeFormat : s_.LongTimeFormat, depth + 1);
                    i += count;
                    break;
                case 'C':
                    // The date, followed by a space and the long time unless the time is midnight,
                    // is written once for each letter of the run.
                    for (std::size_t k = 0; k < count; ++k) {
                        Append(s_.ShortDateFormat, depth + 1);
                        if (p_.hasTime) {
                            out_ += ' ';
                            Append(s_.LongTimeFormat, depth + 1);
                        }
                    }
                    i += count;
                    break;
                case 'A':
                    // AmPm returns the next index, because the am/pm codes differ in length.
                    i = AmPm(f, i);
                    break;
                case '/':
                    out_ += s_.DateSeparator;
                    ++i;
                    break;
                case ':':
                    out_ += s_.TimeSeparator;
                    ++i;
                    break;
                case '"':
                case '\'': {
                    std::size_t close = f.find(c, i + 1);
                    // An unclosed quote makes the rest of the format literal; i then passes n and
                    // the loop ends.
                    if (close == std::string::npos) close = n;
                    out_.append(f, i + 1, close - i - 1);
                    i = close + 1;
                    break;
                }
                default:
                    // Any other character, including letters with no meaning here, is copied one
                    // at a time, even within a run.
                    out_ += c;
                    ++i;
                    break;
            }
        }
    }

    // out_ is moved out, so this is called once, after the last Append.
    std::string Result() { return std::move(out_); }

private:
    // A value already as wide as width is returned unchanged: Pad(12345, 4) is "12345".
    static std::string Pad(int v, int width) {
        std::string s = std::to_string(v);
        if (static_cast<int>(s.size()) < width)
            s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
        return s;
    }

    std::size_t AmPm(const std::string& f, std::size_t i) {
        bool pm = p_.h >= 12;
        if (StartsWithNoCase(f, i, "am/pm")) {
            // The letters are copied as written in the format, so "AM/PM" yields "PM" and "am/pm"
            // yields "pm".
            out_ += pm ? f.substr(i + 3, 2) : f.substr(i, 2);
            return i + 5;
        }
        if (StartsWithNoCase(f, i, "a/p")) {
            out_ += pm ? f[i + 2] : f[i];
            return i + 3;
        }
        if (StartsWithNoCase(f, i, "ampm")) {
            out_ += pm ? s_.TimePMString : s_.TimeAMString;
            return i + 4;
        }
        // An "a" that starts none of the three codes is copied literally.
        out_ += f[i];
        return i + 1;
    }

    const Parts& p_;
    const TFormatSettings& s_;
    std::string out_;
};

}  // namespace

std::string FormatDateTime(const std::string& Format, TDateTime DateTime,
                           const TFormatSettings& Settings) {
    Parts p{};
    // A value outside the date range throws EConvertError here, before any text is produced.
    DecodeDateTime(DateTime, p.y, p.mo, p.d, p.h, p.mi, p.s, p.ms);
    p.dow = DayOfWeek(DateTime);
    p.hasTime = p.h != 0 || p.mi != 0 || p.s != 0 || p.ms != 0;
    Formatter fm(p, Settings);
    // An empty format falls back to "c": the short date, plus the long time unless it is midnight.
    fm.Append(Format.empty() ? std::string("c") : Format, 0);
    return fm.Result();
}

std::string FormatDateTime(const std::string& Format, TDateTime DateTime) {
    return FormatDateTime(Format, DateTime, FormatSettings);
}

std::string DateToStr(TDateTime DateTime) {
    // "ddddd" expands to ShortDateFormat, just as "tt" below expands to LongTimeFormat.
    return FormatDateTime("ddddd", DateTime);
}
std::string TimeToStr(TDateTime DateTime) {
    return FormatDateTime("tt", DateTime);
}
std::string DateTimeToStr(TDateTime DateTime) {
    return FormatDateTime("c", DateTime);
}

}  // namespace kro::platform
