// Connection tables: eight molecules built atom by atom, written into an SD
// file, read back, and listed as kro mol info lists them.
#include <cctype>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "Gallery.h"
#include "kro/chemistry/CData.h"
#include "kro/chemistry/CStruct.h"
#include "kro/chemistry/cform.h"
#include "kro/runtime/TextFile.h"

namespace {

using kro::CStruct::TCTab;

// Atoms as symbols ("C", "N+", "O-", "13C", "2H"), bonds as "1=2 2-3 3#4"
// ("-" single, "=" double, "#" triple). The atoms sit on a circle: enough
// for a file that viewers open.
TCTab Molecule(const std::string& name, const std::string& atoms, const std::string& bonds,
               const std::string& cas = "") {
    // Builds eight connection tables from short atom and bond strings and writes them all to one
    // SD file in the output directory. It then reads the file back record by record and prints
    // formula, weights, ring count, hydrogens, fragments, charge and CAS number for each. Molecule
    // parses one molecule, Molecules lists the eight, Fixed formats a number, and Run writes the
    // file, closes it and then reopens it for reading.
    TCTab t;
    std::istringstream as(atoms);
    std::string sym;
    std::vector<std::string> symbols;
    while (as >> sym) symbols.push_back(sym);
    // The atom count sets both the angle step and the radius, 0.25 * n: ten atoms sit on a circle
    // of radius 2.5. With no atoms the loop never runs, so the division is never used.
    const double n = static_cast<double>(symbols.size());
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        std::string s = symbols[i];
        kro::CStruct::CTElem rec;
        std::size_t p = 0;
        int mass = 0;
        // Leading digits are the mass number: "13C" gives 13 and leaves "C"; with no digits the
        // mass stays 0.
        while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p])))
            mass = mass * 10 + (s[p++] - '0');
        s = s.substr(p);
        int charge = 0;
        // Trailing signs are counted from the end: "N+" gives +1, "O-" gives -1, and "O--" would
        // give -2.
        while (!s.empty() && (s.back() == '+' || s.back() == '-')) {
            charge += s.back() == '+' ? 1 : -1;
            s.pop_back();
        }
        // Only the bare symbol is left here, and its atomic number is narrowed to 8 bits.
        rec.AtNum = static_cast<std::uint8_t>(kro::CData::AtomicNumber(s));
        rec.AtWeight = static_cast<std::uint8_t>(mass);
        rec.Charge = static_cast<std::int8_t>(charge);
        const double angle = 2 * 3.14159265358979 * static_cast<double>(i) / n;
        // Only Coords[1] and Coords[2] are set here.
        rec.Coords[1] = static_cast<float>(0.25 * n * std::cos(angle));
        rec.Coords[2] = static_cast<float>(0.25 * n * std::sin(angle));
        t.AddAtom(rec);
    }
    std::istringstream bs(bonds);
    std::string b;
    while (bs >> b) {
        const auto at = b.find_first_of("-=#");
        // The bond type is the sign's position in "-=#" plus one: "-" gives 1, "=" gives 2 and "#"
        // gives 3.
        const int type = static_cast<int>(std::string("-=#").find(b[at])) + 1;
        // Atom numbers are 1-based, as in the strings: "10-6" joins atoms 10 and 6 with type 1.
        t.MakeConnection(std::stoi(b.substr(0, at)), std::stoi(b.substr(at + 1)), type);
    }
    t.SetMolName(name);
    // Cubane, prismane and [13C]methanol pass no CAS number, so none is set for them.
    if (!cas.empty()) t.SetCASNr(cas);
    t.SetCoordUnit(kro::CStruct::cuAngstrom);  // written as they are
    return t;
}

