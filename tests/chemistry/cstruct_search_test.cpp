/*
 * Tests the substructure search of TCTab against hand-made cases with exact mappings and against a
 * brute-force search over small random tables. Further tests cover the checks made before any
 * search step, step bounds, bonds listed by only one of their atoms, and 63-atom tables. The
 * helpers SumForContained, MatchAtomTemplate, StripfromChains and FindNextEndAtom are tested too.
 * Marks are indexed by molecule atom and hold the query atom placed there, 0 for none. Mapping and
 * IsMatch read marks independently of the search they check.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CTabFixtures.h"
#include "kro/chemistry/CData.h"

using namespace kro::CStruct;
using ctab_test::Mol;

namespace {

// The mapping in marks as "query:molecule" pairs by query atom, "-" for none.
std::string Mapping(const TSubStrucMarks& marks, int queryAtoms) {
    std::string text;
    // Looping over query atoms in the outer loop orders the pairs by query atom. For example,
    // marks[2] = 1 and marks[1] = 2 give "1:2 2:1".
    for (int s = 1; s <= queryAtoms; ++s)
        for (int m = 1; m <= MaxAtoms; ++m)
            if (marks[m] == s)
                text += (text.empty() ? "" : " ") + std::to_string(s) + ":" + std::to_string(m);
    return text.empty() ? "-" : text;
}

// Whether marks hold a match: every query atom on its own molecule atom of
// the same element and attribute bits, with no fewer bonds and every query
// bond (of the same type with compareBonds).
bool IsMatch(const TCTab& q, const TCTab& m, const TSubStrucMarks& marks, bool compareBonds) {
    // image inverts marks: image[s] is the molecule atom that holds query atom s. A query number
    // larger than the query's atom count, or one used twice, rejects the marks.
    std::vector<int> image(static_cast<std::size_t>(q.GetNAtoms() + 1), 0);
    for (int a = 1; a <= MaxAtoms; ++a)
        if (marks[a] != 0) {
            if (marks[a] > q.GetNAtoms() || image[marks[a]] != 0) return false;
            image[marks[a]] = a;
        }
    for (int s = 1; s <= q.GetNAtoms(); ++s) {
        const int a = image[static_cast<std::size_t>(s)];
        // The element must be equal, the molecule atom needs at least as many bonds, and every
        // attribute bit of the query atom must also be set on the molecule atom.
        if (a == 0 || q.GetAtNum(s) != m.GetAtNum(a) || q.GetNBonds(s) > m.GetNBonds(a) ||
            (q.GetAttrib(s) & ~m.GetAttrib(a)) != 0)
            return false;
        for (int k = 1; k <= q.GetNBonds(s); ++k) {
            // CheckConnect gives 0 for two atoms that are not bonded. Every query bond therefore
            // needs a molecule bond, and with compareBonds that bond must have the same value.
            const int t = q.CheckConnect(s, q.GetConnTo(s, k));
            const int u = m.CheckConnect(a, image[static_cast<std::size_t>(q.GetConnTo(s, k))]);
            if (u == 0 || (compareBonds && u != t)) return false;
        }
    }
    return true;
}

// A complete graph of n carbons (n <= 11), its atoms numbered from first.
void AddClique(TCTab& t, int n) {
    // New atoms are numbered after those already present, so a second clique gets its own atom
    // numbers. An ASSERT failure here only leaves this void helper; the calling test goes on.
    const int first = t.GetNAtoms() + 1;
    CTElem c;
    c.AtNum = 6;
    for (int i = 0; i < n; ++i) ASSERT_TRUE(t.AddAtom(c));
    for (int i = first; i < first + n; ++i)
        for (int j = i + 1; j < first + n; ++j) ASSERT_TRUE(t.MakeConnection(i, j, 1));
}

// Atoms are given as space-separated symbols and bonds as numbered pairs, both read by Mol. found
// uses Mapping's format.
struct Case {
    const char* what;
    const char* qAtoms;
    const char* qBonds;
    const char* mAtoms;
    const char* mBonds;
    bool compareBonds;
    bool rings;         // CalcAttributes on both first
    const char* found;  // the mapping, "-" for none
};

// In the pyridine case, query nitrogen 3 must land on molecule atom 6. This fixes the direction
// around the ring, so query atom 1 goes to molecule atom 2.
const Case kCases[] = {
    {"benzene in toluene", "C C C C C C", "1-2 2=3 3-4 4=5 5-6 6=1", "C C C C C C C",
     "1-2 2=3 3-4 4=5 5-6 6=1 1-7", false, false, "1:1 2:2 3:3 4:4 5:5 6:6"},
    {"toluene in benzene (element counts)", "C C C C C C C", "1-2 2=3 3-4 4=5 5-6 6=1 1-7",
     "C C C C C C", "1-2 2=3 3-4 4=5 5-6 6=1", false, false, "-"},
    {"pyridine: the nitrogen anchors", "C C N C C C", "1:2 2:3 3:4 4:5 5:6 6:1", "C C C C C N C",
     "1:2 2:3 3:4 4:5 5:6 6:1 1-7", false, false, "1:2 2:1 3:6 4:5 5:4 6:3"},
    {"C=O in C-O compared", "C O", "1=2", "C O", "1-2", true, false, "-"},
    {"C=O in C-O not compared", "C O", "1=2", "C O", "1-2", false, false, "1:1 2:2"},
    // Both query oxygens would land on the ring oxygen.
    {"O-C-N-C-O in ON1COC1", "O C N C O", "1-2 2-3 3-4 4-5", "O N C O C", "1-2 2-3 3-4 4-5 5-2",
     false, false, "-"},
    {"O-C-N-C-O in its own chain", "O C N C O", "1-2 2-3 3-4 4-5", "O N C O C C O",
     "1-2 2-3 3-4 4-5 5-2 2-6 6-7", false, false, "1:4 2:3 3:2 4:6 5:7"},
    // Atom 3 closes the ring; its methyl must still map.
    {"substituent on the ring-closing atom, missing", "C C C C C", "1-2 2-3 3-4 4-1 3-5",
     "C C C C C", "1-2 2-3 3-4 4-1", false, false, "-"},
    {"substituent on the ring-closing atom, present", "C C C C C", "1-2 2-3 3-4 4-1 3-5",
     "C C C C C", "1-2 2-3 3-4 4-1 1-5", false, false, "1:3 2:2 3:1 4:4 5:5"},
    {"double closure bond against single, compared", "C C C C", "1-2 2-3 3=4 4-1", "C C C C",
     "1-2 2-3 3-4 4-1", true, false, "-"},
    {"double closure bond against single, not compared", "C C C C", "1-2 2-3 3=4 4-1", "C C C C",
     "1-2 2-3 3-4 4-1", false, false, "1:1 2:2 3:3 4:4"},
    {"double closure bond against double", "C C C C", "1-2 2-3 3=4 4-1", "C C C C",
     "1-2 2=3 3-4 4-1", true, false, "1:1 2:4 3:3 4:2"},
    {"C=O plus N-N in urea", "C O N N", "1=2 3-4", "C O N N", "1=2 1-3 1-4", false, false, "-"},
    {"C=O plus N in urea", "C O N", "1=2", "C O N N", "1=2 1-3 1-4", false, false, "1:1 2:2 3:3"},
    {"two ethanes in butane", "C C C C", "1-2 3-4", "C C C C", "1-2 2-3 3-4", false, false,
     "1:1 2:2 3:3 4:4"},
    {"two ethanes in isobutane", "C C C C", "1-2 3-4", "C C C C", "1-2 1-3 1-4", false, false, "-"},
    {"pyridine in pyridine hydrochloride", "C C N C C C", "1:2 2:3 3:4 4:5 5:6 6:1",
     "N C C C C C H Cl", "1:2 2:3 3:4 4:5 5:6 6:1 7-8", false, false, "1:3 2:2 3:1 4:6 5:5 6:4"},
    {"chain propane in cyclohexane, no attributes", "C C C", "1-2 2-3", "C C C C C C",
     "1-2 2-3 3-4 4-5 5-6 6-1", false, false, "1:1 2:2 3:3"},
    {"chain propane in cyclohexane, attributes", "C C C", "1-2 2-3", "C C C C C C",
     "1-2 2-3 3-4 4-5 5-6 6-1", false, true, "-"},
    {"ring atoms on ring atoms", "C C C C C C C", "1-2 2-3 3-4 4-5 5-6 6-1 1-7", "C C C C C C C",
     "1-2 2-3 3-4 4-5 5-6 6-7 7-2", false, true, "1:2 2:3 3:4 4:5 5:6 6:7 7:1"},
    {"a terminal query atom needs a terminal atom", "C C C C C C C", "1-2 2-3 3-4 4-5 5-6 6-1 1-7",
     "C C C C C C C C", "1-7 7-8 2-3 3-4 4-5 5-6 6-1 1-2", false, true, "-"},
    {"charges and isotopes are not compared", "N+ 13C", "1-2", "N C", "1-2", true, false,
     "1:1 2:2"},
    {"explicit hydrogen maps onto explicit hydrogen only", "O H", "1-2", "O C", "1-2", false, false,
     "-"},
};

TEST(SearchSubStruc, Table) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TCTab q = Mol(c.qAtoms, c.qBonds);
        TCTab m = Mol(c.mAtoms, c.mBonds);
        if (c.rings) {
            q.CalcAttributes();
            m.CalcAttributes();
        }
        TSubStrucMarks marks;
        // Filling marks with 99 first checks that the search overwrites every entry. A miss must
        // leave all of them zero.
        marks.Raw().fill(99);
        const bool found = m.SearchSubStruc(q, marks, c.compareBonds);
        EXPECT_EQ(Mapping(marks, q.GetNAtoms()), c.found);
        EXPECT_EQ(found, std::string(c.found) != "-");
        if (found) {
            EXPECT_TRUE(IsMatch(q, m, marks, c.compareBonds));
        } else {
            for (std::uint8_t mark : marks.Raw()) EXPECT_EQ(mark, 0);
        }
        // The same mapping on every run.
        TSubStrucMarks again;
        // A second search into fresh marks must give the same mapping, so the order in which the
        // search tries atoms does not depend on what the marks held before.
        m.SearchSubStruc(q, again, c.compareBonds);
        EXPECT_TRUE(again == marks);
    }
}

// Tries every one-to-one map of the query atoms onto the molecule atoms.
bool AnyMatch(const TCTab& q, const TCTab& m, bool compareBonds, int s, TSubStrucMarks& marks) {
    // Once all query atoms are placed, IsMatch decides. Otherwise each free molecule atom is tried
    // for query atom s and cleared again on failure. With at most 5 query atoms and 7 molecule
    // atoms there are at most 7·6·5·4·3 = 2520 complete placements. A query with more atoms than
    // the molecule never places all its atoms and returns false.
    if (s > q.GetNAtoms()) return IsMatch(q, m, marks, compareBonds);
    for (int a = 1; a <= m.GetNAtoms(); ++a) {
        if (marks[a] != 0) continue;
        marks[a] = static_cast<std::uint8_t>(s);
        if (AnyMatch(q, m, compareBonds, s + 1, marks)) return true;
        marks[a] = 0;
    }
    return false;
}

TCTab RandomTable(std::mt19937& rng, int maxAtoms) {
    // Elements are weighted 3:1:1 for carbon, nitrogen and oxygen, and bond values 1, 2 and 4 are
    // weighted 3:2:1. Each table draws its own bond density from [0, 0.7).
    std::uniform_int_distribution<int> count(1, maxAtoms), element(0, 4), type(0, 5);
    std::uniform_real_distribution<double> chance(0, 1);
    const int elements[] = {6, 6, 6, 7, 8};
    const double density = chance(rng) * 0.7;
    TCTab t;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) {
        CTElem a;
        a.AtNum = static_cast<std::uint8_t>(elements[element(rng)]);
        t.AddAtom(a);
    }
    const int types[] = {1, 1, 1, 2, 2, 4};
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (chance(rng) < density) t.MakeConnection(i, j, types[type(rng)]);
    return t;
}

TEST(SearchSubStruc, FindsAMatchExactlyWhenOneExists) {
    // Small random tables against every one-to-one map.
    std::mt19937 rng(20);
    int found = 0;
    for (int round = 0; round < 3000; ++round) {
        TCTab q = RandomTable(rng, 5), m = RandomTable(rng, 7);
        // Every fourth round sets attribute bits so that they take part in the match. Odd rounds
        // compare bond types.
        if (round % 4 == 3) {
            q.CalcAttributes();
            m.CalcAttributes();
        }
        const bool compareBonds = round % 2 == 1;
        TSubStrucMarks marks, all;
        const TSubStrucResult result = m.SearchSubStrucLimited(q, marks, compareBonds);
        // A stop would leave the comparison with AnyMatch undecided, so it fails the round.
        ASSERT_NE(result, ssStopped);
        ASSERT_EQ(result == ssFound, AnyMatch(q, m, compareBonds, 1, all)) << "round " << round;
        if (result == ssFound) {
            ASSERT_TRUE(IsMatch(q, m, marks, compareBonds)) << "round " << round;
            ++found;
        }
    }
    // The bounds make sure both outcomes occur often, so agreement with AnyMatch is not trivial.
    EXPECT_GT(found, 300);
    EXPECT_LT(found, 2700);
}

TEST(SearchSubStruc, PreChecksDecideBeforeAnyStep) {
    // Naphthalene (two rings) in butylbenzene (one ring, ten carbons too).
    const TCTab naphthalene =
        Mol("C C C C C C C C C C", "1-2 2-3 3-4 4-5 5-6 6-1 5-7 7-8 8-9 9-10 10-6");
    const TCTab butylbenzene =
        Mol("C C C C C C C C C C", "1-2 2-3 3-4 4-5 5-6 6-1 1-7 7-8 8-9 9-10");
    TSubStrucMarks marks;
    // A bound of 0 allows no search step, so these results come from checks made before the
    // search. Naphthalene has two rings against one, and toluene has seven carbons against six.
    EXPECT_EQ(butylbenzene.SearchSubStrucLimited(naphthalene, marks, false, 0), ssNotFound);
    const TCTab toluene = Mol("C C C C C C C", "1-2 2-3 3-4 4-5 5-6 6-1 1-7");
    EXPECT_EQ(Mol("C C C C C C", "1-2 2-3 3-4 4-5 5-6 6-1")
                  .SearchSubStrucLimited(toluene, marks, false, 0),
              ssNotFound);
    // A search that needs a step stops at a bound of 0.
    EXPECT_EQ(butylbenzene.SearchSubStrucLimited(toluene, marks, false, 0), ssStopped);
    EXPECT_EQ(butylbenzene.SearchSubStrucLimited(toluene, marks, false, 7), ssFound);
    // An empty query is not found; nothing is found in an empty table.
    EXPECT_EQ(toluene.SearchSubStrucLimited(TCTab(), marks, false), ssNotFound);
    EXPECT_EQ(TCTab().SearchSubStrucLimited(toluene, marks, false), ssNotFound);
}

TEST(SearchSubStruc, BondEnteredOnOneSideIsABond) {
    // A triangle with a tail, whose bond 3-1 only atom 3 lists: still a
    // ring to find, though counting its list entries gives no ring.
    TCTab m = Mol("C C C C", "1-2 2-3 1-4");
    // Atom 1 goes into atom 3's second slot with bond value 2, while atom 1's own list stays
    // unchanged. RingsInMolecule counts list entries and so sees no ring.
    m.SetConnTo(3, 2, 1);
    m.SetTypConn(3, 2, 2);
    ASSERT_EQ(m.RingsInMolecule(), 0);
    TSubStrucMarks marks;
    // With the double bond on query 3-1 the identity mapping matches. With it on 2-3, query atoms
    // 1 and 2 swap so that bond lands on molecule 3-1, giving "1:2 2:1 3:3".
    EXPECT_EQ(m.SearchSubStrucLimited(Mol("C C C", "1-2 2-3 3=1"), marks, true), ssFound);
    EXPECT_EQ(Mapping(marks, 3), "1:1 2:2 3:3");
    EXPECT_EQ(m.SearchSubStrucLimited(Mol("C C C", "1-2 2=3 3-1"), marks, true), ssFound);
    EXPECT_EQ(Mapping(marks, 3), "1:2 2:1 3:3");
}

TEST(SearchSubStruc, DenseGraphStopsAtItsBound) {
    // A ten-ring cannot lie in two nine-cliques, but every path of each
    // clique is a candidate: exponential without the bound.
    TCTab cliques;
    AddClique(cliques, 9);
    AddClique(cliques, 9);
    const TCTab ring10 = ctab_test::Ring(10);
    TSubStrucMarks marks;
    // Marks are filled with 7 so the test can show that a stopped search clears every entry.
    marks.Raw().fill(7);
    EXPECT_EQ(cliques.SearchSubStrucLimited(ring10, marks, false, 5000), ssStopped);
    for (std::uint8_t mark : marks.Raw()) EXPECT_EQ(mark, 0);
    // SearchSubStruc reports only found or not found, so a stop reads as false. The search with
    // its bound left at the default stops here too.
    EXPECT_FALSE(cliques.SearchSubStruc(ring10, marks, false));  // a stop reads false
    EXPECT_EQ(cliques.SearchSubStrucLimited(ring10, marks, false), ssStopped);
    // A nine-ring is found at once.
    const TCTab ring9 = ctab_test::Ring(9);
    // Every nine-cycle lies within a nine-clique, so the search finds one within 100 steps.
    EXPECT_EQ(cliques.SearchSubStrucLimited(ring9, marks, false, 100), ssFound);
    EXPECT_TRUE(IsMatch(ring9, cliques, marks, false));
}

TEST(SearchSubStruc, FullTables) {
    // 63 distinct elements, reversed in the molecule, and a 63-carbon chain.
    TCTab q, m;
    // The query carries elements 1 to 63 in order and the molecule carries them reversed, both as
    // chains. The only match is therefore reversed: molecule atom 63, element 1, takes query atom
    // 1.
    for (int z = 1; z <= 63; ++z) {
        CTElem a;
        a.AtNum = static_cast<std::uint8_t>(z);
        ASSERT_TRUE(q.AddAtom(a));
        a.AtNum = static_cast<std::uint8_t>(64 - z);
        ASSERT_TRUE(m.AddAtom(a));
    }
    for (int i = 1; i < 63; ++i) {
        ASSERT_TRUE(q.MakeConnection(i, i + 1, 1));
        ASSERT_TRUE(m.MakeConnection(i, i + 1, 1));
    }
    TSubStrucMarks marks;
    ASSERT_TRUE(m.SearchSubStruc(q, marks, true));
    EXPECT_EQ(marks[63], 1);
    EXPECT_EQ(marks[1], 63);
    TCTab chain;
    CTElem c;
    c.AtNum = 6;
    for (int i = 1; i <= 63; ++i) ASSERT_TRUE(chain.AddAtom(c));
    for (int i = 1; i < 63; ++i) ASSERT_TRUE(chain.MakeConnection(i, i + 1, 1));
    // A 63-atom chain searched in itself uses every atom index the table accepts.
    ASSERT_TRUE(chain.SearchSubStruc(chain, marks, true));
    EXPECT_TRUE(IsMatch(chain, chain, marks, true));
}

TEST(SumForContained, CountsEveryElement) {
    // Beyond the 30th distinct element the counts still matter.
    TCTab all;
    for (int z = 1; z <= 63; ++z) {
        CTElem a;
        a.AtNum = static_cast<std::uint8_t>(z);
        ASSERT_TRUE(all.AddAtom(a));
    }
    TCTab twice = Mol("Ge Ge");  // element 32, once in `all`
    EXPECT_FALSE(all.SumForContained(twice));
    twice.SetAtNum(2, 63);
    EXPECT_TRUE(all.SumForContained(twice));
    EXPECT_TRUE(all.SumForContained(all));
    EXPECT_FALSE(Mol("C O").SumForContained(Mol("C O C")));
    EXPECT_TRUE(Mol("C O C").SumForContained(Mol("O C")));
}

TEST(MatchAtomTemplate, PicksByElementBondCountAndTypes) {
    // Acetic acid: C1 C2(=O3) O4.
    const TCTab acid = Mol("C C O O", "1-2 2=3 2-4");
    struct T {
        int z, bonds;
        std::array<std::uint8_t, MaxConn> types;
        std::vector<int> atoms;
    } cases[] = {
        {0, 0, {}, {1, 2, 3, 4}}, {6, 3, {2, 1}, {2}}, {8, 0, {2}, {3}}, {-6, 0, {}, {3, 4}},
        {0, -1, {}, {2}},         {6, 0, {1, 1}, {2}},  // two single bonds of its own
        {0, 0, {2, 2}, {}},                             // no atom has two double bonds
        {0, 1, {1}, {1, 4}},      {0, 0, {4}, {}},
    };
    for (const T& c : cases) {
        SCOPED_TRACE(std::to_string(c.z) + "/" + std::to_string(c.bonds));
        AtListType list;
        // Acid has four atoms, so slot 5 can never hold a hit. The planted 9 shows whether the
        // call clears entries past the hits.
        list.Atoms[5] = 9;
        const int n = acid.MatchAtomTemplate(c.z, c.bonds, c.types, list);
        ASSERT_EQ(n, static_cast<int>(c.atoms.size()));
        ASSERT_EQ(list.Count, n);
        for (int k = 1; k <= n; ++k)
            EXPECT_EQ(list.Atoms[k], c.atoms[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(list.Atoms[5], 0);
    }
}

TEST(StripfromChains, LeavesRingsAndBridges) {
    TCTab ethylbenzene = Mol("C C C C C C C C", "1-2 2-3 3-4 4-5 5-6 6-1 1-7 7-8");
    // Both chain carbons 8 and 7 go, not just the end atom, leaving the six ring atoms with two
    // bonds each.
    ethylbenzene.StripfromChains();
    ASSERT_EQ(ethylbenzene.GetNAtoms(), 6);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(ethylbenzene.GetNBonds(i), 2);
    EXPECT_EQ(ethylbenzene.RingsInMolecule(), 1);

    // Two cyclopropanes joined by a two-carbon bridge, a methyl on each end.
    TCTab bridged = Mol("C C C C C C C C C C", "1-2 2-3 3-1 3-4 4-5 5-6 6-7 7-8 8-6 1-9 8-10");
    bridged.StripfromChains();
    // Only the methyls 9 and 10 are removed, and the 4-5 bridge stays between the rings, so no
    // atom with one bond is left.
    EXPECT_EQ(bridged.GetNAtoms(), 8);
    EXPECT_EQ(bridged.FindNextEndAtom(1), 0);

    TCTab ethane = Mol("C C", "1-2");
    ethane.StripfromChains();
    // Ethane loses both atoms, and a lone atom with no bonds is removed as well.
    EXPECT_EQ(ethane.GetNAtoms(), 0);
    TCTab water = Mol("O");
    water.StripfromChains();
    EXPECT_EQ(water.GetNAtoms(), 0);
}

TEST(FindNextEndAtom, FirstAtomOfOneBondFromStart) {
    // The result is the first atom at or after start with exactly one bond, or 0 when there is
    // none. A start below 1 searches from atom 1.
    const TCTab ethane = Mol("C C", "1-2");
    EXPECT_EQ(ethane.FindNextEndAtom(1), 1);
    EXPECT_EQ(ethane.FindNextEndAtom(2), 2);
    EXPECT_EQ(ethane.FindNextEndAtom(3), 0);
    EXPECT_EQ(ethane.FindNextEndAtom(-5), 1);
    const TCTab toluene = Mol("C C C C C C C", "1-2 2-3 3-4 4-5 5-6 6-1 1-7");
    EXPECT_EQ(toluene.FindNextEndAtom(1), 7);
    EXPECT_EQ(Mol("C C C", "1-2 2-3 3-1").FindNextEndAtom(1), 0);
}

}  // namespace
