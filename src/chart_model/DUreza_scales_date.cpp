// Date/time axes: the settings object, the calendar tick rules and the label
// formats handed to the platform's FormatDateTime.
#include <algorithm>
#include <array>
#include <cmath>

#include "kro/chart_model/DUrezaScales.h"
#include "kro/runtime/DateTime.h"
#include "runtime/DecimalStep.h"

namespace kro::DUreza {

// Copies the settings of another TDTLabel and signals Changed; any other source goes to the base
// class.
void TDTLabel::Assign(const platform::TPersistent& Source) {
    if (const auto* src = dynamic_cast<const TDTLabel*>(&Source)) {
        s_ = src->s_;
        Changed();
        return;
    }
    platform::TPersistent::Assign(Source);
}

namespace {

constexpr long long kMsPerDay = 86400000LL;
constexpr long double kDayTol = 1e-9L;
// The last whole day the calendar routines know (9999-12-31).
constexpr long long kLastDay = 2958465;

// Rounds the quotient toward minus infinity: -1 / 86400000 gives -1 where plain division gives 0.
long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The largest entry of a table not above v (the first when none is).
template <std::size_t N>
long long LargestNotAbove(const std::array<long long, N>& table, long double v) {
    // The relative tolerance lets a value just below an entry by rounding still pick it. Example:
    // v 12 in kSecMin gives 10; v 0.5 gives the first entry, 1.
    long long best = table[0];
    for (long long t : table)
        if (t <= v * (1 + 1e-9L)) best = t;
    return best;
}

// Tick k lies at k*stepMs ms; the 1e-6 slack absorbs rounding in day fractions, and ticks stop at
// the last ms of kLastDay or after kMaxTicks. Example: lo 0.5, hi 0.55, one hour: k runs 12..13,
// ticks 0.5 and 0.5417.
void TimeOfDayTicks(long double lo, long double hi, long long stepMs, TDateTicks& out) {
    const long double loMs = lo * kMsPerDay, hiMs = hi * kMsPerDay;
    const long long k0 = static_cast<long long>(std::ceil(loMs / stepMs - 1e-6L));
    long long k1 = static_cast<long long>(std::floor(hiMs / stepMs + 1e-6L));
    k1 = std::min(k1, FloorDiv((kLastDay + 1) * kMsPerDay - 1, stepMs));
    for (long long k = k0; k <= k1 && k - k0 < kMaxTicks; ++k)
        out.Values.push_back(static_cast<double>(static_cast<long double>(k * stepMs) / kMsPerDay));
}

void DayTicks(long double lo, long double hi, long long step, TDateTicks& out) {
    // Weeks and fortnights start on Mondays (day 2 is Monday 1900-01-01).
    const long long offset = step >= 7 ? 2 : 0;
    // Starts at the first whole day not below lo and raises it until d - offset is a multiple of
    // step: step 7 and d 10 give r 1, so d becomes 16.
    long long d = static_cast<long long>(std::ceil(lo - kDayTol));
    const long long r = ((d - offset) % step + step) % step;
    if (r != 0) d += step - r;
    for (int k = 0; k < kMaxTicks; ++k, d += step) {
        if (d > hi + kDayTol || d > kLastDay) break;
        out.Values.push_back(static_cast<double>(d));
    }
}

// Months and years as the day number of their first day; false past the
// calendar.
bool FirstDay(long long year, long long month0, long double& day) {
    // month0 counts from 0; false outside years 1..9999 or when the platform cannot encode the
    // date.
    if (year < 1 || year > 9999) return false;
    platform::TDateTime v = 0;
    if (!platform::TryEncodeDate(static_cast<std::int32_t>(year),
                                 static_cast<std::int32_t>(month0 + 1), 1, v))
        return false;
    day = v;
    return true;
}

void MonthTicks(long double lo, long double hi, long long step, TDateTicks& out) {
    std::uint16_t y = 0, m = 0, d = 0;
    if (!platform::TryDecodeDate(static_cast<double>(std::floor(lo)), y, m, d)) return;
    long long serial = static_cast<long long>(y) * 12 + (m - 1);
    long double day = 0;
    // Months are counted as year*12 + month0. Example: lo 2020-05-10 with step 3 is month 24244;
    // May 1 lies before lo, so 24245; rounding up to a multiple of 3 gives 24246, 2020-07-01.
    if (FirstDay(serial / 12, serial % 12, day) && day < lo - kDayTol) ++serial;
    serial += (step - serial % step) % step;  // January and every step-th month after it
    for (int k = 0; k < kMaxTicks; ++k, serial += step) {
        if (!FirstDay(serial / 12, serial % 12, day) || day > hi + kDayTol) break;
        out.Values.push_back(static_cast<double>(day));
    }
}

void YearTicks(long double lo, long double hi, long long step, TDateTicks& out) {
    std::uint16_t y = 0, m = 0, d = 0;
    if (!platform::TryDecodeDate(static_cast<double>(std::floor(lo)), y, m, d)) return;
    long long year = y;
    long double day = 0;
    // Starts at the first New Year's Day not before lo, then raises the year to a multiple of
    // step, so step 5 marks 2025, 2030 and so on.
    if (FirstDay(year, 0, day) && day < lo - kDayTol) ++year;
    year += (step - year % step) % step;
    for (int k = 0; k < kMaxTicks; ++k, year += step) {
        if (!FirstDay(year, 0, day) || day > hi + kDayTol) break;
        out.Values.push_back(static_cast<double>(day));
    }
}

// Wraps a character so FormatDateTime prints it literally; a double quote is wrapped in single
// quotes instead.
std::string Literal(char c) {
    if (c == '"') return "'\"'";
    return std::string("\"") + c + "\"";
}

// Empty parts are dropped with their separator: {"dd", "mm", ""} with '/' gives dd"/"mm.
std::string Join(const std::vector<std::string>& parts, char sep) {
    std::string s;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!s.empty()) s += Literal(sep);
        s += p;
    }
    return s;
}

