// Letter case by fixed tables, never by the C locale: a program that calls
// setlocale gets the same names, comparisons and sort orders as one that
// does not.
//
// Two folds, each for the texts it suits:
//   - ASCII: only a..z and A..Z change case; every other byte stays. For
//     texts that are ASCII by their nature: component names, font face
//     names, file extensions, cursor names, format codes, element symbols,
//     number texts.
//   - Windows-1252: the ASCII letters, the accented letters of the Latin-1
//     range (a-grave..thorn against A-grave..Thorn, without the division and
//     multiplication signs) and the four letters the code page adds above
//     0x80 (s-caron, oe, z-caron, y-diaeresis against S-caron, OE, Z-caron,
//     Y-diaeresis). Sharp s, micro sign and the ordinal indicators have no
//     other case and stay. For what users type (string list entries).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace kro::platform {

constexpr bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char Win1252Upper(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 0x20);
    switch (u) {
        case 0x9A:
            return static_cast<char>(0x8A);
        case 0x9C:
            return static_cast<char>(0x8C);
        case 0x9E:
            return static_cast<char>(0x8E);
        case 0xFF:
            return static_cast<char>(0x9F);
        default:
            return AsciiUpper(c);
    }
}

constexpr char Win1252Lower(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 0x20);
    switch (u) {
        case 0x8A:
            return static_cast<char>(0x9A);
        case 0x8C:
            return static_cast<char>(0x9C);
        case 0x8E:
            return static_cast<char>(0x9E);
        case 0x9F:
            return static_cast<char>(0xFF);
        default:
            return AsciiLower(c);
    }
}

inline std::string AsciiUpperCase(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
    return out;
}

inline std::string AsciiLowerCase(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
    return out;
}

// Equal apart from the case of ASCII letters (component names compare so).
constexpr bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiUpper(x) == AsciiUpper(y);
           });
}

}  // namespace kro::platform
