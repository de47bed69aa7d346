// Bit routines on bytes, words and 32-bit integers.
#include <array>
#include <bit>

#include "kro/numerics/Math1.h"

namespace kro::Math1 {

namespace {

constexpr std::array<std::uint8_t, 256> kReversed = [] {
    std::array<std::uint8_t, 256> t{};
    for (unsigned v = 0; v < 256; ++v) {
        unsigned r = 0;
        for (int b = 0; b < 8; ++b)
            if (v & (1u << b)) r |= 1u << (7 - b);
        t[v] = static_cast<std::uint8_t>(r);
    }
    return t;
}();

}  // namespace

std::uint8_t BitReversal(std::uint8_t b) {
    return kReversed[b];
}

std::int32_t CountBits(std::uint8_t b) {
    return std::popcount(b);
}

std::uint8_t DecodeBit(std::int32_t n) {
    return (n >= 0 && n <= 7) ? static_cast<std::uint8_t>(1u << n) : std::uint8_t{0};
}

std::int32_t DecodeLong(std::int32_t n) {
    // Bit 31 is the sign bit: built unsigned, then reinterpreted.
    return (n >= 0 && n <= 31) ? static_cast<std::int32_t>(1u << n) : 0;
}

std::int32_t EncodeLong(std::int32_t mask) {
    if (mask == 0) return 31;
    return std::countr_zero(static_cast<std::uint32_t>(mask));
}

std::uint16_t GrayCode(std::uint16_t value) {
    return static_cast<std::uint16_t>(value ^ (value >> 1));
}

void ExChange(void* a, void* b, std::uint16_t size) {
    if (a == b || a == nullptr || b == nullptr) return;
    // Byte by byte, so that any alignment and any (even overlapping) pair of
    // places is handled without undefined behaviour.
    auto* p = static_cast<unsigned char*>(a);
    auto* q = static_cast<unsigned char*>(b);
    for (std::uint16_t i = 0; i < size; ++i) {
        const unsigned char t = p[i];
        p[i] = q[i];
        q[i] = t;
    }
}

}  // namespace kro::Math1
