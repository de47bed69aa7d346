/*
 * Compares FindShortestRings and FindSSSR with LiteralRings, a direct restatement of the search,
 * atom by atom and list by list. The cases are the oracle molecules, 300 seeded random graphs and
 * a spiro chain. Later tests check the limits on C60 and on a dense bipartite graph, that caller
 * flags survive a search, the attribute words, and the fragment and ring counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "CTabFixtures.h"

using namespace kro::CStruct;
using ctab_test::Mol;

namespace {

// The shortest-ring search as its definition reads: a depth-first walk from
// the start along the connection slots, never straight back, no deeper than
// the shortest ring found so far; a shorter ring replaces the list, one of
// the same length is added unless the list holds its atoms already. The
// library must give the same lists in the same order.
class LiteralRings {
public:
    // Holds a reference, so the table must outlive the object.
    explicit LiteralRings(const TCTab& t) : t_(t) {}

    // Starting the bound at MaxRingSize caps every walk at that depth. An index outside
    // 1..GetNAtoms yields an empty list.
    int Shortest(int start, RingListType& list) {
        list.Count = 0;
        if (start < 1 || start > t_.GetNAtoms()) return 0;
        list_ = &list;
        start_ = start;
        bound_ = MaxRingSize;
        mark_.assign(static_cast<std::size_t>(t_.GetNAtoms() + 1), false);
        path_[1] = start;
        mark_[static_cast<std::size_t>(start)] = true;
        Walk(start, 0, 1);
        return list.Count;
    }

    // Each atom not yet done adds its shortest rings that are new to the list, and then marks the
    // two-bond atoms of those rings as done. In naphthalene numbered as below, atom 1 yields both
    // hexagons. Every two-bond atom is then done, so only atom 6 is searched again, and it adds
    // nothing.
    int SSSR(RingListType& list) {
        list.Count = 0;
        std::vector<bool> done(static_cast<std::size_t>(t_.GetNAtoms() + 1), false);
        for (int i = 1; i <= t_.GetNAtoms(); ++i) {
            if (done[static_cast<std::size_t>(i)]) continue;
            RingListType through;
            Shortest(i, through);
            for (int r = 1; r <= through.Count; ++r) {
                if (RingInRingList(through.Rings[r], list)) continue;
                list.Rings[++list.Count] = through.Rings[r];
                for (int k = 1; k <= through.Rings[r].Length; ++k)
                    if (t_.GetNBonds(through.Rings[r].Atoms[k]) < 3)
                        done[through.Rings[r].Atoms[k]] = true;
            }
        }
        return list.Count;
    }

private:
    // At depth d the path holds d atoms, so stepping back onto the start closes a ring of length
    // d. For example, 1→2→3 in cyclopropane closes at depth 3. The closing check comes before the
    // bound check, so rings as long as the bound are still found.
    void Walk(int atom, int from, int depth) {
        for (int s = 1; s <= MaxConn; ++s) {
            const int nb = t_.GetConnTo(atom, s);
            // Skipping the atom just left stops a single bond from counting as a two-atom ring.
            if (nb < 1 || nb > t_.GetNAtoms() || nb == from) continue;
            if (nb == start_) {
                Found(depth);
                continue;
            }
            // A marked atom is already on the path. Going past the bound could only produce rings
            // longer than the shortest one found.
            if (mark_[static_cast<std::size_t>(nb)] || depth >= bound_) continue;
            path_[static_cast<std::size_t>(depth + 1)] = nb;
            mark_[static_cast<std::size_t>(nb)] = true;
            Walk(nb, atom, depth + 1);
            // Unmarking on the way back lets other branches pass through this atom.
            mark_[static_cast<std::size_t>(nb)] = false;
        }
    }
    // A shorter ring empties the list and lowers the bound. A ring of equal length is added unless
    // its atoms are already listed, which drops the same ring walked in the opposite direction.
    void Found(int length) {
        RingType ring;
        ring.Length = static_cast<std::uint8_t>(length);
        for (int k = 1; k <= length; ++k)
            ring.Atoms[k] = static_cast<std::uint8_t>(path_[static_cast<std::size_t>(k)]);
        if (length < bound_) {
            list_->Count = 0;
            bound_ = length;
        } else if (RingInRingList(ring, *list_)) {
            return;
        }
        list_->Rings[++list_->Count] = ring;
    }

    const TCTab& t_;
    RingListType* list_ = nullptr;
    int start_ = 0, bound_ = 0;
    std::vector<bool> mark_;
    // Indexed from 1 by depth, with slot 1 holding the start.
    std::array<int, MaxRingSize + 2> path_{};
};

// ASSERT ends the comparison at the first difference, and the trace names the molecule it came
// from.
void ExpectSameAsLiteral(const TCTab& t, const std::string& what) {
    SCOPED_TRACE(what);
    LiteralRings literal(t);
    for (int i = 1; i <= t.GetNAtoms(); ++i) {
        RingListType mine, theirs;
        const int n = t.FindShortestRings(i, mine);
        const int m = literal.Shortest(i, theirs);
        ASSERT_EQ(n, m) << "atom " << i;
        ASSERT_EQ(mine, theirs) << "atom " << i;
    }
    RingListType mine, theirs;
    ASSERT_EQ(t.FindSSSR(mine), literal.SSSR(theirs));
    ASSERT_EQ(mine, theirs);
}

// A random connected graph: a random tree with extra bonds, every atom at
// most four bonds, the slots in random order.
TCTab RandomGraph(std::mt19937& rng, int n, int extra) {
    std::vector<std::pair<int, int>> bonds;
    std::vector<int> degree(static_cast<std::size_t>(n + 1), 0);
    auto has = [&bonds](int a, int b) {
        return std::find(bonds.begin(), bonds.end(), std::pair{std::min(a, b), std::max(a, b)}) !=
               bonds.end();
    };
    // Each new atom joins a random earlier atom that has fewer than four bonds. Such an atom
    // always exists: the earlier i-1 atoms form a tree whose degrees sum to 2(i-2), which is below
    // 4(i-1).
    for (int i = 2; i <= n; ++i) {
        int j = 0;
        do j = std::uniform_int_distribution<int>(1, i - 1)(rng);
        while (degree[static_cast<std::size_t>(j)] >= 4);
        bonds.emplace_back(j, i);
        ++degree[static_cast<std::size_t>(i)];
        ++degree[static_cast<std::size_t>(j)];
    }
    // Up to four tries are made per wanted bond. A try is skipped when it would make a self bond,
    // repeat a bond, or go past four bonds on either end. The loop ends once the last wanted bond
    // is placed.
    for (int e = 0; e < extra * 4; ++e) {
        const int a = std::uniform_int_distribution<int>(1, n)(rng);
        const int b = std::uniform_int_distribution<int>(1, n)(rng);
        if (a == b || has(a, b) || degree[static_cast<std::size_t>(a)] >= 4 ||
            degree[static_cast<std::size_t>(b)] >= 4)
            continue;
        bonds.emplace_back(std::min(a, b), std::max(a, b));
        ++degree[static_cast<std::size_t>(a)];
        ++degree[static_cast<std::size_t>(b)];
        if (--extra == 0) break;
    }
    // Shuffling the bonds and writing each one in a random direction puts the connection slots in
    // random order, which changes the order of the walk.
    std::shuffle(bonds.begin(), bonds.end(), rng);
    std::string atoms, text;
    for (int i = 1; i <= n; ++i) atoms += "C ";
    for (auto [a, b] : bonds)
        text += (rng() % 2 ? std::to_string(a) + "-" + std::to_string(b)
                           : std::to_string(b) + "-" + std::to_string(a)) +
                " ";
    return Mol(atoms, text);
}

TEST(CTabRings, SameListsAsTheLiteralSearch) {
    for (const auto& [name, t] : ctab_test::Oracle())
        if (name != "C60") ExpectSameAsLiteral(t, name);
    // The fixed seed makes the 300 graphs the same on every run.
    std::mt19937 rng(20240611);
    for (int k = 0; k < 300; ++k) {
        const int n = std::uniform_int_distribution<int>(3, 18)(rng);
        const int extra = std::uniform_int_distribution<int>(0, n / 2 + 1)(rng);
        ExpectSameAsLiteral(RandomGraph(rng, n, extra), "random graph " + std::to_string(k));
    }
    // Spiro and bridged atoms that sit in two blocks or two rings of a block.
    ExpectSameAsLiteral(Mol("C C C C C C C C C", "1-2 2-3 3-1 3-4 4-5 5-3 5-6 6-7 7-8 8-9 9-5"),
                        "spiro chain");
}

TEST(CTabRings, CagesAndDenseGraphsStayQuick) {
    // C60: every atom lies in one pentagon, so the set is the twelve of them.
    TCTab c60 = ctab_test::OracleMol("C60");
    RingListType rings;
    ASSERT_EQ(c60.FindSSSR(rings), 12);
    for (int r = 1; r <= rings.Count; ++r) EXPECT_EQ(rings.Rings[r].Length, 5);
    EXPECT_EQ(c60.FindShortestRings(17, rings), 1);
    // A methyl on the cage closes no ring.
    CTElem methyl;
    methyl.AtNum = 6;
    ASSERT_TRUE(c60.AddAtom(methyl));
    ASSERT_TRUE(c60.MakeConnection(1, 61, 1));
    EXPECT_EQ(c60.FindShortestRings(61, rings), 0);
    EXPECT_EQ(c60.FindSSSR(rings), 12);
    // Entered on the methyl's side only, the bond makes the table one the
    // walk cannot cut down: the plain walk from the methyl meets every
    // simple path of the cage and stops at its step budget.
    ASSERT_TRUE(c60.MakeConnection(1, 61, 0));
    c60.EnterConn(61, 1, 1);
    EXPECT_EQ(c60.FindShortestRings(61, rings), -1);
    EXPECT_EQ(rings.Count, 0);

    // The complete bipartite graph of 10 + 10 atoms: 405 four-rings meet at
    // every atom. The list stops at 100 and says so.
    TCTab k;
    for (int i = 0; i < 20; ++i) k.AddAtom(methyl);
    for (int a = 1; a <= 10; ++a)
        for (int b = 11; b <= 20; ++b) ASSERT_TRUE(k.MakeConnection(a, b, 1));
    EXPECT_EQ(k.FindShortestRings(1, rings), -1);
    EXPECT_EQ(rings.Count, 100);
    for (int r = 1; r <= rings.Count; ++r) EXPECT_EQ(rings.Rings[r].Length, 4);
    EXPECT_EQ(k.FindSSSR(rings), -1);
    EXPECT_EQ(rings.Count, 100);
    // CalcAttributes passes on the -1, yet it still sets atom 1's ring bits from the capped list.
    EXPECT_EQ(k.CalcAttributes(), -1);
    EXPECT_EQ(k.GetAttrib(1), atRing | atOtherRing | atMultiRing | atBranch);
}

TEST(CTabRings, CallersFlagsNeitherHideAtomsNorGetWiped) {
    TCTab benzene = Mol("C C C C C C", "1-2 2=3 3-4 4=5 5-6 6=1");
    // A flag left by the caller must neither keep atom 3 out of the search nor be cleared by it.
    benzene.SetAtFlag(3, 9);
    RingListType rings;
    ASSERT_EQ(benzene.FindSSSR(rings), 1);
    EXPECT_EQ(rings.Rings[1].Length, 6);
    EXPECT_EQ(benzene.FindShortestRings(3, rings), 1);
    EXPECT_EQ(benzene.CalcAttributes(), 1);
    EXPECT_EQ(benzene.GetAtFlag(3), 9);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(benzene.GetAttrib(i), 0x28) << i;
    const RingType& ring = rings.Rings[1];
    // Atom 3's first slot holds atom 2 because bond 2=3 is entered before bond 3-4.
    EXPECT_EQ(ring.Atoms[1], 3);  // walked from the start along its first slot
    EXPECT_EQ(ring.Atoms[2], 2);
    EXPECT_EQ(benzene.FindShortestRings(0, rings), 0);
    EXPECT_EQ(benzene.FindShortestRings(7, rings), 0);
}

TEST(CTabRings, Attributes) {
    struct Case {
        const char* what;
        TCTab t;
        std::vector<int> attributes;
    };
    // Each vector lists the attribute words by atom. Cyclooctane shares cyclopropane's 0x22, while
    // cyclopentane has 0x24.
    const Case cases[] = {
        {"propane", Mol("C C C", "1-2 2-3"), {0x41, 0x01, 0x41}},
        {"isobutane", Mol("C C C C", "1-2 1-3 1-4"), {0x11, 0x41, 0x41, 0x41}},
        {"methane", Mol("C"), {0x01}},
        {"cyclopropane", ctab_test::Ring(3), {0x22, 0x22, 0x22}},
        {"cyclopentane", ctab_test::Ring(5), {0x24, 0x24, 0x24, 0x24, 0x24}},
        {"cyclooctane", ctab_test::Ring(8), std::vector<int>(8, 0x22)},
        {"naphthalene (bridgeheads 1 and 6)",
         Mol("C C C C C C C C C C", "1-2 2=3 3-4 4=5 5-6 6=1 6-7 7=8 8-9 9=10 10-1"),
         {0xB8, 0x28, 0x28, 0x28, 0x28, 0xB8, 0x28, 0x28, 0x28, 0x28}},
        {"indane (bridgeheads 1 and 6)",
         Mol("C C C C C C C C C", "1-2 2=3 3-4 4=5 5-6 6=1 6-7 7-8 8-9 9-1"),
         {0xBC, 0x28, 0x28, 0x28, 0x28, 0xBC, 0x24, 0x24, 0x24}},
        {"methylcyclopropane", Mol("C C C C", "1-2 2-3 3-1 1-4"), {0x32, 0x22, 0x22, 0x41}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TCTab t;
        // The cases are const, and CalcAttributes writes into the table, so each one is copied
        // first.
        t.CopyFrom(c.t);
        t.CalcAttributes();
        for (int i = 1; i <= t.GetNAtoms(); ++i)
            EXPECT_EQ(t.GetAttrib(i), c.attributes[static_cast<std::size_t>(i - 1)])
                << "atom " << i;
    }
}

TEST(CTabRings, RingsAndFragmentsInMolecule) {
    struct Case {
        const char* what;
        TCTab t;
        int fragments, rings;
    };
    // The expected ring counts equal bonds minus atoms plus fragments: 12 - 8 + 1 = 5 for cubane
    // and 6 - 6 + 1 = 1 for cyclohexane.
    const Case cases[] = {
        {"empty", TCTab{}, 0, 0},
        {"methane", Mol("C"), 1, 0},
        {"cyclohexane", ctab_test::Ring(6), 1, 1},
        {"pyridine hydrochloride", ctab_test::OracleMol("pyridine hydrochloride"), 2, 1},
        {"water + HCl", ctab_test::OracleMol("water + HCl"), 2, 0},
        {"cubane", ctab_test::OracleMol("cubane"), 1, 5},
        {"sodium acetate", ctab_test::OracleMol("sodium acetate"), 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.t.FragmentsInMolecule(), c.fragments);
        EXPECT_EQ(c.t.RingsInMolecule(), c.rings);
    }
}

}  // namespace
