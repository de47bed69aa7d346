/*
 * Tests CData's element lookups by atomic number (symbol, name, nominal, exact and chemical
 * weight, van der Waals radius, outer electrons, periodic-system cell), the reverse lookup from
 * symbol, and isotope masses. The tests catch different kinds of table error: spot checks, a fully
 * retyped table, a layout built from periodic-system rules, column sums, and invariants across
 * fields. Numbers outside 1..MaxAtomicNumber must give empty strings, zeros or cell (0, 0), and
 * unknown isotopes NaN.
 */
#include <cmath>
#include <iterator>
#include <map>
#include <numeric>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "kro/chemistry/CData.h"

using namespace kro::CData;

namespace {

// Covers both ends of the table (1 and 103) and rows whose chemical weight is 0.0, the value the
// table holds when no standard weight is listed.
TEST(CDataElements, KnownEntriesIncludingTheEndsOfTheTable) {
    struct Case {
        int z;
        const char* symbol;
        const char* name;
        int nominal;
        double exact;
        double chemical;
        int outer;
    };
    const Case cases[] = {
        {1, "H", "hydrogen", 1, 1.007825, 1.00797, 1},
        {3, "Li", "litium", 7, 7.016005, 6.939, 1},
        {6, "C", "carbon", 12, 12.0, 12.01115, 4},
        {8, "O", "oxygen", 16, 15.994915, 15.9994, 6},
        {9, "F", "flourine", 19, 18.998405, 18.9984, 7},
        {17, "Cl", "chlorine", 35, 34.968854, 35.453, 7},
        {23, "V", "vanadin", 51, 50.943964, 50.942, 2},
        {35, "Br", "bromine", 79, 78.918332, 79.909, 7},
        {43, "Tc", "technetium", 97, 96.905, 0.0, 2},
        {46, "Pd", "palladium", 106, 105.903487, 106.4, 0},
        {59, "Pr", "praseodymium", 141, 140.907698, 140.907, 2},
        {61, "Pm", "prometium", 145, 144.907, 0.0, 2},
        {89, "Ac", "actinum", 227, 227.0278, 0.0, 2},
        {90, "Th", "thorium", 232, 232.038074, 232.038, 2},
        {91, "Pa", "protactinium", 230, 230.0, 0.0, 2},
        {92, "U", "uranium", 238, 238.050816, 238.03, 2},
        {103, "Lr", "lawrencium", 256, 256.02, 0.0, 2},
    };
    // Each case also maps the symbol back to check that it gives the same atomic number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(CElemSymb(c.z), c.symbol);
        EXPECT_EQ(CElemName(c.z), c.name);
        EXPECT_EQ(IntAtWeight(c.z), c.nominal);
        // A tolerance of a few units in the last place suffices here; the full-table test below
        // demands bit-equal weights.
        EXPECT_DOUBLE_EQ(ExactAtWeight(c.z), c.exact);
        EXPECT_DOUBLE_EQ(ChemAtWeight(c.z), c.chemical);
        EXPECT_EQ(NumOuterElectrons(c.z), c.outer);
        EXPECT_EQ(AtomicNumber(c.symbol), c.z);
    }
}

