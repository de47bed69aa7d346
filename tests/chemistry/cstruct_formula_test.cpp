#include <gtest/gtest.h>

#include "CTabFixtures.h"
#include "kro/chemistry/cform.h"

using namespace kro::CStruct;
using ctab_test::Mol;

namespace {

// The parts with their isotope masses, blank-separated.
std::string FormulaOf(const TCTab& t) {
    kro::cform::TFormulaRec rec;
    if (!t.CalcMolecularFormula(rec)) return "(none)";
    std::string text;
    for (int i = 1; i <= rec.NumAtoms; ++i)
        text +=
            (i > 1 ? " " : "") + kro::cform::ChemElem(rec.AtNum[i], rec.AtWgt[i], rec.AtCnt[i], 1);
    return text;
}

TEST(CTabHydrogens, NrHAtoms) {
    struct Case {
        const char* atoms;
        const char* bonds;
        std::vector<int> hydrogens;  // per atom
    };
    const Case cases[] = {
        {"C", "", {4}},
        {"C C O", "1-2 2-3", {3, 2, 1}},
        {"C N C", "1-2 2#3", {3, -1, 1}},  // methylisocyanide: the nitrogen offsets its carbon
        {"C C N", "1-2 2#3", {3, 0, 0}},   // acetonitrile
        {"N+", "", {4}},                   // ammonium
        {"C O-", "1-2", {3, 0}},           // methoxide
        {"O-", "", {1}},                   // hydroxide
        {"C N+ O O-", "1-2 2=3 2-4", {3, 0, 0, 0}},  // charge-separated nitro
        {"C N+ C C", "1-2 2-3 2-4", {3, 0, 3, 3}},   // R3N+ without hydrogen stays without
        {"H C H", "1-2 2-3", {0, 4, 0}},             // explicit hydrogens count on their atom
        {"C C", "1:2", {2, 2}},                      // an aromatic bond counts one and takes one
        {"P O O O O", "1=2 1-3 1-4 1-5", {0, 0, 1, 1, 1}},  // P with five bonds
        {"P C C C C", "1-2 1-3 1-4 1-5", {1, 3, 3, 3, 3}},  // P with four single bonds: h + 1
        {"Na Cl", "", {0, 1}},
        {"S O O O O", "1=2 1=3 1-4 1-5", {0, 0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.atoms) + " / " + c.bonds);
        const TCTab t = Mol(c.atoms, c.bonds);
        int sum = 0;
        for (int i = 1; i <= t.GetNAtoms(); ++i) {
            EXPECT_EQ(t.NrHAtoms(i), c.hydrogens[static_cast<std::size_t>(i - 1)]) << "atom " << i;
            sum += c.hydrogens[static_cast<std::size_t>(i - 1)];
        }
        EXPECT_EQ(t.CalcMissingH(), sum);
    }
    EXPECT_EQ(Mol("C").NrHAtoms(2), 0);
}

TEST(CTabFormula, PartsAndOrder) {
    struct Case {
        const char* atoms;
        const char* bonds;
        const char* formula;  // AsString mode 1
    };
    const Case cases[] = {
        {"C C O", "1-2 2-3", "12C2 1H6 16O"},
        {"Cl C Br O N S P F I", "1-2 2-3 2-4 4-5 5-6 6-7 7-8 8-9",
         "12C 1H3 14N 16O 32S 31P 19F 35Cl 79Br 127I"},
        {"Na C O", "2-3", "12C 1H4 16O 23Na"},  // other elements after, in order of appearance
        // An atom without isotope mass and one with the principal mass are one part.
        {"C 12C C", "1-2 2-3", "12C3 1H8"},
        {"13C C", "1-2", "13C 12C 1H6"},  // within an element, in order of appearance
        {"H H", "1-2", "1H2"},            // hydrogen bonded to no heavier atom
        {"H", "", "1H"},
        {"2H C 2H 2H O 2H", "1-2 2-3 2-4 2-5 5-6", "12C 2D4 16O"},  // CD3OD: D keeps its part
        {"2H C H H", "1-2 2-3 2-4", "12C 1H3 2D"},
        {"3H O H", "1-2 2-3", "1H 3H 16O"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.atoms) + " / " + c.bonds);
        EXPECT_EQ(FormulaOf(Mol(c.atoms, c.bonds)), c.formula);
    }
}

TEST(CTabFormula, RefusalsLeaveTheRecordAlone) {
    kro::cform::TFormulaRec rec;
    kro::cform::ReadFromString("H2O", rec);
    const auto before = rec;
    // 64 methyl-like carbons cannot exist, but 63 carbons each with 5 H (a
    // charge of +1 adds one) pass 255 hydrogens.
    TCTab many;
    for (int i = 0; i < 63; ++i) {
        CTElem c;
        c.AtNum = 6;
        c.Charge = 1;
        ASSERT_TRUE(many.AddAtom(c));
    }
    EXPECT_EQ(many.CalcMissingH(), 315);
    EXPECT_FALSE(many.CalcMolecularFormula(rec));
    EXPECT_EQ(rec, before);
    // 21 different parts.
    std::string atoms;
    for (int z : {6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 19, 20, 22, 24, 25, 26, 27, 28, 29, 30})
        atoms += kro::CData::CElemSymb(z) + " ";
    EXPECT_FALSE(Mol(atoms).CalcMolecularFormula(rec));
    EXPECT_EQ(rec, before);
    // An atom of no element has no formula.
    TCTab unknown = Mol("C");
    CTElem none;
    unknown.AddAtom(none);
    EXPECT_FALSE(unknown.CalcMolecularFormula(rec));
    EXPECT_EQ(rec, before);
}

TEST(CTabFormula, ChemicalWeightCountsEveryAtom) {
    EXPECT_DOUBLE_EQ(Mol("C C O", "1-2 2-3").CalcChemMolWeight(),
                     2 * 12.01115 + 6 * 1.00797 + 15.9994);
    EXPECT_DOUBLE_EQ(Mol("H H", "1-2").CalcChemMolWeight(), 2 * 1.00797);
    EXPECT_DOUBLE_EQ(Mol("2H O 2H", "1-2 2-3").CalcChemMolWeight(), 2 * 1.00797 + 15.9994);
    EXPECT_DOUBLE_EQ(TCTab{}.CalcChemMolWeight(), 0.0);
}

}  // namespace