std::vector<TCTab> Molecules() {
    // The six-ring bonds are reused for nitrobenzene, whose ring atoms are 1 to 6.
    const std::string benzene = "1=2 2-3 3=4 4-5 5=6 6-1";
    return {
        Molecule("naphthalene", "C C C C C C C C C C",
                 "1=2 2-3 3=4 4-5 5=6 6-1 5-7 7=8 8-9 9=10 10-6", "91-20-3"),
        Molecule("cubane", "C C C C C C C C", "1-2 2-3 3-4 4-1 5-6 6-7 7-8 8-5 1-5 2-6 3-7 4-8"),
        Molecule("prismane", "C C C C C C", "1-2 2-3 3-1 4-5 5-6 6-4 1-4 2-5 3-6"),
        Molecule("caffeine", "C N C N C C C O N C C O N C",
                 "1-2 2-3 3=4 4-5 5=6 6-2 6-7 7=8 7-9 9-10 9-11 11=12 11-13 13-5 13-14", "58-08-2"),
        Molecule("nitrobenzene", "C C C C C C N+ O O-", benzene + " 1-7 7=8 7-9", "98-95-3"),
        Molecule("sodium acetate", "C C O O- Na+", "1-2 2=3 2-4", "127-09-3"),
        Molecule("[13C]methanol", "13C O", "1-2"),
        Molecule("methanol-d4", "2H C 2H 2H O 2H", "1-2 2-3 2-4 2-5 5-6", "811-98-3"),
    };
}

// Turns the number into a string first, so that setw pads the whole fixed-point text as one field.
std::string Fixed(double v, int decimals) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(decimals) << v;
    return s.str();
}

void Run(gallery::Context& ctx) {
    std::ostream& out = ctx.out;
    const std::string path = (ctx.outputDir / "31-connection-table.sdf").string();
    {
        kro::platform::TTextFile f(path);
        f.LineBreak = "\n";
        f.Rewrite();
        // The loop walks the temporary vector that Molecules() returns; each table is written with
        // the same fixed arguments.
        for (const TCTab& t : Molecules()) t.WriteToMDLSDFile(f, nullptr, "", "kro", 0, "");
        f.Close();
    }
    out << "  Eight molecules written to " << path << " and read back:\n\n";
    out << "  record  name            formula         nominal  chemical     exact  rings  H  frag  "
           "charge  CAS\n";
    kro::platform::TTextFile f(path);
    f.Reset();
    int record = 0;
    while (!f.SeekEof()) {
        TCTab t;
        // This is set before the read so that it applies to the record being read.
        t.SetKeepFileCoords(true);
        // The record number counts up before the read, so a failed record is still reported under
        // its position.
        ++record;
        // A failed record prints its reason, and the loop goes on with the next one.
        if (!t.ReadFromMDLSDFile(f, nullptr)) {
            out << "  " << record << ": " << t.ReadError().Reason << "\n";
            continue;
        }
        kro::cform::TFormulaRec rec;
        t.CalcMolecularFormula(rec);
        // FindSSSR fills this list, and its return value is the ring count printed.
        kro::CStruct::RingListType rings;
        out << "  " << std::setw(6) << record << "  " << std::left << std::setw(16)
            << t.GetMolName() << std::setw(16) << kro::cform::FormulaText(rec) << std::right
            << std::setw(7) << kro::cform::NominalMolWgt(rec) << std::setw(10)
            << Fixed(kro::cform::ChemMolWgt(rec), 3) << std::setw(10)
            << Fixed(kro::cform::ExactMolWgt(rec), 5) << std::setw(7) << t.FindSSSR(rings)
            << std::setw(3) << t.CalcMissingH() << std::setw(6) << t.FragmentsInMolecule()
            << std::setw(8) << t.NetCharge() << "  " << (t.GetCASNumber() != 0 ? t.GetCASNr() : "")
            << "\n";
    }
    out << "\n  Prismane counts 2 rings: the set keeps only rings that are the shortest\n"
           "  through one of their atoms, so its three squares are left out. The\n"
           "  labelled methanols weigh their isotopes in the exact mass, their\n"
           "  elements in the chemical weight. The same table from the command line:\n"
           "    kro mol info "
        << path << "\n";
}

const gallery::Registrar reg({"31-connection-table", "Connection tables", Run});

}  // namespace
