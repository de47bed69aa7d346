// Reading MDL molfiles, connection table blocks and SD records.
//
// Every line is read by its columns, and when its columns do not hold what
// they should, by its blank-separated fields, so files written without the
// column layout still read. A line that starts a property ("M  "), a data
// item (">") or the end of a record ("$$$$") is never taken for an atom or
// bond line: a record with fewer lines than its counts say ends there.
#include <algorithm>
#include <initializer_list>

#include "chemistry/CStruct_graph.h"
#include "chemistry/CStruct_reader.h"
#include "kro/chemistry/CData.h"

namespace kro::CStruct {

using namespace cstruct_detail;
using Outcome = TCTabReader::Outcome;

namespace {

bool isRecordEnd(std::string_view line) {
    return IsSDRecordEnd(line);
}

// Atom and bond lines stop at a line that starts a property, a data item or a record end. The
// property loop also uses this test, so the second line of an A or G pair is not swallowed when
// that line already starts something else.
bool endsAtomsAndBonds(std::string_view line) {
    return StartsWith(line, "M  ") || StartsWith(line, ">") || StartsWith(line, "$$$$") ||
           isRecordEnd(line);
}

// A data item header: ">" and the key in angle brackets.
bool isItemHeader(std::string_view line) {
    if (!StartsWith(line, ">")) return false;
    const std::size_t open = line.find('<');
    return open != std::string_view::npos && line.find('>', open) != std::string_view::npos;
}

// Takes the text between the first '<' and the first '>' after it; "> <CAS_RN>" gives open 2,
// close 9 and the key "CAS_RN". Call it only on a line that isItemHeader accepted, so that both
// characters are present.
std::string itemKey(std::string_view header) {
    const std::size_t open = header.find('<');
    const std::size_t close = header.find('>', open);
    return std::string(header.substr(open + 1, close - open - 1));
}

// A field starting with a digit, a sign or a dot is a number, not an element symbol. This is what
// lets a line of numbers fail as an atom line.
bool looksLikeSymbol(std::string_view s) {
    if (s.empty()) return false;
    const char c = s.front();
    return !(c >= '0' && c <= '9') && c != '-' && c != '+' && c != '.';
}

// The symbol is a view into the line that was parsed, so it is used before the reader moves to the
// next line.
struct AtomFields {
    double x = 0, y = 0, z = 0;
    std::string_view symbol;
    std::int64_t massDiff = 0, chargeCode = 0;
};

// Whether the fields of a fixed layout are right-aligned at these columns
// (1-based): a layout shifted by a number too wide for its field is not.
bool rightAligned(std::string_view line, std::initializer_list<std::size_t> lastColumns) {
    // A column past the line's end or holding a blank or control character fails. For example, "
    // 1.2345" has '5' in column 10 and passes.
    for (std::size_t c : lastColumns)
        if (c > line.size() || static_cast<unsigned char>(line[c - 1]) <= ' ') return false;
    return true;
}

bool atomByColumns(std::string_view line, AtomFields& a) {
    // Fixed atom layout: x, y and z in columns 1-10, 11-20 and 21-30, column 31 blank, the symbol
    // in 32-34, the mass difference in 35-36 and the charge code in 37-39. Only the first 32
    // columns are required.
    if (line.size() < 32 || !rightAligned(line, {10, 20, 30}) || line[30] != ' ') return false;
    a.symbol = Trim(Columns(line, 32, 34));
    if (!ToReal(Columns(line, 1, 10), a.x) || !ToReal(Columns(line, 11, 20), a.y) ||
        !ToReal(Columns(line, 21, 30), a.z) || !looksLikeSymbol(a.symbol))
        return false;
    const std::string_view mass = Trim(Columns(line, 35, 36));
    const std::string_view charge = Trim(Columns(line, 37, 39));
    // Both fields are reset so that an empty mass or charge column reads as 0.
    a.massDiff = a.chargeCode = 0;
    return (mass.empty() || ToInt(mass, a.massDiff)) &&
           (charge.empty() || ToInt(charge, a.chargeCode));
}

// Blank-separated fallback: x y z symbol, then an optional mass difference and charge code. The
// symbol is set only after the checks pass, so a failed line leaves it as atomByColumns left it.
bool atomByFields(std::string_view line, AtomFields& a) {
    const auto f = Fields(line);
    if (f.size() < 4 || !ToReal(f[0], a.x) || !ToReal(f[1], a.y) || !ToReal(f[2], a.z) ||
        !looksLikeSymbol(f[3]))
        return false;
    a.symbol = f[3];
    a.massDiff = a.chargeCode = 0;
    return (f.size() < 5 || ToInt(f[4], a.massDiff)) && (f.size() < 6 || ToInt(f[5], a.chargeCode));
}

// Bond line: first atom, second atom and type in columns 1-3, 4-6 and 7-9, or else as the first
// three blank-separated fields.
bool threeIntegers(std::string_view line, std::int64_t& a, std::int64_t& b, std::int64_t& c) {
    if (rightAligned(line, {3, 6, 9}) && ToInt(Columns(line, 1, 3), a) &&
        ToInt(Columns(line, 4, 6), b) && ToInt(Columns(line, 7, 9), c))
        return true;
    const auto f = Fields(line);
    return f.size() >= 3 && ToInt(f[0], a) && ToInt(f[1], b) && ToInt(f[2], c);
}

// Molfile charge codes: 1..3 = +3..+1, 5..7 = -1..-3, 4 = a radical.
bool decodeCharge(std::int64_t code, std::int32_t& charge) {
    // Indexed by the code, so code 5 gives -1 and the radical code 4 gives charge 0. A code
    // outside 0..7 returns false and leaves `charge` untouched.
    static constexpr std::int32_t kCharges[8] = {0, 3, 2, 1, 0, -1, -2, -3};
    if (code < 0 || code > 7) return false;
    charge = kCharges[code];
    return true;
}

// Builds messages such as "bond type 7 outside 1..4".
std::string outside(const char* what, std::int64_t value, std::int64_t lo, std::int64_t hi) {
    return std::string(what) + " " + std::to_string(value) + " outside " + std::to_string(lo) +
           ".." + std::to_string(hi);
}

}  // namespace

// Moves every coordinate so that each axis starts at 0, then scales by the larger of 800/x-span
// and 600/y-span. An x span of 2.0 and a y span of 1.0 give 400 and 600, so the scale is 600 and x
// runs from 0 to 1200. Slots 1..3 of Coords hold x, y and z.
void TCTabReader::rescale(TCTab& t) {
    const std::int32_t n = t.nAtoms_;
    if (n == 0) return;
    std::array<double, 4> lo{}, hi{};
    for (std::int32_t k = 1; k <= 3; ++k) lo[k] = hi[k] = t.atom(1).Coords[k];
    for (std::int32_t i = 1; i <= n; ++i)
        for (std::int32_t k = 1; k <= 3; ++k) {
            lo[k] = std::min<double>(lo[k], t.atom(i).Coords[k]);
            hi[k] = std::max<double>(hi[k], t.atom(i).Coords[k]);
        }
    // A span of at most 1e-6 gives a factor of 0; if both spans are flat, every coordinate becomes
    // 0.
    const double sx = hi[1] - lo[1] > 1e-6 ? 800.0 / (hi[1] - lo[1]) : 0.0;
    const double sy = hi[2] - lo[2] > 1e-6 ? 600.0 / (hi[2] - lo[2]) : 0.0;
    double s = std::max(sx, sy);
    // d is never negative because lo holds the minimum, so the division runs only for d > 0. The
    // scale only shrinks, so after the loop every shifted value times s is at most 32767. A z
    // offset of 100 at scale 600 lowers s to 327.67.
    for (std::int32_t i = 1; i <= n; ++i)
        for (std::int32_t k = 1; k <= 3; ++k) {
            const double d = t.atom(i).Coords[k] - lo[k];
            if (d * s > 32767.0) s = 32767.0 / d;
        }
    for (std::int32_t i = 1; i <= n; ++i)
        for (std::int32_t k = 1; k <= 3; ++k)
            t.atom(i).Coords[k] = static_cast<float>(std::round((t.atom(i).Coords[k] - lo[k]) * s));
}

// Refused only comes before any atom is added, and Broken only after. Read is returned even when
// values were faulted. The header lines must already have been consumed.
Outcome TCTabReader::readBlock(TCTab& t, Record& r) {
    std::string_view line;
    if (!r.Peek(line) || isRecordEnd(line)) {
        r.Fault("the record ends before its counts line");
        return Outcome::Refused;
    }
    if (line.find("V3000") != std::string_view::npos) {
        r.Fault("counts line: V3000 records are not read");
        return Outcome::Refused;
    }
    std::int64_t atoms = 0, bonds = 0;
    // Counts are read from columns 1-3 and 4-6, or else from the first two fields.
    if (!rightAligned(line, {3, 6}) || !ToInt(Columns(line, 1, 3), atoms) ||
        !ToInt(Columns(line, 4, 6), bonds)) {
        const auto f = Fields(line);
        if (f.size() < 2 || !ToInt(f[0], atoms) || !ToInt(f[1], bonds)) {
            r.Fault("counts line: no atom and bond count");
            return Outcome::Refused;
        }
    }
    if (atoms < 1 || atoms > MaxAtoms) {
        r.Fault("counts line: " + outside("atom count", atoms, 1, MaxAtoms));
        return Outcome::Refused;
    }
    if (bonds < 0) {
        r.Fault("counts line: bond count " + std::to_string(bonds) + " below 0");
        return Outcome::Refused;
    }
    r.Next();

    // The table fills from atom 1 upward; a short block such as "M  END" on the third of five
    // lines faults with "ends after 2 of 5 atom lines".
    for (std::int32_t k = 1; k <= atoms; ++k) {
        if (!r.Peek(line) || endsAtomsAndBonds(line)) {
            r.Fault("the record ends after " + std::to_string(k - 1) + " of " +
                    std::to_string(atoms) + " atom lines");
            return Outcome::Broken;
        }
        AtomFields a;
        const std::string where = "atom line " + std::to_string(k) + ": ";
        if (!atomByColumns(line, a) && !atomByFields(line, a)) {
            r.Fault(where + "not an atom line");
            return Outcome::Broken;
        }
        // The atom is added before its values are checked, so a faulted atom still holds its place
        // and numbering. A coordinate that fails FitsFloat leaves all three at their defaults.
        CTElem& e = t.atom(++t.nAtoms_);
        e = CTElem{};
        if (!FitsFloat(a.x) || !FitsFloat(a.y) || !FitsFloat(a.z)) {
            r.Fault(where + "a coordinate beyond single precision");
        } else {
            e.Coords[1] = static_cast<float>(a.x);
            e.Coords[2] = static_cast<float>(a.y);
            e.Coords[3] = static_cast<float>(a.z);
        }
        std::int32_t z = CData::AtomicNumber(std::string(a.symbol));
        std::int32_t mass = 0;
        // D and T become hydrogen with masses 2 and 3 before the difference is added: T with +1
        // gives weight 4.
        if (a.symbol == "D" || a.symbol == "T") {
            z = 1;
            mass = a.symbol == "D" ? 2 : 3;
        } else if (z != 0) {
            mass = CData::IntAtWeight(z);
        }
        e.AtNum = static_cast<std::uint8_t>(z);
        if (z != 0) {
            const std::int64_t w = mass + a.massDiff;
            // An out-of-range weight is faulted only when the file gave a difference. Otherwise
            // the weight is left at its default.
            if (w >= 1 && w <= 255)
                e.AtWeight = static_cast<std::uint8_t>(w);
            else if (a.massDiff != 0)
                r.Fault(where + outside("isotope mass", w, 1, 255));
            // The principal isotope of Fm, Md and Lr lies above 255: their
            // weight stays unspecified, which means that isotope.
        }
        std::int32_t charge = 0;
        // A bad charge code is faulted and the atom gets charge 0.
        if (!decodeCharge(a.chargeCode, charge))
            r.Fault(where + outside("charge code", a.chargeCode, 0, 7));
        e.Charge = static_cast<std::int8_t>(charge);
        r.Next();
    }

    bool bondsComplete = true;
    for (std::int32_t k = 1; k <= bonds; ++k) {
        // A short bond block is not Broken: the loop stops, the property lines are still read and
        // the outcome stays Read. Only the rescaling below is skipped.
        if (!r.Peek(line) || endsAtomsAndBonds(line)) {
            r.Fault("the record ends after " + std::to_string(k - 1) + " of " +
                    std::to_string(bonds) + " bond lines");
            bondsComplete = false;
            break;
        }
        const std::string where = "bond line " + std::to_string(k) + ": ";
        std::int64_t i = 0, j = 0, type = 0;
        if (!threeIntegers(line, i, j, type)) {
            r.Fault(where + "not a bond line");
            return Outcome::Broken;
        }
        // The message names the end that is out of range: i if i is bad, otherwise j.
        if (i < 1 || i > atoms || j < 1 || j > atoms) {
            r.Fault(where + outside("atom", (i < 1 || i > atoms) ? i : j, 1, atoms));
        } else if (i == j) {
            r.Fault(where + "atom " + std::to_string(i) + " bonded to itself");
        } else if (type < 1) {
            r.Fault(where + outside("bond type", type, 1, 4));
        } else {
            if (type > 4) {
                // Query bond types (either, any ...) enter as single bonds.
                r.Fault(where + outside("bond type", type, 1, 4) + "; entered as single");
                type = btSingle;
            }
            CTElem& a = t.atom(static_cast<std::int32_t>(i));
            CTElem& b = t.atom(static_cast<std::int32_t>(j));
            // A bond is entered on both atoms or on neither, so the entries stay two-sided. The
            // message names j when a has room, because then b, which is atom j, is full.
            if (!HasRoomFor(a, static_cast<std::int32_t>(j)) ||
                !HasRoomFor(b, static_cast<std::int32_t>(i))) {
                r.Fault(where + "atom " +
                        std::to_string(HasRoomFor(a, static_cast<std::int32_t>(j)) ? j : i) +
                        " has more than 10 bonds");
            } else {
                Enter(a, static_cast<std::int32_t>(j), static_cast<std::int32_t>(type));
                Enter(b, static_cast<std::int32_t>(i), static_cast<std::int32_t>(type));
            }
        }
        r.Next();
    }

    // Property lines up to "M  END": charges and isotopes. Other toolkits'
    // lines (aliases, values, groups) are passed over.
    bool chargesReplaced = false;
    // Only M, A, G, V and "S  SKP" lines belong here. Any other line ends the block without being
    // consumed.
    while (r.Peek(line)) {
        const bool twoLines = StartsWith(line, "A  ") || StartsWith(line, "G  ");
        if (!StartsWith(line, "M  ") && !twoLines && !StartsWith(line, "V  ") &&
            !StartsWith(line, "S  SKP"))
            break;
        const bool end = StartsWith(line, "M  END");
        const bool chg = StartsWith(line, "M  CHG"), iso = StartsWith(line, "M  ISO");
        if (chg || iso) {
            const char* tag = chg ? "M  CHG: " : "M  ISO: ";
            // After the six-character tag comes a count n and then n atom/value pairs. "M  CHG  2
            // 1  -1   3   1" needs 5 fields and sets atom 1 to -1 and atom 3 to +1.
            const auto f = Fields(line.substr(6));
            std::int64_t n = 0;
            if (f.empty() || !ToInt(f[0], n) || n < 0 ||
                static_cast<std::size_t>(2 * n + 1) > f.size()) {
                r.Fault(std::string(tag) + "unreadable entries");
            } else {
                // Only the first CHG line clears the atom block's charges; later CHG lines add to
                // what is already set. ISO lines never clear anything.
                if (chg && !chargesReplaced) {
                    // The format: any charge line replaces the atom block's charges.
                    for (std::int32_t i = 1; i <= t.nAtoms_; ++i) t.atom(i).Charge = 0;
                    chargesReplaced = true;
                }
                // Each pair is checked on its own; a bad pair is faulted and the remaining pairs
                // are still applied.
                for (std::int64_t e = 0; e < n; ++e) {
                    std::int64_t at = 0, value = 0;
                    if (!ToInt(f[static_cast<std::size_t>(1 + 2 * e)], at) ||
                        !ToInt(f[static_cast<std::size_t>(2 + 2 * e)], value)) {
                        r.Fault(std::string(tag) + "unreadable entries");
                    } else if (at < 1 || at > t.nAtoms_) {
                        r.Fault(tag + outside("atom", at, 1, t.nAtoms_));
                    } else if (chg && (value < -128 || value > 127)) {
                        // Other programs stop at -15..15; the table holds
                        // any signed byte and writes it here, so that is
                        // what reads back.
                        r.Fault(tag + outside("charge", value, -128, 127));
                    } else if (iso && (value < 1 || value > 255)) {
                        r.Fault(tag + outside("isotope mass", value, 1, 255));
                    } else if (chg) {
                        t.atom(static_cast<std::int32_t>(at)).Charge =
                            static_cast<std::int8_t>(value);
                    } else {
                        t.atom(static_cast<std::int32_t>(at)).AtWeight =
                            static_cast<std::uint8_t>(value);
                    }
                }
            }
        }
        // "M  END" is consumed before the loop stops.
        r.Next();
        if (twoLines && r.Peek(line) && !endsAtomsAndBonds(line)) r.Next();
        if (end) break;
    }

    // When keepFileCoords_ is set, the file's coordinates are kept and marked as Ångström.
    if (bondsComplete) {
        if (t.keepFileCoords_)
            t.coordUnit_ = cuAngstrom;
        else
            rescale(t);
    }
    return Outcome::Read;
}

bool TCTabReader::ReadCTab(TCTab& tab, kro::platform::TLineSource& in) {
    Record r(in);
    TCTab t;
    t.keepFileCoords_ = tab.keepFileCoords_;
    return finish(tab, t, r, readBlock(t, r));
}

bool TCTabReader::ReadMolFile(TCTab& tab, kro::platform::TLineSource& in) {
    Record r(in);
    TCTab t;
    t.keepFileCoords_ = tab.keepFileCoords_;
    std::string name;
    if (!in.ReadLine(name)) {
        r.Fault("no record");
        return finish(tab, t, r, Outcome::Refused);
    }
    std::string_view line;
    for (int k = 0; k < 2; ++k) {
        if (!r.Peek(line)) {
            r.Fault("the record ends in its header");
            return finish(tab, t, r, Outcome::Refused);
        }
        r.Next();
    }
    const Outcome outcome = readBlock(t, r);
    t.name_ = std::move(name);
    return finish(tab, t, r, outcome);
}

bool TCTabReader::ReadSDRecord(TCTab& tab, kro::platform::TLineSource& in, TPropRec* props) {
    Record r(in);
    TCTab t;
    t.keepFileCoords_ = tab.keepFileCoords_;
    std::string_view line;
    // After a record that is not read to its end, the source moves on to
    // the next one.
    auto skipRecord = [&r, &line]() {
        // Consumes lines up to and including the record end, or to the end of input.
        while (r.Peek(line)) {
            const bool end = isRecordEnd(line);
            r.Next();
            if (end) break;
        }
    };
    if (!r.Peek(line)) {
        r.Fault("no record");
        return finish(tab, t, r, Outcome::Refused);
    }
    // The name is only peeked, so the three Next calls consume it along with the two header lines.
    std::string name(line);
    for (int k = 0; k < 3; ++k) {
        if (!r.Peek(line) || isRecordEnd(line)) {
            r.Fault("the record ends in its header");
            skipRecord();
            return finish(tab, t, r, Outcome::Refused);
        }
        r.Next();
    }
    const Outcome outcome = readBlock(t, r);
    t.name_ = std::move(name);
    // On Refused, props is left as it was. On Broken, its slots are cleared without being
    // refilled.
    if (outcome != Outcome::Read) {
        skipRecord();
        if (outcome == Outcome::Broken && props)
            for (auto& p : props->Props.Raw()) p.Name.clear();
        return finish(tab, t, r, outcome);
    }

    if (props)
        for (auto& p : props->Props.Raw()) p.Name.clear();
    while (r.Peek(line)) {
        if (isRecordEnd(line)) {
            r.Next();
            break;
        }
        // Lines outside an item, such as stray text between items, are passed over.
        if (!isItemHeader(line)) {
            r.Next();
            continue;
        }
        TDataItem item;
        item.Key = itemKey(line);
        r.Next();
        std::vector<std::string> values;
        // A value runs until a blank line, a record end or the next header. One blank line after
        // it is consumed, and the lines are joined with "\n".
        while (r.Peek(line) && !Trim(line).empty() && !isRecordEnd(line) && !isItemHeader(line)) {
            values.emplace_back(line);
            r.Next();
        }
        if (r.Peek(line) && Trim(line).empty()) r.Next();
        for (const std::string& v : values) item.Value += (item.Value.empty() ? "" : "\n") + v;
        const std::string first = values.empty() ? std::string() : values.front();
        // A CAS number is stored only if its first value line converts. The item is still kept in
        // dataItems_ either way.
        if (item.Key == "CAS_RN" || item.Key == "CASREGNR") {
            std::int32_t cas = 0;
            if (CData::ConvertStrToCASNr(first, cas)) t.casNr_ = cas;
        } else if (props &&
                   std::find(PropKeys.begin(), PropKeys.end(), item.Key) != PropKeys.end()) {
            // Each key in PropKeys takes the first empty props slot, holding the first number on
            // its first value line. A repeated key takes another slot, and a value with no free
            // slot is dropped.
            const auto f = Fields(first);
            double value = 0.0;
            if (!f.empty() && ToReal(f[0], value)) {
                for (auto& p : props->Props.Raw())
                    if (p.Name.empty()) {
                        p.Name = item.Key;
                        p.Value = value;
                        break;
                    }
            }
        }
        t.dataItems_.push_back(std::move(item));
    }
    return finish(tab, t, r, outcome);
}

}  // namespace kro::CStruct