// Every row of the element table, typed from the reference table: z,
// symbol, name, nominal, exact and chemical weight, van der Waals radius in
// hundredths of an angstrom, outer electrons.
TEST(CDataElements, EveryRowOfTheTable) {
    struct Row {
        int z;
        const char* symbol;
        const char* name;
        int nominal;
        double exact, chemical;
        int vdw, outer;
    };
    // clang-format off
    const Row rows[] = {
    {1, "H", "hydrogen", 1, 1.007825, 1.00797, 120, 1},
    {2, "He", "helium", 4, 4.002603, 4.0026, 0, 2},
    {3, "Li", "litium", 7, 7.016005, 6.939, 0, 1},
    {4, "Be", "beryllium", 9, 9.012183, 9.0122, 0, 2},
    {5, "B", "boron", 11, 11.009305, 10.811, 98, 3},
    {6, "C", "carbon", 12, 12.0, 12.01115, 180, 4},
    {7, "N", "nitrogen", 14, 14.003074, 14.0067, 150, 5},
    {8, "O", "oxygen", 16, 15.994915, 15.9994, 140, 6},
    {9, "F", "flourine", 19, 18.998405, 18.9984, 135, 7},
    {10, "Ne", "neon", 20, 19.99244, 20.183, 0, 8},
    {11, "Na", "sodium", 23, 22.98977, 22.9898, 0, 1},
    {12, "Mg", "magnesium", 24, 23.985044, 24.312, 0, 2},
    {13, "Al", "aluminum", 27, 26.981541, 26.9815, 0, 3},
    {14, "Si", "silicon", 28, 27.976929, 28.086, 138, 4},
    {15, "P", "phosphorus", 31, 30.973763, 30.9738, 190, 5},
    {16, "S", "sulfur", 32, 31.972073, 32.064, 185, 6},
    {17, "Cl", "chlorine", 35, 34.968854, 35.453, 180, 7},
    {18, "Ar", "argon", 40, 39.962384, 39.948, 0, 8},
    {19, "K", "potassium", 39, 38.963709, 39.102, 0, 1},
    {20, "Ca", "calcium", 40, 39.962592, 40.08, 0, 2},
    {21, "Sc", "scandium", 45, 44.955917, 44.956, 0, 2},
    {22, "Ti", "titanium", 48, 47.947949, 47.9, 0, 2},
    {23, "V", "vanadin", 51, 50.943964, 50.942, 0, 2},
    {24, "Cr", "chromium", 52, 51.94051, 51.996, 0, 1},
    {25, "Mn", "manganese", 55, 54.938046, 54.938, 0, 2},
    {26, "Fe", "iron", 56, 55.934934, 55.847, 0, 2},
    {27, "Co", "cobalt", 59, 58.933188, 58.9332, 0, 2},
    {28, "Ni", "nickel", 58, 57.935336, 58.71, 0, 2},
    {29, "Cu", "copper", 63, 62.92959, 63.54, 0, 1},
    {30, "Zn", "zinc", 64, 63.92914, 65.37, 0, 2},
    {31, "Ga", "gallium", 69, 68.92558, 69.72, 0, 3},
    {32, "Ge", "germanium", 74, 73.921179, 72.59, 0, 4},
    {33, "As", "arsenic", 75, 74.9216, 74.9216, 200, 5},
    {34, "Se", "selenium", 80, 79.916525, 78.96, 200, 6},
    {35, "Br", "bromine", 79, 78.918332, 79.909, 195, 7},
    {36, "Kr", "krypton", 84, 83.911505, 83.8, 0, 8},
    {37, "Rb", "rubidium", 85, 84.911799, 85.47, 0, 1},
    {38, "Sr", "strontium", 88, 87.905628, 87.62, 0, 2},
    {39, "Y", "yttrium", 89, 88.905867, 88.905, 0, 2},
    {40, "Zr", "zirconium", 90, 89.904711, 91.22, 0, 2},
    {41, "Nb", "niobium", 93, 92.90638, 92.906, 0, 1},
    {42, "Mo", "molybdenum", 98, 97.90541, 95.94, 0, 1},
    {43, "Tc", "technetium", 97, 96.905, 0.0, 0, 2},
    {44, "Ru", "ruthenium", 102, 101.904348, 101.07, 0, 1},
    {45, "Rh", "rhodium", 103, 102.905512, 102.905, 0, 1},
    {46, "Pd", "palladium", 106, 105.903487, 106.4, 0, 0},
    {47, "Ag", "silver", 107, 106.905091, 107.87, 0, 1},
    {48, "Cd", "cadmium", 114, 113.903367, 112.4, 0, 2},
    {49, "In", "indium", 115, 114.903875, 114.82, 0, 3},
    {50, "Sn", "tin", 120, 119.902207, 118.69, 0, 4},
    {51, "Sb", "antimony", 121, 120.903822, 121.75, 220, 5},
    {52, "Te", "tellurium", 130, 129.906232, 127.6, 220, 6},
    {53, "I", "iodine", 127, 126.904476, 126.9044, 215, 7},
    {54, "Xe", "xenon", 132, 131.904157, 131.3, 0, 8},
    {55, "Cs", "cesium", 133, 132.905436, 132.905, 0, 1},
    {56, "Ba", "barium", 138, 137.905235, 137.34, 0, 2},
    {57, "La", "lanthanum", 139, 138.906403, 138.91, 0, 2},
    {58, "Ce", "cerium", 140, 139.905484, 140.12, 0, 2},
    {59, "Pr", "praseodymium", 141, 140.907698, 140.907, 0, 2},
    {60, "Nd", "neodymium", 142, 141.907766, 144.24, 0, 2},
    {61, "Pm", "prometium", 145, 144.907, 0.0, 0, 2},
    {62, "Sm", "samarium", 152, 151.919755, 150.35, 0, 2},
    {63, "Eu", "europium", 153, 152.92126, 151.96, 0, 2},
    {64, "Gd", "gadolinium", 158, 157.924123, 157.25, 0, 2},
    {65, "Tb", "terbium", 159, 158.925386, 158.924, 0, 2},
    {66, "Dy", "dysprosium", 164, 163.929218, 162.5, 0, 2},
    {67, "Ho", "holmium", 165, 164.930357, 164.93, 0, 2},
    {68, "Er", "erbium", 166, 165.930324, 167.26, 0, 2},
    {69, "Tm", "thulium", 169, 168.934245, 168.934, 0, 2},
    {70, "Yb", "ytterbium", 174, 173.938881, 173.04, 0, 2},
    {71, "Lu", "lutetium", 175, 174.940796, 174.97, 0, 2},
    {72, "Hf", "hafnium", 180, 179.946575, 178.49, 0, 2},
    {73, "Ta", "tantalum", 181, 180.948028, 180.948, 0, 2},
    {74, "W", "tungsten", 184, 183.950975, 183.85, 0, 2},
    {75, "Re", "rhenium", 187, 186.955791, 186.2, 0, 2},
    {76, "Os", "osmium", 192, 191.961514, 190.2, 0, 2},
    {77, "Ir", "iridium", 193, 192.962964, 192.2, 0, 2},
    {78, "Pt", "platinum", 195, 194.964804, 195.09, 0, 1},
    {79, "Au", "gold", 197, 196.966548, 196.967, 0, 1},
    {80, "Hg", "mercury", 202, 201.970643, 200.59, 0, 2},
    {81, "Tl", "thallium", 205, 204.974438, 204.37, 0, 3},
    {82, "Pb", "lead", 208, 207.976658, 207.19, 0, 4},
    {83, "Bi", "bismuth", 209, 208.980401, 208.98, 0, 5},
    {84, "Po", "polonium", 209, 208.9825, 0.0, 0, 6},
    {85, "At", "astatine", 211, 210.9875, 0.0, 0, 7},
    {86, "Rn", "radon", 222, 222.0175, 0.0, 0, 8},
    {87, "Fr", "francium", 223, 223.0198, 0.0, 0, 1},
    {88, "Ra", "radium", 226, 226.0254, 0.0, 0, 2},
    {89, "Ac", "actinum", 227, 227.0278, 0.0, 0, 2},
    {90, "Th", "thorium", 232, 232.038074, 232.038, 0, 2},
    {91, "Pa", "protactinium", 230, 230.0, 0.0, 0, 2},
    {92, "U", "uranium", 238, 238.050816, 238.03, 0, 2},
    {93, "Np", "neptunium", 237, 237.048, 0.0, 0, 2},
    {94, "Pu", "plutonium", 244, 244.06, 0.0, 0, 2},
    {95, "Am", "americium", 243, 243.0614, 0.0, 0, 2},
    {96, "Cm", "curium", 247, 247.07, 0.0, 0, 2},
    {97, "Bk", "berkelium", 247, 247.0702, 0.0, 0, 2},
    {98, "Cf", "californium", 251, 251.079, 0.0, 0, 2},
    {99, "Es", "einsteinium", 254, 254.0881, 0.0, 0, 2},
    {100, "Fm", "fermium", 257, 257.093, 0.0, 0, 2},
    {101, "Md", "mendelevium", 257, 257.094, 0.0, 0, 2},
    {102, "No", "nobelium", 255, 255.02, 0.0, 0, 2},
    {103, "Lr", "lawrencium", 256, 256.02, 0.0, 0, 2},
    };
    // clang-format on
    ASSERT_EQ(std::size(rows), static_cast<std::size_t>(MaxAtomicNumber));
    // The size assertion above ties MaxAtomicNumber to the 103 rows, so this loop visits each
    // atomic number exactly once.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.z);
        EXPECT_EQ(CElemSymb(r.z), r.symbol);
        EXPECT_EQ(CElemName(r.z), r.name);
        EXPECT_EQ(AtomicNumber(r.symbol), r.z);
        EXPECT_EQ(IntAtWeight(r.z), r.nominal);
        // Plain equality on doubles: the table must hold the very literals typed here, so a
        // rounded or retyped weight fails.
        EXPECT_EQ(ExactAtWeight(r.z), r.exact);
        EXPECT_EQ(ChemAtWeight(r.z), r.chemical);
        // This line uses a tolerance because r.vdw * 0.01 need not round to the same double as the
        // literal stored in the table.
        EXPECT_DOUBLE_EQ(VDWRadius(r.z), r.vdw * 0.01);
        EXPECT_EQ(NumOuterElectrons(r.z), r.outer);
    }
}

