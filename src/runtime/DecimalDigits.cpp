#include "runtime/DecimalDigits.h"

#include <charconv>

namespace kro::platform::detail {

Digits decimalDigits(double a, int precision) {
    Digits d;
    if (a == 0.0) {
        // Not `= "0"`: GCC 12 warns falsely (-Wrestrict) on that assignment
        // in optimised builds.
        d.digits.push_back('0');
        return d;
    }
    char buf[kExactPrecision + 30];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, precision);
    const char* ePos = r.ptr - 1;  // back onto the "e" of "d.ddd...e+dd"
    while (*ePos != 'e') --ePos;
    const char* expFirst = ePos + 1;
    if (*expFirst == '+') ++expFirst;
    std::from_chars(expFirst, r.ptr, d.exponent);
    d.digits.push_back(buf[0]);
    d.digits.append(static_cast<const char*>(buf + 2), ePos);
    return d;
}

// Rounds the digits to whole units of 10^place, half away from zero; returns
// the decimal digits of that number ("0" when it rounds to nothing).
std::string roundDigits(const Digits& d, std::int64_t place) {
    if (d.digits == "0") return "0";
    const std::int64_t keep = d.exponent - place + 1;  // digits at or above the place
    if (keep <= 0) return (keep == 0 && d.digits[0] >= '5') ? "1" : "0";
    const auto k = static_cast<std::size_t>(keep);
    std::string n = d.digits.substr(0, k);
    if (n.size() < k) n.append(k - n.size(), '0');
    if (d.digits.size() > k && d.digits[k] >= '5') {
        std::size_t i = k;
        while (i > 0 && n[i - 1] == '9') n[--i] = '0';
        if (i == 0)
            n.insert(n.begin(), '1');
        else
            ++n[i - 1];
    }
    return n;
}

// |x| rounded to whole units of 10^place, half away from zero on the exact
// binary value (so 0.125 shows as 0.13 and 2.5 as 3). Forty-one correctly
// rounded digits decide almost every case; only when the digits beyond the
// place read exactly "5000..." can that rounding have hidden which side of
// the half the value lies on (or whether it is an exact half), and the exact
// expansion decides.
std::string roundToPlace(double a, std::int64_t place) {
    const Digits quick = decimalDigits(a, kQuickPrecision);
    const std::int64_t keep = quick.exponent - place + 1;
    if (keep < static_cast<std::int64_t>(quick.digits.size())) {
        if (keep < 0) return "0";
        const auto tail = quick.digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1);
        const bool maybeHalf =
            quick.digits[static_cast<std::size_t>(keep)] == '5' && tail == std::string::npos;
        if (!maybeHalf) return roundDigits(quick, place);
    }
    return roundDigits(decimalDigits(a, kExactPrecision), place);
}

}  // namespace kro::platform::detail
