// Scanners that read a number out of a text at a moving 1-based position.
//
// Positions outside the text (below 1 or beyond the last character) hold no
// number: every scanner then returns 0 and leaves the position as it was,
// without touching memory outside the string.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>

#include "kro/numerics/Math1.h"

namespace kro::Math1 {

namespace {

// Texts longer than a 32-bit position can count are scanned as if they ended
// there, so that the returned position always fits.
std::int64_t usableLength(const std::string& text) {
    return std::min<std::int64_t>(static_cast<std::int64_t>(text.size()),
                                  std::numeric_limits<std::int32_t>::max() - 1);
}

// ASCII-only upper case: the scanners must not depend on the C locale.
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

std::int32_t scanInteger(const std::string& text, std::int32_t& pos, std::uint32_t base,
                         bool allowSign) {
    const std::int64_t len = usableLength(text);
    std::int64_t p = pos;
    if (p < 1 || p > len) return 0;
    // Blanks are skipped only up to the last character: a single blank at the
    // end stays where it is.
    while (p < len && text[p - 1] == ' ') ++p;
    bool negative = false;
    if (allowSign) {
        if (text[p - 1] == '-') {
            negative = true;
            ++p;
        } else if (text[p - 1] == '+') {
            ++p;
        }
    }
    // 32-bit arithmetic that wraps on overflow, done unsigned to stay defined.
    std::uint32_t value = 0;
    while (p <= len) {
        const int d = digitValue(upper(text[p - 1]));
        if (static_cast<std::uint32_t>(d) >= base) break;
        value = value * base + static_cast<std::uint32_t>(d);
        ++p;
    }
    pos = static_cast<std::int32_t>(p);
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

// Powers of ten that a 64-bit extended mantissa holds exactly (5^27 < 2^64).
constexpr int kMaxExactPow10 = 27;
constexpr auto kPow10 = [] {
    struct Table {
        long double v[kMaxExactPow10 + 1];
    } t{};
    long double p = 1.0L;
    for (int i = 0; i <= kMaxExactPow10; ++i, p *= 10.0L) t.v[i] = p;
    return t;
}();

// The exponent text of a number stops growing once its value passes this
// bound; later exponent digits are consumed but ignored. Any exponent beyond
// it overflows or underflows an extended value anyway.
constexpr std::int64_t kExponentTextLimit = 4200;

enum State { sStart = 1, sSign, sInt, sSep, sFrac, sE, sExpSign, sExp, sEnd, sError };

}  // namespace

std::int32_t ScanBin(const std::string& text, std::int32_t& pos) {
    return scanInteger(text, pos, 2, false);
}
std::int32_t ScanOctal(const std::string& text, std::int32_t& pos) {
    return scanInteger(text, pos, 8, false);
}
std::int32_t ScanHex(const std::string& text, std::int32_t& pos) {
    return scanInteger(text, pos, 16, false);
}
std::int32_t ScanDecimal(const std::string& text, std::int32_t& pos) {
    return scanInteger(text, pos, 10, true);
}

long double ScanFPNum(const std::string& text, bool expAllowed, std::int32_t decSep,
                      std::int32_t& pos) {
    const std::int64_t len = usableLength(text);
    const bool pointIsSep = decSep == 1 || decSep == 3;
    const bool commaIsSep = decSep == 2 || decSep == 3;

    // The value is gathered while scanning: up to 19 significant digits in an
    // integer, the decimal scale, and the exponent as far as it is appended.
    std::uint64_t mantissa = 0;
    int sigDigits = 0;
    bool droppedNonZero = false;  // a digit beyond the 19th was not 0
    std::int64_t scale = 0;       // power of ten applied to the mantissa
    bool anyMantissaDigit = false;
    bool negative = false;
    std::int64_t mantissaFirst = 0;  // 1-based range of the mantissa characters
    std::int64_t mantissaLast = 0;
    std::int64_t ePos = 0;
    std::int64_t exponent = 0;  // value of the appended exponent text
    bool exponentCapped = false;
    bool exponentNegative = false;
    std::int64_t fractionDigits = 0;

    auto addMantissaDigit = [&](int d, bool fraction) {
        anyMantissaDigit = true;
        if (fraction) ++fractionDigits;
        if (mantissa == 0 && d == 0) {
            if (fraction) --scale;  // leading zero: only shifts the scale
            return;
        }
        if (sigDigits < 19) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(d);
            ++sigDigits;
            if (fraction) --scale;
        } else {
            if (d != 0) droppedNonZero = true;
            if (!fraction) ++scale;
        }
    };
    auto addExponentDigit = [&](int d) {
        if (exponentCapped) return;
        const std::int64_t next = exponent * 10 + d;
        if (next > kExponentTextLimit)
            exponentCapped = true;
        else
            exponent = next;
    };

