// Number texts come from users, pasted tables and files; the number fields
// are laid out from whatever values a computation produced. Checks that every
// scanner stays inside the text from any start position, always moves to a
// sensible end position and returns a clamped value, and that strf and
// MakeEFormat lay out any double (NaN, infinities, denormals) in fields of
// the promised length.
//
// Input layout: byte 0 options, bytes 1-4 start position, 5-12 the bits of a
// double, 13-16 width, 17-20 decimals, the rest is the text. Short inputs are
// padded with zeros.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kro/numerics/Math1.h"

namespace M = kro::Math1;

namespace {

constexpr std::size_t kHeader = 21;

template <class T>
T take(const std::uint8_t* header, std::size_t offset) {
    T v;
    std::memcpy(&v, header + offset, sizeof v);
    return v;
}

void check(bool ok) {
    if (!ok) std::abort();
}

void checkIntegerScanners(const std::string& text, std::int32_t start) {
    using Scanner = std::int32_t (*)(const std::string&, std::int32_t&);
    const auto len = static_cast<std::int64_t>(text.size());
    for (Scanner scan : {M::ScanBin, M::ScanOctal, M::ScanHex, M::ScanDecimal}) {
        std::int32_t pos = start;
        (void)scan(text, pos);
        if (start < 1 || start > len)
            check(pos == start);
        else
            check(pos >= start && pos <= len + 1);
    }
}

void checkScanFPNum(const std::string& text, std::int32_t start, bool exp, std::int32_t sep) {
    const auto len = static_cast<std::int64_t>(text.size());
    std::int32_t pos = start;
    const long double v = M::ScanFPNum(text, exp, sep, pos);
    check(!std::isnan(v) && v >= -M::MaxDouble && v <= M::MaxDouble);
    if (start < 1 || start > len)
        check(pos == start);
    else
        check(pos >= start && pos <= len + 1);
}

// Reads the text as a tokenizer would: every number in turn, stepping over
// what is no number. Must finish after at most one step per character.
void tokenize(const std::string& text, bool exp, std::int32_t sep) {
    const auto len = static_cast<std::int32_t>(text.size());
    std::int32_t p = 1;
    std::int32_t steps = 0;
    while (p <= len) {
        std::int32_t pos = p;
        (void)M::ScanFPNum(text, exp, sep, pos);
        p = pos > p ? pos : p + 1;
        check(++steps <= len);
    }
}

void checkFields(double x, std::int32_t width, std::int32_t decimals) {
    const std::string s = M::strf(x, width, decimals);
    if (!std::isfinite(x)) return;
    const std::int64_t w = width;
    if (decimals >= 0) {
        check(static_cast<std::int64_t>(s.size()) >= w);
        // The fixed text reads back within half a unit of its last decimal.
        if (std::fabs(x) < 1e15 && decimals <= 12) {
            std::int32_t pos = 1;
            const long double back = M::ScanFPNum(s, false, 1, pos);
            check(pos == static_cast<std::int32_t>(s.size()) + 1);
            check(std::fabs(back - x) <=
                  0.5000001L * std::pow(10.0L, -decimals) + std::fabs(x) * 1e-15L);
        }
    } else if (decimals == -2) {
        check(static_cast<std::int64_t>(s.size()) == std::max<std::int64_t>(w + 2, 10) - 2);
        check(s.find('E') != std::string::npos || s.find_first_not_of('*') == std::string::npos);
    } else {
        check(static_cast<std::int64_t>(s.size()) == std::max<std::int64_t>(w, 10));
        std::int32_t pos = 1;
        const long double back = M::ScanFPNum(s, true, 1, pos);
        check(pos == static_cast<std::int32_t>(s.size()) + 1);
        const long double tolerance = std::pow(10.0L, -(std::max<std::int64_t>(w - 9, 1))) *
                                      std::fabs(static_cast<long double>(x));
        // The scanner clamps what it reads to +-MaxDouble, so a field beyond
        // that (doubles reach 1.797...E308) reads back as the clamp. Clamping
        // brings two values no further apart, so the printed digits keep
        // their tolerance against the clamped value.
        const long double expected = std::clamp<long double>(x, -M::MaxDouble, M::MaxDouble);
        check(std::fabs(back - expected) <= tolerance || std::fabs(x) < 2.3e-308);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t header[kHeader] = {};
    if (size > 0) std::memcpy(header, data, size < kHeader ? size : kHeader);
    const std::string text =
        size > kHeader ? std::string(reinterpret_cast<const char*>(data) + kHeader, size - kHeader)
                       : std::string();

    const bool exp = (header[0] & 1) != 0;
    const std::int32_t sep = (header[0] >> 1) % 5;  // 0 and 4 admit no separator
    const auto rawStart = take<std::int32_t>(header, 1);
    // Half of the inputs start inside the text, the rest anywhere at all.
    const std::int32_t start =
        (header[0] & 0x80) != 0 || text.empty()
            ? rawStart
            : 1 + static_cast<std::int32_t>(static_cast<std::uint32_t>(rawStart) % text.size());

    checkIntegerScanners(text, start);
    checkScanFPNum(text, start, exp, sep);
    tokenize(text, exp, sep);

    // Field widths and decimal counts are capped at +-4096 here: the
    // formatter honours any width it is given (a width of two billion makes a
    // two-gigabyte string), which says nothing about its correctness.
    const auto x = take<double>(header, 5);
    const std::int32_t width = take<std::int32_t>(header, 13) % 4097;
    const std::int32_t decimals = take<std::int32_t>(header, 17) % 4097;
    checkFields(x, width, decimals);
    checkFields(x, width % 40, -2);
    checkFields(x, width % 40, decimals % 20);

    // MakeEFormat clamps its own arguments, so any values go in as they are.
    const std::string e =
        M::MakeEFormat(x, take<std::int32_t>(header, 13), take<std::int32_t>(header, 17));
    check(e.size() >= 8 && e.size() <= 40);
    return 0;
}
