// Decimal-to-extended conversion without the C library in the common case.
//
// w x 10^q = w x 5^q x 2^q. A table holds 5^q to 128 significant bits for
// every q the scanner can meet; the 192-bit product with w then gives the
// 64-bit extended mantissa and the bits below it. The table is off by less
// than two units of its last place, so the product is off by less than
// 2^65 of 2^128 units below the mantissa: unless those bits lie that close
// to exactly one half, the rounding direction is certain. Exact halves cannot
// occur for |q| > 27 (5^28 exceeds any 64-bit w), and smaller q never come
// here (the scanner multiplies exactly there).
#include "Math1_decimal.h"

#include <bit>
#include <cstring>
#include <limits>
#include <vector>

namespace kro::Math1::detail {

namespace {

__extension__ typedef unsigned __int128 u128;

constexpr int kMinQ = -4400;
constexpr int kMaxQ = 4400;

// 5^q ~ (hi:lo) x 2^b with the top bit of hi set.
struct Pow5 {
    std::uint64_t hi, lo;
    std::int32_t b;
};

// Built once on first use, in 192-bit arithmetic: each step multiplies or
// divides by 5 and truncates, so after 4400 steps the relative error is
// below 2^-178, far below the 128 bits kept.
std::vector<Pow5> buildTable() {
    std::vector<Pow5> t(static_cast<std::size_t>(kMaxQ - kMinQ + 1));
    auto at = [&](int q) -> Pow5& { return t[static_cast<std::size_t>(q - kMinQ)]; };

    std::uint64_t m[3] = {0, 0, std::uint64_t{1} << 63};  // 1 = 2^191 x 2^-191
    std::int32_t e = -191;
    at(0) = {m[2], m[1], e + 64};
    for (int q = 1; q <= kMaxQ; ++q) {
        std::uint64_t r[4];
        u128 c = 0;
        for (int i = 0; i < 3; ++i) {
            c += static_cast<u128>(m[i]) * 5u;
            r[i] = static_cast<std::uint64_t>(c);
            c >>= 64;
        }
        r[3] = static_cast<std::uint64_t>(c);
        const int sh = std::bit_width(r[3]);  // 2 or 3
        for (int i = 0; i < 3; ++i) m[i] = (r[i] >> sh) | (r[i + 1] << (64 - sh));
        e += sh;
        at(q) = {m[2], m[1], e + 64};
    }

    m[0] = m[1] = 0;
    m[2] = std::uint64_t{1} << 63;
    e = -191;
    for (int q = -1; q >= kMinQ; --q) {
        const std::uint64_t num[4] = {0, m[0], m[1], m[2]};
        std::uint64_t quo[4];
        u128 rem = 0;
        for (int i = 3; i >= 0; --i) {
            const u128 cur = (rem << 64) | num[i];
            quo[i] = static_cast<std::uint64_t>(cur / 5u);
            rem = cur % 5u;
        }
        const int lz = std::countl_zero(quo[3]);  // 2 or 3
        m[2] = (quo[3] << lz) | (quo[2] >> (64 - lz));
        m[1] = (quo[2] << lz) | (quo[1] >> (64 - lz));
        m[0] = (quo[1] << lz) | (quo[0] >> (64 - lz));
        e -= lz;
        at(q) = {m[2], m[1], e + 64};
    }
    return t;
}

}  // namespace

bool decimalToExtended(std::uint64_t w, std::int64_t q, long double& out) {
    static_assert(std::numeric_limits<long double>::digits == 64,
                  "the conversion builds 64-bit extended mantissas");
    static_assert(std::endian::native == std::endian::little, "x87 extended layout expected");
    if (w == 0) {
        out = 0.0L;
        return true;
    }
    if (q < kMinQ || q > kMaxQ) return false;
    static const std::vector<Pow5> table = buildTable();
    const Pow5& p = table[static_cast<std::size_t>(q - kMinQ)];

    const int lz = std::countl_zero(w);
    w <<= lz;
    // P = w x (hi:lo), 192 bits in p2:p1:p0.
    const u128 a = static_cast<u128>(w) * p.lo;
    const u128 b = static_cast<u128>(w) * p.hi;
    const u128 mid = (a >> 64) + static_cast<std::uint64_t>(b);
    const auto p0 = static_cast<std::uint64_t>(a);
    const auto p1 = static_cast<std::uint64_t>(mid);
    const auto p2 = static_cast<std::uint64_t>(b >> 64) + static_cast<std::uint64_t>(mid >> 64);

    // value = P x 2^(b + q - lz); take the top 64 bits of P as the mantissa
    // and the 128 bits below as the rounding remainder.
    std::uint64_t mant;
    u128 rest;
    std::int64_t exp2 = static_cast<std::int64_t>(p.b) + q - lz;
    if (p2 >> 63) {
        mant = p2;
        rest = (static_cast<u128>(p1) << 64) | p0;
        exp2 += 128;
    } else {
        mant = (p2 << 1) | (p1 >> 63);
        rest = ((static_cast<u128>(p1) << 64) | p0) << 1;
        exp2 += 127;
    }
    const u128 half = static_cast<u128>(1) << 127;
    const u128 distance = rest > half ? rest - half : half - rest;
    if (distance <= (static_cast<u128>(1) << 68)) return false;
    if (rest > half && ++mant == 0) {
        mant = std::uint64_t{1} << 63;
        ++exp2;
    }
    // value = mant x 2^exp2, with the leading bit at 2^(exp2 + 63).
    if (exp2 + 63 > std::numeric_limits<long double>::max_exponent - 1) {
        out = std::numeric_limits<long double>::infinity();
        return true;
    }
    if (exp2 + 63 < std::numeric_limits<long double>::min_exponent - 1) return false;
    // Assembled from its fields (explicit leading bit, biased exponent):
    // much faster than scaling with ldexp.
    const auto biased = static_cast<std::uint16_t>(exp2 + 63 + 16383);
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &mant, 8);
    std::memcpy(bytes + 8, &biased, 2);
    std::memcpy(&out, bytes, 10);
    return true;
}

}  // namespace kro::Math1::detail
