// Bounds, file access, words, numbers and the extended encoding shared by the
// matrix files.
#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "numerics/Matrix_files.h"

namespace kro::Matrix::files_detail {

void NormaliseBounds(std::int32_t& lowColumn, std::int32_t& lowRow, std::int32_t& highColumn,
                     std::int32_t& highRow, std::int32_t columns, std::int32_t rows) {
    // All four are clamped before ordering: moving low bounds only up and
    // high bounds only down let (5, 5, 99, 99) on a 2 x 3 matrix write
    // rows 3..5.
    lowColumn = std::clamp(lowColumn, std::int32_t{1}, columns);
    highColumn = std::clamp(highColumn, std::int32_t{1}, columns);
    lowRow = std::clamp(lowRow, std::int32_t{1}, rows);
    highRow = std::clamp(highRow, std::int32_t{1}, rows);
    if (lowColumn > highColumn) std::swap(lowColumn, highColumn);
    if (lowRow > highRow) std::swap(lowRow, highRow);
}

bool ReadFile(const std::string& fileName, std::string& bytes) {
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (f == nullptr) return false;
    bytes.clear();
    // The size up front: no copies while the text grows.
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        if (size > 0) bytes.reserve(static_cast<std::size_t>(size));
        std::fseek(f, 0, SEEK_SET);
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, f);
        bytes.append(buffer, got);
        if (got < sizeof buffer) {
            ok = std::ferror(f) == 0;
            break;
        }
    }
    std::fclose(f);
    return ok;
}

bool WriteFile(const std::string& fileName, std::string_view bytes) {
    std::FILE* f = std::fopen(fileName.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

bool Tokens::Next(std::string_view& word) {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    if (pos_ == text_.size()) return false;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
    word = text_.substr(start, pos_ - start);
    return true;
}

bool ParseInt32(std::string_view word, std::int32_t& value) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    if (word.empty() || word.front() == '+') return false;
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size()) return false;
    value = v;
    return true;
}

