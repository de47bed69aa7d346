// StringL: a small regular expression matcher.
//
// The language: "." any character, "^" the beginning (first element only),
// "$" the end (last element only), "[...]" a set ("[^...]" its complement,
// "a-z" a range with the bounds in either order, "\c" a literal member),
// "(...)" a group whose content is a literal string, "*" "+" "?" after a set,
// "." , a single character or a group, "\c" a literal character; everything
// else stands for itself. Consecutive literal characters form one token.
//
// A compiled expression is a list of at most 64 tokens. Matching reports the
// first position at which the expression matches and, for that start, the
// position of every token and the end of the match. Repetitions followed by
// further tokens take as few repetitions as they can (ab*b matches "abbb" with
// b* taking nothing); a repetition that ends the expression records the end of
// its longest run. Matching takes time linear in the text for a given
// expression; the recursive definition it follows would take exponential time
// on patterns such as .*.*.*z.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kro/runtime/Exception.h"

namespace kro::StringL {

namespace detail {
struct GrepProgram;
}

// Raised by TGrep::SetRegExp for a malformed expression.
class EKROTGrepError : public Exception {
public:
    using Exception::Exception;
};

// A literal string, any single character, the end, the beginning, a character
// set, zero or more / one or more repetitions, an optional element.
enum TGrepTokenAct : std::uint8_t {
    taNormal,
    taAnyByte,
    taEol,
    taBol,
    taSet,
    taMult0,
    taMult1,
    taOpti
};

// One compiled token, copied out by TGrep::GetRegExpToken.
struct TGrepToken {
    TGrepTokenAct Action = taNormal;
    // taNormal: number of characters (0..255); taSet: -1; the repetition
    // kinds: what is repeated, -1 a set, 0 any character, n > 0 a string of n
    // characters.
    std::int32_t Length = 0;
    // Strings: the characters at indices 1..Length. Sets: for every code
    // 0..255 a '*' when it belongs to the set, a blank otherwise.
    std::array<char, 256> Data{};
    // Where the token matched in the last successful match (1-based).
    std::int32_t MatchPos = 0;
};

// The size of the token array and of a string token.
constexpr std::int32_t kGrepMaxTokens = 64;
constexpr std::int32_t kGrepMaxString = 255;

// The text of a compile error code: "no errors" for 0, "" for unknown codes.
std::string GrepErrorText(std::int32_t Code);

class TGrep {
public:
    TGrep();

    // Stores Text and compiles it. With RaiseErrors set (the default), a
    // compile error raises EKROTGrepError "STRINGL: error in regular
    // expression - " followed by the error's text; the tokens compiled up to
    // the error stay in place either way.
    void SetRegExp(const std::string& Text);
    // Stores and compiles Text without raising; returns the error code:
    //    0 no errors
    //    1 reg.exp. must not start with $, *, ?, or +
    //    2 circumflex not allowed here
    //    3 no character allowed after end of line
    //    4 empty set
    //    5 circumflex has to be quoted in set
    //    6 mismatch of set brackets (also an unterminated "[")
    //    7 minus not allowed here (also "-" ending the expression in a set)
    //    8 mismatch of group brackets (also an unterminated "(", and an empty
    //      group with "*", "+" or "?")
    //    9 *, ?, + have to be applied to groups or sets only
    //   10 \ at end of reg.exp.
    //   11 reg.exp. too long (more than 64 tokens, or a string of more than
    //      255 characters)
    std::int32_t CompileRegExp(const std::string& Text);
    const std::string& GetRegExp() const { return regExp_; }

    // Letter case of Windows-1252 (accented letters included) is ignored in
    // the expression and in the texts. Setting it recompiles the expression.
    bool GetIgnoreCase() const { return ignoreCase_; }
    void SetIgnoreCase(bool Value);
    bool GetRaiseErrors() const { return raiseErrors_; }
    void SetRaiseErrors(bool Value) { raiseErrors_ = Value; }

    std::int32_t GetErrorCode() const { return errorCode_; }
    std::int32_t GetNrOfTokens() const { return count_; }

    // True when the expression matches somewhere in S; Position receives the
    // start of the match (1-based), or 0. The start and end positions and the
    // position of every token are kept. After a failed compilation nothing
    // matches; an empty expression matches every text at 1, ending at 0.
    bool MatchString(std::string_view S, std::int32_t& Position);
    std::int32_t GetMatchStart() const { return matchStart_; }
    // The last character of the match (start - 1 for an empty match).
    std::int32_t GetMatchEnd() const { return matchEnd_; }

    // A copy of token I, with I clamped to 1..GetNrOfTokens() (token 1 when
    // there are none).
    TGrepToken GetRegExpToken(std::int32_t I) const;

    // The token list, one line per token, and a last line with the text of
    // the last compile error ("no errors"); lines end in LF.
    std::string RegExpListing() const;
    // Writes RegExpListing to a new text file (an existing one is replaced).
    // Raises kro::platform::EInOutError when the file cannot be written.
    void PrintRegExp(const std::string& FileName) const;

private:
    std::int32_t Compile();

    std::int32_t count_ = 0;
    bool raiseErrors_ = true;
    std::array<TGrepToken, kGrepMaxTokens> tokens_{};
    std::string regExp_;
    bool ignoreCase_ = false;
    std::int32_t errorCode_ = 0;
    std::int32_t matchEnd_ = 0;
    std::int32_t matchStart_ = 0;
    // Tables built from the tokens for matching (shared by copies), and
    // space reused by successive matches.
    std::shared_ptr<const detail::GrepProgram> program_;
    std::vector<std::uint64_t> scratch_;
};

}  // namespace kro::StringL
