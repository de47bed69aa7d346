// Writing molfiles, connection table blocks, SD records, the clear-text
// block and the MolConnX input.
#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "kro/chemistry/CData.h"
#include "kro/chemistry/CStruct.h"
#include "kro/numerics/Math1.h"
#include "kro/runtime/DateTime.h"

namespace kro::CStruct {
namespace {

using kro::platform::Str;

// Cut or blank-padded to exactly `width` characters.
std::string fitted(std::string_view s, std::size_t width) {
    // For example, fitted("AB", 3) gives "AB " and fitted("ABCD", 3) gives "ABC".
    std::string out(s.substr(0, width));
    out.resize(width, ' ');
    return out;
}

std::string intField(std::int64_t v, int width) {
    return Str(v, width);
}

// The pieces one after another (appending, rather than adding a literal to
// a string, also keeps GCC 12's optimiser from warning about it).
template <typename... Parts>
std::string cat(const Parts&... parts) {
    std::string s;
    (s.append(std::string_view(parts)), ...);
    return s;
}

// Molfile charge code of a formal charge: +3..+1 = 1..3, -1..-3 = 5..7;
// other charges go into "M  CHG" only.
std::int32_t chargeCode(std::int32_t charge) {
    // A charge of 0, or one beyond ±3 (such as +4), gives code 0 on the atom line.
    switch (charge) {
        case 3:
            return 1;
        case 2:
            return 2;
        case 1:
            return 3;
        case -1:
            return 5;
        case -2:
            return 6;
        case -3:
            return 7;
        default:
            return 0;
    }
}

// "M  CHG" / "M  ISO" lines of at most 8 entries each.
void propertyLines(kro::platform::TLineSink& out, const char* tag,
                   const std::vector<std::pair<std::int32_t, std::int32_t>>& entries) {
    // Writes 19 entries as lines of 8, 8 and 3. Each line starts with the tag and its entry count
    // in 3 columns; each entry then adds a blank, the atom number (3 columns), a blank and the
    // value (3 columns). With no entries, no line is written.
    for (std::size_t first = 0; first < entries.size(); first += 8) {
        const std::size_t n = std::min<std::size_t>(8, entries.size() - first);
        std::string line = cat(tag, intField(static_cast<std::int64_t>(n), 3));
        for (std::size_t e = first; e < first + n; ++e)
            line += cat(" ", intField(entries[e].first, 3), " ", intField(entries[e].second, 3));
        out.WriteLine(line);
    }
}

// Without a format argument, to_chars writes the shortest text that reads back to the same double,
// for example 0.1 as "0.1". 32 characters hold any double this way.
std::string shortest(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

// Works on a copy, so striking entries leaves the table as it is. A bond is written from whichever
// end comes first in atom order, with that end's bond type. If atom 1 lists 3 and atom 3 lists 1,
// one line "1 3" is written and atom 3's entry is struck. Only the first matching entry on the
// other side is struck, so a repeated entry yields a second line.
void TCTab::WriteToMDLCTabFile(kro::platform::TLineSink& out) const {
    // One line per bond: each entry not yet written, struck from both lists
    // once written. Entries that name no atom of the table are not bonds.
    struct Bond {
        std::int32_t i, j, type;
    };
    std::vector<Bond> bonds;
    std::array<CTElem, MaxAtoms> work = atoms_;
    for (std::int32_t i = 1; i <= nAtoms_; ++i) {
        auto& conn = work[static_cast<std::size_t>(i - 1)].Conn.Raw();
        for (std::size_t s = 0; s < conn.size(); ++s) {
            const std::int32_t j = conn[s];
            if (!inTable(j) || j == i) continue;
            bonds.push_back({i, j, work[static_cast<std::size_t>(i - 1)].BondType.Raw()[s]});
            conn[s] = 0;
            auto& back = work[static_cast<std::size_t>(j - 1)].Conn.Raw();
            const auto it = std::find(back.begin(), back.end(), static_cast<std::uint8_t>(i));
            if (it != back.end()) *it = 0;
        }
    }
    // The counts line says how many bond lines follow, which one-sided
    // entries would make differ from half the entries.
    out.WriteLine(intField(nAtoms_, 3) + intField(static_cast<std::int64_t>(bonds.size()), 3) +
                  "  0  0  0  0  0  0  0  0  0 V2000");
    // Stored coordinates are divided by 1000 unless the unit is cuAngstrom: a stored 1500 is
    // written as 1.5000.
    const double scale = coordUnit_ == cuAngstrom ? 1.0 : 1000.0;
    std::vector<std::pair<std::int32_t, std::int32_t>> charges, isotopes;
    for (std::int32_t i = 1; i <= nAtoms_; ++i) {
        const CTElem& a = atom(i);
        // A number too wide for its 10 columns shifts the layout, and the
        // line is then read field by field: every number gets a blank
        // before it, also one that exactly fills its columns.
        std::array<std::string, 3> fields;
        bool shifted = false;
        for (std::size_t k = 0; k < 3; ++k) {
            fields[k] = Str(static_cast<long double>(a.Coords[k + 1] / scale), 10, 4);
            shifted = shifted || fields[k].size() > 10;
        }
        std::string line;
        for (const std::string& field : fields) {
            if (shifted && field.front() != ' ') line += ' ';
            line += field;
        }
        // No element: "*", since a blank field would not read back.
        const std::string symbol = a.AtNum != 0 && a.AtNum <= CData::MaxAtomicNumber
                                       ? CData::CElemSymb(a.AtNum)
                                       : std::string(1, '*');
        const std::int32_t nominal = CData::IntAtWeight(a.AtNum);
        // The mass difference from the nominal weight: with nominal 12 and AtWeight 13 it is 1. It
        // goes in the atom line only when within -3..4, otherwise 0 is written there. An AtWeight
        // of 0 gives no difference and no M ISO entry.
        const std::int32_t diff = a.AtWeight != 0 ? a.AtWeight - nominal : 0;
        line += cat(" ", fitted(symbol, 3), intField(diff >= -3 && diff <= 4 ? diff : 0, 2),
                    intField(chargeCode(a.Charge), 3), "  0");
        out.WriteLine(line);
        // Every nonzero charge goes into M CHG, including those already coded on the atom line.
        if (a.Charge != 0) charges.emplace_back(i, a.Charge);
        if (diff != 0 && a.AtNum != 0) isotopes.emplace_back(i, a.AtWeight);
    }
    for (const Bond& b : bonds)
        out.WriteLine(intField(b.i, 3) + intField(b.j, 3) + intField(b.type, 3));
    propertyLines(out, "M  CHG", charges);
    propertyLines(out, "M  ISO", isotopes);
    out.WriteLine("M  END");
}

void TCTab::WriteToMDLMolFile(kro::platform::TLineSink& out, const std::string& initials,
                              const std::string& program, std::int32_t registry,
                              const std::string& comment) const {
    // A name longer than 80 characters becomes ".!/" plus its first 77, so the line stays at 80.
    out.WriteLine(name_.size() > 80 ? cat(".!/", name_.substr(0, 77)) : name_);
    const std::string stamp = kro::platform::FormatDateTime("mmddyyhhnn", kro::platform::Now(),
                                                            kro::platform::TFormatSettings{});
    // Initials take 2 columns, the program name 8 and the stamp 10, then fixed fields, and the
    // registry number goes in the last 6.
    out.WriteLine(cat(fitted(initials, 2), fitted(program, 8), stamp, "2D", " 1", "   1.00000",
                      "     0.00000", intField(registry, 6)));
    out.WriteLine(fitted(comment, 80));
    WriteToMDLCTabFile(out);
}

void TCTab::WriteToMDLSDFile(kro::platform::TLineSink& out, const TPropRec* props,
                             const std::string& initials, const std::string& program,
                             std::int32_t registry, const std::string& comment) const {
    WriteToMDLMolFile(out, initials, program, registry, comment);
    // Each '\n' in a value starts a new line; the blank line after the value ends the item. An
    // empty value writes one empty line before that blank line.
    auto item = [&out](const std::string& key, const std::string& value) {
        out.WriteLine(cat("> <", key, ">"));
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = value.find('\n', start);
            out.WriteLine(value.substr(start, end == std::string::npos ? end : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        out.WriteLine("");
    };
    if (casNr_ != 0) item("CAS_RN", CData::FormatCASNr(casNr_));
    // Data items whose key is a CAS key, or the name of a property already written, are skipped,
    // so these sources do not repeat a key.
    auto written = [&](const std::string& key) {
        if (key == "CAS_RN" || key == "CASREGNR") return true;
        if (!props) return false;
        for (const auto& p : props->Props.Raw())
            if (!p.Name.empty() && p.Name == key) return true;
        return false;
    };
    if (props)
        for (const auto& p : props->Props.Raw())
            if (!p.Name.empty()) item(p.Name, shortest(p.Value));
    for (const TDataItem& d : dataItems_)
        if (!written(d.Key)) item(d.Key, d.Value);
    out.WriteLine("$$$$");
}

void TCTab::WriteToClearTextFile(kro::platform::TLineSink& out) const {
    if (nAtoms_ == 0) return;
    // One line per started 70 characters of the name: 150 characters give 3 lines, an empty name
    // none.
    const std::size_t nameLines = name_.empty() ? 0 : (name_.size() - 1) / 70 + 1;
    // The first number counts the lines that follow (two per atom plus the name lines); the second
    // is the atom count.
    out.WriteLine(cat("/CONTAB ", intField(2 * nAtoms_ + static_cast<std::int64_t>(nameLines), 4),
                      " ", intField(nAtoms_, 4)));
    for (std::size_t k = 0; k < nameLines; ++k) out.WriteLine(cat(" ", name_.substr(70 * k, 70)));
    for (std::int32_t i = 1; i <= nAtoms_; ++i) {
        const CTElem& a = atom(i);
        std::string line =
            cat(" ", intField(i, 3), " ", intField(a.AtNum, 3), " ", intField(a.AtWeight, 3), " ",
                intField(a.Attrib, 3), " ", intField(a.Charge, 2));
        for (std::int32_t k = 1; k <= 3; ++k)
            line += cat(" ", Math1::MakeEFormat(a.Coords[k], 12, 5));
        out.WriteLine(line);
        // The second line of an atom holds its entry count, then all neighbour numbers, then all
        // bond types in the same slot order. Neighbours 2 and 5 with types 1 and 2 give the count
        // 2, then 2 and 5, then 1 and 2.
        std::string bonds = cat(" ", intField(GetNBonds(i), 2));
        std::string types;
        for (std::int32_t s = 1; s <= MaxConn; ++s) {
            if (a.Conn[s] == 0) continue;
            bonds += cat(" ", intField(a.Conn[s], 2));
            types += cat(" ", intField(a.BondType[s], 1));
        }
        out.WriteLine(bonds + types);
    }
}

// The first line holds the id and the name, cut or padded to 60 characters, or "NoName". Each atom
// line gives its index, hydrogen count, symbol and the neighbours that lie in the table. "-1"
// closes the record.
void TCTab::WriteToMolConnXFile(std::int32_t id, kro::platform::TLineSink& out) const {
    out.WriteLine(name_.empty() ? cat(std::to_string(id), ",NoName")
                                : cat(std::to_string(id), ",", fitted(name_, 60)));
    for (std::int32_t i = 1; i <= nAtoms_; ++i) {
        std::string line = cat(std::to_string(i), ",", std::to_string(NrHAtoms(i)), ",",
                               CData::CElemSymb(atom(i).AtNum));
        for (std::int32_t s = 1; s <= MaxConn; ++s)
            if (inTable(atom(i).Conn[s])) line += cat(",", std::to_string(atom(i).Conn[s]));
        out.WriteLine(line);
    }
    out.WriteLine("-1");
}

// --- the same on text files, and the readers' entry points -------------------

namespace {
using kro::platform::TTextFile;
using kro::platform::TTextFileLineSink;
using kro::platform::TTextFileLineSource;
}  // namespace

// The file overloads wrap the file in a line sink and hand it to the matching sink writer.
void TCTab::WriteToMDLMolFile(TTextFile& f, const std::string& initials, const std::string& program,
                              std::int32_t registry, const std::string& comment) const {
    TTextFileLineSink out(f);
    WriteToMDLMolFile(out, initials, program, registry, comment);
}
void TCTab::WriteToMDLCTabFile(TTextFile& f) const {
    TTextFileLineSink out(f);
    WriteToMDLCTabFile(out);
}
void TCTab::WriteToMDLSDFile(TTextFile& f, const TPropRec* props, const std::string& initials,
                             const std::string& program, std::int32_t registry,
                             const std::string& comment) const {
    TTextFileLineSink out(f);
    WriteToMDLSDFile(out, props, initials, program, registry, comment);
}
void TCTab::WriteToClearTextFile(TTextFile& f) const {
    TTextFileLineSink out(f);
    WriteToClearTextFile(out);
}
void TCTab::WriteToMolConnXFile(std::int32_t id, TTextFile& f) const {
    TTextFileLineSink out(f);
    WriteToMolConnXFile(id, out);
}

}  // namespace kro::CStruct
