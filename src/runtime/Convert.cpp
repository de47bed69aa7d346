/*
 * Converts text to numbers in three styles, all built on runtime::ParseReal and
 * runtime::ParseInteger. The Try functions trim both ends and report success, and the StrTo
 * functions throw EConvertError when they fail. The Val overloads skip only leading spaces and set
 * Code to 0 on success, or otherwise to the 1-based position of the offending character. RealStop
 * and IntStop are consulted only after a parse has failed, to find that position, and each 32-bit
 * result is parsed as 64-bit first and then range-checked.
 */
#include "kro/runtime/Convert.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "runtime/NumberText.h"

namespace kro::platform {

namespace {

// Any byte at or below the space character counts as blank here, control characters included,
// while SkipLeading drops only spaces.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

bool Digit(char c, int base) {
    if (c >= '0' && c <= '9') return true;
    if (base != 16) return false;
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Index of the first character that cannot continue a number of the given
// shape; t.size() when the whole text has the shape.
std::size_t RealStop(std::string_view t) {
    std::size_t i = 0, n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && Digit(t[i], 10)) ++i, ++digits;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && Digit(t[i], 10)) ++i, ++digits;
    }
    // Without a mantissa digit the exponent letter is never examined, so "-.e" stops at the "e".
    if (digits == 0) return i;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t e = 0;
        while (i < n && Digit(t[i], 10)) ++i, ++e;
        if (e == 0) return i;
    }
    return i;
}

std::size_t IntStop(std::string_view t) {
    std::size_t i = 0, n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    int base = 10;
    if (i < n && t[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 2 < n && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    while (i < n && Digit(t[i], base)) ++i;
    return i;
}

std::string_view SkipLeading(const std::string& s) {
    std::string_view t(s);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    return t;
}

template <typename F>
void ValReal(const std::string& S, F& Value, std::int32_t& Code) {
    std::string_view t = SkipLeading(S);
    // offset counts the skipped spaces so that Code indexes S rather than t.
    std::size_t offset = S.size() - t.size();
    Value = 0;
    if (runtime::ParseReal(t, Value)) {
        Code = 0;
        return;
    }
    Value = 0;
    std::size_t stop = RealStop(t);
    // A text that has the shape but no value (out of range, or cut short):
    // point at its last character.
    if (stop == t.size() && !t.empty()) stop = t.size() - 1;
    // Worked example: if "  12a" fails to parse, t is "12a", offset 2 and RealStop 2, so Code is 2
    // + 2 + 1 = 5, the position of "a" in S.
    Code = static_cast<std::int32_t>(offset + stop + 1);
}

}  // namespace

bool TryStrToFloat(const std::string& S, double& Value) {
    double v = 0;
    if (!runtime::ParseReal(Trim(S), v)) return false;
    Value = v;
    return true;
}

bool TryStrToFloat(const std::string& S, long double& Value) {
    long double v = 0;
    if (!runtime::ParseReal(Trim(S), v)) return false;
    Value = v;
    return true;
}

bool TryStrToInt64(const std::string& S, std::int64_t& Value) {
    std::int64_t v = 0;
    if (!runtime::ParseInteger(Trim(S), v)) return false;
    Value = v;
    return true;
}

bool TryStrToInt(const std::string& S, std::int32_t& Value) {
    // Parsing into 64 bits lets a value such as 3000000000 fail the range test instead of
    // wrapping.
    std::int64_t v = 0;
    if (!TryStrToInt64(S, v) || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return false;
    Value = static_cast<std::int32_t>(v);
    return true;
}

double StrToFloat(const std::string& S) {
    double v = 0;
    if (!TryStrToFloat(S, v))
        throw EConvertError("'" + S + "' is not a valid floating point value");
    return v;
}

std::int32_t StrToInt(const std::string& S) {
    std::int32_t v = 0;
    if (!TryStrToInt(S, v)) throw EConvertError("'" + S + "' is not a valid integer value");
    return v;
}

void Val(const std::string& S, long double& Value, std::int32_t& Code) {
    ValReal(S, Value, Code);
}
void Val(const std::string& S, double& Value, std::int32_t& Code) {
    ValReal(S, Value, Code);
}

void Val(const std::string& S, std::int32_t& Value, std::int32_t& Code) {
    std::string_view t = SkipLeading(S);
    std::size_t offset = S.size() - t.size();
    Value = 0;
    std::int64_t v = 0;
    if (runtime::ParseInteger(t, v) && v >= std::numeric_limits<std::int32_t>::min() &&
        v <= std::numeric_limits<std::int32_t>::max()) {
        Value = static_cast<std::int32_t>(v);
        Code = 0;
        return;
    }
    // Worked example: for "  $1G", IntStop reads "$" as hex and stops at 2, so Code is 2 + 2 + 1 =
    // 5, the "G".
    std::size_t stop = IntStop(t);
    // A well-formed number that does not fit: point at its last digit.
    if (stop == t.size() && !t.empty()) stop = t.size() - 1;
    // For "2147483648" with no spaces, stop becomes 9 and Code 10, its last digit.
    Code = static_cast<std::int32_t>(offset + stop + 1);
}

}  // namespace kro::platform
