/*
 * Tests for the StringL extraction script interpreter, run end to end. Extract feeds a script and
 * an input through a pair of in-memory streams and returns the bytes written together with the
 * run's result. ExpectAll runs a table of cases and requires each one to complete and to produce
 * exactly the expected output. The groups cover the commands, loops that must still end, the step
 * budget, find restarting after a partial match, clamping of positions and counts, skipping of
 * blocks, the stripped lines written back into the script, and conversion tables loaded from files
 * that Table generates.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kro/datastruct/StringLExtract.h"
#include "support/TempDir.h"

using namespace kro::StringL;
using kro::platform::TMemoryStream;
using kro::platform::TStringList;

namespace {

// Keeps the output and the result record together, so a test can check what was written even when
// the run stopped early.
struct Outcome {
    std::string output;
    TExtractResult result;
};

// Runs the script (lines separated by LF) over the input.
Outcome Extract(const std::string& script, const std::string& input, TExtractOptions options = {}) {
    TMemoryStream in, out;
    in.Write(input.data(), static_cast<std::int64_t>(input.size()));
    TStringList lines;
    lines.SetText(script);
    Outcome r;
    r.result = ExtractFromStream(in, out, lines, options);
    r.output.assign(out.Bytes().begin(), out.Bytes().end());
    // Every run must leave the output stream rewound to its start, so its contents can be read
    // back without seeking.
    EXPECT_EQ(out.Position(), 0);
    return r;
}

struct Case {
    const char* what;
    const char* script;
    const char* input;
    const char* output;
};

// Taking the array by reference lets N be deduced. SCOPED_TRACE tags each failure with the case's
// description.
template <std::size_t N>
void ExpectAll(const Case (&cases)[N]) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome r = Extract(c.script, c.input);
        EXPECT_TRUE(r.result.Completed()) << r.result.Message();
        EXPECT_EQ(r.output, c.output);
    }
}

// 16 lines of 16 hexadecimal numbers: the identity, with a few entries
// changed.
std::string Table(int from, int to) {
    // Builds 16 lines of 16 entries, 256 in all. Entry number from is printed as to, and every
    // other entry is printed as its own index.
    std::string s;
    for (int line = 0; line < 16; ++line) {
        for (int i = 0; i < 16; ++i) {
            const int entry = line * 16 + i;
            char buf[8];
            std::snprintf(buf, sizeof buf, i ? " %02x" : "%02X", entry == from ? to : entry);
            s += buf;
        }
        s += "\r\n";
    }
    return s;
}

}  // namespace

// Among these cases, convertbyte 300 and insertbyte 256 or -1 are ignored, as their expected
// outputs show.
TEST(StringLExtract, Commands) {
    const Case cases[] = {
        {"find, copy what follows", "find Total:\ncopyrel 10", "Total: 1234.50 EUR", " 1234.50 E"},
        {"a failed find keeps the position", "incpos 2\nfind zzz\ncopyrel 1", "abc", "c"},
        {"a block after a failed find is skipped, nested ones too",
         "find zzz\niffound\ninsert A\niffound\ninsert B\nendif\ninsert C\nendif\ninsert D", "abc",
         "D"},
        {"ifnotfound", "find b\nifnotfound\ninsert N\nendif\niffound\ninsert F\nendif", "abc", "F"},
        {"a loop without count runs to the last byte", "label 1\ncopyrel 1\nloop 1 0", "abcd",
         "abc"},
        {"a counted loop runs its body n times", "label 0\ninsert x\nloop 0 3", "abcdef", "xxx"},
        {"conversion tables", "makeupper\ncopyrel 3\nmakelower\ncopyrel 2\nnoconversion\ncopyrel 9",
         "abcDEFgh", "ABCdeFgh"},
        {"convertbyte", "convertbyte 97 122\nconvertbyte 300 65\ncopyrel 3", "abc", "zbc"},
        {"dellast", "insert abc\ndellast 2", "", "a"},
        {"insertbyte", "insertbyte 65\ninsertbyte 256\ninsertbyte -1\ninsertbyte 66", "", "AB"},
        {"marks", "find b\nsetmark 3\nfind d\nsetmark 4\ncopyabs 3 4\nmoveto 3\ncopyrel 1",
         "abcdef", "cdec"},
        {"endpos and resetpos", "endpos\ncopyrel 1\nresetpos\ncopyrel 1", "abc", "ca"},
        {"findwithin", "findwithin 2 c\niffound\ninsert 2\nendif\nfindwithin 3 c\ncopyrel 1",
         "abcd", "d"},
        {"keywords ignore case, lines are stripped", "  INSERT  a \n# a comment\nunknown x", "",
         " a"},
    };
    ExpectAll(cases);
}

// Each of these scripts would repeat forever if loops only counted positions; each must complete
// and then run the lines that follow the loop.
TEST(StringLExtract, LoopsThatRanForeverEnd) {
    const Case cases[] = {
        {"a loop without count whose body does not move", "label 1\nloop 1 0\ninsert end", "abc",
         "end"},
        {"a loop around a failed find", "label 1\nfind zz\nloop 1 0\ninsert end", "abc", "end"},
        {"a loop without a label", "insert a\nloop 3 0\ninsert b", "abc", "ab"},
        // The inner counter is reset when it falls through, so the second
        // round of the outer loop counts again from 0.
        {"a counted loop entered again", "label 0\ninsert a\nlabel 1\ninsert b\nloop 1 2\nloop 0 2",
         "xyz", "abbabb"},
        {"a loop that moves and comes back", "label 2\nincpos 1\nresetpos\nloop 2 0\ninsert end",
         "abc", "end"},
    };
    ExpectAll(cases);
}

TEST(StringLExtract, StepBudgetStopsARun) {
    TExtractOptions o;
    o.MaxSteps = 10;
    // The count of 1000000000 would never finish within a 10-step budget, so the budget is what
    // ends the run.
    const Outcome r = Extract("label 0\ninsert x\nloop 0 1000000000", "abc", o);
    EXPECT_EQ(r.result.Status, esStepBudget);
    EXPECT_EQ(r.result.Line, 3);
    EXPECT_EQ(r.result.Steps, 10);
    EXPECT_EQ(r.result.Message(), "stopped at script line 3 after 10 steps (step budget)");
    EXPECT_EQ(r.output, "xxxxx");  // what was written stays

    // Very large sizes make the default budget saturate at INT64_MAX rather than overflow.
    EXPECT_EQ(DefaultExtractSteps(3, 10), 10'000'528);
    EXPECT_EQ(DefaultExtractSteps(1LL << 40, 1LL << 40), INT64_MAX);
    const Outcome done = Extract("insert a", "");
    EXPECT_EQ(done.result.Line, 0);
    EXPECT_EQ(done.result.Message(), "");
}

// After a partial match breaks, find must resume from the right byte: "ab" in "aabc" fails at the
// first a and must then match at the second. Comparison ignores letter case, accented letters
// included.
TEST(StringLExtract, FindRestartsAfterABrokenPartialMatch) {
    const Case cases[] = {
        {"ab in aab", "find ab\ncopyrel 1", "aabc", "c"},
        {"aaab in aaaab", "find aaab\ncopyrel 1", "aaaabx", "x"},
        {"abab in ababab", "find abab\ncopyrel 9", "abacababx", "x"},
        {"letter case and accents", "find \xC4Rger\ncopyrel 1", "x\xE4rGERy", "y"},
        {"a match that ends the input", "find bc\ncopyrel 1\niffound\ninsert F\nendif", "abc", "F"},
    };
    ExpectAll(cases);
}

// Out-of-range positions, counts, marks and labels are clamped or ignored, never errors, so every
// case here still completes.
TEST(StringLExtract, PositionsAndCountsAreClamped) {
    const Case cases[] = {
        {"incpos on empty input", "incpos 5\ncopyrel 3\nendpos\ncopyabs 0 0\ninsert ok", "", "ok"},
        {"incpos before the start", "incpos 2\nincpos -5\ncopyrel 1", "abc", "a"},
        {"incpos past the end", "incpos 99\ncopyrel 5", "abc", "c"},
        {"dellast below 0 does not grow", "insert ab\ndellast -3", "", "ab"},
        {"dellast beyond the output", "insert ab\ndellast 99\ninsert c", "", "c"},
        {"copyrel below 0", "copyrel -2\ncopyrel 1", "abc", "a"},
        {"copyrel takes the last byte", "copyrel 3", "abc", "abc"},
        {"copyrel after a match at the end", "find b\ncopyrel 5", "abc", "c"},
        {"copyabs past the end", "find c\nsetmark 1\ncopyabs 0 1", "abc", "abc"},
        {"copyabs backwards", "find c\nsetmark 1\ncopyabs 1 0", "abc", ""},
        {"marks and labels outside 0..9", "setmark 10\nmoveto -1\ncopyabs 0 12\ncopyrel 1", "abc",
         "a"},
        {"findwithin 0 and below", "findwithin 0 a\niffound\ninsert F\nendif\nfindwithin -5 a",
         "abc", ""},
        // Digits beyond 32 bits saturate (wrapping would give 65, "A").
        {"too many digits", "insertbyte 4294967361\nincpos 99999999999999999999\ncopyrel 1", "abc",
         "c"},
    };
    ExpectAll(cases);
}

// A skipped block ends only at a line whose keyword is endif. The same word in insert text or in a
// comment does not count, and a block with no endif skips to the end of the script.
TEST(StringLExtract, BlocksCountOnlyTheirKeywords) {
    const Case cases[] = {
        {"endif in a text", "find zzz\niffound\ninsert endif now\ninsert B\nendif\ninsert C", "abc",
         "C"},
        {"iffound in a comment", "find zzz\niffound\n# see iffound\ninsert B\nendif\ninsert C",
         "abc", "C"},
        {"a block without endif", "find zzz\niffound\ninsert B", "abc", ""},
    };
    ExpectAll(cases);
}

// No options are passed here, so the defaults apply. The run writes each stripped line back into
// the caller's list.
TEST(StringLExtract, StoresTheStrippedLines) {
    TMemoryStream in, out;
    TStringList script;
    script.SetText("  insert x  \n\tinsert y");
    ExtractFromStream(in, out, script);
    EXPECT_EQ(script[0], "insert x");
    EXPECT_EQ(script[1], "\tinsert y");  // only blanks are stripped
}

TEST(StringLExtract, LoadsConversionTablesByName) {
    kro::test::TempDir dir;
    dir.Write("Upper.tab", Table('a', 'z'));
    dir.Write("lower.tab", Table('b', 'y'));
    std::string badNumber = Table('a', 'z');
    badNumber.replace(badNumber.find("0f"), 2, "100");
    dir.Write("big.tab", badNumber);
    std::string shortLine = Table('a', 'z');
    // Removing the last " ff" leaves the final line with 15 numbers, and the table that was
    // already active (makeupper) stays in force.
    shortLine.replace(shortLine.rfind(" ff"), 3, "");
    dir.Write("short.tab", shortLine);
    // Seven lines of 49 bytes fill entries 0..111, so 'a' (97) becomes 'q'. 'x' (120) lies outside
    // them and keeps the earlier makeupper entry, giving X.
    dir.Write("seven.tab", Table('a', 'q').substr(0, 7 * 49));  // entries 0..111
    const std::string d = dir.Path().string() + "/";

    // The name as written first, then lower-cased (only the file part here,
    // since the folder's name may have capitals).
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const Case cases[] = {
        {"as written", "loadconvtab Upper.tab\ncopyrel 3", "abc", "zbc"},
        {"lower-cased", "loadconvtab LOWER.TAB\ncopyrel 3", "abc", "ayc"},
        {"missing", "makeupper\nloadconvtab none.tab\ncopyrel 3", "abc", "ABC"},
        {"a number above FF", "loadconvtab big.tab\ncopyrel 3", "abc", "abc"},
        {"a line of 15 numbers", "makeupper\nloadconvtab short.tab\ncopyrel 3", "abc", "ABC"},
        {"fewer lines fill fewer entries", "makeupper\nloadconvtab seven.tab\ncopyrel 4", "abcx",
         "qbcX"},
    };
    ExpectAll(cases);
    std::filesystem::current_path(cwd);

    TExtractOptions noFiles;
    noFiles.AllowFiles = false;
    // With AllowFiles off, loadconvtab is ignored even for an absolute path, while the same script
    // with default options loads it.
    EXPECT_EQ(Extract("loadconvtab " + d + "Upper.tab\ncopyrel 3", "abc", noFiles).output, "abc");
    EXPECT_EQ(Extract("loadconvtab " + d + "Upper.tab\ncopyrel 3", "abc").output, "zbc");
}
