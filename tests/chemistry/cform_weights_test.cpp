/*
 * Checks the formula library's molecular weights, formula comparison and plausibility test against
 * formulas parsed from text. Each test walks a table of cases, parses each formula through the
 * parsed helper and compares the function's result with the expected value, naming the formula on
 * failure. Expected weights are written as the same sums of atomic masses, so EXPECT_DOUBLE_EQ can
 * match them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kro/chemistry/CData.h"
#include "kro/chemistry/cform.h"

using namespace kro::cform;

namespace {

// The result of ReadFromString is not checked, so a formula that fails to parse shows up only
// through wrong expected values.
TFormulaRec parsed(const std::string& text) {
    TFormulaRec rec;
    ReadFromString(text, rec);
    return rec;
}

TEST(cformWeights, NominalAndChemicalWeights) {
    struct Case {
        const char* formula;
        int nominal;
        double chemical;
    };
    // Nominal weights are whole-number sums: C6H12O6 gives 6·12 + 12·1 + 6·16 = 180, and 13C H4
    // gives 13 + 4 = 17, while its chemical weight uses the natural carbon weight.
    const Case cases[] = {
        {"H2O", 18, 2 * 1.00797 + 15.9994},
        {"D2O", 20, 2 * 1.00797 + 15.9994},  // D weighs as hydrogen chemically
        {"C6H12O6", 180, 6 * 12.01115 + 12 * 1.00797 + 6 * 15.9994},
        {"13C H4", 17, 12.01115 + 4 * 1.00797},
        {"Tc2", 194, 0.0},  // no natural weight tabulated
        {"CH4", 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const TFormulaRec rec = parsed(c.formula);
        EXPECT_EQ(NominalMolWgt(rec), c.nominal);
        EXPECT_DOUBLE_EQ(ChemMolWgt(rec), c.chemical);
    }
}

TEST(cformWeights, ExactMassWeighsEachPartAsItsIsotope) {
    const std::pair<const char*, double> cases[] = {
        {"H2O", 2 * 1.007825 + 15.994915},
        {"D2O", 2 * 2.014101778 + 15.994915},
        {"13C H4", 13.00335484 + 4 * 1.007825},
        {"14C O2", 14.00324199 + 2 * 15.994915},  // a radioactive label
        {"235U F6", 235.0439299 + 6 * 18.998405},
        {"", 0.0},
    };
    for (const auto& [formula, mass] : cases)
        EXPECT_DOUBLE_EQ(ExactMolWgt(parsed(formula)), mass) << formula;
    // EXPECT_DOUBLE_EQ cannot match NaN, since NaN never compares equal, so this case is tested
    // with isnan.
    EXPECT_TRUE(std::isnan(ExactMolWgt(parsed("15O H2"))));  // no mass known for 15O
}

TEST(cformWeights, CompareTo) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    // Expected codes: 0 for the same parts, 1 when a holds all of b plus more, 2 when b holds all
    // of a plus more, -1 when they differ otherwise, -2 when either is empty.
    const Case cases[] = {
        {"H2O", "H2O", 0},         {"H2O", "O H2", 0},  // order of parts does not matter
        {"H O H", "H2O", 0},                            // repeated parts add up
        {"C2H6O", "C2H6", 1},      {"C2H6", "C2H6O", 2}, {"C H4", "C2H2", -1},
        {"13C H4", "C H4", -1},  // 13C and 12C are different entries
        {"13C 12C H4", "C H4", 1}, {"H2O", "", -2},      {"", "H2O", -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(CompareTo(parsed(c.a), parsed(c.b)), c.result);
    }
}

TEST(cformWeights, Plausibility) {
    // Each true case has at most 2·C + 2 + N hydrogens and halogens (C2H6: 6 of 6), and each false
    // case exceeds that (C2H7: 7 of 6).
    const std::pair<const char*, bool> cases[] = {
        {"C H4", true},
        {"H16", false},
        {"C2H6", true},
        {"C2H7", false},
        {"C H3 Cl", true},
        {"C H3 Cl2", false},
        {"N H3", true},
        {"C2 H6 N1 F", true},
        {"D2O", true},
        {"O", true},
        {"C F4", true},
        {"C H5 Br", false},
        // Iodine is a halogen too; two isotopes of carbon both count as carbon.
        {"C H3 I", true},
        {"C I5", false},
        {"C I4", true},
        {"13C1 C H6", true},
        {"13C1 C H7", false}};
    for (const auto& [formula, ok] : cases)
        EXPECT_EQ(FormulaIsPlausible(parsed(formula)), ok) << formula;
}

}  // namespace