// The grid cell of every element, from the layout rules of the periodic
// system: periods 1..5 in the 18 groups (periods 2 and 3 without groups
// 3..12), period 6 with La in column 2 and Hf..Rn in 3..17, period 7 up to
// Ac, and the lanthanides and actinides in columns 4..17 of rows 7 and 8.
TEST(CDataElements, PeriodicSystemCellOfEveryElement) {
    // Built from layout rules rather than from PerSysCoord, so that a wrong cell shows up as a
    // mismatch instead of being copied.
    std::map<int, std::pair<int, int>> cell;  // z -> (column, row)
    cell[1] = {0, 0};
    cell[2] = {17, 0};
    // Periods 2 and 3 start at Li (3) and Na (11). Each puts two elements in columns 0 and 1,
    // leaves a gap, then puts six in columns 12..17; for example B (5) lands in column 12 and Ne
    // (10) in 17.
    for (int row : {1, 2}) {
        const int first = row == 1 ? 3 : 11;
        cell[first] = {0, row};
        cell[first + 1] = {1, row};
        for (int k = 0; k < 6; ++k) cell[first + 2 + k] = {12 + k, row};
    }
    // Periods 4 and 5 fill all 18 columns: K (19) to Kr (36) in row 3, Rb (37) to Xe (54) in row
    // 4.
    for (int column = 0; column < 18; ++column) {
        cell[19 + column] = {column, 3};
        cell[37 + column] = {column, 4};
    }
    // Cs, Ba, La (55..57) and Fr, Ra, Ac (87..89) take columns 0..2, so La and Ac stand in column
    // 2 of the main rows.
    for (int k = 0; k < 3; ++k) {
        cell[55 + k] = {k, 5};
        cell[87 + k] = {k, 6};
    }
    // Hf (72) to Rn (86) continue row 5 in columns 3..17: column 3 gets z 72 and column 17 gets
    // 86.
    for (int column = 3; column < 18; ++column) cell[72 + column - 3] = {column, 5};
    // The 14 elements after La and after Ac go to rows 7 and 8 from column 4 on: Ce (58) to Lu
    // (71) and Th (90) to Lr (103).
    for (int column = 4; column < 18; ++column) {
        cell[58 + column - 4] = {column, 7};
        cell[90 + column - 4] = {column, 8};
    }
    // The loops assign 2 + 16 + 36 + 6 + 15 + 28 = 103 entries, so a gap or an overlap between
    // their z ranges changes the count.
    ASSERT_EQ(cell.size(), static_cast<std::size_t>(MaxAtomicNumber));
    for (const auto& [z, expected] : cell) {
        // Outputs start at -1 so that a call which leaves them untouched cannot pass for a real
        // cell.
        std::int32_t column = -1, row = -1;
        PerSysCoord(z, column, row);
        EXPECT_EQ(std::make_pair(int{column}, int{row}), expected) << z;
    }
}

