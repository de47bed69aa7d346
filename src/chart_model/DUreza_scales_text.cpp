// Tick label texts: the chart's number layout, user texts, inscriptions, the
// decimal places chosen from the range, and time-of-day labels.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kro/chart_model/DUrezaScales.h"
#include "kro/runtime/TextFile.h"
#include "runtime/DecimalDigits.h"

namespace kro::DUreza {

namespace {

constexpr std::size_t kMaxLabelLen = 14;
constexpr std::int32_t kMaxFieldWidth = 255;
constexpr std::int32_t kMaxDecimals = 60;

std::string Cut(std::string s, std::size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

// Rounding noise of the tick arithmetic: a value this small against the
// range is an exact zero that missed.
bool Negligible(long double t, long double lo, long double hi) {
    const long double r = hi - lo;
    if (r == 0) return t == 0;
    return std::fabs(t / r) < 1e-14L;
}

std::string TwoDigits(long long v) {
    std::string s = std::to_string(v);
    if (s.size() < 2) s.insert(0, 1, '0');
    return s;
}

// Fixed notation rounded half away from zero on the exact binary value, as
// the library's other number texts are (0.125 with 2 decimals is "0.13",
// -0.5 with none is "-1"); a value that rounds to zero has no sign.
std::string FixedLabel(double v, std::int32_t width, std::int32_t decimals) {
    if (!std::isfinite(v)) return platform::Str(static_cast<long double>(v), width, decimals);
    std::string digits = platform::detail::roundToPlace(std::fabs(v), -decimals);
    if (digits.size() <= static_cast<std::size_t>(decimals))
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string s = (v < 0 && !zero) ? "-" : "";
    s += digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    if (decimals > 0) s += '.' + digits.substr(digits.size() - static_cast<std::size_t>(decimals));
    if (width > 0 && s.size() < static_cast<std::size_t>(width))
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

// Exponent notation in the classic layout " d.dddE+xxxx" (sign slot, one
// digit, Width - 9 decimals from 1 to 17, four exponent digits), padded to
// width, with the mantissa rounded half away from zero on the exact binary
// value like the fixed labels (125000 with one decimal is 1.3E+05).
std::string ExponentLayout(double v, std::int32_t width) {
    const std::int32_t decimals = std::clamp(width - 9, 1, 17);
    std::string digits(static_cast<std::size_t>(decimals) + 1, '0');
    std::int64_t exponent = 0;
    if (v != 0) {
        exponent = platform::detail::decimalDigits(std::fabs(v), platform::detail::kQuickPrecision)
                       .exponent;
        digits = platform::detail::roundToPlace(std::fabs(v), exponent - decimals);
        // Rounding up to the next power of ten (9.96 to 10.0) moves the point.
        if (digits.size() > static_cast<std::size_t>(decimals) + 1) {
            digits.pop_back();
            ++exponent;
        }
    }
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string s(1, v < 0 && !zero ? '-' : ' ');
    s += digits[0];
    s += '.';
    s += digits.substr(1);
    s += exponent < 0 ? "E-" : "E+";
    std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
    if (e.size() < 4) e.insert(0, 4 - e.size(), '0');
    s += e;
    if (s.size() < static_cast<std::size_t>(std::max(width, 0)))
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

}  // namespace

std::string RCSpecStrf(double Value, std::int32_t Width, std::int32_t DecPlaces) {
    // A label is a short string: no field is wider than 255 characters, and
    // no number shows more decimals than the library's other number texts.
    Width = std::clamp(Width, -kMaxFieldWidth, kMaxFieldWidth);
    DecPlaces = std::min(DecPlaces, kMaxDecimals);
    if (DecPlaces != -1) return FixedLabel(Value, Width, std::max(DecPlaces, 0));
    if (!std::isfinite(Value)) return platform::Str(static_cast<long double>(Value), Width + 2, -1);
    std::string s = ExponentLayout(Value, Width + 2);
    const std::size_t e = s.find('E');
    // NaN and infinities have no exponent to shorten.
    if (e == std::string::npos || s.size() < e + 6) return s;
    const std::size_t digits = e + 2;  // after "E" and the exponent's sign
    if (s.size() - digits != 4) return s;
    const bool small = s[digits] == '0' && s[digits + 1] == '0';
    s.erase(digits, 2);
    // An exponent that needs more than two digits cannot be shown in the
    // label's layout: the whole field says so instead of a wrong number.
    if (!small) s.assign(s.size(), '*');
    return s;
}

std::string ExtractUserText(const std::string& Text, std::int32_t Index) {
    std::size_t begin = 0;
    for (std::int32_t k = 1; k < Index; ++k) {
        const std::size_t bar = Text.find('|', begin);
        if (bar == std::string::npos) break;  // past the last: the last one
        begin = bar + 1;
    }
    const std::size_t end = Text.find('|', begin);
    return Text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::string AddScaleInscription(const std::string& Lbl, const InscriptStr& Inscript) {
    if (Lbl.empty()) return Lbl;
    const std::size_t amp = Inscript.find('&');
    if (amp == std::string::npos) return Inscript + Lbl;
    return Inscript.substr(0, amp) + Lbl + Inscript.substr(amp + 1);
}

std::int32_t LinearDecPlaces(std::int32_t decPlace, long double lo, long double hi) {
    if (decPlace != -2 && decPlace != -3) return decPlace;
    const long double r = std::fabs(hi - lo);
    if (!(r > 0.0001L && r < 1e6L)) return -1;  // also a window that is not a number
    if (r >= 100) return 0;
    return 2 - static_cast<std::int32_t>(std::nearbyint(std::log(static_cast<double>(r)) / 2.5));
}

std::int32_t LogDecPlaces(std::int32_t decPlace, long double lo, long double hi) {
    if (decPlace != -2 && decPlace != -3) return decPlace;
    const long double l = std::min(lo, hi), h = std::max(lo, hi);
    if (!(h - l > 0.0001L && h - l < 1e6L) || !(l > 0)) return -1;
    if (l >= 1) return 0;
    // A lower end of 1e-100 would ask for 101 decimals; no label shows more
    // than the 12 that DecPlace allows.
    return std::min<std::int32_t>(12, 1 - static_cast<std::int32_t>(std::nearbyint(
                                              std::log(static_cast<double>(l)) / std::log(10.0))));
}

std::string NumericTickLabel(long double t, long double lo, long double hi, std::int32_t d) {
    std::string s;
    if (!Negligible(t, lo, hi))
        s = RCSpecStrf(static_cast<double>(t), 1, d);
    else if (std::fabs(hi - lo) <= 100000)
        s = RCSpecStrf(0, 1, d);
    else
        s = d != 0 ? "0.0" : "0";
    // Labels are cut to 14 characters. Decimals that do not fit are rounded
    // away rather than cut (a cut shows binary noise: 123456.7 as
    // "123456.6999999"), but a cut through the point or the whole digits
    // would show another number (1e15 as "10000000000000"): such a label is
    // written with an exponent.
    if (s.size() > kMaxLabelLen && d >= 0) {
        const std::size_t point = s.find('.');
        if (point == std::string::npos || point + 1 >= kMaxLabelLen)
            s = RCSpecStrf(static_cast<double>(t), 1, -1);
        else if (!Negligible(t, lo, hi))
            s = RCSpecStrf(static_cast<double>(t), 1,
                           static_cast<std::int32_t>(kMaxLabelLen - point - 1));
    }
    return Cut(std::move(s), kMaxLabelLen);
}

std::string LogTickLabel(long double t, long double lo, long double hi, std::int32_t d) {
    if (d >= 0 || d < -1) {
        const std::string fixed = RCSpecStrf(static_cast<double>(t), 1, d);
        const bool showsZero = fixed.find_first_of("123456789") == std::string::npos;
        if (fixed.size() <= kMaxLabelLen && !(showsZero && t != 0)) return fixed;
        return Cut(RCSpecStrf(static_cast<double>(t), 1, -1), kMaxLabelLen);
    }
    // Exponent labels: a decade is never zero, so the linear axes' rule that
    // treats values tiny against the range as a missed zero does not apply.
    (void)lo, (void)hi;
    return Cut(RCSpecStrf(static_cast<double>(t), 1, -1), kMaxLabelLen);
}

std::string TimeTickLabel(long double seconds, long double lo, long double hi, bool subSecond,
                          char timeSep) {
    if (Negligible(seconds, lo, hi)) seconds = 0;
    const long double a = std::fabs(seconds);
    // Whole milliseconds (or seconds) first, so that 59.9996 s shows as
    // 00:01:00.000 and never as 00:00:60.000.
    const long double unit = subSecond ? 1000.0L : 1.0L;
    const long double scaled = a * unit;
    std::string s(1, ' ');
    long long minutes = 0, secs = 0, millis = 0;
    std::string hoursText;
    if (scaled < 9.0e15L) {
        const long long n = std::llround(scaled);
        const long long totalSec = subSecond ? n / 1000 : n;
        if (seconds < 0 && n != 0) s[0] = '-';
        minutes = totalSec / 60 % 60, secs = totalSec % 60;
        millis = n % 1000;
        hoursText = TwoDigits(totalSec / 3600);
    } else if (scaled < 0x1p128L) {
        // Beyond the 64-bit range the hours of a huge window still differ
        // from tick to tick. The rounded count is a whole number that 128
        // bits hold exactly, so every field comes out exact and they agree.
        __extension__ using U128 = unsigned __int128;
        const U128 n = static_cast<U128>(std::round(scaled));
        const U128 u = subSecond ? 1000 : 1;
        if (seconds < 0) s[0] = '-';
        millis = static_cast<long long>(n % u);
        const U128 totalSec = n / u;
        secs = static_cast<long long>(totalSec % 60);
        minutes = static_cast<long long>(totalSec / 60 % 60);
        for (U128 h = totalSec / 3600; h != 0 || hoursText.empty(); h /= 10)
            hoursText.insert(hoursText.begin(), static_cast<char>('0' + static_cast<int>(h % 10)));
        if (hoursText.size() < 2) hoursText.insert(0, 1, '0');
    } else if (std::isfinite(scaled)) {
        // Past 2^128 the count itself is only as exact as its 64-bit
        // mantissa. The fields come from it by exact remainders, so each
        // stays in its range; the hours are the nearest whole number the
        // division gives.
        const long double n = std::round(scaled);
        const long double rUnit = std::fmod(n, unit);
        const long double rMinute = std::fmod(n, 60 * unit);
        const long double rHour = std::fmod(n, 3600 * unit);
        if (seconds < 0) s[0] = '-';
        millis = static_cast<long long>(rUnit);
        secs = static_cast<long long>((rMinute - rUnit) / unit);
        minutes = static_cast<long long>((rHour - rMinute) / (60 * unit));
        const long double hours = std::round((n - rHour) / (3600 * unit));
        const int len = std::snprintf(nullptr, 0, "%.0Lf", hours);
        hoursText.assign(static_cast<std::size_t>(std::max(len, 0)) + 1, '\0');
        std::snprintf(hoursText.data(), hoursText.size(), "%.0Lf", hours);
        hoursText.pop_back();
    } else {
        hoursText = "**";  // no number: as the other labels show what has no text
    }
    s += hoursText;
    s += timeSep;
    s += TwoDigits(minutes);
    s += timeSep;
    s += TwoDigits(secs);
    if (subSecond) {
        std::string ms = std::to_string(millis);
        s += '.';
        s += std::string(3 - ms.size(), '0') + ms;
    }
    return s;
}

}  // namespace kro::DUreza