// Day number and time of day as the platform counts them: negative days run
// backwards while the fraction stays the time of day.
platform::TDateTime PlatformValue(double v) {
    // Values within 1e-8 of zero are snapped to zero. Example: -0.25 rounds to -21600000 ms, day
    // -1, fraction 0.75: 18:00 of day -1.
    if (std::fabs(v) < 1e-8) v = 0;
    const long long ms = std::llround(static_cast<long double>(v) * kMsPerDay);
    const long long day = FloorDiv(ms, kMsPerDay);
    const double frac = static_cast<double>(ms - day * kMsPerDay) / kMsPerDay;
    return platform::ComposeDateTime(static_cast<double>(day), frac);
}

// Uses the rounding of PlatformValue, so a change of day here matches the dates in the labels.
long long DayOf(double v) {
    if (std::fabs(v) < 1e-8) v = 0;
    return FloorDiv(std::llround(static_cast<long double>(v) * kMsPerDay), kMsPerDay);
}

std::string Format(const std::string& fmt, double v) {
    try {
        return platform::FormatDateTime(fmt, PlatformValue(v));
    } catch (const platform::EConvertError&) {
        return {};  // outside the calendar: no label rather than no picture
    }
}

}  // namespace

// s is the span per tick in days; the bounds 1.1574e-5, 0.00069444 and 0.041667 are about 1/86400,
// 1/1440 and 1/24 of a day. Example: lo 0, hi 10, minTick 5 gives s 2, day resolution, a tick
// every 2 days.
TDateTicks DateTimeTicks(long double lo, long double hi, std::int32_t minTick) {
    TDateTicks t;
    if (!(lo <= hi) || lo < -693593 || hi > 3000000) {
        t.Status = dsInvalid;
        return t;
    }
    const long double s = (hi - lo) / std::max(minTick, 1);
    if (s < 1.1574e-5L) {
        t.Status = dsBelowSecond;
        return t;
    }
    static constexpr std::array<long long, 7> kSecMin{1, 2, 5, 10, 15, 20, 30};
    static constexpr std::array<long long, 7> kHours{1, 2, 3, 4, 6, 12, 24};
    if (s < 0.00069444L) {
        t.Resolution = drSeconds;
        TimeOfDayTicks(lo, hi, 1000 * LargestNotAbove(kSecMin, s * 86400), t);
    } else if (s < 0.041667L) {
        t.Resolution = drMinutes;
        TimeOfDayTicks(lo, hi, 60000 * LargestNotAbove(kSecMin, s * 1440), t);
    } else if (s <= 1) {
        t.Resolution = drHours;
        TimeOfDayTicks(lo, hi, 3600000 * LargestNotAbove(kHours, s * 24), t);
    } else if (s <= 30) {
        t.Resolution = drDays;
        DayTicks(lo, hi, LargestNotAbove(std::array<long long, 4>{1, 2, 7, 14}, s), t);
    } else if (s <= 366) {
        t.Resolution = drMonths;
        MonthTicks(lo, hi, LargestNotAbove(std::array<long long, 5>{1, 2, 3, 6, 12}, s / 30.4375L),
                   t);
    } else {
        t.Resolution = drYears;
        // Whole years in the 1-2-5 series, 1 to 5000.
        const platform::detail::TDecimalStep d =
            platform::detail::DecimalStepAtMost(s / 365.25L, 1e-9L);
        long long step = 1;
        // Over a thousand years per tick is capped at 5000; below one year the step stays 1;
        // otherwise it is Units times ten to the power Exponent.
        if (d.Exponent > 3) {
            step = 5000;
        } else if (d.Exponent >= 0) {
            step = d.Units;
            for (std::int32_t i = 0; i < d.Exponent; ++i) step *= 10;
        }
        YearTicks(lo, hi, step, t);
    }
    return t;
}

