// The element table and its lookups.
#include <array>
#include <string_view>

#include "kro/chemistry/CData.h"

namespace kro::CData {
namespace {

// One record per element, reached only through at(), so the record for atomic number z sits at
// index z - 1 of kElements. The lookups below all return a field of it after checking the number
// with valid(), and give an empty or zero value for any number outside 1..MaxAtomicNumber.
struct Element {
    std::string_view symbol;  // at most 3 characters
    std::string_view name;    // at most 12 characters
    // IntAtWeight hands this out; IsotopeMass compares a requested mass number with it to decide
    // whether to answer from this table, and the formula tally uses it as the mass of an atom
    // whose weight is not set.
    std::int32_t nominal;     // mass number of the principal isotope
    double exact;             // exact mass of that isotope
    // ChemAtWeight returns this unchanged, so an element with 0.0 adds nothing to
    // CalcChemMolWeight's sum; technetium (43) and the elements from polonium (84) on, except
    // thorium and uranium, are in that case.
    double chemical;          // natural average weight, 0.0 when not tabulated
    // Kept as an integer and scaled by VDWRadius: carbon's 180 becomes 1.80, hydrogen's 120
    // becomes 1.20.
    std::int32_t vdwRadius;   // hundredths of an angstrom, 0 when not tabulated
    std::uint8_t outer;       // electrons in the outermost shell
};

// Index 0 is atomic number 1. The names keep the spellings the table has
// always had; callers and stored data compare on them.
constexpr std::array<Element, MaxAtomicNumber> kElements{{
    {"H", "hydrogen", 1, 1.007825, 1.00797, 120, 1},         // 1
    {"He", "helium", 4, 4.002603, 4.0026, 0, 2},             // 2
    {"Li", "litium", 7, 7.016005, 6.939, 0, 1},              // 3
    {"Be", "beryllium", 9, 9.012183, 9.0122, 0, 2},          // 4
    {"B", "boron", 11, 11.009305, 10.811, 98, 3},            // 5
    {"C", "carbon", 12, 12.0, 12.01115, 180, 4},             // 6
    {"N", "nitrogen", 14, 14.003074, 14.0067, 150, 5},       // 7
    {"O", "oxygen", 16, 15.994915, 15.9994, 140, 6},         // 8
    {"F", "flourine", 19, 18.998405, 18.9984, 135, 7},       // 9
    {"Ne", "neon", 20, 19.99244, 20.183, 0, 8},              // 10
    {"Na", "sodium", 23, 22.98977, 22.9898, 0, 1},           // 11
    {"Mg", "magnesium", 24, 23.985044, 24.312, 0, 2},        // 12
    {"Al", "aluminum", 27, 26.981541, 26.9815, 0, 3},        // 13
    {"Si", "silicon", 28, 27.976929, 28.086, 138, 4},        // 14
    {"P", "phosphorus", 31, 30.973763, 30.9738, 190, 5},     // 15
    {"S", "sulfur", 32, 31.972073, 32.064, 185, 6},          // 16
    {"Cl", "chlorine", 35, 34.968854, 35.453, 180, 7},       // 17
    {"Ar", "argon", 40, 39.962384, 39.948, 0, 8},            // 18
    {"K", "potassium", 39, 38.963709, 39.102, 0, 1},         // 19
    {"Ca", "calcium", 40, 39.962592, 40.08, 0, 2},           // 20
    {"Sc", "scandium", 45, 44.955917, 44.956, 0, 2},         // 21
    {"Ti", "titanium", 48, 47.947949, 47.9, 0, 2},           // 22
    {"V", "vanadin", 51, 50.943964, 50.942, 0, 2},           // 23
    {"Cr", "chromium", 52, 51.94051, 51.996, 0, 1},          // 24
    {"Mn", "manganese", 55, 54.938046, 54.938, 0, 2},        // 25
    {"Fe", "iron", 56, 55.934934, 55.847, 0, 2},             // 26
    {"Co", "cobalt", 59, 58.933188, 58.9332, 0, 2},          // 27
    {"Ni", "nickel", 58, 57.935336, 58.71, 0, 2},            // 28
    {"Cu", "copper", 63, 62.92959, 63.54, 0, 1},             // 29
    {"Zn", "zinc", 64, 63.92914, 65.37, 0, 2},               // 30
    {"Ga", "gallium", 69, 68.92558, 69.72, 0, 3},            // 31
    {"Ge", "germanium", 74, 73.921179, 72.59, 0, 4},         // 32
    {"As", "arsenic", 75, 74.9216, 74.9216, 200, 5},         // 33
    {"Se", "selenium", 80, 79.916525, 78.96, 200, 6},        // 34
    {"Br", "bromine", 79, 78.918332, 79.909, 195, 7},        // 35
    {"Kr", "krypton", 84, 83.911505, 83.8, 0, 8},            // 36
    {"Rb", "rubidium", 85, 84.911799, 85.47, 0, 1},          // 37
    {"Sr", "strontium", 88, 87.905628, 87.62, 0, 2},         // 38
    {"Y", "yttrium", 89, 88.905867, 88.905, 0, 2},           // 39
    {"Zr", "zirconium", 90, 89.904711, 91.22, 0, 2},         // 40
    {"Nb", "niobium", 93, 92.90638, 92.906, 0, 1},           // 41
    {"Mo", "molybdenum", 98, 97.90541, 95.94, 0, 1},         // 42
    {"Tc", "technetium", 97, 96.905, 0.0, 0, 2},             // 43
    {"Ru", "ruthenium", 102, 101.904348, 101.07, 0, 1},      // 44
    {"Rh", "rhodium", 103, 102.905512, 102.905, 0, 1},       // 45
    {"Pd", "palladium", 106, 105.903487, 106.4, 0, 0},       // 46
    {"Ag", "silver", 107, 106.905091, 107.87, 0, 1},         // 47
    {"Cd", "cadmium", 114, 113.903367, 112.4, 0, 2},         // 48
    {"In", "indium", 115, 114.903875, 114.82, 0, 3},         // 49
    {"Sn", "tin", 120, 119.902207, 118.69, 0, 4},            // 50
    {"Sb", "antimony", 121, 120.903822, 121.75, 220, 5},     // 51
    {"Te", "tellurium", 130, 129.906232, 127.6, 220, 6},     // 52
    {"I", "iodine", 127, 126.904476, 126.9044, 215, 7},      // 53
    {"Xe", "xenon", 132, 131.904157, 131.3, 0, 8},           // 54
    {"Cs", "cesium", 133, 132.905436, 132.905, 0, 1},        // 55
    {"Ba", "barium", 138, 137.905235, 137.34, 0, 2},         // 56
    {"La", "lanthanum", 139, 138.906403, 138.91, 0, 2},      // 57
    {"Ce", "cerium", 140, 139.905484, 140.12, 0, 2},         // 58
    {"Pr", "praseodymium", 141, 140.907698, 140.907, 0, 2},  // 59
    {"Nd", "neodymium", 142, 141.907766, 144.24, 0, 2},      // 60
    {"Pm", "prometium", 145, 144.907, 0.0, 0, 2},            // 61
    {"Sm", "samarium", 152, 151.919755, 150.35, 0, 2},       // 62
    {"Eu", "europium", 153, 152.92126, 151.96, 0, 2},        // 63
    {"Gd", "gadolinium", 158, 157.924123, 157.25, 0, 2},     // 64
    {"Tb", "terbium", 159, 158.925386, 158.924, 0, 2},       // 65
    {"Dy", "dysprosium", 164, 163.929218, 162.5, 0, 2},      // 66
    {"Ho", "holmium", 165, 164.930357, 164.93, 0, 2},        // 67
    {"Er", "erbium", 166, 165.930324, 167.26, 0, 2},         // 68
    {"Tm", "thulium", 169, 168.934245, 168.934, 0, 2},       // 69
    {"Yb", "ytterbium", 174, 173.938881, 173.04, 0, 2},      // 70
    {"Lu", "lutetium", 175, 174.940796, 174.97, 0, 2},       // 71
    {"Hf", "hafnium", 180, 179.946575, 178.49, 0, 2},        // 72
    {"Ta", "tantalum", 181, 180.948028, 180.948, 0, 2},      // 73
    {"W", "tungsten", 184, 183.950975, 183.85, 0, 2},        // 74
    {"Re", "rhenium", 187, 186.955791, 186.2, 0, 2},         // 75
    {"Os", "osmium", 192, 191.961514, 190.2, 0, 2},          // 76
    {"Ir", "iridium", 193, 192.962964, 192.2, 0, 2},         // 77
    {"Pt", "platinum", 195, 194.964804, 195.09, 0, 1},       // 78
    {"Au", "gold", 197, 196.966548, 196.967, 0, 1},          // 79
    {"Hg", "mercury", 202, 201.970643, 200.59, 0, 2},        // 80
    {"Tl", "thallium", 205, 204.974438, 204.37, 0, 3},       // 81
    {"Pb", "lead", 208, 207.976658, 207.19, 0, 4},           // 82
    {"Bi", "bismuth", 209, 208.980401, 208.98, 0, 5},        // 83
    {"Po", "polonium", 209, 208.9825, 0.0, 0, 6},            // 84
    {"At", "astatine", 211, 210.9875, 0.0, 0, 7},            // 85
    {"Rn", "radon", 222, 222.0175, 0.0, 0, 8},               // 86
    {"Fr", "francium", 223, 223.0198, 0.0, 0, 1},            // 87
    {"Ra", "radium", 226, 226.0254, 0.0, 0, 2},              // 88
    {"Ac", "actinum", 227, 227.0278, 0.0, 0, 2},             // 89
    {"Th", "thorium", 232, 232.038074, 232.038, 0, 2},       // 90
    {"Pa", "protactinium", 230, 230.0, 0.0, 0, 2},           // 91
    {"U", "uranium", 238, 238.050816, 238.03, 0, 2},         // 92
    {"Np", "neptunium", 237, 237.048, 0.0, 0, 2},            // 93
    {"Pu", "plutonium", 244, 244.06, 0.0, 0, 2},             // 94
    {"Am", "americium", 243, 243.0614, 0.0, 0, 2},           // 95
    {"Cm", "curium", 247, 247.07, 0.0, 0, 2},                // 96
    {"Bk", "berkelium", 247, 247.0702, 0.0, 0, 2},           // 97
    {"Cf", "californium", 251, 251.079, 0.0, 0, 2},          // 98
    {"Es", "einsteinium", 254, 254.0881, 0.0, 0, 2},         // 99
    {"Fm", "fermium", 257, 257.093, 0.0, 0, 2},              // 100
    {"Md", "mendelevium", 257, 257.094, 0.0, 0, 2},          // 101
    {"No", "nobelium", 255, 255.02, 0.0, 0, 2},              // 102
    {"Lr", "lawrencium", 256, 256.02, 0.0, 0, 2},            // 103
}};

// The periodic system as 9 rows of 18 cells, row by row; 0 is an empty cell.
// Rows 7 and 8 are the lanthanides and actinides, set apart as usual.
// clang-format off
constexpr std::array<std::uint8_t, 9 * 18> kPeriodicGrid{{
      1,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   2,
      3,   4,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   5,   6,   7,   8,   9,  10,
     11,  12,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  13,  14,  15,  16,  17,  18,
     19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,
     37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,
     55,  56,  57,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,
     87,  88,  89,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,
      0,   0,   0,   0,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99, 100, 101, 102, 103,
}};
// clang-format on

constexpr bool valid(std::int32_t z) {
    // The single range test shared by every lookup; 0, which AtomicNumber returns for an unknown
    // symbol, and negative numbers both fail it.
    return z >= 1 && z <= MaxAtomicNumber;
}
// Precondition: valid(z). No bounds check is made here, so each caller tests valid() first; z = 1
// reads index 0, z = MaxAtomicNumber the last record.
constexpr const Element& at(std::int32_t z) {
    return kElements[static_cast<std::size_t>(z - 1)];
}

}  // namespace

// Returns a copy of the symbol, or an empty string for a number outside the table.
std::string CElemSymb(std::int32_t z) {
    return valid(z) ? std::string(at(z).symbol) : std::string();
}

std::string CElemName(std::int32_t z) {
    return valid(z) ? std::string(at(z).name) : std::string();
}

// Scans every record in order and compares the whole symbol exactly and case-sensitively, so "Cl"
// gives 17 while "cl" or "Cl " gives 0. Zero means not found and is rejected by valid() if passed
// back into any lookup here.
std::int32_t AtomicNumber(const std::string& symbol) {
    for (std::int32_t z = 1; z <= MaxAtomicNumber; ++z)
        if (at(z).symbol == symbol) return z;
    return 0;
}

// Gives 0 for a number outside the table; the formula tally then uses this as the default mass,
// and IsotopeMass checks the range itself before comparing with it.
std::int32_t IntAtWeight(std::int32_t z) {
    return valid(z) ? at(z).nominal : 0;
}

// The exact mass of the principal isotope, or 0.0 outside the table; IsotopeMass returns this for
// that isotope so that its result agrees with this lookup.
double ExactAtWeight(std::int32_t z) {
    return valid(z) ? at(z).exact : 0.0;
}

// Returns 0.0 both for an invalid number and for an element whose average weight is not tabulated,
// so a caller cannot tell the two apart by the value alone.
double ChemAtWeight(std::int32_t z) {
    return valid(z) ? at(z).chemical : 0.0;
}

// Converts hundredths to angstroms: bromine's 195 gives 1.95. Elements with no tabulated radius,
// such as helium, give 0.0 just like an invalid number.
double VDWRadius(std::int32_t z) {
    return valid(z) ? at(z).vdwRadius * 0.01 : 0.0;
}

// Finds z's cell in kPeriodicGrid and reports its 0-based column and row. Both outputs are zeroed
// first, so an invalid z leaves (0, 0), the same cell hydrogen occupies. Example: iron, 26, sits
// at position 61 = 3 * 18 + 7, giving column 7 and row 3; cerium, 58, gives column 4 and row 7 in
// the separate lanthanide row.
void PerSysCoord(std::int32_t z, std::int32_t& column, std::int32_t& row) {
    column = 0;
    row = 0;
    if (!valid(z)) return;
    // A linear scan of all 162 cells. Empty cells hold 0, which never equals a valid z, so only a
    // real element's cell can match.
    for (std::size_t p = 0; p < kPeriodicGrid.size(); ++p) {
        if (kPeriodicGrid[p] == z) {
            column = static_cast<std::int32_t>(p % 18);
            row = static_cast<std::int32_t>(p / 18);
            return;
        }
    }
}

// The count of outer-shell electrons from the table, or 0 for a number outside it; palladium's
// record also holds 0, so 0 does not by itself mean the number was invalid.
std::int32_t NumOuterElectrons(std::int32_t z) {
    return valid(z) ? at(z).outer : 0;
}

}  // namespace kro::CData
