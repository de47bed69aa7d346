#include <array>

#include "kro/datastruct/StringL.h"
#include "kro/runtime/Random.h"

namespace kro::StringL {

namespace {

// Zero-initialised: before the first InitScramble every byte maps to 0.
std::array<std::uint8_t, 256> forwardTable{};
std::array<std::uint8_t, 256> inverseTable{};

std::string substitute(std::string_view s, const std::array<std::uint8_t, 256>& table) {
    std::string out(s.size(), '\0');
    for (std::size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<char>(table[static_cast<unsigned char>(s[i])]);
    return out;
}

}  // namespace

void InitScramble(std::int32_t Seed) {
    kro::platform::RandSeed = Seed;
    forwardTable.fill(0);
    inverseTable.fill(0);
    std::array<bool, 256> taken{};
    for (int v = 1; v <= 255; ++v) {
        // Redraw until a free value comes up; the generator reaches every
        // value of 1..255 long before its period ends.
        std::int32_t r = 0;
        do r = kro::platform::Random(255) + 1;
        while (taken[static_cast<std::size_t>(r)]);
        taken[static_cast<std::size_t>(r)] = true;
        forwardTable[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(r);
        inverseTable[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(v);
    }
}

std::string Scramble(std::string_view S) {
    return substitute(S, forwardTable);
}

std::string DeScramble(std::string_view S) {
    return substitute(S, inverseTable);
}

}  // namespace kro::StringL
