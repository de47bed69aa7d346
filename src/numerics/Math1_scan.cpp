// Scanners that read a number out of a text at a moving 1-based position.
//
// Positions outside the text (below 1 or beyond the last character) hold no
// number: every scanner then returns 0 and leaves the position as it was,
// without touching memory outside the string.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>

#include "Math1_decimal.h"
#include "kro/numerics/Math1.h"
#include "kro/runtime/CaseFold.h"

namespace kro::Math1 {

namespace {

// Texts longer than a 32-bit position can count are scanned as if they ended
// there, so that the returned position always fits.
std::int64_t usableLength(const std::string& text) {
    return std::min<std::int64_t>(static_cast<std::int64_t>(text.size()),
                                  std::numeric_limits<std::int32_t>::max() - 1);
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
        const int d = digitValue(platform::AsciiUpper(text[p - 1]));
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
    // The number grammar as a state machine over the characters from pos:
    //
    //   state             separator  digit  sign   blank  "E"        other
    //   1 start           4          3      2      1      error      error
    //   2 after sign      4          3      error  error  error      error
    //   3 integer digits  4          3      end    end    6 or end   end
    //   4 after separator error      5      end    end    6 or end   end
    //   5 fraction digits error      5      end    end    6 or end   end
    //   6 after "E"       error      8      7      error  error      error
    //   7 exponent sign   error      8      error  error  error      error
    //   8 exponent digits end        8      end    end    end        end
    //
    // ("E" leads to 6 only when an exponent is allowed.) Written out below as
    // one run per state, which is several times faster than a table walk.
    // Outside the text the scanner sees "Z", which ends or breaks any number.
    // On end and on error the position stands on the character that caused it.
    const std::int64_t len = usableLength(text);
    const char* s = text.data();
    const bool pointIsSep = decSep == 1 || decSep == 3;
    const bool commaIsSep = decSep == 2 || decSep == 3;
    auto at = [&](std::int64_t i) { return (i >= 1 && i <= len) ? s[i - 1] : 'Z'; };
    auto isSep = [&](char c) { return (c == '.' && pointIsSep) || (c == ',' && commaIsSep); };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto fail = [&](std::int64_t i) {
        pos = static_cast<std::int32_t>(i);
        return 0.0L;
    };

    // The value is gathered while scanning: up to 19 significant digits in an
    // integer, the decimal scale, and the exponent as far as it counts.
    std::uint64_t mantissa = 0;
    int sigDigits = 0;
    bool droppedNonZero = false;  // a digit beyond the 19th was not 0
    std::int64_t scale = 0;       // power of ten applied to the mantissa
    std::int64_t fractionDigits = 0;
    bool negative = false;
    std::int64_t exponent = 0;
    bool exponentCapped = false;
    bool exponentNegative = false;

    std::int64_t p = pos;
    char c = at(p);
    while (c == ' ') c = at(++p);  // state 1
    if (c == '+' || c == '-') {    // state 2
        negative = c == '-';
        c = at(++p);
    }
    if (!isDigit(c) && !isSep(c)) return fail(p);
    const std::int64_t mantissaFirst = p;

    while (isDigit(c)) {  // state 3
        const auto d = static_cast<std::uint64_t>(c - '0');
        if (mantissa == 0 && d == 0) {
            // a leading zero adds nothing
        } else if (sigDigits < 19) {
            mantissa = mantissa * 10 + d;
            ++sigDigits;
        } else {
            droppedNonZero = droppedNonZero || d != 0;
            ++scale;
        }
        c = at(++p);
    }
    bool anyMantissaDigit = p > mantissaFirst;
    if (isSep(c)) {  // state 4
        c = at(++p);
        while (isDigit(c)) {  // state 5
            const auto d = static_cast<std::uint64_t>(c - '0');
            ++fractionDigits;
            anyMantissaDigit = true;
            if (mantissa == 0 && d == 0) {
                --scale;
            } else if (sigDigits < 19) {
                mantissa = mantissa * 10 + d;
                ++sigDigits;
                --scale;
            } else {
                droppedNonZero = droppedNonZero || d != 0;
            }
            c = at(++p);
        }
        if (isSep(c)) return fail(p);
    }
    const std::int64_t mantissaLast = p - 1;

    if ((c == 'E' || c == 'e') && expAllowed) {  // state 6
        const std::int64_t ePos = p;
        c = at(++p);
        if (c == '+' || c == '-') {  // state 7
            exponentNegative = c == '-';
            c = at(++p);
        }
        if (!isDigit(c)) return fail(p);
        while (isDigit(c)) {  // state 8
            // The exponent text stops growing once its value passes the
            // limit; the later digits are consumed but ignored.
            if (!exponentCapped) {
                const std::int64_t next = exponent * 10 + (c - '0');
                if (next > kExponentTextLimit)
                    exponentCapped = true;
                else
                    exponent = next;
            }
            c = at(++p);
        }
        // A separator followed by an exponent (".E5") is no number: report it
        // like any other scan error, at the "E".
        if (!anyMantissaDigit) return fail(ePos);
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
    } else if (!droppedNonZero && detail::decimalToExtended(mantissa, e, value)) {
        // Up to 19 digits with a larger exponent: rounded through a table of
        // powers of five.
    } else {
        // More than 19 significant digits, denormal results and the rare
        // undecidable rounding: hand a canonical text to the C library. It
        // has no decimal point (the digits form an integer and the exponent
        // is shifted), so the locale's separator cannot matter.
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
