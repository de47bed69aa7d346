// Number-to-text formatting with kro's own layouts: fixed point in a field,
// exponent notation with a blank sign slot and a four-digit exponent, the
// two-digit-exponent field that overflows into asterisks, and a normalised
// exponent form with the mantissa below 1. The C library's printf differs in
// exactly these details (and depends on the locale), so nothing here uses it.
#include <charconv>
#include <cmath>

#include "kro/numerics/Math1.h"
#include "runtime/DecimalDigits.h"

namespace kro::Math1 {

namespace {

using kro::platform::detail::decimalDigits;
using kro::platform::detail::Digits;
using kro::platform::detail::kQuickPrecision;
using kro::platform::detail::roundToPlace;

std::string rightJustify(std::string s, std::int64_t width) {
    if (width > static_cast<std::int64_t>(s.size()))
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

std::string nonFinite(double x) {
    return std::isnan(x) ? "NaN" : (x < 0 ? "-Inf" : "Inf");
}

std::string fixedPoint(double x, std::int64_t decimals) {
    std::string n = roundToPlace(std::fabs(x), -decimals);
    const auto dec = static_cast<std::size_t>(decimals);
    if (n.size() < dec + 1) n.insert(0, dec + 1 - n.size(), '0');
    if (dec > 0) n.insert(n.size() - dec, 1, '.');
    if (x < 0) n.insert(n.begin(), '-');
    return n;
}

// Exactly `count` significant digits of |x| and the decimal exponent of the
// first one; zero gives count zeros and exponent 0.
Digits significant(double x, std::int64_t count) {
    const Digits d = decimalDigits(std::fabs(x), kQuickPrecision);
    Digits r;
    if (d.digits == "0") {
        r.digits.assign(static_cast<std::size_t>(count), '0');
        return r;
    }
    r.digits = roundToPlace(std::fabs(x), d.exponent - count + 1);
    r.exponent = d.exponent;
    if (static_cast<std::int64_t>(r.digits.size()) > count) {  // 9.99 -> 10.0
        r.digits.pop_back();
        ++r.exponent;
    }
    return r;
}

// " d.dddE+dddd" with the given number of decimals (at least 1): the sign slot
// holds a blank or "-", the exponent always has a sign and four digits.
std::string exponentForm(double x, std::int64_t decimals) {
    const Digits r = significant(x, decimals + 1);
    std::string s;
    s.reserve(static_cast<std::size_t>(decimals) + 10);
    s.push_back(x < 0 ? '-' : ' ');
    s.push_back(r.digits[0]);
    s.push_back('.');
    s.append(r.digits, 1, std::string::npos);
    s.push_back('E');
    s.push_back(r.exponent < 0 ? '-' : '+');
    const std::string e = std::to_string(r.exponent < 0 ? -r.exponent : r.exponent);
    if (e.size() < 4) s.append(4 - e.size(), '0');
    s += e;
    return s;
}

}  // namespace

std::string strf(double x, std::int32_t width, std::int32_t decimals) {
    // 64-bit arithmetic: width + 2 must not overflow for the largest widths.
    const std::int64_t w = width;
    if (!std::isfinite(x)) return rightJustify(nonFinite(x), w);
    if (decimals >= 0) return rightJustify(fixedPoint(x, decimals), w);
    if (decimals != -2) return exponentForm(x, std::max<std::int64_t>(w - 9, 1));

    // Two-digit exponent: lay the number out two characters wider, then drop
    // the two leading exponent digits. When they are not "00" the exponent
    // does not fit and the whole field turns into asterisks.
    std::string s = exponentForm(x, std::max<std::int64_t>(w + 2 - 9, 1));
    const std::size_t lead = s.size() - 4;
    const bool fits = s[lead] == '0' && s[lead + 1] == '0';
    s.erase(lead, 2);
    if (!fits) s.assign(s.size(), '*');
    return s;
}

std::string MakeEFormat(double x, std::int32_t width, std::int32_t sigDigits) {
    const std::int32_t digits = std::clamp(sigDigits, 2, 15);
    const std::int32_t w = std::clamp(width, 8, 40);
    if (!std::isfinite(x)) return rightJustify(nonFinite(x), w);

    const Digits r = significant(x, digits);
    std::string s;
    s.push_back(x < 0 ? '-' : ' ');
    s += "0.";
    s += r.digits;
    s.push_back('E');
    // The point moves one place left, so the exponent grows by one. The full
    // exponent is used: a value such as 1E150 shows as 0.1E+151 rather than
    // as a wrong two-digit exponent.
    const std::int64_t e = x == 0.0 ? 0 : r.exponent + 1;
    s.push_back(e < 0 ? '-' : '+');
    const std::string ed = std::to_string(e < 0 ? -e : e);
    if (ed.size() < 2) s.push_back('0');
    s += ed;
    return rightJustify(std::move(s), w);
}

// ---- integer formatting -----------------------------------------------------

namespace {

std::string powerOfTwoDigits(std::int32_t value, std::uint8_t digits, int bitsPerDigit,
                             std::uint8_t maxDigits) {
    const int n = std::clamp<int>(digits, 1, maxDigits);
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint32_t mask = (1u << bitsPerDigit) - 1u;
    std::string s(static_cast<std::size_t>(n), '0');
    for (int i = 0; i < n; ++i) {
        const int shift = i * bitsPerDigit;
        const std::uint32_t d = shift < 32 ? (bits >> shift) & mask : 0u;
        s[static_cast<std::size_t>(n - 1 - i)] = "0123456789ABCDEF"[d];
    }
    return s;
}

}  // namespace

std::string Hex(std::int32_t value, std::uint8_t digits) {
    return powerOfTwoDigits(value, digits, 4, 8);
}
std::string Octal(std::int32_t value, std::uint8_t digits) {
    // Eight octal digits at most, i.e. the low 24 bits.
    return powerOfTwoDigits(value, digits, 3, 8);
}
std::string Bin(std::int32_t value, std::uint8_t digits) {
    return powerOfTwoDigits(value, digits, 1, 32);
}

std::string Decimal(std::int32_t value, std::uint8_t digits) {
    const int n = digits == 0 ? 1 : digits;
    // The magnitude is taken unsigned: negating INT32_MIN in 32-bit signed
    // arithmetic would overflow.
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    std::string s(static_cast<std::size_t>(n), '0');
    for (int i = n - 1; i >= 0 && magnitude != 0; --i) {
        s[static_cast<std::size_t>(i)] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (value < 0) s.insert(s.begin(), '-');
    return s;
}

}  // namespace kro::Math1
