// CRC-32 by carry-less multiplication (x86-64 PCLMULQDQ).
//
// The message is a polynomial over GF(2); its CRC is M(x) * x^32 mod P. Four
// 128-bit accumulators walk the buffer 64 bytes at a time: an accumulator A
// that lies 512 bits before the next block it meets is replaced by a value
// congruent to A * x^512 (mod P), which two 64 x 32-bit carry-less products
// give, and the block is XORed in. At the end the four accumulators fold into
// one, which shrinks to 96 and 64 bits and a Barrett reduction leaves the
// 32-bit register. Bytes are reflected (bit 0 of the first byte is the
// highest power), so a 128-bit little-endian load is the polynomial with bit
// m holding x^(127-m).
//
// All constants are derived below at compile time from the polynomial
// itself, and cross-checked by a second, independent computation.
#include "DStruct_crc32.h"

#include <atomic>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KRO_CRC32_CARRYLESS 1
#include <immintrin.h>
#endif

namespace kro::DStruct::detail {

namespace {

// P = x^32 + x^26 + ... + 1 with bit d the coefficient of x^d.
constexpr std::uint64_t kPoly = 0x104C11DB7u;

// x^k mod P, bit d = coefficient of x^d.
constexpr std::uint32_t xPowModP(unsigned k) {
    std::uint64_t r = 1;
    for (unsigned i = 0; i < k; ++i) {
        r <<= 1;
        if ((r >> 32) & 1) r ^= kPoly;
    }
    return static_cast<std::uint32_t>(r);
}

// floor(x^64 / P) by long division (degree 32).
constexpr std::uint64_t x64DivP() {
    std::uint64_t rem = 0, quot = 0;
    for (int i = 64; i >= 0; --i) {
        rem = (rem << 1) | (i == 64 ? 1u : 0u);
        if ((rem >> 32) & 1) {
            rem ^= kPoly;
            quot |= std::uint64_t{1} << i;
        }
    }
    return quot;
}

// The form the multiplications take: a polynomial of degree <= 32 with
// x^d in bit 32 - d. Multiplied by a reflected 64-bit operand (x^(63-i) in
// bit i), the product has x^(95-m) in bit m.
constexpr std::uint64_t reflect33(std::uint64_t v) {
    std::uint64_t r = 0;
    for (int d = 0; d <= 32; ++d)
        if ((v >> d) & 1) r |= std::uint64_t{1} << (32 - d);
    return r;
}

// Folding an accumulator H * x^64 + L across D bits needs x^(D+32) mod P for
// the low quadword (H) and x^(D-32) mod P for the high one (L): the product
// carries the extra x^32 of the 33-bit form.
constexpr std::uint64_t kFold512Lo = reflect33(xPowModP(512 + 32));
constexpr std::uint64_t kFold512Hi = reflect33(xPowModP(512 - 32));
constexpr std::uint64_t kFold128Lo = reflect33(xPowModP(128 + 32));
constexpr std::uint64_t kFold128Hi = reflect33(xPowModP(128 - 32));
// 128 -> 96 bits: H * x^96 becomes H * (x^96 mod P); 96 -> 64 bits: the top
// 32 bits T * x^64 become T * (x^64 mod P).
constexpr std::uint64_t kTo96 = reflect33(xPowModP(96));
constexpr std::uint64_t kTo64 = reflect33(xPowModP(64));
// Barrett: mu = floor(x^64 / P) and P itself.
constexpr std::uint64_t kMu = reflect33(x64DivP());
constexpr std::uint64_t kPolyR = reflect33(kPoly);

// Second derivation of x^k mod P, in the reflected register the table
// routine uses (x^(31-j) in bit j, one right shift per power of x).
constexpr std::uint32_t xPowModPReflected(unsigned k) {
    std::uint32_t r = 0x80000000u;
    for (unsigned i = 0; i < k; ++i) r = (r & 1) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
    return r;
}
constexpr bool agrees(unsigned k) {
    return reflect33(xPowModP(k)) == std::uint64_t{xPowModPReflected(k)} << 1;
}
static_assert(agrees(64) && agrees(96) && agrees(160) && agrees(480) && agrees(544));
static_assert(xPowModP(32) == 0x04C11DB7u);

// mu * P must be x^64 plus a remainder of degree below 32.
constexpr bool muIsQuotient() {
    const std::uint64_t mu = x64DivP();
    std::uint64_t lo = 0, hi = 0;  // 128-bit carry-less product, bit d = x^d
    for (int i = 0; i <= 32; ++i) {
        if (!((mu >> i) & 1)) continue;
        lo ^= kPoly << i;
        if (i > 0) hi ^= kPoly >> (64 - i);
    }
    return (mu >> 32) == 1 && hi == 1 && (lo >> 32) == 0;
}
static_assert(muIsQuotient());
static_assert(kPolyR == 0x1DB710641u);

std::atomic<bool> carrylessEnabled{true};

}  // namespace

#ifdef KRO_CRC32_CARRYLESS

namespace {

using V = __m128i;

__attribute__((target("pclmul,sse4.1"))) inline V fold(V acc, V k, V next) {
    const V lo = _mm_clmulepi64_si128(acc, k, 0x00);
    const V hi = _mm_clmulepi64_si128(acc, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

bool detectCarryless() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}

}  // namespace

bool Crc32CarrylessSupported() {
    static const bool supported = detectCarryless();
    return supported;
}

__attribute__((target("pclmul,sse4.1"))) std::uint32_t Crc32Carryless(const std::uint8_t* p,
                                                                      std::size_t n,
                                                                      std::uint32_t crc) {
    const auto load = [](const std::uint8_t* q) {
        return _mm_load_si128(reinterpret_cast<const V*>(q));
    };
    // The running register is the first 32 bits of the message.
    V x0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    V x1 = load(p + 16);
    V x2 = load(p + 32);
    V x3 = load(p + 48);
    p += 64;
    n -= 64;

    const V k512 =
        _mm_set_epi64x(static_cast<long long>(kFold512Hi), static_cast<long long>(kFold512Lo));
    for (; n >= 64; n -= 64, p += 64) {
        x0 = fold(x0, k512, load(p));
        x1 = fold(x1, k512, load(p + 16));
        x2 = fold(x2, k512, load(p + 32));
        x3 = fold(x3, k512, load(p + 48));
    }

    const V k128 =
        _mm_set_epi64x(static_cast<long long>(kFold128Hi), static_cast<long long>(kFold128Lo));
    V x = fold(x0, k128, x1);
    x = fold(x, k128, x2);
    x = fold(x, k128, x3);

    // x now stands for the whole buffer: its CRC is x(x) * x^32 mod P.
    // 128 -> 96 bits (x^(95-m) in bit m): the low quadword times x^96 mod P
    // plus the high quadword moved down.
    const V k96 = _mm_set_epi64x(static_cast<long long>(kTo64), static_cast<long long>(kTo96));
    x = _mm_xor_si128(_mm_clmulepi64_si128(x, k96, 0x00), _mm_srli_si128(x, 8));
    // 96 -> 64 bits (x^(63-m) in bit m): the top 32 bits times x^64 mod P.
    const V low32 = _mm_set_epi32(0, 0, 0, -1);
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), k96, 0x10),
                      _mm_srli_si128(x, 4));
    // Barrett: q = floor(floor(x / x^32) * mu / x^32); x + q * P leaves the
    // remainder in bits 32..63, the reflected register.
    const V kBarrett = _mm_set_epi64x(static_cast<long long>(kPolyR), static_cast<long long>(kMu));
    const V t1 = _mm_clmulepi64_si128(_mm_and_si128(x, low32), kBarrett, 0x00);
    const V t2 = _mm_clmulepi64_si128(_mm_and_si128(t1, low32), kBarrett, 0x10);
    return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x, t2), 1));
}

#else

bool Crc32CarrylessSupported() {
    return false;
}

std::uint32_t Crc32Carryless(const std::uint8_t* p, std::size_t n, std::uint32_t crc) {
    return Crc32Table(p, n, crc);
}

#endif

void SetCrc32CarrylessEnabled(bool enabled) {
    carrylessEnabled.store(enabled, std::memory_order_relaxed);
}

bool Crc32CarrylessInUse() {
    return carrylessEnabled.load(std::memory_order_relaxed) && Crc32CarrylessSupported();
}

}  // namespace kro::DStruct::detail
