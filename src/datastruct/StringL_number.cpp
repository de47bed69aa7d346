#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kro/datastruct/StringL.h"

namespace kro::StringL {

namespace {

// Number texts are short strings; the clamp also keeps absurd arguments from
// asking for gigabytes.
constexpr std::int32_t kMaxField = 255;

std::string rightJustify(std::string text, std::int32_t width) {
    if (static_cast<std::int32_t>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string nonFinite(double x, std::int32_t width) {
    return rightJustify(std::isnan(x) ? "Nan" : (x > 0 ? "+Inf" : "-Inf"), width);
}

// Number texts round half away from zero (0.125 -> "0.13"), while printf
// rounds a value that lies exactly on the midpoint to even ("0.12"). Such a
// value has a terminating decimal expansion, which glibc prints exactly; when
// the digit behind the last kept one is a 5 followed by nothing but zeros,
// the value is moved one unit in the last place away from zero, which decides
// the tie and changes nothing else.
double breakTieAwayFromZero(double x, int kept, bool exponentForm) {
    constexpr int kLook = 25;
    const double a = std::fabs(x);
    const char* format = exponentForm ? "%.*E" : "%.*f";
    const int n = std::snprintf(nullptr, 0, format, kept + kLook, a);
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, kept + kLook, a);
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return x;
    const std::size_t at = point + 1 + static_cast<std::size_t>(kept);
    if (text[at] != '5') return x;
    for (int i = 1; i < kLook; ++i)
        if (text[at + static_cast<std::size_t>(i)] != '0') return x;
    return std::nextafter(x, x > 0 ? HUGE_VAL : -HUGE_VAL);
}

std::string fixedText(double x, std::int32_t width, std::int32_t decimals) {
    if (!std::isfinite(x)) return nonFinite(x, width);
    if (x == 0) x = 0;  // no "-0.00"
    x = breakTieAwayFromZero(x, decimals, false);
    const int n = std::snprintf(nullptr, 0, "%.*f", decimals, x);
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", decimals, x);
    text.resize(static_cast<std::size_t>(n));
    return rightJustify(std::move(text), width);
}

// " d.dddE+xxxx": a sign slot, one digit, width - 9 decimals (at least 1),
// a four-digit exponent. Beyond 17 decimals a double has nothing more to
// say, so the text is padded on the left instead.
std::string exponentText(double x, std::int32_t width) {
    if (!std::isfinite(x)) return nonFinite(x, width);
    if (x == 0) x = 0;
    const int decimals = std::clamp(width - 9, 1, 17);
    x = breakTieAwayFromZero(x, decimals, true);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", decimals, std::fabs(x));
    const std::string_view s(buf);
    const std::size_t e = s.find('E');
    const int exponent = std::atoi(buf + e + 1);
    std::string text;
    text += x < 0 ? '-' : ' ';
    text.append(s.substr(0, e));
    char expPart[16];
    std::snprintf(expPart, sizeof expPart, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
    text += expPart;
    return rightJustify(std::move(text), width);
}

}  // namespace

std::string strff(double X, std::int32_t Width, std::int32_t Decimals) {
    Width = std::clamp(Width, 0, kMaxField);
    if (Decimals >= 0) return fixedText(X, Width, std::min(Decimals, kMaxField));
    if (Decimals != -2) return exponentText(X, Width);
    std::string text = exponentText(X, Width + 2);
    const std::size_t e = text.rfind('E');
    // Only the "E+dddd" form is shortened; Nan and Inf stay as they are.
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