bool ParseDouble(std::string_view word, double& value) {
    if (word == "Inf" || word == "+Inf") {
        value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (word == "-Inf") {
        value = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (word == "NaN") {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    // A digit or a point after the sign: from_chars would also take "inf" and
    // "nan(...)", spellings the writers never use.
    const std::size_t lead = !word.empty() && word.front() == '-' ? 1 : 0;
    if (word.size() <= lead ||
        !(std::isdigit(static_cast<unsigned char>(word[lead])) || word[lead] == '.'))
        return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (end != word.data() + word.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // Too large is an infinity and too small a zero, with the sign: the
        // number was read.
        const bool negative = word.front() == '-';
        const auto e = word.find_first_of("eE");
        const bool hugeExp = e != std::string_view::npos && word[e + 1] != '-';
        v = hugeExp ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative) v = -v;
    } else if (ec != std::errc()) {
        return false;
    }
    value = v;
    return true;
}

void AppendExponentForm(double x, std::int32_t width, std::string& out) {
    const int decimals = std::max(width - 9, 1);
    const double a = std::fabs(x);
    // to_chars rounds ties to even; the writers round them away from zero,
    // so a tie whose last kept digit is even (kept by to_chars) goes up. A
    // tie is a decimal N 10^k of decimals + 2 digits: at least
    // 10^(decimals + 1) when k >= 0, and otherwise a double whose odd
    // significand divides N, so of few significant bits. Only those look at
    // the exact expansion (a 5 and then only zeros: a double that is no tie
    // differs from one by far more than 30 more digits can hide).
    char digits[64];
    char* end =
        std::to_chars(digits, digits + sizeof digits, a, std::chars_format::scientific, decimals)
            .ptr;
    char* e = std::find(digits, end, 'e');
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    bool tie = false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    const std::uint64_t significand =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int significantBits = 53 - std::countr_zero(significand);
    const bool subnormal = (bits >> 52) == 0;
    const double nBits = (decimals + 2) * 3.3219280948873623 + 1;
    if (subnormal || significantBits <= nBits || exponent >= decimals + 1) {
        char longer[96];
        const char* lend = std::to_chars(longer, longer + sizeof longer, a,
                                         std::chars_format::scientific, decimals + 30)
                               .ptr;
        const char* tail = longer + 2 + decimals;  // the first digit beyond those kept
        tie = *tail == '5' &&
              std::all_of(tail + 1, std::find(tail, lend, 'e'), [](char c) { return c == '0'; }) &&
              (longer[1 + decimals] - '0') % 2 == 0;
    }
    if (tie) {
        // Round the kept digits up, carrying through nines.
        char* p = e - 1;
        for (;; --p) {
            if (*p == '.') continue;
            if (*p != '9') {
                ++*p;
                break;
            }
            *p = '0';
            if (p == digits) {
                digits[0] = '1';
                ++exponent;
                break;
            }
        }
    }
    out += x < 0 ? '-' : ' ';
    out.append(digits, static_cast<std::size_t>(e - digits));
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    char exp[8];
    const int magnitude = exponent < 0 ? -exponent : exponent;
    char* expEnd = std::to_chars(exp, exp + sizeof exp, magnitude).ptr;
    out.append(static_cast<std::size_t>(4 - std::min<std::ptrdiff_t>(expEnd - exp, 4)), '0');
    out.append(exp, expEnd);
}

void EncodeExtended(double x, std::uint8_t out[10]) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const std::uint16_t sign = static_cast<std::uint16_t>((bits >> 63) << 15);
    const auto exponent = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    std::uint64_t mantissa = 0;
    std::uint16_t top = sign;
    if (exponent == 0x7FF) {
        // Infinity, or NaN with its payload (quiet bit included).
        mantissa = (std::uint64_t{1} << 63) | (fraction << 11);
        top |= 0x7FFF;
    } else if (exponent == 0 && fraction == 0) {
        mantissa = 0;
    } else {
        std::int32_t e = exponent - 1023;
        if (exponent == 0) {
            // Subnormal: normalise, the extended range holds it.
            e = -1022;
            while ((fraction & (std::uint64_t{1} << 52)) == 0) {
                fraction <<= 1;
                --e;
            }
            fraction &= (std::uint64_t{1} << 52) - 1;
        }
        mantissa = (std::uint64_t{1} << 63) | (fraction << 11);
        top |= static_cast<std::uint16_t>(e + 16383);
    }
    for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    out[8] = static_cast<std::uint8_t>(top);
    out[9] = static_cast<std::uint8_t>(top >> 8);
}

double DecodeExtended(const std::uint8_t in[10]) {
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | in[i];
    const std::uint16_t top = static_cast<std::uint16_t>(in[8] | (in[9] << 8));
    const bool negative = (top & 0x8000) != 0;
    const std::int32_t exponent = top & 0x7FFF;
    const bool integerBit = (mantissa >> 63) != 0;
    double v = 0;
    if (exponent == 0x7FFF) {
        const std::uint64_t fraction = mantissa & ~(std::uint64_t{1} << 63);
        if (!integerBit) {
            v = std::numeric_limits<double>::quiet_NaN();  // pseudo-infinity or -NaN
        } else if (fraction == 0) {
            v = std::numeric_limits<double>::infinity();
        } else {
            // Keep the top 52 payload bits and make sure the NaN stays quiet.
            std::uint64_t bits = (std::uint64_t{0x7FF} << 52) |
                                 ((fraction >> 11) & ((std::uint64_t{1} << 52) - 1)) |
                                 (std::uint64_t{1} << 51);
            std::memcpy(&v, &bits, sizeof v);
        }
    } else if (exponent != 0 && !integerBit) {
        v = std::numeric_limits<double>::quiet_NaN();  // unnormal
    } else if (mantissa != 0) {
        // value = mantissa * 2^q; normalise so the top bit is set.
        std::int32_t q = std::max(exponent, 1) - 16383 - 63;
        while ((mantissa >> 63) == 0) {
            mantissa <<= 1;
            --q;
        }
        const std::int32_t e = q + 63;  // value in [2^e, 2^(e + 1))
        if (e > 1023) {
            v = std::numeric_limits<double>::infinity();
        } else {
            // Bits to drop: 11 for a normal double, more below its range.
            const std::int64_t drop = e >= -1022 ? 11 : 11 + (-1022 - std::int64_t{e});
            std::uint64_t kept = 0;
            bool up = false;
            if (drop < 64) {
                kept = mantissa >> drop;
                const std::uint64_t rest = mantissa & ((std::uint64_t{1} << drop) - 1);
                const std::uint64_t half = std::uint64_t{1} << (drop - 1);
                up = rest > half || (rest == half && (kept & 1) != 0);
            } else if (drop == 64) {
                up = mantissa > (std::uint64_t{1} << 63);  // the tie rounds to 0 (even)
            }
            if (up) ++kept;
            v = std::ldexp(static_cast<double>(kept), q + static_cast<std::int32_t>(drop));
        }
    }
    return negative ? -v : v;
}

}  // namespace kro::Matrix::files_detail
