#include "kro/datastruct/StringL.h"

namespace kro::StringL {

std::string UUEncodeStr(std::string_view S) {
    // The length character can announce at most 95 bytes (code 127).
    if (S.size() >= 96) return {};
    std::string out;
    out.reserve(1 + (S.size() * 8 + 5) / 6);
    out += static_cast<char>(S.size() + 32);
    const auto put = [&out](unsigned v) { out += v == 0 ? '`' : static_cast<char>(v + 32); };
    unsigned acc = 0;
    int bits = 0;
    for (const char ch : S) {
        acc = (acc << 8) | static_cast<unsigned char>(ch);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            put((acc >> bits) & 0x3F);
        }
        acc &= (1u << bits) - 1;
    }
    if (bits > 0) put((acc << (6 - bits)) & 0x3F);
    return out;
}

std::string UUDecodeStr(std::string_view S) {
    if (S.size() < 2) return {};
    const int n = static_cast<unsigned char>(S[0]) - 32;
    std::string out;
    if (n <= 0) return out;
    out.reserve(static_cast<std::size_t>(n));
    unsigned acc = 0;
    int bits = 0;
    for (std::size_t i = 1; i < S.size() && static_cast<int>(out.size()) < n; ++i) {
        const char ch = S[i] == '`' ? ' ' : S[i];
        // Only six bits per character exist; anything outside the alphabet
        // is read modulo 64 rather than spilling into its neighbours.
        acc = (acc << 6) | ((static_cast<unsigned char>(ch) - 32u) & 0x3F);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
            acc &= (1u << bits) - 1;
        }
    }
    return out;
}

}  // namespace kro::StringL
