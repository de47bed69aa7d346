// The matcher's view of a compiled expression: every token with the tables
// that test a text byte directly (the letter case folded in), and the two
// ways of finding the match that TGrep::MatchString reports.
//
// The match is defined by the tokens' recursive test: starts are tried from
// the left, and from a start each repetition tries its shortest extent
// first. Among all ways the tokens can match, that picks the one whose token
// positions, read from the first token on, are smallest - the
// lexicographically first path. Both engines find exactly that path:
//   - Backtrack follows the recursive test itself, with the repetitions
//     over any character remembered as failed from a position on (a failure
//     there holds for every later position). It is fast on ordinary texts
//     but has no useful bound, so it runs under a budget of steps.
//   - Table computes, from the end of the text backwards, which token can
//     still lead to a match from which position, then walks the first path
//     forwards. Always O(tokens x length).
// Auto runs Backtrack and hands over to Table when the budget runs out, so a
// match costs O(tokens x length) at worst.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kro/datastruct/StringLGrep.h"

namespace kro::StringL::detail {

// One token prepared for matching. "Element" is what a repetition repeats,
// what a set or "." matches, or the string of a literal.
struct GrepStep {
    TGrepTokenAct act = taNormal;
    // The element is one character of a class (any character, a set, or a
    // single character); cls[b] tells whether text byte b belongs to it.
    bool classElem = false;
    std::array<std::uint8_t, 256> cls{};
    // The element is a string (literals, repeated groups), in the folded case.
    std::string str;
    // Characters one occurrence of the element takes.
    std::int32_t ext = 0;
    // Bytes that can begin a fit of the token at a position before the end;
    // startsAnywhere when the token also fits without consuming a character.
    std::array<std::uint8_t, 256> first{};
    bool startsAnywhere = false;
    // A repetition of one character of a class: when it fails from p, it
    // fails from every later position within the run it tried.
    bool runMemo = false;
};

struct GrepProgram {
    std::vector<GrepStep> steps;
    // Text byte -> the byte compared (identity, or lower case when the case
    // is ignored).
    std::array<std::uint8_t, 256> fold{};
    bool ignoreCase = false;
    // The longest literal token (folded), which every match contains: a text
    // without it is passed over at once. needleToken is its index, -1 when
    // there is none; needleFirst are the text bytes that fold to its first
    // character (1 or 2 of them, else 0: search byte by byte).
    // startFirst: the bytes at which a match can start, when every match
    // consumes a character (startSkip); the leading optional tokens count.
    std::array<std::uint8_t, 256> startFirst{};
    bool startSkip = false;
    std::string needle;
    std::int32_t needleToken = -1;
    std::array<std::uint8_t, 2> needleFirst{};
    std::int32_t needleFirstCount = 0;
};

// Builds the program of Count tokens.
GrepProgram BuildGrepProgram(const TGrepToken* Tokens, std::int32_t Count, bool IgnoreCase);

enum class GrepEngine : std::uint8_t { Auto, Backtrack, Table };

struct GrepMatch {
    std::int32_t start = 0;
    std::int32_t end = 0;
    // Per token, 1-based; only the program's tokens are written.
    std::array<std::int32_t, kGrepMaxTokens> positions;
};

// Finds the match of the program in S; Scratch is space reused from text to
// text. A program without tokens matches at 1 with end 0. Backtrack alone
// gives up when its budget runs out: then *GaveUp is set and it reports no
// match.
bool RunGrep(const GrepProgram& Program, std::string_view S, std::vector<std::uint64_t>& Scratch,
             GrepMatch& Match, GrepEngine Engine = GrepEngine::Auto, bool* GaveUp = nullptr);

}  // namespace kro::StringL::detail
