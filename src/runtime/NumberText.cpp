/*
 * Parses integer and real number tokens with strict rules built on std::from_chars. ParseInteger
 * handles the sign and a '$' or 0x hex prefix itself, then checks the int64 range by hand on an
 * unsigned result. ParseReal first checks the token's shape with RealShape. It then strips the
 * sign before from_chars and applies it afterwards.
 */
#include "runtime/NumberText.h"

#include <charconv>
#include <limits>
#include <string>

namespace kro::platform::runtime {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the real-number grammar and reports where the exponent's sign is.
bool RealShape(std::string_view t, bool& negativeExponent) {
    // Accepts "5", "5.", ".5" and "-1.5e+3". Refuses ".", "1e", blanks, trailing characters and
    // words such as "inf" or "nan" that from_chars would otherwise read.
    std::size_t i = 0, n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t intDigits = 0, fracDigits = 0;
    while (i < n && IsDigit(t[i])) ++i, ++intDigits;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && IsDigit(t[i])) ++i, ++fracDigits;
    }
    // At least one digit is needed before or after the point.
    if (intDigits + fracDigits == 0) return false;
    negativeExponent = false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) negativeExponent = t[i++] == '-';
        std::size_t expDigits = 0;
        while (i < n && IsDigit(t[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == n;
}

template <typename F>
bool ParseRealT(std::string_view t, F& value) {
    bool negExp = false;
    if (!RealShape(t, negExp)) return false;
    bool negative = !t.empty() && t[0] == '-';
    // from_chars rejects a leading '+', so the sign is removed here and reapplied to the result.
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
    F v{};
    auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    // The exponent's sign decides which way the range was exceeded: "1e400" fails, while "1e-400"
    // gives zero.
    if (r.ec == std::errc::result_out_of_range) {
        if (!negExp) return false;  // overflow
        v = 0;                      // underflow: classic readers give zero
    } else if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
        return false;
    }
    value = negative ? -v : v;
    return true;
}

}  // namespace

bool ParseInteger(std::string_view t, std::int64_t& value) {
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (!t.empty() && t[0] == '$') {
        base = 16;
        t.remove_prefix(1);
    } else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    // A second sign after the prefix, as in "-$-1" or "+-5", is refused; so is an empty remainder
    // such as "$".
    if (t.empty() || t[0] == '+' || t[0] == '-') return false;
    std::uint64_t u = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), u, base);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
    constexpr auto maxPos = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        // Only a negative value may reach one past int64 max. "-9223372036854775808" maps straight
        // to the minimum, because negating that magnitude as int64 would overflow.
        if (u > maxPos + 1) return false;
        value = u == maxPos + 1 ? std::numeric_limits<std::int64_t>::min()
                                : -static_cast<std::int64_t>(u);
    } else {
        // "$FFFFFFFFFFFFFFFF" is refused here rather than wrapping to -1.
        if (u > maxPos) return false;
        value = static_cast<std::int64_t>(u);
    }
    return true;
}

bool ParseReal(std::string_view t, double& value) {
    return ParseRealT(t, value);
}
bool ParseReal(std::string_view t, long double& value) {
    return ParseRealT(t, value);
}

}  // namespace kro::platform::runtime
