/*
 * Helpers that trim, filter and fit text to a width of blanks. The padding functions share one
 * rule: the wanted length is clamped to 0..255. Text longer than that length is cut to its first
 * characters, and shorter text is filled with spaces.
 */
#include <algorithm>

#include "kro/datastruct/StringL.h"

namespace kro::StringL {

namespace {

// Cap for every requested length; negative requests become 0 in clampLength.
constexpr std::int32_t kShort = 255;

std::size_t clampLength(std::int32_t n) {
    return static_cast<std::size_t>(std::clamp(n, 0, kShort));
}

}  // namespace

// Only the space character is trimmed, so tabs stay. An empty or all-blank input gives an empty
// string.
std::string StripLTBlanks(std::string_view S) {
    const std::size_t first = S.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = S.find_last_not_of(' ');
    return std::string(S.substr(first, last - first + 1));
}

// The unsigned cast keeps bytes 128..255, which would compare below 32 as negative signed chars.
std::string RemoveControlChars(std::string_view S) {
    std::string out;
    out.reserve(S.size());
    for (const char c : S)
        if (static_cast<unsigned char>(c) >= 32) out += c;
    return out;
}

std::string RemoveCharInString(std::string_view S, char C) {
    std::string out(S);
    out.erase(std::remove(out.begin(), out.end(), C), out.end());
    return out;
}

// An empty string stays empty rather than becoming C alone.
std::string EnsureTrailingChar(char C, std::string S) {
    if (!S.empty() && S.back() != C) S += C;
    return S;
}

std::string EnsureTrailingBkSlash(std::string S) {
    return EnsureTrailingChar('\\', std::move(S));
}

// The count is clamped to 1..255, so N of 0 or below still yields one C.
std::string MultiChar(char C, std::int32_t N) {
    return std::string(static_cast<std::size_t>(std::clamp(N, 1, kShort)), C);
}

std::string LeftString(std::string_view S, std::int32_t N) {
    const std::size_t n = clampLength(N);
    if (S.size() >= n) return std::string(S.substr(0, n));
    std::string out(S);
    out.append(n - S.size(), ' ');
    return out;
}

std::string RightString(std::string_view S, std::int32_t N) {
    const std::size_t n = clampLength(N);
    // Longer text keeps its first n characters, as in LeftString, not its last ones.
    if (S.size() >= n) return std::string(S.substr(0, n));
    std::string out(n - S.size(), ' ');
    out.append(S);
    return out;
}

std::string CenterString(std::string_view S, std::int32_t N) {
    const std::size_t n = clampLength(N);
    if (S.size() >= n) return std::string(S.substr(0, n));
    // An odd amount of padding puts the extra blank after: "ab" in 5 gives 1 before and 2 after, "
    // ab  ".
    const std::size_t before = (n - S.size()) / 2;
    std::string out(before, ' ');
    out.append(S);
    out.append(n - S.size() - before, ' ');
    return out;
}

std::string AbbrevString(std::string_view S, std::int32_t N) {
    if (N < 0) N = 0;
    if (S.size() <= static_cast<std::size_t>(N)) return std::string(S);
    // Too short for any text before the dots: as many dots as fit.
    if (N < 2) return std::string(static_cast<std::size_t>(N), '.');
    // The result is exactly N long: "abcdefg" with N 5 gives "abc..".
    std::string out(S.substr(0, static_cast<std::size_t>(N) - 2));
    out += "..";
    return out;
}

}  // namespace kro::StringL
