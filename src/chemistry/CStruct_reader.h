// What the connection-table readers share: the record being read with its
// line numbers and first fault, fields by columns or by blanks, and a token
// cursor for the free-format clear-text blocks.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "kro/chemistry/CStruct.h"
#include "kro/runtime/LineSource.h"

namespace kro::CStruct {

namespace cstruct_detail {
class TokenCursor;
}

// The readers build a table of their own and hand it over at the end, so a
// refused record leaves the caller's table alone and the change handler
// fires once.
class TCTabReader {
public:
    // One record being read from a line source.
    class Record {
    public:
        explicit Record(kro::platform::TLineSource& in) : in_(in), first_(in.LinesRead()) {}
        bool Peek(std::string_view& line) { return in_.Peek(line); }
        void Next() { in_.Next(); }
        // The current line's number in the record (1 = its first line).
        std::int64_t Line() const { return in_.LinesRead() - first_ + 1; }
        // Notes a fault on the current line; the first one is kept.
        void Fault(std::string reason) { FaultAt(Line(), std::move(reason)); }
        void FaultAt(std::int64_t line, std::string reason) {
            if (!faulty_) {
                faulty_ = true;
                error_.Line = line;
                error_.Reason = std::move(reason);
            }
        }
        bool Faulty() const { return faulty_; }
        const TReadError& Error() const { return error_; }
        kro::platform::TLineSource& Source() { return in_; }

    private:
        kro::platform::TLineSource& in_;
        std::int64_t first_;
        bool faulty_ = false;
        TReadError error_;
    };

    // How far a record was read.
    enum class Outcome {
        Read,     // every line read (there may be faults in their values)
        Broken,   // stopped inside the record: the rest of it was not read
        Refused,  // not taken at all: the caller's table stays as it was
    };

    static bool ReadMolFile(TCTab& tab, kro::platform::TLineSource& in);
    static bool ReadCTab(TCTab& tab, kro::platform::TLineSource& in);
    static bool ReadSDRecord(TCTab& tab, kro::platform::TLineSource& in, TPropRec* props);
    static bool ReadClearText(TCTab& tab, kro::platform::TLineSource& in);
    static bool ReadConnTabBody(TCTab& tab, kro::platform::TLineSource& in);
    static bool ReadClearTextCTABG(TCTab& tab, kro::platform::TLineSource& in);

private:
    // The counts line, atoms, bonds and property lines of an MDL block into
    // `t` (a fresh table).
    static Outcome readBlock(TCTab& t, Record& r);
    static void rescale(TCTab& t);
    // Hands the read table to the caller's and records the outcome.
    static bool finish(TCTab& tab, TCTab& t, const Record& r, Outcome outcome);
    // A clear-text block from its line count on; `compact` for "/CTABG".
    static Outcome readClearBody(TCTab& t, Record& r, cstruct_detail::TokenCursor& cur,
                                 bool compact);
};

namespace cstruct_detail {

// Columns first..last (1-based, inclusive) of a line; shorter where the line
// ends.
inline std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
    if (first > line.size()) return {};
    return line.substr(first - 1, std::min(last, line.size()) - (first - 1));
}

inline std::string_view Trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// The blank-separated fields of a line.
std::vector<std::string_view> Fields(std::string_view line);

// A whole field as a decimal integer or real number (blanks around it
// allowed); false for anything else.
bool ToInt(std::string_view text, std::int64_t& v);
bool ToReal(std::string_view text, double& v);

// A value a single-precision coordinate can hold.
inline bool FitsFloat(double v) {
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

inline bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Whitespace-separated tokens across line ends, for the clear-text blocks.
// A line is taken from the record when the cursor first needs it and stays
// current until its end is passed.
class TokenCursor {
public:
    explicit TokenCursor(TCTabReader::Record& r) : r_(r) {}
    // The next token; false at the end of the input.
    bool Next(std::string_view& token);
    bool NextInt(std::int64_t& v);
    bool NextReal(double& v);
    // Drops the rest of the current line.
    void EndLine() { haveLine_ = false; }
    // The next whole line (after EndLine); false at the end of the input.
    bool WholeLine(std::string& line);
    // Moves past the next "/" whose keyword (the characters after it, at
    // most 8, up to and including a blank) contains `word`; the cursor then
    // stands after the keyword. False at the end of the input.
    bool FindKeyword(std::string_view word);
    // The record line the cursor stands in (1 = the record's first line).
    std::int64_t Line() const { return haveLine_ ? r_.Line() - 1 : r_.Line(); }

private:
    bool load();

    TCTabReader::Record& r_;
    std::string line_;
    bool haveLine_ = false;
    std::size_t column_ = 0;
};

}  // namespace cstruct_detail
}  // namespace kro::CStruct
