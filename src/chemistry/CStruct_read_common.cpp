// Pieces every connection-table reader uses: fields, numbers, the token
// cursor, and handing the read table over.
#include "chemistry/CStruct_graph.h"
#include "chemistry/CStruct_reader.h"
#include "runtime/NumberText.h"

namespace kro::CStruct {
namespace cstruct_detail {

// Splits on any byte up to and including space, so tabs and other control characters also separate
// fields. A run of separators gives no empty fields.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && static_cast<unsigned char>(line[i]) <= ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && static_cast<unsigned char>(line[i]) > ' ') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// Accepts an optional sign followed by 1 to 18 decimal digits; the limit keeps value * 10 + digit
// inside int64. Example: " -007 " gives -7. Input like "12a", or a 19-digit number, is rejected
// and leaves v unchanged.
bool ToInt(std::string_view text, std::int64_t& v) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 18) return false;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    v = negative ? -value : value;
    return true;
}

// The trimmed text must be non-empty and is then handed to ParseReal.
bool ToReal(std::string_view text, double& v) {
    text = Trim(text);
    return !text.empty() && kro::platform::runtime::ParseReal(text, v);
}

// Copies the record's current line into line_ before advancing. Tokens are views into line_ and
// stay valid until the next line is loaded.
bool TokenCursor::load() {
    if (haveLine_) return true;
    std::string_view line;
    if (!r_.Peek(line)) return false;
    line_.assign(line);
    r_.Next();
    haveLine_ = true;
    column_ = 0;
    return true;
}

// Crosses blank lines and line ends, and returns false only when the record has no more lines.
bool TokenCursor::Next(std::string_view& token) {
    for (;;) {
        if (!load()) return false;
        while (column_ < line_.size() && static_cast<unsigned char>(line_[column_]) <= ' ')
            ++column_;
        if (column_ < line_.size()) break;
        haveLine_ = false;
    }
    const std::size_t start = column_;
    while (column_ < line_.size() && static_cast<unsigned char>(line_[column_]) > ' ') ++column_;
    token = std::string_view(line_).substr(start, column_ - start);
    return true;
}

bool TokenCursor::NextInt(std::int64_t& v) {
    std::string_view token;
    return Next(token) && ToInt(token, v);
}

bool TokenCursor::NextReal(double& v) {
    std::string_view token;
    return Next(token) && ToReal(token, v);
}

// Drops whatever is left of a loaded line and returns the next line in full, leading spaces
// included.
bool TokenCursor::WholeLine(std::string& line) {
    haveLine_ = false;
    std::string_view view;
    if (!r_.Peek(view)) return false;
    line.assign(view);
    r_.Next();
    return true;
}

// Looks from the current column, then line by line, dropping each line without the keyword. On
// success the column stands after the keyword, so Next reads on in the same line.
bool TokenCursor::FindKeyword(std::string_view word) {
    for (;;) {
        if (!load()) return false;
        const std::size_t end = ClearTextKeywordEnd(line_, column_, word);
        if (end != std::string_view::npos) {
            column_ = end;
            return true;
        }
        haveLine_ = false;
    }
}

}  // namespace cstruct_detail

bool IsSDRecordEnd(std::string_view line) {
    return cstruct_detail::Trim(line) == "$$$$";
}

// Each '/' starts a span of at most 8 characters that ends just after the first space, and word
// may sit anywhere in that span. Example: "/CONTAB 3 2" gives the span "CONTAB " and returns 8,
// the column after the space. Returns npos when no span holds word.
std::size_t ClearTextKeywordEnd(std::string_view line, std::size_t from, std::string_view word) {
    while (from < line.size()) {
        const std::size_t slash = line.find('/', from);
        if (slash == std::string_view::npos) break;
        std::size_t end = slash + 1;
        while (end < line.size() && end - slash - 1 < 8) {
            if (line[end++] == ' ') break;
        }
        if (line.substr(slash + 1, end - slash - 1).find(word) != std::string_view::npos)
            return end;
        from = end;
    }
    return std::string_view::npos;
}

// The record's fault state is stored whatever the outcome. A refused read leaves tab's contents
// otherwise untouched and returns false. Any other outcome replaces them with t, so a broken or
// faulty record is still handed over even though the return is false.
bool TCTabReader::finish(TCTab& tab, TCTab& t, const Record& r, Outcome outcome) {
    tab.readError_ = r.Faulty() ? r.Error() : TReadError{};
    if (outcome == Outcome::Refused) return false;
    // A record broken off may have named atoms it never got to.
    for (std::int32_t i = 1; i <= t.nAtoms_; ++i) {
        CTElem& a = t.atom(i);
        for (std::int32_t s = 1; s <= MaxConn; ++s)
            if (a.Conn[s] > t.nAtoms_) {
                a.Conn[s] = 0;
                a.BondType[s] = 0;
            }
        // Packing closes the gaps left by the cleared slots.
        cstruct_detail::Pack(a);
    }
    // Atoms are copied while the name and data items are moved, and Changed is called only once
    // the table is complete.
    tab.nAtoms_ = t.nAtoms_;
    tab.atoms_ = t.atoms_;
    tab.name_ = std::move(t.name_);
    tab.casNr_ = t.casNr_;
    tab.coordUnit_ = t.coordUnit_;
    tab.dataItems_ = std::move(t.dataItems_);
    tab.Changed();
    return !r.Faulty() && outcome == Outcome::Read;
}

// --- the readers as members of the table, on line sources and text files ---

namespace {
using kro::platform::TLineSource;
using kro::platform::TTextFile;
using kro::platform::TTextFileLineSource;
}  // namespace

// The member readers hand over to TCTabReader. Each TTextFile overload wraps the file in a
// TTextFileLineSource and calls its line-source twin.
bool TCTab::ReadFromMDLMolFile(TLineSource& in) {
    return TCTabReader::ReadMolFile(*this, in);
}
bool TCTab::ReadFromMDLMolFile(TTextFile& f) {
    TTextFileLineSource in(f);
    return ReadFromMDLMolFile(in);
}
bool TCTab::ReadFromMDLCTabFile(TLineSource& in) {
    return TCTabReader::ReadCTab(*this, in);
}
bool TCTab::ReadFromMDLCTabFile(TTextFile& f) {
    TTextFileLineSource in(f);
    return ReadFromMDLCTabFile(in);
}
bool TCTab::ReadFromMDLSDFile(TLineSource& in, TPropRec* props) {
    return TCTabReader::ReadSDRecord(*this, in, props);
}
bool TCTab::ReadFromMDLSDFile(TTextFile& f, TPropRec* props) {
    TTextFileLineSource in(f);
    return ReadFromMDLSDFile(in, props);
}
bool TCTab::ReadFromClearTextFile(TLineSource& in) {
    return TCTabReader::ReadClearText(*this, in);
}
bool TCTab::ReadFromClearTextFile(TTextFile& f) {
    TTextFileLineSource in(f);
    return ReadFromClearTextFile(in);
}
bool TCTab::ReadConnTabBody(TLineSource& in) {
    return TCTabReader::ReadConnTabBody(*this, in);
}
bool TCTab::ReadConnTabBody(TTextFile& f) {
    TTextFileLineSource in(f);
    return ReadConnTabBody(in);
}
bool TCTab::ReadFromClearTextFileCTABG(TLineSource& in) {
    return TCTabReader::ReadClearTextCTABG(*this, in);
}
bool TCTab::ReadFromClearTextFileCTABG(TTextFile& f) {
    TTextFileLineSource in(f);
    return ReadFromClearTextFileCTABG(in);
}

}  // namespace kro::CStruct
