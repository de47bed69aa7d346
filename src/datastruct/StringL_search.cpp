/*
 * Substring helpers with 1-based positions, where 0 means not found. NumberedPos and
 * ReplaceStringInString both step past each match, so occurrences never overlap.
 */
#include <algorithm>

#include "kro/datastruct/StringL.h"
#include "kro/runtime/CaseFold.h"

namespace kro::StringL {

std::int32_t NumberedPos(std::string_view Sub, std::string_view S, std::int32_t Start,
                         std::int32_t N) {
    // An empty Sub would be "found" at the same place forever.
    if (N < 1 || Sub.empty()) return 0;
    // A Start below 1 counts as 1. For example, "aa" in "aaaa" with N 2 gives 3, not 2.
    std::size_t from = static_cast<std::size_t>(std::max(Start, 1)) - 1;
    // A Start past the end of S skips the loop and returns 0.
    for (std::int32_t found = 0; from <= S.size();) {
        const std::size_t at = S.find(Sub, from);
        if (at == std::string_view::npos) return 0;
        if (++found == N) return static_cast<std::int32_t>(at + 1);
        from = at + Sub.size();
    }
    return 0;
}

std::string ReplaceCharInString(std::string S, char OldChar, char NewChar) {
    std::replace(S.begin(), S.end(), OldChar, NewChar);
    return S;
}

std::string ReplaceStringInString(std::string_view S, std::string_view Find,
                                  std::string_view Repl) {
    // An empty Find would match at every position without advancing, so S is returned unchanged.
    if (Find.empty()) return std::string(S);
    std::string out;
    out.reserve(S.size());
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = S.find(Find, from);
        if (at == std::string_view::npos) break;
        out.append(S.substr(from, at - from));
        out.append(Repl);
        // Scanning resumes in S after the match, so Repl is never searched again. "aa" to "a" in
        // "aaaa" gives "aa".
        from = at + Find.size();
    }
    out.append(S.substr(from));
    return out;
}

std::int32_t CountCharInString(char C, std::string_view S, bool CaseSensitive) {
    if (CaseSensitive) return static_cast<std::int32_t>(std::count(S.begin(), S.end(), C));
    // Only ASCII letters are folded, through AsciiUpper on both sides.
    const char u = platform::AsciiUpper(C);
    return static_cast<std::int32_t>(
        std::count_if(S.begin(), S.end(), [u](char c) { return platform::AsciiUpper(c) == u; }));
}

bool TestAllChar(std::string_view S, char C) {
    // An empty S is false, not vacuously true.
    return !S.empty() && std::all_of(S.begin(), S.end(), [C](char c) { return c == C; });
}

}  // namespace kro::StringL