    std::int64_t p = pos;
    State state = sStart;
    while (state != sEnd && state != sError) {
        // Outside the text the scanner sees "Z", which ends or breaks any number.
        const char c = (p >= 1 && p <= len) ? upper(text[p - 1]) : 'Z';
        ++p;
        const bool isSep = (c == '.' && pointIsSep) || (c == ',' && commaIsSep);
        const bool isDigit = c >= '0' && c <= '9';
        const bool isSign = c == '+' || c == '-';
        const bool isBlank = c == ' ';
        const bool isE = c == 'E';
        switch (state) {
            case sStart:
                state = isSep ? sSep : isDigit ? sInt : isSign ? sSign : isBlank ? sStart : sError;
                break;
            case sSign:
                state = isSep ? sSep : isDigit ? sInt : sError;
                break;
            case sInt:
                state = isSep ? sSep : isDigit ? sInt : isE ? (expAllowed ? sE : sEnd) : sEnd;
                break;
            case sSep:
            case sFrac:
                state = isSep ? sError : isDigit ? sFrac : isE ? (expAllowed ? sE : sEnd) : sEnd;
                break;
            case sE:
                state = isDigit ? sExp : isSign ? sExpSign : sError;
                break;
            case sExpSign:
                state = isDigit ? sExp : sError;
                break;
            case sExp:
                state = isDigit ? sExp : sEnd;
                break;
            default:
                state = sError;
                break;
        }
        switch (state) {
            case sSign:
                negative = c == '-';
                break;
            case sInt:
            case sFrac:
            case sSep:
                if (mantissaFirst == 0) mantissaFirst = p - 1;
                mantissaLast = p - 1;
                if (isDigit) addMantissaDigit(c - '0', state == sFrac);
                break;
            case sE:
                ePos = p - 1;
                break;
            case sExpSign:
                exponentNegative = c == '-';
                break;
            case sExp:
                addExponentDigit(c - '0');
                break;
            default:
                break;
        }
    }
    --p;  // back onto the character that ended the number or broke it

    if (state == sError) {
        pos = static_cast<std::int32_t>(p);
        return 0.0L;
    }
    if (!anyMantissaDigit && ePos != 0) {
        // A separator followed by an exponent (".E5") is no number: report it
        // like any other scan error, at the "E".
        pos = static_cast<std::int32_t>(ePos);
        return 0.0L;
    }
    pos = static_cast<std::int32_t>(p);

    const std::int64_t exp10 = exponentNegative ? -exponent : exponent;
    long double value;
    const std::int64_t e = scale + exp10;
    if (mantissa == 0) {
        value = 0.0L;
    } else if (!droppedNonZero && e >= -kMaxExactPow10 && e <= kMaxExactPow10) {
        // Mantissa and power of ten are both exact in extended precision, so a
        // single multiplication or division rounds correctly.
        const long double m = static_cast<long double>(mantissa);
        value = e >= 0 ? m * kPow10.v[e] : m / kPow10.v[-e];
    } else {
        // Long mantissas and large exponents: hand a canonical text to the C
        // library. It has no decimal point (the digits form an integer and
        // the exponent is shifted), so the locale's separator cannot matter.
        std::string canonical;
        canonical.reserve(static_cast<std::size_t>(mantissaLast - mantissaFirst + 24));
        for (std::int64_t i = mantissaFirst; i <= mantissaLast; ++i) {
            const char d = text[i - 1];
            if (d >= '0' && d <= '9') canonical.push_back(d);
        }
        canonical.push_back('e');
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, exp10 - fractionDigits);
        canonical.append(buf, r.ptr);
        value = std::strtold(canonical.c_str(), nullptr);
    }
    if (negative) value = -value;
    return std::clamp(value, -MaxDouble, MaxDouble);
}

}  // namespace kro::Math1
