// Reading the clear-text "/CONTAB" block and its compact "/CTABG" variant.
#include "chemistry/CStruct_graph.h"
#include "chemistry/CStruct_reader.h"

namespace kro::CStruct {

using namespace cstruct_detail;
using Outcome = TCTabReader::Outcome;

// Reads the header, name lines and atom records into t, which each caller creates empty. Refused
// means nothing usable was read, and finish hands nothing over. Broken means the input ended or a
// number was unreadable partway through, and the atoms read so far are still handed over. Read
// means every atom was read, though faults may still have been noted along the way.
Outcome TCTabReader::readClearBody(TCTab& t, Record& r, TokenCursor& cur, bool compact) {
    std::int64_t lines = 0, atoms = 0;
    std::string_view token;
    if (!cur.Next(token)) {
        r.Fault("no record");
        return Outcome::Refused;
    }
    if (!ToInt(token, lines) || !cur.NextInt(atoms)) {
        r.FaultAt(cur.Line(), "header: no line and atom count");
        return Outcome::Refused;
    }
    const std::int64_t header = cur.Line();
    cur.EndLine();
    if (lines < 1) {
        r.FaultAt(header, "header: line count " + std::to_string(lines) + " below 1");
        return Outcome::Refused;
    }
    if (atoms < 0 || atoms > MaxAtoms) {
        r.FaultAt(header, "header: atom count " + std::to_string(atoms) + " outside 0..63");
        return Outcome::Refused;
    }

    // The line count covers the name lines plus two lines per atom, or one per atom in the compact
    // form. Example: 5 lines with 2 full atoms leave 1 name line. A count smaller than the atom
    // lines leaves no name lines at all.
    const std::int64_t nameLines = lines - (compact ? atoms : 2 * atoms);
    std::string line;
    bool nameCut = false;
    for (std::int64_t k = 0; k < nameLines; ++k) {
        if (!cur.WholeLine(line)) {
            r.FaultAt(cur.Line(), "the record ends in its name lines");
            return Outcome::Broken;
        }
        // A line count of billions makes a name of every line that follows:
        // the name stops growing at kMaxClearTextName and the record is false.
        if (line.empty()) continue;
        if (nameCut || t.name_.size() + line.size() - 1 > kMaxClearTextName) {
            if (!nameCut) r.FaultAt(r.Line() - 1, "the name is longer than 16 MiB");
            nameCut = true;
            continue;
        }
        // The first character of each name line is dropped, and the rest is appended with no
        // separator.
        t.name_.append(line, 1);
    }

    for (std::int32_t a = 1; a <= atoms; ++a) {
        const std::string where = "atom " + std::to_string(a) + ": ";
        // A number that cannot be read, or the end of the input, stops the
        // record; a value that does not fit its field is noted and left out.
        auto integer = [&](std::int64_t& v) {
            if (cur.NextInt(v)) return true;
            r.FaultAt(cur.Line(), where + "a number is missing or unreadable");
            return false;
        };
        auto field = [&](const char* what, std::int64_t lo, std::int64_t hi, auto& out) {
            std::int64_t v = 0;
            if (!integer(v)) return false;
            if (v < lo || v > hi)
                r.FaultAt(cur.Line(), where + what + " " + std::to_string(v) + " outside " +
                                          std::to_string(lo) + ".." + std::to_string(hi));
            else
                out = static_cast<std::remove_reference_t<decltype(out)>>(v);
            return true;
        };
        CTElem rec;
        std::int64_t index = 0;
        // In the full form each atom starts with an index, which is read past without a check.
        if (!compact && !integer(index)) return Outcome::Broken;
        // A value outside its field's range is noted, and the field keeps its default. Only a
        // missing or unreadable number stops the record.
        if (!field("atomic number", 0, 255, rec.AtNum) || !field("weight", 0, 255, rec.AtWeight) ||
            !field("attributes", 0, 255, rec.Attrib) || !field("charge", -128, 127, rec.Charge))
            return Outcome::Broken;
        // Compact records give only x and y, so z keeps its default.
        for (std::int32_t k = 1; k <= (compact ? 2 : 3); ++k) {
            double v = 0.0;
            if (!cur.NextReal(v)) {
                r.FaultAt(cur.Line(), where + "a coordinate is missing or unreadable");
                return Outcome::Broken;
            }
            if (FitsFloat(v))
                rec.Coords[k] = static_cast<float>(v);
            else
                r.FaultAt(cur.Line(), where + "a coordinate beyond single precision");
        }
        // The compact form always carries eight neighbour fields and eight type fields; the full
        // form gives the count first.
        std::int64_t bonds = 8;
        if (!compact) {
            if (!integer(bonds)) return Outcome::Broken;
            if (bonds < 0 || bonds > MaxAtoms) {
                r.FaultAt(cur.Line(),
                          where + "bond count " + std::to_string(bonds) + " outside 0..10");
                return Outcome::Broken;
            }
            // A count above MaxConn is still read in full, so the stream stays aligned, but only
            // the first MaxConn entries are entered.
            if (bonds > MaxConn)
                r.FaultAt(cur.Line(),
                          where + "bond count " + std::to_string(bonds) + " outside 0..10");
        }
        // All neighbours come before all types. The arrays hold MaxAtoms entries, so any accepted
        // count fits.
        std::array<std::int64_t, MaxAtoms> neighbour{}, type{};
        for (std::int64_t b = 0; b < bonds; ++b)
            if (!integer(neighbour[static_cast<std::size_t>(b)])) return Outcome::Broken;
        for (std::int64_t b = 0; b < bonds; ++b)
            if (!integer(type[static_cast<std::size_t>(b)])) return Outcome::Broken;
        // Accepted bonds fill slots from 1 with no gaps, and rejected entries are skipped. Only
        // this atom's list is written; the neighbour's own list is taken as given.
        std::int32_t slot = 0;
        for (std::int64_t b = 0; b < std::min<std::int64_t>(bonds, MaxConn); ++b) {
            const std::int64_t j = neighbour[static_cast<std::size_t>(b)];
            std::int64_t tp = type[static_cast<std::size_t>(b)];
            // In the full form a 0 neighbour is a fault, while in the compact form it just marks a
            // free slot.
            if (compact && j == 0) continue;  // an unused slot
            // A neighbour may name an atom not yet read, as long as it is within the header's
            // count.
            if (j < 1 || j > atoms) {
                r.FaultAt(cur.Line(), where + "neighbour " + std::to_string(j) + " outside 1.." +
                                          std::to_string(atoms));
                continue;
            }
            if (j == a) {
                r.FaultAt(cur.Line(), where + "bonded to itself");
                continue;
            }
            // A type below 1 drops the bond; a type above 4 enters it as single.
            if (tp < 1 || tp > 4) {
                r.FaultAt(cur.Line(), where + "bond type " + std::to_string(tp) + " outside 1..4" +
                                          (tp > 4 ? "; entered as single" : ""));
                if (tp < 1) continue;
                tp = btSingle;
            }
            ++slot;
            rec.Conn[slot] = static_cast<std::uint8_t>(j);
            rec.BondType[slot] = static_cast<std::uint8_t>(tp);
        }
        t.appendAtom(rec);
    }
    return Outcome::Read;
}

// Reads the body from the current line, with no keyword search.
bool TCTabReader::ReadConnTabBody(TCTab& tab, kro::platform::TLineSource& in) {
    Record r(in);
    TokenCursor cur(r);
    TCTab t;
    return finish(tab, t, r, readClearBody(t, r, cur, false));
}

// After the keyword the cursor stays on that line, so the header may follow the keyword on the
// same line.
bool TCTabReader::ReadClearText(TCTab& tab, kro::platform::TLineSource& in) {
    Record r(in);
    TokenCursor cur(r);
    TCTab t;
    if (!cur.FindKeyword("CONTAB")) {
        r.FaultAt(1, "no /CONTAB block");
        return finish(tab, t, r, Outcome::Refused);
    }
    return finish(tab, t, r, readClearBody(t, r, cur, false));
}

bool TCTabReader::ReadClearTextCTABG(TCTab& tab, kro::platform::TLineSource& in) {
    Record r(in);
    TokenCursor cur(r);
    TCTab t;
    if (!cur.FindKeyword("CTABG")) {
        r.FaultAt(1, "no /CTABG block");
        return finish(tab, t, r, Outcome::Refused);
    }
    return finish(tab, t, r, readClearBody(t, r, cur, true));
}

}  // namespace kro::CStruct
