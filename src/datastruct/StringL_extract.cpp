// ExtractFromStream: the script interpreter.
#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "kro/datastruct/StringL.h"
#include "kro/datastruct/StringLExtract.h"
#include "kro/runtime/CaseFold.h"

namespace kro::StringL {

std::string TExtractResult::Message() const {
    // A completed run has an empty message.
    if (Status == esCompleted) return "";
    return "stopped at script line " + std::to_string(Line) + " after " + std::to_string(Steps) +
           " steps (step budget)";
}

// 10 script lines and 1000 input bytes give 10,000,000 + 16 x 10 x 1001 = 10,160,160 steps.
std::int64_t DefaultExtractSteps(std::int64_t ScriptLines, std::int64_t InputBytes) {
    constexpr std::int64_t kBase = 10'000'000;
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    const std::int64_t lines = std::max<std::int64_t>(ScriptLines, 0);
    const std::int64_t bytes = std::max<std::int64_t>(InputBytes, 0);
    // An empty script gets the base budget.
    if (lines == 0) return kBase;
    // 16 x lines x (bytes + 1) must stay below kMax - kBase.
    if (bytes >= (kMax - kBase) / 16 / lines) return kMax;
    return kBase + 16 * lines * (bytes + 1);
}

namespace {

// The order must match kNames in CommandOf, since the index found there is cast to this type.
enum Command : std::uint8_t {
    cIncPos,
    cResetPos,
    cFind,
    cInsert,
    cDelLast,
    cCopyRel,
    cEndPos,
    cSetMark,
    cMoveTo,
    cMakeUpper,
    cMakeLower,
    cNoConversion,
    cLoadConvTab,
    cCopyAbs,
    cLabel,
    cLoop,
    cComment,
    cIfFound,
    cIfNotFound,
    cFindWithin,
    cInsertByte,
    cConvertByte,
    cEndIf,
    cNone
};

// The match is exact, so the caller lower-cases the keyword; "#" marks a comment line.
Command CommandOf(const std::string& keyword) {
    static constexpr const char* kNames[] = {
        "incpos",      "resetpos",   "find",       "insert",      "dellast",   "copyrel",
        "endpos",      "setmark",    "moveto",     "makeupper",   "makelower", "noconversion",
        "loadconvtab", "copyabs",    "label",      "loop",        "#",         "iffound",
        "ifnotfound",  "findwithin", "insertbyte", "convertbyte", "endif"};
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (keyword == kNames[i]) return static_cast<Command>(i);
    // An unknown keyword gives cNone, which does nothing but still costs a step.
    return cNone;
}

// A line as the interpreter reads it: the command and where its arguments
// start.
struct Line {
    Command cmd = cNone;
    std::string text;        // the rest after the keyword and one blank
    std::string numbers;     // from right after the keyword
    std::size_t skipTo = 0;  // iffound / ifnotfound: the line after the endif
};

// Reads a number from pos: blanks, one optional sign, decimal digits (none
// gives 0). Saturates at the 32-bit limits instead of wrapping.
std::int32_t ReadNumber(const std::string& s, std::size_t& pos) {
    while (pos < s.size() && s[pos] == ' ') ++pos;
    bool negative = false;
    // Only one sign is taken; "--5" reads as -0, which is 0.
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) negative = s[pos++] == '-';
    std::int64_t v = 0;
    for (; pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; ++pos)
        v = std::min<std::int64_t>(v * 10 + (s[pos] - '0'), std::int64_t{1} << 32);
    if (negative) v = -v;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

using ConvTable = std::array<std::uint8_t, 256>;

void Identity(ConvTable& t) {
    for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
}

bool ReadFile(const std::string& name, std::string& bytes) {
    std::ifstream in(name, std::ios::binary);
    // A file that cannot be opened gives false.
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Fills entries 0.. upward from the lines of 16 hexadecimal numbers in
// bytes; blank lines are passed over. False, and the table unchanged, for a
// line with fewer than 16 numbers or a number above FF.
bool ParseConvTable(const std::string& bytes, ConvTable& table) {
    // The work is done on a copy, so a failure leaves the caller's table as it was.
    ConvTable next = table;
    std::size_t entry = 0;
    std::size_t i = 0;
    // Parsing stops after 256 entries; any further lines are ignored.
    while (i < bytes.size() && entry < 256) {
        std::size_t end = bytes.find_first_of("\r\n", i);
        if (end == std::string::npos) end = bytes.size();
        std::size_t p = i, count = 0;
        bool blank = true;
        // At most 16 numbers are taken from a line; any more on it are ignored.
        while (count < 16) {
            while (p < end && (bytes[p] == ' ' || bytes[p] == '\t')) ++p;
            if (p == end) break;
            blank = false;
            unsigned v = 0;
            const std::size_t from = p;
            for (; p < end && bytes[p] != ' ' && bytes[p] != '\t'; ++p) {
                const char c = platform::AsciiUpper(bytes[p]);
                const int d = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
                if (d < 0) return false;
                // The cap stops long digit runs from overflowing and still fails the test against
                // 255 below.
                v = std::min(v * 16 + static_cast<unsigned>(d), 256u);
            }
            if (p == from || v > 255) return false;
            next[entry + count++] = static_cast<std::uint8_t>(v);
        }
        // A line with at least one number but fewer than 16 fails the whole table.
        if (!blank && count < 16) return false;
        if (!blank) entry += 16;
        // CR LF is one line end.
        i = end;
        if (i < bytes.size() && bytes[i] == '\r') ++i;
        // CR LF, a lone CR and a lone LF each end exactly one line.
        if (i < bytes.size() && bytes[i] == '\n' && (i == end || bytes[i - 1] == '\r')) ++i;
    }
    table = next;
    return true;
}

class Interpreter {
public:
    // The interpreter holds references to the output, the lines and the options, and a pointer
    // into the input's memory, so all of these must outlive it; ExtractFromStream uses it for a
    // single Run.
    Interpreter(platform::TMemoryStream& in, platform::TMemoryStream& out,
                const std::vector<Line>& lines, const TExtractOptions& opt)
        : in_(in.Memory()),
          size_(in.Size()),
          out_(out),
          lines_(lines),
          opt_(opt),
          loopSeen_(lines.size()) {
        Identity(table_);
        // -1 marks a label not yet set, and a loop on such a label falls through.
        labels_.fill(-1);
    }

    TExtractResult Run(std::int64_t maxSteps) {
        TExtractResult r;
        std::size_t i = 0;
        while (i < lines_.size()) {
            // The budget is checked before each line, so exactly maxSteps lines run; Line is the
            // 1-based number of the first line that did not run.
            if (r.Steps >= maxSteps) {
                r.Status = esStepBudget;
                r.Line = static_cast<std::int32_t>(std::min<std::size_t>(
                    i + 1, static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
                break;
            }
            ++r.Steps;
            i = Execute(i);
        }
        // The output is rewound so the caller reads it from the start.
        out_.SetPosition(0);
        return r;
    }

private:
    // Runs line i; returns the index of the next line.
    std::size_t Execute(std::size_t i) {
        const Line& l = lines_[i];
        std::size_t at = 0;
        // number() reads successive numbers from l.numbers through the shared at, so two calls
        // give the first and the second.
        auto number = [&] { return ReadNumber(l.numbers, at); };
        auto index = [](std::int32_t k) { return k >= 0 && k <= 9; };
        switch (l.cmd) {
            case cIncPos:
                // The position is kept on a byte of the input, from 0 to the last one; an empty
                // input keeps 0.
                pos_ = std::clamp<std::int64_t>(pos_ + number(), 0,
                                                std::max<std::int64_t>(size_ - 1, 0));
                break;
            case cResetPos:
                pos_ = 0;
                break;
            case cEndPos:
                pos_ = std::max<std::int64_t>(size_ - 1, 0);
                break;
            case cFind:
                Find(l.text, size_);
                break;
            case cFindWithin: {
                const std::int64_t n = number();
                // The text follows the number after one blank.
                const std::string text = at < l.numbers.size() ? l.numbers.substr(at + 1) : "";
                // A match must end within n bytes of the position and before the end of the input.
                Find(text, std::min<std::int64_t>(size_, pos_ + std::max<std::int64_t>(n, 0)));
                break;
            }
            case cInsert:
                // Inserted text is written as it stands, without the conversion table.
                out_.Write(l.text.data(), static_cast<std::int64_t>(l.text.size()));
                break;
            case cInsertByte: {
                const std::int32_t b = number();
                // Values outside 0..255 are ignored.
                if (b >= 0 && b <= 255) {
                    const auto byte = static_cast<std::uint8_t>(b);
                    out_.Write(&byte, 1);
                }
                break;
            }
            case cDelLast: {
                // Drops n bytes before the output position and everything after it: position 10
                // and n 3 leave 7 bytes. A negative n counts as 0.
                const std::int64_t keep = std::max<std::int64_t>(
                    out_.Position() - std::max<std::int32_t>(number(), 0), 0);
                out_.SetSize(keep);
                out_.SetPosition(keep);
                break;
            }
            case cCopyRel:
                Copy(std::max<std::int64_t>(number(), 0));
                break;
            case cSetMark: {
                const std::int32_t k = number();
                if (index(k)) marks_[static_cast<std::size_t>(k)] = pos_;
                break;
            }
            case cMoveTo: {
                const std::int32_t k = number();
                if (index(k)) pos_ = marks_[static_cast<std::size_t>(k)];
                break;
            }
            case cCopyAbs: {
                const std::int32_t k1 = number(), k2 = number();
                if (!index(k1) || !index(k2)) break;
                pos_ = marks_[static_cast<std::size_t>(k1)];
                // Copies from mark k1 through mark k2 inclusive: marks 5 and 9 copy 5 bytes. With
                // k2 before k1 nothing is copied, but the position still moves to k1.
                Copy(marks_[static_cast<std::size_t>(k2)] - pos_ + 1);
                break;
            }
            case cMakeUpper:
                // The table is reset first, so earlier convertbyte entries are lost; only ASCII
                // letters change.
                Identity(table_);
                for (int c = 'a'; c <= 'z'; ++c)
                    table_[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 32);
                break;
            case cMakeLower:
                Identity(table_);
                for (int c = 'A'; c <= 'Z'; ++c)
                    table_[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c + 32);
                break;
            case cNoConversion:
                Identity(table_);
                break;
            case cConvertByte: {
                const std::int32_t a = number(), b = number();
                if (a >= 0 && a <= 255 && b >= 0 && b <= 255)
                    table_[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(b);
                break;
            }
            case cLoadConvTab:
                LoadConvTable(l.text);
                break;
            case cLabel: {
                const std::int32_t k = number();
                // The label stores its own line index; loop then resumes at the line after it.
                if (index(k)) labels_[static_cast<std::size_t>(k)] = static_cast<std::int64_t>(i);
                break;
            }
            case cLoop: {
                const std::int32_t k = number(), n = number();
                return Loop(i, k, n);
            }
            case cIfFound:
                // skipTo was computed before the run, so a skipped block costs one step.
                return found_ ? i + 1 : l.skipTo;
            case cIfNotFound:
                return found_ ? l.skipTo : i + 1;
            // endif, comments and unknown lines do nothing.
            default:
                break;
        }
        return i + 1;
    }

    std::size_t Loop(std::size_t i, std::int32_t k, std::int32_t n) {
        if (k < 0 || k > 9) return i + 1;
        auto& counter = counters_[static_cast<std::size_t>(k)];
        LoopState& seen = loopSeen_[i];
        // The counter saturates instead of overflowing.
        counter = std::min<std::int64_t>(counter + 1, std::numeric_limits<std::int32_t>::max());
        const std::int64_t label = labels_[static_cast<std::size_t>(k)];
        const std::int64_t outSize = out_.Size();
        // A loop without a count goes round only while it makes progress.
        const bool stuck = n == 0 && seen.valid && seen.pos == pos_ && seen.outSize == outSize;
        // The loop ends when the count is reached, the label is unset, the position is on the last
        // byte or no progress was made; the counter is reset, so an enclosing loop can run it
        // again. With n 3 the body runs 3 times.
        if ((n != 0 && counter >= n) || label < 0 || pos_ + 1 >= size_ || stuck) {
            counter = 0;
            seen = LoopState{};
            return i + 1;
        }
        seen = LoopState{true, pos_, outSize};
        return static_cast<std::size_t>(label) + 1;
    }

    // Searches Text (letter case ignored) from the input position in the
    // bytes before limit: a match moves the position behind it. Partial
    // matches restart one byte after they began (Knuth-Morris-Pratt).
    void Find(const std::string& text, std::int64_t limit) {
        const std::size_t m = text.size();
        if (m == 0) {
            found_ = true;
            return;
        }
        std::vector<std::uint8_t> pat(m);
        // The pattern is lower-cased here and each input byte below, so Find always ignores case.
        for (std::size_t j = 0; j < m; ++j)
            pat[j] = static_cast<std::uint8_t>(platform::Win1252Lower(text[j]));
        std::vector<std::size_t> fail(m, 0);
        // fail[j] is the length of the longest proper prefix of pat[0..j] that is also its suffix:
        // "abab" gives 0, 0, 1, 2.
        for (std::size_t j = 1, k = 0; j < m; ++j) {
            while (k > 0 && pat[j] != pat[k]) k = fail[k - 1];
            if (pat[j] == pat[k]) ++k;
            fail[j] = k;
        }
        std::size_t matched = 0;
        // A miss leaves the position unchanged and found_ false.
        for (std::int64_t p = pos_; p < limit; ++p) {
            const auto c =
                static_cast<std::uint8_t>(platform::Win1252Lower(static_cast<char>(in_[p])));
            while (matched > 0 && c != pat[matched]) matched = fail[matched - 1];
            if (c == pat[matched]) ++matched;
            if (matched == m) {
                pos_ = p + 1;
                found_ = true;
                return;
            }
        }
        found_ = false;
    }

    // Copies up to count bytes from the input position through the
    // conversion table, in chunks; the position moves past them.
    void Copy(std::int64_t count) {
        // Copying stops at the end of the input; a count of 0 or less copies nothing.
        count = std::min(count, size_ - pos_);
        std::array<std::uint8_t, 1024> chunk;
        while (count > 0) {
            const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, chunk.size()));
            for (std::size_t j = 0; j < n; ++j)
                chunk[j] = table_[in_[pos_ + static_cast<std::int64_t>(j)]];
            out_.Write(chunk.data(), static_cast<std::int64_t>(n));
            pos_ += static_cast<std::int64_t>(n);
            count -= static_cast<std::int64_t>(n);
        }
    }

    void LoadConvTable(const std::string& name) {
        // Conversion files are read only when the options allow it.
        if (!opt_.AllowFiles || name.empty()) return;
        std::string bytes;
        // The name is tried as given, then lower-cased.
        if (!ReadFile(name, bytes) && !ReadFile(platform::AsciiLowerCase(name), bytes)) return;
        // A malformed file leaves the current table unchanged.
        ParseConvTable(bytes, table_);
    }

    // What a loop line saw when it last jumped back; valid is false until it has done so.
    struct LoopState {
        bool valid = false;
        std::int64_t pos = 0;
        std::int64_t outSize = 0;
    };

    const std::uint8_t* in_;
    std::int64_t size_;
    platform::TMemoryStream& out_;
    const std::vector<Line>& lines_;
    const TExtractOptions& opt_;
    std::int64_t pos_ = 0;
    bool found_ = false;
    std::array<std::int64_t, 10> marks_{};
    std::array<std::int64_t, 10> labels_{};
    std::array<std::int64_t, 10> counters_{};
    std::vector<LoopState> loopSeen_;
    ConvTable table_{};
};

}  // namespace

TExtractResult ExtractFromStream(platform::TMemoryStream& Input, platform::TMemoryStream& Output,
                                 platform::TStringList& Script, const TExtractOptions& Options) {
    // Lines are stripped and stored back; the keyword is the lower-cased
    // text up to the first blank.
    std::vector<Line> lines(static_cast<std::size_t>(Script.Count()));
    // BeginUpdate and EndUpdate bracket the lines written back below.
    Script.BeginUpdate();
    for (std::int32_t i = 0; i < Script.Count(); ++i) {
        const std::string s = StripLTBlanks(Script[i]);
        // Only lines that changed are written back.
        if (s != Script[i]) Script.SetStrings(i, s);
        Line& l = lines[static_cast<std::size_t>(i)];
        const std::size_t blank = s.find(' ');
        const std::string keyword = platform::AsciiLowerCase(s.substr(0, blank));
        l.cmd = CommandOf(keyword);
        if (blank != std::string::npos) {
            // numbers keeps the blank after the keyword, which ReadNumber skips; text starts after
            // it.
            l.numbers = s.substr(blank);
            l.text = s.substr(blank + 1);
        }
    }
    Script.EndUpdate();
    // Where a block that is not entered ends: behind the endif that brings
    // the depth back to 0, counting only lines whose keyword opens or closes
    // a block (a text that merely contains "endif" does not).
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].cmd != cIfFound && lines[i].cmd != cIfNotFound) continue;
        std::size_t j = i + 1;
        // Without a matching endif, j ends at the line count, so skipping the block ends the
        // script.
        for (int depth = 1; j < lines.size() && depth > 0; ++j) {
            if (lines[j].cmd == cEndIf) --depth;
            if (lines[j].cmd == cIfFound || lines[j].cmd == cIfNotFound) ++depth;
        }
        // skipTo is the line after the endif that closes the block.
        lines[i].skipTo = j;
    }
    const std::int64_t maxSteps =
        Options.MaxSteps > 0 ? Options.MaxSteps : DefaultExtractSteps(Script.Count(), Input.Size());
    return Interpreter(Input, Output, lines, Options).Run(maxSteps);
}

}  // namespace kro::StringL