// 104 is one past the last row, so the test probes both ends of the valid range as well as
// negative and far-out numbers.
TEST(CDataElements, NumbersOutsideTheTableGiveEmptyResults) {
    for (int z : {0, -1, 104, 1000}) {
        SCOPED_TRACE(z);
        EXPECT_EQ(CElemSymb(z), "");
        EXPECT_EQ(CElemName(z), "");
        EXPECT_EQ(IntAtWeight(z), 0);
        EXPECT_EQ(ExactAtWeight(z), 0.0);
        EXPECT_EQ(ChemAtWeight(z), 0.0);
        EXPECT_EQ(VDWRadius(z), 0.0);
        EXPECT_EQ(NumOuterElectrons(z), 0);
    }
}

// Column sums over the whole table catch a mistyped or shifted entry that
// spot checks would miss.
TEST(CDataElements, ColumnSumsOverTheWholeTable) {
    // The sums run over every z. The integer columns use long and must match exactly; the floating
    // columns are compared within a tolerance that absorbs rounding from the order of summation.
    long nominal = 0, outer = 0;
    double exact = 0, chemical = 0, vdw = 0;
    for (int z = 1; z <= MaxAtomicNumber; ++z) {
        nominal += IntAtWeight(z);
        outer += NumOuterElectrons(z);
        exact += ExactAtWeight(z);
        chemical += ChemAtWeight(z);
        vdw += VDWRadius(z);
    }
    EXPECT_EQ(nominal, 13073);
    EXPECT_EQ(outer, 293);
    EXPECT_NEAR(exact, 13069.019874, 1e-6);
    EXPECT_NEAR(chemical, 8519.44772, 1e-6);
    // This is the 16 tabulated radii added up: 1.20 + 0.98 + 1.80 + ... + 2.15 = 27.66.
    EXPECT_NEAR(vdw, 27.66, 1e-9);
}

