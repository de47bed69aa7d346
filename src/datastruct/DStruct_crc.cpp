#include <array>
#include <bit>
#include <cstring>

#include "DStruct_crc32.h"
#include "kro/datastruct/DStruct.h"

namespace kro::DStruct {

namespace {

// CRC-32 is computed 16 bytes at a time ("slicing"): table k holds the
// register contribution of a byte followed by k zero bytes, so sixteen
// independent look-ups replace sixteen dependent steps. Table 0 is the
// classic byte-at-a-time table.
constexpr int kSlices32 = 16;
using Crc32Tables = std::array<std::array<std::uint32_t, 256>, kSlices32>;

constexpr Crc32Tables makeCrc32Tables() {
    Crc32Tables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (int s = 1; s < kSlices32; ++s)
        for (std::uint32_t i = 0; i < 256; ++i)
            t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    return t;
}

constexpr Crc32Tables kCrc32 = makeCrc32Tables();

// CRC-16 (MSB first) sliced by 8 the same way; table k is the contribution of
// a byte followed by k zero bytes.
constexpr int kSlices16 = 8;
using Crc16Tables = std::array<std::array<std::uint16_t, 256>, kSlices16>;

constexpr Crc16Tables makeCrc16Tables() {
    Crc16Tables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i << 8;
        for (int k = 0; k < 8; ++k) c = (c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1;
        t[0][i] = static_cast<std::uint16_t>(c);
    }
    for (int s = 1; s < kSlices16; ++s)
        for (std::uint32_t i = 0; i < 256; ++i)
            t[s][i] = static_cast<std::uint16_t>((t[s - 1][i] << 8) ^ t[0][t[s - 1][i] >> 8]);
    return t;
}

constexpr Crc16Tables kCrc16 = makeCrc16Tables();

// Little-endian 32-bit load; memcpy keeps it free of alignment assumptions
// and compiles to one move.
inline std::uint32_t load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big)
        v = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
    return v;
}

}  // namespace

std::uint16_t CalcNextCRC16(std::uint8_t B, std::uint16_t Crc) {
    return static_cast<std::uint16_t>(kCrc16[0][(Crc >> 8) ^ B] ^ (Crc << 8));
}

std::uint16_t CalcNextCRC16(const void* Buffer, std::size_t Length, std::uint16_t Crc) {
    const auto* p = static_cast<const std::uint8_t*>(Buffer);
    std::uint32_t c = Crc;
    const auto& t = kCrc16;
    for (; Length >= 8; Length -= 8, p += 8) {
        c = t[7][(c >> 8) ^ p[0]] ^ t[6][(c & 0xFF) ^ p[1]] ^ t[5][p[2]] ^ t[4][p[3]] ^ t[3][p[4]] ^
            t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; Length > 0; --Length, ++p) c = (t[0][((c >> 8) ^ *p) & 0xFF] ^ (c << 8)) & 0xFFFF;
    return static_cast<std::uint16_t>(c);
}

std::uint16_t CRC16ofBuffer(const void* Buffer, std::int32_t Length, TCRC16Mode Mode) {
    const std::uint16_t start = Mode == crcCCITT ? 0xFFFF : 0;
    if (Length < 1 || Buffer == nullptr) return start;
    return CalcNextCRC16(Buffer, static_cast<std::size_t>(Length), start);
}

std::uint32_t CalcNextCRC32(std::uint8_t B, std::uint32_t Crc) {
    return kCrc32[0][(Crc ^ B) & 0xFF] ^ (Crc >> 8);
}

namespace detail {

std::uint32_t Crc32Table(const std::uint8_t* p, std::size_t Length, std::uint32_t crc) {
    std::uint32_t c = crc;
    const auto& t = kCrc32;
    for (; Length >= 16; Length -= 16, p += 16) {
        const std::uint32_t a = load32(p) ^ c;
        const std::uint32_t b = load32(p + 4);
        const std::uint32_t d = load32(p + 8);
        const std::uint32_t e = load32(p + 12);
        c = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
            t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
            t[7][d & 0xFF] ^ t[6][(d >> 8) & 0xFF] ^ t[5][(d >> 16) & 0xFF] ^ t[4][d >> 24] ^
            t[3][e & 0xFF] ^ t[2][(e >> 8) & 0xFF] ^ t[1][(e >> 16) & 0xFF] ^ t[0][e >> 24];
    }
    for (; Length > 0; --Length, ++p) c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    return c;
}

}  // namespace detail

std::uint32_t CalcNextCRC32(const void* Buffer, std::size_t Length, std::uint32_t Crc) {
    const auto* p = static_cast<const std::uint8_t*>(Buffer);
    // Long buffers: the table routine up to a 16-byte boundary, carry-less
    // folding over whole 64-byte blocks, the table routine for the rest.
    if (Length >= 64 && detail::Crc32CarrylessInUse()) {
        const std::size_t lead = (0 - reinterpret_cast<std::uintptr_t>(p)) & 15;
        Crc = detail::Crc32Table(p, lead, Crc);
        p += lead;
        Length -= lead;
        const std::size_t blocks = Length & ~std::size_t{63};
        if (blocks > 0) {
            Crc = detail::Crc32Carryless(p, blocks, Crc);
            p += blocks;
            Length -= blocks;
        }
    }
    return detail::Crc32Table(p, Length, Crc);
}

std::uint32_t CRC32ofBuffer(const void* Buffer, std::int32_t Length) {
    if (Length < 1 || Buffer == nullptr) return 0;
    return ~CalcNextCRC32(Buffer, static_cast<std::size_t>(Length), 0xFFFFFFFFu);
}

}  // namespace kro::DStruct