// Example: day-month-year order, month numbers, four-digit years and separator '.' give
// dd"."mm"."yyyy.
std::string DateFormatOf(const TDTSettings& s, TDTResolution r) {
    const std::string day = "dd", month = s.MonthName ? "mmm" : "mm";
    std::string year = s.YearLength == ylYY ? "yy" : (s.YearLength == ylYYYY ? "yyyy" : "");
    // A scale of years without years would write the same "01-01" at every
    // tick: it shows them anyway.
    if (r == drYears && year.empty()) year = "yyyy";
    const std::string& d = day;
    switch (s.DateOrder) {
        case doMMDDYY:
            return Join({month, d, year}, s.DateSeparator);
        case doYYMMDD:
            return Join({year, month, d}, s.DateSeparator);
        case doDDMMYY:
        default:
            return Join({d, month, year}, s.DateSeparator);
    }
}

// Empty for day, month and year resolutions, which DateTimeTickLabels takes to mean date-only
// labels.
std::string TimeFormatOf(const TDTSettings& s, TDTResolution r) {
    if (r != drSeconds && r != drMinutes && r != drHours) return {};
    const std::string sep = Literal(s.TimeSeparator);
    switch (s.TimeFormat) {
        case tfHHhMM:
            if (r == drHours) return "h\"h\"";
            if (r == drMinutes) return "h\"h\"nn";
            return "h\"h\"nn" + sep + "ss";
        case tfAMPM:
            if (r == drHours) return "ham/pm";
            if (r == drMinutes) return "h" + sep + "nnam/pm";
            return "h" + sep + "nn\".\"ssam/pm";
        case tfHHMMSS:
        default:
            if (r == drSeconds) return "hh" + sep + "nn" + sep + "ss";
            return "hh" + sep + "nn";
    }
}

std::vector<TTickText> DateTimeTickLabels(const TDTSettings& s, const TDateTicks& ticks) {
    std::vector<TTickText> out;
    out.reserve(ticks.Values.size());
    const std::string timeFmt = TimeFormatOf(s, ticks.Resolution);
    if (timeFmt.empty()) {
        const std::string dateFmt = DateFormatOf(s, ticks.Resolution);
        for (double v : ticks.Values) out.push_back({Format(dateFmt, v), {}});
        return out;
    }
    // Time ticks give the time as the first text and, as DateForTime asks, the date as the second.
    const std::string dateFmt = DateFormatOf(s, drDays);
    // The start value never matters: the first tick always shows its date except with dtNone.
    long long prevDay = 0;
    for (std::size_t i = 0; i < ticks.Values.size(); ++i) {
        const double v = ticks.Values[i];
        const long long day = DayOf(v);
        bool withDate = false;
        switch (s.DateForTime) {
            case dtNone:
                break;
            case dtOnePedUreza:
                withDate = i == 0;
                break;
            case dtOnePerDay:
                withDate = i == 0 || day != prevDay;
                break;
            case dtAllTicks:
                withDate = true;
                break;
        }
        prevDay = day;
        out.push_back({Format(timeFmt, v), withDate ? Format(dateFmt, v) : std::string()});
    }
    return out;
}

}  // namespace kro::DUreza