// Checks rules that every row must keep rather than single values, so any edited row is held to
// them as well.
TEST(CDataElements, ExactAndNominalWeightsAgreeAndSymbolsAreUnique) {
    std::set<std::string> symbols;
    for (int z = 1; z <= MaxAtomicNumber; ++z) {
        SCOPED_TRACE(z);
        // The exact mass of the principal isotope lies close to its mass number.
        EXPECT_LT(std::fabs(ExactAtWeight(z) - IntAtWeight(z)), 0.1);
        const std::string s = CElemSymb(z);
        EXPECT_TRUE(s.size() >= 1 && s.size() <= 3);
        EXPECT_TRUE(s[0] >= 'A' && s[0] <= 'Z');
        EXPECT_LE(CElemName(z).size(), 12u);
        // insert reports false for a symbol already seen, which catches two rows sharing a symbol.
        EXPECT_TRUE(symbols.insert(s).second);
        EXPECT_EQ(AtomicNumber(s), z);
        // The chemical weight is 0.0 exactly for Tc, Pm and each element from Po (84) on, except
        // Th (90) and U (92). Comparing against the flag checks both directions.
        const bool untabulated = z == 43 || z == 61 || (z >= 84 && z != 90 && z != 92);
        EXPECT_EQ(ChemAtWeight(z) == 0.0, untabulated);
    }
}

// Lookup is case-sensitive and does no trimming: c, CL and padded Cl give 0, as do the empty
// string and symbols absent from the table such as D.
TEST(CDataElements, SymbolLookupIsExact) {
    EXPECT_EQ(AtomicNumber("C"), 6);
    EXPECT_EQ(AtomicNumber("Cl"), 17);
    for (const char* s : {"c", "CL", " Cl", "Cl ", "", "D", "Xx"}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(AtomicNumber(s), 0);
    }
}

