/*
 * Checks that TCTab counts each fragment kind on small molecules built by Mol from atom symbols
 * and a bond list, and that FragmentCode packs an atom and its neighbours into an integer that
 * FragmentStr turns back into text.
 */
#include <gtest/gtest.h>

#include "CTabFixtures.h"

using namespace kro::CStruct;
using ctab_test::Mol;

namespace {

// The six ring bonds use ':' where the other lists use '-', '=' or '#'; the NAroBnd case expects
// six, one for each. Appending " 1-7" hangs a substituent on atom 1.
const char* kBenzene = "1:2 2:3 3:4 4:5 5:6 6:1";

// Rows come in contrasting pairs so each kind is shown to count only its own pattern: acetone's
// C=O counts for NDblBnd but not for NCCDbl, and ethene's C=C counts for both. The last row shows
// that a kind past the end of the enumeration counts nothing.
TEST(CTabFragments, AMoleculePerKind) {
    struct Case {
        FrgType kind;
        const char* what;
        TCTab t;
        int count;
    };
    const Case cases[] = {
        {NSglBnd, "ethanol", Mol("C C O", "1-2 2-3"), 2},
        {NCCSgl, "ethanol", Mol("C C O", "1-2 2-3"), 1},
        {NDblBnd, "acetone", Mol("C C C O", "1-2 2-3 2=4"), 1},
        {NCCDbl, "acetone", Mol("C C C O", "1-2 2-3 2=4"), 0},
        {NCCDbl, "ethene", Mol("C C", "1=2"), 1},
        {NTrplBnd, "acetonitrile", Mol("C C N", "1-2 2#3"), 1},
        {NCCTrpl, "acetonitrile", Mol("C C N", "1-2 2#3"), 0},
        {NCCTrpl, "propyne", Mol("C C C", "1-2 2#3"), 1},
        {NAroBnd, "benzene", Mol("C C C C C C", kBenzene), 6},
        {NBranch, "isobutane", Mol("C C C C", "1-2 1-3 1-4"), 1},
        {XCnt, "halogens", Mol("Cl C Br F I", "1-2 2-3 2-4 2-5"), 2},
        {COOH, "acetic acid", Mol("C C O O", "1-2 2=3 2-4"), 1},
        {COO, "acetic acid", Mol("C C O O", "1-2 2=3 2-4"), 0},
        {COO, "methyl acetate", Mol("C C O O C", "1-2 2=3 2-4 4-5"), 1},
        {COOH, "methyl acetate", Mol("C C O O C", "1-2 2=3 2-4 4-5"), 0},
        {NO2, "nitromethane", Mol("C N O O", "1-2 2=3 2=4"), 1},
        {NO2, "charge-separated nitromethane", Mol("C N+ O O-", "1-2 2=3 2-4"), 1},
        {NO2, "neutral N with one double bond", Mol("C N O O", "1-2 2=3 2-4"), 0},
        {AnyCO, "acetone", Mol("C C C O", "1-2 2-3 2=4"), 1},
        {AroCl, "chlorobenzene", Mol("C C C C C C Cl", std::string(kBenzene) + " 1-7"), 1},
        {AroCl, "chloroethane", Mol("C C Cl", "1-2 2-3"), 0},
        {AroBr, "bromobenzene", Mol("C C C C C C Br", std::string(kBenzene) + " 1-7"), 1},
        {AnyOH, "ethanol", Mol("C C O", "1-2 2-3"), 1},
        {PhOH, "ethanol", Mol("C C O", "1-2 2-3"), 0},
        {PhOH, "phenol", Mol("C C C C C C O", std::string(kBenzene) + " 1-7"), 1},
        {NH2, "methylamine", Mol("C N", "1-2"), 1},
        {NH2, "acetamide", Mol("C C O N", "1-2 2=3 2-4"), 0},
        {NHR, "dimethylamine", Mol("C N C", "1-2 2-3"), 1},
        {NR2, "trimethylamine", Mol("C N C C", "1-2 2-3 2-4"), 1},
        {NR2, "hydrazine-like", Mol("C N C N", "1-2 2-3 2-4"), 0},
        {NCON, "urea", Mol("N C O N", "1-2 2=3 2-4"), 1},
        {CONR2, "acetamide", Mol("C C O N", "1-2 2=3 2-4"), 1},
        {CN, "acetonitrile", Mol("C C N", "1-2 2#3"), 1},
        {CHO, "acetaldehyde", Mol("C C O", "1-2 2=3"), 1},
        {CHO, "formaldehyde", Mol("C O", "1=2"), 1},
        {CHO, "carbon dioxide", Mol("O C O", "1=2 2=3"), 0},
        {COX, "acetyl chloride", Mol("C C O Cl", "1-2 2=3 2-4"), 1},
        {AnySO, "DMSO", Mol("C S C O", "1-2 2-3 2=4"), 1},
        {OCH3, "dimethyl ether", Mol("C O C", "1-2 2-3"), 1},
        {NO, "nitrosomethane", Mol("C N O", "1-2 2=3"), 1},
        {NNH2, "methylhydrazine", Mol("C N N", "1-2 2-3"), 1},
        {NNH2, "diazonium-like", Mol("C N N", "1-2 2#3"), 0},
        {static_cast<FrgType>(NNH2 + 1), "a kind past the last", Mol("C"), 0},
    };
    for (const auto& c : cases) {
        // The trace carries the molecule and the numeric kind, because several rows share a
        // molecule and only the kind tells them apart.
        SCOPED_TRACE(std::string(c.what) + ", kind " + std::to_string(c.kind));
        EXPECT_EQ(c.t.FragmentCount(c.kind), c.count);
    }
}

// FragmentCode describes one atom by its element and its neighbours, reports the atom's extra
// bonds through conn, and uses negative codes for atoms it cannot describe.
TEST(CTabFragments, CodesAndTheirText) {
    std::int32_t conn = -1;
    const TCTab propanol = Mol("C C C O C", "1-2 2-3 2-4 3-5");
    const std::int32_t code = propanol.FragmentCode(2, conn);
    // The expected code is a value below 16 plus three more values shifted by 4, 10 and 16 bits.
    // Atom 2 has three neighbours: atoms 1, 3 and 4.
    EXPECT_EQ(code, 3 + 21 * (1 << 4) + 13 * (1 << 10) + 13 * (1 << 16));
    EXPECT_EQ(conn, 1);  // the second carbon has one more bond
    EXPECT_EQ(FragmentStr(code), "C1O1C1C");
    EXPECT_EQ(FragmentStr(Mol("C C C C C C", kBenzene).FragmentCode(1, conn)), "C4C4C");
    // An atom with no neighbours comes back as its bare symbol.
    EXPECT_EQ(FragmentStr(Mol("O").FragmentCode(1, conn)), "O");

    // Ten neighbours are sorted without overrunning anything; past four the
    // code is -2.
    TCTab crowded = Mol("C");
    // Ten fluorines go on one carbon, one bond each, which fills every connection slot the carbon
    // has.
    for (int k = 0; k < 10; ++k) {
        CTElem f;
        f.AtNum = 9;
        crowded.AddAtom(f);
        crowded.MakeConnection(1, crowded.GetNAtoms(), 1);
    }
    EXPECT_EQ(crowded.FragmentCode(1, conn), -2);
    // A refused code still resets conn, so conn is not left holding its earlier value.
    EXPECT_EQ(conn, 0);
    // The -1 code applies three ways: to an element without a code on either end of a bond, and to
    // an atom index past the table.
    EXPECT_EQ(Mol("C Na", "1-2").FragmentCode(1, conn), -1);  // neighbour without a code
    EXPECT_EQ(Mol("Na").FragmentCode(1, conn), -1);
    EXPECT_EQ(Mol("C").FragmentCode(2, conn), -1);
    // FragmentStr gives the same empty text for the refusal -1 and for 0.
    EXPECT_EQ(FragmentStr(-1), "");
    EXPECT_EQ(FragmentStr(15), "RR");
    EXPECT_EQ(FragmentStr(0), "");
}

}  // namespace
