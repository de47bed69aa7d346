#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "kro/datastruct/StringL.h"
#include "runtime/DecimalDigits.h"

namespace kro::StringL {

namespace {

using kro::platform::detail::decimalDigits;
using kro::platform::detail::kQuickPrecision;
using kro::platform::detail::roundToPlace;

// Number texts are short strings; the clamp also keeps absurd arguments from
// asking for gigabytes.
constexpr std::int32_t kMaxField = 255;

std::string rightJustify(std::string text, std::int32_t width) {
    if (static_cast<std::int32_t>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string nonFinite(double x, std::int32_t width) {
    return rightJustify(std::isnan(x) ? "NaN" : (x > 0 ? "Inf" : "-Inf"), width);
}

// The texts are built from exact decimal digits rather than with printf:
// printf takes the decimal point from the C locale (which a GUI host may
// switch to a comma) and rounds exact midpoints to even, while number texts
// round half away from zero (0.125 -> "0.13").

std::string fixedText(double x, std::int32_t width, std::int32_t decimals) {
    if (!std::isfinite(x)) return nonFinite(x, width);
    std::string n = roundToPlace(std::fabs(x), -decimals);
    const auto dec = static_cast<std::size_t>(decimals);
    if (n.size() < dec + 1) n.insert(0, dec + 1 - n.size(), '0');
    if (dec > 0) n.insert(n.size() - dec, 1, '.');
    if (x < 0) n.insert(n.begin(), '-');  // -0.0 is not below zero: no "-0.0"
    return rightJustify(std::move(n), width);
}

// " d.dddE+xxxx": a sign slot, one digit, width - 9 decimals (at least 1),
// a four-digit exponent.
std::string exponentText(double x, std::int32_t width) {
    if (!std::isfinite(x)) return nonFinite(x, width);
    const std::int64_t count = std::max(width - 9, 1) + 1;  // significant digits
    const double a = std::fabs(x);
    std::string digits;
    std::int64_t exponent = 0;
    if (a == 0.0) {
        digits.assign(static_cast<std::size_t>(count), '0');
    } else {
        exponent = decimalDigits(a, kQuickPrecision).exponent;
        digits = roundToPlace(a, exponent - count + 1);
        if (static_cast<std::int64_t>(digits.size()) > count) {  // 9.99 -> 10.0
            digits.pop_back();
            ++exponent;
        }
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(count) + 10);
    text += x < 0 ? '-' : ' ';
    text += digits[0];
    text += '.';
    text.append(digits, 1, std::string::npos);
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    const std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
    if (e.size() < 4) text.append(4 - e.size(), '0');
    text += e;
    return rightJustify(std::move(text), width);
}

}  // namespace

std::string strff(double X, std::int32_t Width, std::int32_t Decimals) {
    Width = std::clamp(Width, 0, kMaxField);
    if (Decimals >= 0) return fixedText(X, Width, std::min(Decimals, kMaxField));
    if (Decimals != -2) return exponentText(X, Width);
    std::string text = exponentText(X, Width + 2);
    const std::size_t e = text.rfind('E');
    // Only the "E+dddd" form is shortened; NaN and Inf stay as they are.
    if (e == std::string::npos || text.size() - e != 6) return text;
    const bool fits = text[e + 2] == '0' && text[e + 3] == '0';
    text.erase(e + 2, 2);
    if (!fits) text.assign(text.size(), '*');
    return text;
}

std::string FormatData(double X, std::int32_t Width, std::int32_t Decimals) {
    struct Range {
        double low, high;
    };
    static constexpr Range kFixed[] = {
        {1.0, 999999999.0}, {0.1, 9999999.9},    {0.01, 999999.99},
        {0.001, 99999.999}, {0.0001, 9999.9999}, {1e-5, 999.99999},
        {1e-6, 99.999999},  {1e-7, 9.9999999},   {1e-8, 0.99999999},
    };
    Width = std::clamp(Width, 0, kMaxField);
    if (Decimals >= 0 && Decimals <= 8) {
        const double a = std::fabs(X);
        const Range& r = kFixed[Decimals];
        if (X == 0 || (a >= r.low && a <= r.high)) return strff(X, Width, Decimals);
    }
    return strff(X, Width + 6, -2);
}

}  // namespace kro::StringL
