// Chemistry tour: element data, CAS numbers, name compression and formulas
// with their weights and the search by mass.
#include <iomanip>

#include "Gallery.h"
#include "kro/chemistry/CData.h"
#include "kro/chemistry/cform.h"

namespace {

using namespace kro;

void elements(std::ostream& out) {
    out << "  Elements (symbol, name, nominal / exact / chemical weight, radius, grid cell):\n";
    for (int z : {1, 6, 17, 26, 57, 92, 103}) {
        std::int32_t column = 0, row = 0;
        CData::PerSysCoord(z, column, row);
        out << "    " << std::setw(3) << z << " " << std::left << std::setw(3)
            << CData::CElemSymb(z) << std::setw(12) << CData::CElemName(z) << std::right
            << std::setw(4) << CData::IntAtWeight(z) << std::fixed << std::setprecision(6)
            << std::setw(12) << CData::ExactAtWeight(z) << std::setprecision(5) << std::setw(11)
            << CData::ChemAtWeight(z) << std::setprecision(2) << std::setw(6) << CData::VDWRadius(z)
            << "  (" << column << "," << row << ")\n";
    }
    out << std::defaultfloat;
}

void cas(std::ostream& out) {
    out << "  CAS registry numbers:\n";
    for (std::int32_t n : {50000, 7732185, 7732186, 64175}) {
        out << "    " << std::setw(8) << n << " -> " << CData::FormatCASNr(n)
            << (CData::CheckCASNr(n) ? "  valid" : "  check digit wrong") << "\n";
    }
}

void names(std::ostream& out) {
    out << "  Name compression:\n";
    for (const char* name : {"Acetylsalicylsaeure", "2,4,6-Trinitrotoluol", "Tetrahydrofuran"}) {
        const std::string packed = CData::CompressChemName(name);
        out << "    " << std::left << std::setw(22) << name << std::right << std::setw(3)
            << std::string(name).size() << " -> " << std::setw(2) << packed.size() << " bytes -> "
            << CData::DeCompressChemName(packed) << "\n";
    }
}

void formulas(std::ostream& out) {
    out << "  Formulas (as read, with masses, nominal and chemical weight):\n";
    for (const char* text : {"C6H12O6", "13C H4", "D2O", "C2 H5 37Cl", "U F6"}) {
        cform::TFormulaRec rec;
        cform::ReadFromString(text, rec);
        out << "    " << std::left << std::setw(12) << text << std::setw(14)
            << cform::AsString(rec, 0) << std::setw(22) << cform::AsString(rec, 1) << std::right
            << std::setw(4) << cform::NominalMolWgt(rec) << std::fixed << std::setprecision(3)
            << std::setw(10) << cform::ChemMolWgt(rec) << std::defaultfloat << "\n";
    }
    cform::TFormulaRec a, b;
    cform::ReadFromString("C2H6O", a);
    cform::ReadFromString("C2H6", b);
    out << "    C2H6O compared to C2H6: " << cform::CompareTo(a, b) << " (contains it)\n";
}

void search(std::ostream& out) {
    // The lower bounds are all zero (a formula text cannot say 0: it reads as 1).
    cform::TFormulaRec lower, upper, hit;
    cform::ReadFromString("C20 H40 N4 O10", upper);
    cform::TFormulaSearch finder;
    finder.InitFindFormula(180.0634, 0.003, lower, upper);
    out << "  Plausible formulas of exact mass 180.0634 +- 0.003 (C0-20 H0-40 N0-4 O0-10):\n";
    while (finder.FindFormulaExactMass(true, hit)) out << "    " << cform::AsString(hit, 0) << "\n";
}

const gallery::Registrar reg({"30-chemistry", "Chemistry: elements, CAS numbers, formulas",
                              [](gallery::Context& ctx) {
                                  elements(ctx.out);
                                  cas(ctx.out);
                                  names(ctx.out);
                                  formulas(ctx.out);
                                  search(ctx.out);
                              }});

}  // namespace
