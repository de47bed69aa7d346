// Formula, weights, hydrogens and ring counts against RDKit's for the
// molecules of oracle.sdf (Kekule molfiles RDKit wrote, with its values as
// data items; made once by data/make_oracle.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "CTabFixtures.h"
#include "kro/chemistry/cform.h"

using namespace kro::CStruct;

namespace {

std::map<std::string, int> CountsOf(const kro::cform::TFormulaRec& rec) {
    std::map<std::string, int> counts;
    for (int i = 1; i <= rec.NumAtoms; ++i)
        counts[kro::CData::CElemSymb(rec.AtNum[i])] += rec.AtCnt[i];
    return counts;
}

std::map<std::string, int> RDKitCounts(const std::string& text) {
    std::map<std::string, int> counts;
    std::istringstream in(text);
    std::string symbol;
    int n = 0;
    while (in >> symbol >> n)
        if (n != 0) counts[symbol] = n;
    return counts;
}

TEST(CTabOracle, AgreesWithRDKitWhereTheDefinitionsAgree) {
    // Differences that follow from kro's definitions: the smallest set keeps
    // only rings that are the shortest through one of their atoms (prismane's
    // squares and C60's hexagons are not), and a charged nitrogen with three
    // bonds takes no hydrogen.
    const std::map<std::string, int> sssr = {{"prismane", 2}, {"C60", 12}};
    const std::set<std::string> hydrogensDiffer = {"trimethylammonium"};
    ASSERT_EQ(ctab_test::Oracle().size(), 50u);
    for (const auto& [name, t] : ctab_test::Oracle()) {
        SCOPED_TRACE(name);
        kro::cform::TFormulaRec rec;
        ASSERT_TRUE(t.CalcMolecularFormula(rec));
        auto rdkit = RDKitCounts(ctab_test::Item(t, "RDKIT_COUNTS"));
        const int rdkitH = std::atoi(ctab_test::Item(t, "RDKIT_TOTAL_H").c_str());
        int atoms = 0;
        for (const auto& [symbol, n] : rdkit) atoms += n;
        RingListType rings;
        const int ringCount = t.FindSSSR(rings);
        const int rdkitRings = std::atoi(ctab_test::Item(t, "RDKIT_SSSR").c_str());
        EXPECT_EQ(ringCount, sssr.count(name) ? sssr.at(name) : rdkitRings);
        if (hydrogensDiffer.count(name)) {
            EXPECT_EQ(CountsOf(rec)["H"], rdkitH - 1);
            continue;
        }
        EXPECT_EQ(CountsOf(rec), rdkit);
        // Explicit hydrogens bonded to nothing heavier are in the formula but
        // on no atom.
        if (t.AtomCount(1) == 0) {
            EXPECT_EQ(t.CalcMissingH(), rdkitH);
        }
        // RDKit weighs an ion without the electrons it lacks; the formula
        // weighs its atoms.
        constexpr double kElectron = 0.000548579909;
        const double exact = std::atof(ctab_test::Item(t, "RDKIT_EXACT").c_str());
        EXPECT_NEAR(kro::cform::ExactMolWgt(rec) - t.NetCharge() * kElectron, exact,
                    5.1e-6 * atoms);
        // The chemical weight weighs labelled atoms as their element, where
        // RDKit takes the isotope's mass; and the element table's average
        // weights are older than RDKit's (carbon 12.01115 against 12.011,
        // bromine 79.909 against 79.904).
        bool labelled = false;
        for (int i = 1; i <= rec.NumAtoms; ++i)
            labelled = labelled || rec.AtWgt[i] != kro::CData::IntAtWeight(rec.AtNum[i]);
        const double average = std::atof(ctab_test::Item(t, "RDKIT_MOLWT").c_str());
        if (!labelled) {
            EXPECT_NEAR(t.CalcChemMolWeight(), average, 0.005 + 0.0002 * atoms);
        }
    }
}

}  // namespace
