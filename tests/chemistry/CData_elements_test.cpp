#include <cmath>
#include <numeric>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "kro/chemistry/CData.h"

using namespace kro::CData;

namespace {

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(CElemSymb(c.z), c.symbol);
        EXPECT_EQ(CElemName(c.z), c.name);
        EXPECT_EQ(IntAtWeight(c.z), c.nominal);
        EXPECT_DOUBLE_EQ(ExactAtWeight(c.z), c.exact);
        EXPECT_DOUBLE_EQ(ChemAtWeight(c.z), c.chemical);
        EXPECT_EQ(NumOuterElectrons(c.z), c.outer);
        EXPECT_EQ(AtomicNumber(c.symbol), c.z);
    }
}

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
    EXPECT_NEAR(vdw, 27.66, 1e-9);
}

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
        EXPECT_TRUE(symbols.insert(s).second);
        EXPECT_EQ(AtomicNumber(s), z);
        const bool untabulated = z == 43 || z == 61 || (z >= 84 && z != 90 && z != 92);
        EXPECT_EQ(ChemAtWeight(z) == 0.0, untabulated);
    }
}

TEST(CDataElements, SymbolLookupIsExact) {
    EXPECT_EQ(AtomicNumber("C"), 6);
    EXPECT_EQ(AtomicNumber("Cl"), 17);
    for (const char* s : {"c", "CL", " Cl", "Cl ", "", "D", "Xx"}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(AtomicNumber(s), 0);
    }
}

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
    for (int z = 1; z <= MaxAtomicNumber; ++z) {
        std::int32_t column = 0, row = 0;
        PerSysCoord(z, column, row);
        EXPECT_TRUE(cells.insert({column, row}).second) << z;
    }
}

}  // namespace
