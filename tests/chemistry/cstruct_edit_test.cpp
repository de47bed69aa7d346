#include <gtest/gtest.h>

#include "CTabFixtures.h"

using namespace kro::CStruct;
using ctab_test::Mol;

namespace {

// Every entry i -> j has its partner j -> i with the same type.
void ExpectSymmetric(const TCTab& t) {
    for (int i = 1; i <= t.GetNAtoms(); ++i)
        for (int s = 1; s <= MaxConn; ++s) {
            const int j = t.GetConnTo(i, s);
            if (j == 0) continue;
            EXPECT_NE(t.CheckConnect(j, i), 0) << i << " -> " << j << " has no partner";
        }
}

// Atom `hub` bonded to `n` new carbons.
void AddNeighbours(TCTab& t, int hub, int n) {
    for (int k = 0; k < n; ++k) {
        CTElem c;
        c.AtNum = 6;
        ASSERT_TRUE(t.AddAtom(c));
        ASSERT_TRUE(t.MakeConnection(hub, t.GetNAtoms(), 1));
    }
}

TEST(CTabEdit, The64thAtomIsRefused) {
    TCTab t;
    CTElem c;
    c.AtNum = 6;
    for (int i = 1; i <= 63; ++i) ASSERT_TRUE(t.AddAtom(c));
    TCTab before;
    before.CopyFrom(t);
    EXPECT_FALSE(t.AddAtom(c));
    EXPECT_EQ(t.CompareWith(before), 0);
}

TEST(CTabEdit, AddAtomEntersItsConnectionsFromTheNewAtomOnly) {
    TCTab t = Mol("C C");
    CTElem o;
    o.AtNum = 8;
    o.Charge = -1;
    o.Coords[2] = 1.5f;
    o.Conn[1] = 1;
    o.BondType[1] = 2;
    o.Conn[3] = 2;  // a gap in the record's list
    o.BondType[3] = 1;
    ASSERT_TRUE(t.AddAtom(o));
    EXPECT_EQ(t.GetConnTo(3, 1), 1);
    EXPECT_EQ(t.GetConnTo(3, 2), 2);  // packed
    EXPECT_EQ(t.GetCharge(3), -1);
    EXPECT_EQ(t.GetCoords(3, 2), 1.5f);
    EXPECT_EQ(t.GetNBonds(1), 0);
    t.MakeSymmetricConnections();
    EXPECT_EQ(t.CheckConnect(1, 3), 2);
    EXPECT_EQ(t.CheckConnect(2, 3), 1);
}

TEST(CTabEdit, EnterConnStaysInsideTheRecords) {
    TCTab t = Mol("C C C");
    t.EnterConn(1, 2, 1);
    t.EnterConn(1, 2, 2);  // the slot holding 2 takes the new type
    EXPECT_EQ(t.GetNBonds(1), 1);
    EXPECT_EQ(t.GetTypConn(1, 1), 2);
    for (auto [i, j] : {std::pair{0, 1}, {1, 0}, {64, 1}, {1, 64}, {1, 99}, {-3, 2}}) {
        t.EnterConn(i, j, 1);
        EXPECT_EQ(t.GetNBonds(1), 1) << i << " " << j;
    }
    for (int j = 3; j <= 12; ++j) t.EnterConn(1, j, 1);  // beyond ten: dropped
    EXPECT_EQ(t.GetNBonds(1), 10);
    EXPECT_EQ(t.GetConnTo(1, 10), 11);
}

TEST(CTabEdit, MakeConnection) {
    TCTab t = Mol("C C C C", "1-2 1=3 1-4");
    EXPECT_FALSE(t.MakeConnection(0, 1, 1));
    EXPECT_FALSE(t.MakeConnection(1, 5, 1));
    EXPECT_FALSE(t.MakeConnection(2, 2, 1));  // no bond to itself
    EXPECT_TRUE(t.MakeConnection(1, 3, 0));   // removed from both lists
    EXPECT_EQ(t.GetConnTo(1, 1), 2);
    EXPECT_EQ(t.GetConnTo(1, 2), 4);  // the others keep their order
    EXPECT_EQ(t.GetNBonds(3), 0);
    EXPECT_FALSE(t.MakeConnection(1, 3, 0));  // nothing left to remove

    // An 11th bond on either end is refused and changes nothing.
    TCTab full = Mol("C C");
    AddNeighbours(full, 1, 10);
    TCTab before;
    before.CopyFrom(full);
    EXPECT_FALSE(full.MakeConnection(1, 2, 1));
    EXPECT_FALSE(full.MakeConnection(2, 1, 1));
    EXPECT_EQ(full.CompareWith(before), 0);
    EXPECT_TRUE(full.MakeConnection(1, 3, 2));  // a listed neighbour takes the new type
    EXPECT_EQ(full.CheckConnect(3, 1), 2);
}

TEST(CTabEdit, DeleteAtomJoinsItsNeighbours) {
    // A-B=C minus B: A-C with the type C had towards B, C-A with A's.
    TCTab t = Mol("N C O", "1-2 2=3");
    t.DeleteAtom(2);
    ASSERT_EQ(t.GetNAtoms(), 2);
    EXPECT_EQ(t.GetAtNum(2), 8);  // the last atom took B's index
    EXPECT_EQ(t.CheckConnect(1, 2), 2);
    EXPECT_EQ(t.CheckConnect(2, 1), 1);
    EXPECT_EQ(t.GetAtomEntries(3), CTElem{});

    // B with three neighbours, one of which has room for only one of the
    // two new bonds: it gets the first, the others are joined, and no bond
    // ends on one side only.
    TCTab crowded = Mol("C C C C", "1-2 1-3 1-4");
    AddNeighbours(crowded, 2, 9);
    crowded.DeleteAtom(1);
    ExpectSymmetric(crowded);
    const int last = crowded.GetNAtoms();
    EXPECT_EQ(crowded.GetNBonds(2), 10);
    // Atom 1 now holds what was the last atom; atoms 2 (was B's crowded
    // neighbour), 3 and 4 were the three neighbours.
    EXPECT_NE(crowded.CheckConnect(2, 3), 0);
    EXPECT_EQ(crowded.CheckConnect(2, 4), 0);
    EXPECT_NE(crowded.CheckConnect(3, 4), 0);
    EXPECT_EQ(last, 12);

    TCTab one = Mol("C");
    one.DeleteAtom(1);
    EXPECT_EQ(one.GetNAtoms(), 0);
    one.DeleteAtom(1);  // nothing to delete
}

TEST(CTabEdit, RemoveHydrogen) {
    TCTab t = Mol("H C H H O H", "1-2 2-3 2-4 2-5 5-6");
    t.RemoveHydrogen();
    ASSERT_EQ(t.GetNAtoms(), 2);
    EXPECT_EQ(t.AtomCount(1), 0);
    EXPECT_EQ(t.CheckConnect(1, 2), 1);
    EXPECT_EQ(t.NrHAtoms(1) + t.NrHAtoms(2), 4);
}

TEST(CTabEdit, JoinFragmentMergesTaggedAtoms) {
    TCTab t = Mol("C C", "1-2");
    t.SetAtFlag(2, 7);
    TCTab other = Mol("N O C", "1=2 1-3");
    other.SetAtFlag(1, 7);
    other.SetCharge(1, 1);
    ASSERT_TRUE(t.JoinFragment(other));
    ASSERT_EQ(t.GetNAtoms(), 4);
    EXPECT_EQ(t.GetAtNum(2), 7);  // the tagged atom took the nitrogen's element and charge
    EXPECT_EQ(t.GetCharge(2), 1);
    EXPECT_EQ(t.CheckConnect(2, 1), 1);
    EXPECT_EQ(t.CheckConnect(2, 3), 2);
    EXPECT_EQ(t.CheckConnect(3, 2), 2);
    EXPECT_EQ(t.CheckConnect(4, 2), 1);
    EXPECT_EQ(t.GetAtFlag(2), 7);  // tags stay for the caller
    ExpectSymmetric(t);

    // Past 63 atoms, or an 11th bond on a tagged atom: false, nothing changed.
    TCTab big = ctab_test::Ring(60);
    TCTab four = Mol("C C C C", "1-2 2-3 3-4");
    TCTab before;
    before.CopyFrom(big);
    EXPECT_FALSE(big.JoinFragment(four));
    EXPECT_EQ(big.CompareWith(before), 0);
    TCTab hub = Mol("C");
    AddNeighbours(hub, 1, 10);
    hub.SetAtFlag(1, 3);
    TCTab tagged = Mol("O C", "1-2");
    tagged.SetAtFlag(1, 3);
    before.CopyFrom(hub);
    EXPECT_FALSE(hub.JoinFragment(tagged));
    EXPECT_EQ(hub.CompareWith(before), 0);
}

TEST(CTabEdit, LinkFragmentBondsTaggedPairs) {
    TCTab t = Mol("C C", "1=2");
    t.SetAtFlag(1, 5);
    TCTab other = Mol("O N N", "1-2 2-3");
    other.SetAtFlag(1, 5);
    other.SetAtFlag(3, 5);
    ASSERT_TRUE(t.LinkFragment(other));
    ASSERT_EQ(t.GetNAtoms(), 5);
    EXPECT_EQ(t.CheckConnect(1, 3), 1);
    EXPECT_EQ(t.CheckConnect(1, 5), 1);
    EXPECT_EQ(t.CheckConnect(3, 4), 1);  // the fragment's own bonds, shifted
    ExpectSymmetric(t);

    TCTab big = ctab_test::Ring(62);
    TCTab before;
    before.CopyFrom(big);
    EXPECT_FALSE(big.LinkFragment(Mol("C C")));
    EXPECT_EQ(big.CompareWith(before), 0);

    TCTab hub = Mol("C");
    AddNeighbours(hub, 1, 10);
    hub.SetAtFlag(1, 2);
    TCTab tagged = Mol("O");
    tagged.SetAtFlag(1, 2);
    before.CopyFrom(hub);
    EXPECT_FALSE(hub.LinkFragment(tagged));
    EXPECT_EQ(hub.CompareWith(before), 0);
}

}  // namespace
