/*
 * Tests for TGrep, which compiles a pattern into a list of tokens and matches text with 1-based
 * positions. The tests check the match start and end, each token's recorded position, the compile
 * error codes and their texts, the token listing, and case folding of Windows-1252 letters.
 * Stacked stars are checked for linear running time. A randomized test builds a program from the
 * compiled tokens and requires every engine of RunGrep, and MatchString itself, to agree with
 * GrepOracle.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "datastruct/StringL_grep_program.h"
#include "kro/datastruct/StringLGrep.h"
#include "support/GrepOracle.h"
#include "support/TempDir.h"
#include "support/ThrowMsg.h"

using namespace kro::StringL;

namespace {

// Errors are not raised here, so an invalid pattern leaves an error code instead of throwing. Case
// mode is set before the pattern, so the pattern is compiled once in the requested mode.
TGrep Compiled(const std::string& pattern, bool ignoreCase = false) {
    TGrep g;
    g.SetRaiseErrors(false);
    g.SetIgnoreCase(ignoreCase);
    g.SetRegExp(pattern);
    return g;
}

}  // namespace

// Start and end are 1-based and the end is inclusive, so "ab*c" in "abbbc" gives 1..5. An empty
// match ends one before its start, as with "a?" in "xyz" giving 1..0. A failed match gives start
// 0.
TEST(StringLGrep, MatchesWithStartAndEnd) {
    const struct {
        const char *pattern, *text;
        bool match;
        int start, end;
    } cases[] = {
        // A literal run with its last character repeated.
        {"ab*c", "ac", true, 1, 2},
        {"ab*c", "abc", true, 1, 3},
        {"ab*c", "abbbc", true, 1, 5},
        {"ab*c", "xabbbcx", true, 2, 6},
        {"^abc", "abcd", true, 1, 3},
        {"^abc", "xabc", false, 0, 0},
        {"abc$", "xabc", true, 2, 4},
        {"abc$", "abcx", false, 0, 0},
        {"[a-cx]", "b", true, 1, 1},
        {"[a-cx]", "x", true, 1, 1},
        {"[a-cx]", "d", false, 0, 0},
        {"[^a-c]", "d", true, 1, 1},
        {"[^a-c]", "b", false, 0, 0},
        {"[c-a]", "b", true, 1, 1},
        {"(ab)*c", "ababc", true, 1, 5},
        {"(ab)*c", "aababc", true, 2, 6},
        {"(ab)(cd)+", "xabcdabcdab", true, 2, 9},  // one string "abcd"
        {"a[0-9]+", "a12b", true, 1, 3},
        {"a[0-9]?b", "a1b", true, 1, 3},
        // Repetitions take as little as they can when more tokens follow; a
        // trailing one records its longest run.
        {"a.*b", "aXbYb", true, 1, 3},
        {"ab*", "abbbc", true, 1, 4},
        {"a.*", "abc", true, 1, 3},
        {"a?", "xyz", true, 1, 0},
        {"x*y", "xxy", true, 1, 3},
        // A token that consumes a character needs one.
        {"abc.", "abc", false, 0, 0},
        {"abc.", "abcd", true, 1, 4},
        {"a[^b]", "a", false, 0, 0},
        {"a[^b]", "ac", true, 1, 2},
        {"a[bc]", "a", false, 0, 0},
        {"a(bc)+", "ab", false, 0, 0},
        // ... while "*" and "?" still match nothing at the end.
        {"ab*", "a", true, 1, 1},
        {"ab?", "a", true, 1, 1},
        {"a.*$", "ab", true, 1, 2},
        {"b?$", "ab", true, 2, 2},
        // Starts run up to the last character: nothing matches after it.
        {"x?$", "ab", false, 0, 0},
        {"x?$", "", true, 1, 0},
        {".", "", false, 0, 0},
        // An empty expression matches everything, at 1.
        {"", "xyz", true, 1, 0},
        {"", "", true, 1, 0},
        // Escapes and group contents are literal.
        {"a\\*b", "xa*b", true, 2, 4},
        {"(a.[)", "a.[", true, 1, 3},
        {"[\\]]", "]", true, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.pattern << "' in '" << c.text << "'");
        TGrep g = Compiled(c.pattern);
        ASSERT_EQ(g.GetErrorCode(), 0);
        // Setting pos to -1 first proves that MatchString overwrites it even on failure, with 0.
        std::int32_t pos = -1;
        EXPECT_EQ(g.MatchString(c.text, pos), c.match);
        EXPECT_EQ(pos, c.start);
        EXPECT_EQ(g.GetMatchStart(), c.start);
        if (c.match) {
            EXPECT_EQ(g.GetMatchEnd(), c.end);
        }
    }
}

// In "xxaYYb12db": a is at 3, .* starts at 4, b is at 6 and [0-9]+ at 7. c? matches nothing at 9,
// where d also sits, so the match ends at 9.
TEST(StringLGrep, KeepsEachTokensPosition) {
    TGrep g = Compiled("a.*b[0-9]+c?d");
    std::int32_t pos = 0;
    ASSERT_TRUE(g.MatchString("xxaYYb12db", pos));
    const int expected[] = {3, 4, 6, 7, 9, 9};
    ASSERT_EQ(g.GetNrOfTokens(), 6);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(g.GetRegExpToken(i).MatchPos, expected[i - 1]) << i;
    EXPECT_EQ(g.GetMatchEnd(), 9);
    // A failed match leaves the positions of the last success.
    EXPECT_FALSE(g.MatchString("nothing", pos));
    EXPECT_EQ(g.GetRegExpToken(2).MatchPos, 4);
    // The failed match still resets the returned position to 0, unlike the token positions.
    EXPECT_EQ(pos, 0);
}

// Each code names one kind of compile error. The limits are 64 tokens (65 dots fail) and a literal
// run of 255 bytes (256 fail, with or without a group around them).
TEST(StringLGrep, CompileErrorCodes) {
    const struct {
        std::string pattern;
        int code;
    } cases[] = {
        {"*a", 1},
        {"$a", 1},
        {"+", 1},
        {"a^", 2},
        {"(a^)", 2},
        {"[a]^", 2},
        {"a$b", 3},
        {"[]", 4},
        {"[a^]", 5},
        {"ab]", 6},
        {"[a", 6},
        {"[", 6},
        {"[^", 6},
        {"[-a]", 7},
        {"[^-a]", 7},
        {"[a-", 7},
        {"[a]-", 7},
        {"a)", 8},
        {"(a", 8},
        {"()*", 8},
        {"()+", 8},
        {"a()?", 8},
        {"^*", 9},
        {"a**", 9},
        {"[a]+?", 9},
        {"(ab)*+", 9},
        {"a\\", 10},
        {"[a\\", 10},
        {"(a\\", 10},
        {std::string(65, '.'), 11},
        {std::string(256, 'a'), 11},
        {"(" + std::string(256, 'a') + ")", 11},
        // Within the limits.
        {std::string(64, '.'), 0},
        {std::string(255, 'a'), 0},
        {"[^]", 0},
        {"()", 0},
        {"(ab)(cd)", 0},
        {"(ab)*(cd)", 0},
        {"[a-]]", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        TGrep g;
        EXPECT_EQ(g.CompileRegExp(c.pattern), c.code);
        EXPECT_EQ(g.GetErrorCode(), c.code);
    }
}

// A raised error carries the fixed prefix followed by the text that GrepErrorText gives for its
// code. Codes beyond the table give an empty text.
TEST(StringLGrep, SetRegExpRaisesWithTheErrorText) {
    TGrep g;
    EXPECT_THROW_MSG(g.SetRegExp("ab]"), EKROTGrepError,
                     "STRINGL: error in regular expression - mismatch of set brackets");
    EXPECT_THROW_MSG(g.SetRegExp("a\\"), EKROTGrepError,
                     "STRINGL: error in regular expression - \\ at end of reg.exp.");
    EXPECT_EQ(GrepErrorText(0), "no errors");
    EXPECT_EQ(GrepErrorText(9), "*, ?, + have to be applied to groups or sets only");
    EXPECT_EQ(GrepErrorText(11), "reg.exp. too long");
    EXPECT_EQ(GrepErrorText(12), "");

    // Without raising, the tokens up to the error stay, and nothing matches.
    g.SetRaiseErrors(false);
    // The unfinished set still counts as a token, so two tokens remain: the literal "ab" and the
    // set.
    g.SetRegExp("ab[cd");
    EXPECT_EQ(g.GetErrorCode(), 6);
    ASSERT_EQ(g.GetNrOfTokens(), 2);
    EXPECT_EQ(g.GetRegExpToken(1).Action, taNormal);
    EXPECT_EQ(g.GetRegExpToken(2).Action, taSet);
    std::int32_t pos = 7;
    EXPECT_FALSE(g.MatchString("abc", pos));
    EXPECT_EQ(pos, 0);
}

// The listing right-aligns each action name to width 9 and then shows the token's data. Repeat
// tokens also name their operand: a string, a set or any character.
TEST(StringLGrep, TokensAndListing) {
    TGrep g = Compiled("^a.[b-d]x*[xy]+(cd)?.*$");
    EXPECT_EQ(g.RegExpListing(),
              "    taBol: \n"
              " taNormal: a\n"
              "taAnyByte: \n"
              "    taSet: bcd\n"
              "  taMult0: (string) x\n"
              "  taMult1: (set) xy\n"
              "   taOpti: (string) cd\n"
              "  taMult0: (anychar) \n"
              "    taEol: \n"
              "no errors\n");
    // A set has Length -1, and its Data marks each member byte with '*' and every other byte with
    // ' ', indexed by byte value. A group string has its length, and "any character" has 0.
    const TGrepToken set = g.GetRegExpToken(4);
    EXPECT_EQ(set.Length, -1);
    EXPECT_EQ(set.Data['c'], '*');
    EXPECT_EQ(set.Data['e'], ' ');
    EXPECT_EQ(g.GetRegExpToken(7).Length, 2);
    EXPECT_EQ(g.GetRegExpToken(8).Length, 0);
    // Indices are clamped into the list.
    EXPECT_EQ(g.GetRegExpToken(0).Action, taBol);
    EXPECT_EQ(g.GetRegExpToken(99).Action, taEol);

    // The listing of a failed compilation ends with the error text.
    TGrep bad = Compiled("ab**");
    EXPECT_EQ(bad.RegExpListing(),
              " taNormal: a\n"
              "  taMult0: (string) b\n"
              "*, ?, + have to be applied to groups or sets only\n");

    // The file written by PrintRegExp holds the same listing, with CRLF line ends in place of LF.
    kro::test::TempDir dir;
    const std::string file = dir.File("tokens.txt");
    g.PrintRegExp(file);
    const std::string text = dir.Read("tokens.txt");
    EXPECT_EQ(text.substr(0, 25), "    taBol: \r\n taNormal: a");
    EXPECT_EQ(text.substr(text.size() - 11), "no errors\r\n");
}

// With ignoreCase, letters fold in both directions, accented ones included, ranges fold as well,
// and ß has no other case. Every case must fail without ignoreCase, which proves the folding made
// the match.
TEST(StringLGrep, IgnoresCaseOfWindows1252Letters) {
    const struct {
        const char *pattern, *text;
        bool match;
    } cases[] = {
        {"ABC", "xabcx", true},        {"abc", "xABCx", true},           {"[A-C]", "b", true},
        {"[a-c]+x", "BCAX", true},     {"\xC9t\xC9", "\xE9T\xE9", true},  // E-acute both ways
        {"[\xC0-\xDE]", "\xE4", true},  // a-diaeresis in the capital range
        {"\xDF", "ss", false},          // sharp s has no other case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::int32_t pos = 0;
        EXPECT_EQ(Compiled(c.pattern, true).MatchString(c.text, pos), c.match);
        EXPECT_FALSE(Compiled(c.pattern, false).MatchString(c.text, pos));
    }
    // Switching the case mode recompiles the stored expression.
    TGrep g = Compiled("AB");
    EXPECT_EQ(g.GetRegExpToken(1).Data[1], 'A');
    g.SetIgnoreCase(true);
    EXPECT_EQ(g.GetRegExpToken(1).Data[1], 'a');
    EXPECT_EQ(g.GetRegExp(), "AB");
}

TEST(StringLGrep, StarsBeforeALetterTakeLinearTime) {
    // Backtracking would take about 2.5e9 calls for 40 characters and
    // never end for these.
    // "z" is a literal every match holds, so a text without it is passed
    // over before matching; "[z]" makes the matcher itself run.
    for (const char* pattern : {".*.*.*.*.*.*.*.*z", ".*.*.*.*.*.*.*.*[z]"}) {
        TGrep g = Compiled(pattern);
        // Every star starts at 1 and reaches the z at 20001, the byte after the 20000 a's.
        const std::string as(20000, 'a');
        std::int32_t pos = 0;
        EXPECT_FALSE(g.MatchString(as, pos)) << pattern;
        ASSERT_TRUE(g.MatchString(as + "z", pos)) << pattern;
        EXPECT_EQ(pos, 1);
        for (int i = 1; i <= 8; ++i) EXPECT_EQ(g.GetRegExpToken(i).MatchPos, 1);
        EXPECT_EQ(g.GetRegExpToken(9).MatchPos, 20001);
        EXPECT_EQ(g.GetMatchEnd(), 20001);
    }
}

namespace {

// Picks a length from 0 to maxLength and fills it with bytes drawn uniformly from alphabet, which
// must not be empty.
std::string RandomFrom(std::mt19937& rng, const std::string& alphabet, int maxLength) {
    std::uniform_int_distribution<int> len(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string s(static_cast<std::size_t>(len(rng)), ' ');
    for (char& c : s) c = alphabet[pick(rng)];
    return s;
}

}  // namespace

TEST(StringLGrep, EveryEngineAgreesWithTheRecursiveDefinition) {
    using kro::StringL::detail::GrepEngine;
    // The fixed seed makes every run draw the same patterns and texts. One round in three ignores
    // case, and patterns that fail to compile are skipped.
    std::mt19937 rng(20240519);
    const GrepEngine engines[] = {GrepEngine::Auto, GrepEngine::Backtrack, GrepEngine::Table};
    int compared = 0;
    for (int round = 0; round < 4000; ++round) {
        const bool ignoreCase = round % 3 == 0;
        TGrep g = Compiled(RandomFrom(rng, "abAB.^$*+?()[]-\\", 9), ignoreCase);
        if (g.GetErrorCode() != 0) continue;
        // The lambda copies tokens 1..n into a 0-based vector. Its temporary lives until the end
        // of the full expression, so the data() pointer stays valid while BuildGrepProgram runs.
        const auto program = kro::StringL::detail::BuildGrepProgram(
            [&] {
                std::vector<TGrepToken> t;
                for (int i = 1; i <= g.GetNrOfTokens(); ++i) t.push_back(g.GetRegExpToken(i));
                return t;
            }()
                .data(),
            g.GetNrOfTokens(), ignoreCase);
        for (int j = 0; j < 6; ++j) {
            const std::string text = RandomFrom(rng, "abAB", 12);
            const auto want = kro::test::GrepOracle(g, text);
            SCOPED_TRACE(testing::Message() << "'" << g.GetRegExp() << "' in '" << text << "'"
                                            << (ignoreCase ? " ignoring case" : ""));
            for (GrepEngine e : engines) {
                // Each engine gets fresh scratch storage and a fresh match, so no state carries
                // over from one engine to the next.
                std::vector<std::uint64_t> scratch;
                kro::StringL::detail::GrepMatch m;
                ASSERT_EQ(RunGrep(program, text, scratch, m, e), want.matched) << int(e);
                if (!want.matched) continue;
                EXPECT_EQ(m.start, want.start) << int(e);
                EXPECT_EQ(m.end, want.end) << int(e);
                for (std::size_t t = 0; t < want.positions.size(); ++t)
                    EXPECT_EQ(m.positions[t], want.positions[t]) << int(e) << " token " << t + 1;
            }
            std::int32_t pos = 0;
            EXPECT_EQ(g.MatchString(text, pos), want.matched);
            ++compared;
        }
    }
    // Counting compared texts confirms that enough random patterns compiled for the test to mean
    // something.
    EXPECT_GT(compared, 5000);
}