// Radii are in angstroms. Only these 16 elements have a nonzero value, which the count at the end
// confirms.
TEST(CDataElements, VanDerWaalsRadii) {
    const std::pair<int, double> tabulated[] = {{1, 1.20},  {5, 0.98},  {6, 1.80},  {7, 1.50},
                                                {8, 1.40},  {9, 1.35},  {14, 1.38}, {15, 1.90},
                                                {16, 1.85}, {17, 1.80}, {33, 2.00}, {34, 2.00},
                                                {35, 1.95}, {51, 2.20}, {52, 2.20}, {53, 2.15}};
    for (const auto& [z, r] : tabulated) EXPECT_DOUBLE_EQ(VDWRadius(z), r) << z;
    EXPECT_EQ(VDWRadius(2), 0.0);   // helium: no value in the table
    EXPECT_EQ(VDWRadius(54), 0.0);  // xenon: beyond the tabulated range
    int nonZero = 0;
    for (int z = 1; z <= MaxAtomicNumber; ++z) nonZero += VDWRadius(z) != 0.0;
    EXPECT_EQ(nonZero, 16);
}

// Out-of-range z (0, 104, -5) reports cell (0, 0), which is also hydrogen's cell. Because the
// outputs start at -1, these cases show that the call still writes them.
TEST(CDataElements, PeriodicSystemCoordinates) {
    struct Case {
        int z, column, row;
    };
    const Case cases[] = {{1, 0, 0},    {2, 17, 0}, {3, 0, 1},   {5, 12, 1},  {10, 17, 1},
                          {13, 12, 2},  {26, 7, 3}, {54, 17, 4}, {57, 2, 5},  {72, 3, 5},
                          {86, 17, 5},  {89, 2, 6}, {58, 4, 7},  {71, 17, 7}, {90, 4, 8},
                          {103, 17, 8}, {0, 0, 0},  {104, 0, 0}, {-5, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        std::int32_t column = -1, row = -1;
        PerSysCoord(c.z, column, row);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
    // Every element has a cell of its own.
    std::set<std::pair<int, int>> cells;
    // Checks uniqueness over all 103 elements: a second element placed on an occupied cell makes
    // insert return false.
    for (int z = 1; z <= MaxAtomicNumber; ++z) {
        std::int32_t column = 0, row = 0;
        PerSysCoord(z, column, row);
        EXPECT_TRUE(cells.insert({column, row}).second) << z;
    }
}

}  // namespace

// Masses are looked up by atomic number and mass number. The principal isotope answers with the
// element table's exact weight, as the cases for H, C and Tc show, for example (1, 1) gives
// 1.007825 like ExactAtWeight(1).
TEST(CDataIsotopes, ExactMassesOfNaturalIsotopesAndLabels) {
    struct Case {
        int z, massNumber;
        double mass;
    };
    const Case cases[] = {
        {1, 1, 1.007825},  // the principal isotope answers from the element table
        {6, 12, 12.0},          {43, 97, 96.905},      {1, 2, 2.014101778},    {6, 13, 13.00335484},
        {92, 235, 235.0439299}, {19, 40, 39.96399848},  // natural, radioactive
        {1, 3, 3.016049278},    {9, 18, 18.000938},    {53, 125, 124.9046302},  // labels
        {80, 196, 195.965833},  // the lightest of mercury's seven
    };
    for (const auto& c : cases) {
        // The trace label is the mass number followed by the symbol, such as 13C.
        SCOPED_TRACE(std::to_string(c.massNumber) + kro::CData::CElemSymb(c.z));
        EXPECT_DOUBLE_EQ(kro::CData::IsotopeMass(c.z, c.massNumber), c.mass);
    }
    // Combinations without an entry must return NaN rather than zero. This includes z or mass
    // number outside any valid range, and (8, 15), an isotope of oxygen that the table does not
    // list.
    const std::pair<int, int> unknown[] = {{8, 15}, {6, 99}, {6, 0}, {0, 1}, {104, 260}, {-1, 1}};
    for (const auto& [z, a] : unknown)
        EXPECT_TRUE(std::isnan(kro::CData::IsotopeMass(z, a))) << z << " " << a;
}
