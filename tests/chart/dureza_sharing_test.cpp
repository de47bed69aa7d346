// Several charts on one item list: group rules and destruction in any order.
#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "kro/chart_model/DUrezaSharing.h"

namespace kro::DUreza {
namespace {

TEST(DUrezaSharing, SharersSeeAndChangeTheOwnersList) {
    TListShare owner, a;
    TItemAttrs attrs;
    AddMoveTo(owner.List(), attrs, 1, 1);
    AddMoveTo(a.List(), attrs, 9, 9);  // a's own list is dropped when it shares
    ASSERT_EQ(a.SetUseDataOf(&owner), srShared);
    EXPECT_EQ(&a.List(), &owner.List());
    EXPECT_EQ(a.List().Count(tkMoveTo), 1);
    AddMoveTo(a.List(), attrs, 2, 2);
    EXPECT_EQ(owner.List().Count(tkMoveTo), 2);
    EXPECT_EQ(owner.SharerCount(), 1);
    EXPECT_EQ(owner.Sharer(1), &a);
    EXPECT_EQ(a.SetUseDataOf(&owner), srUnchanged);

    ASSERT_EQ(a.SetUseDataOf(nullptr), srUnshared);
    EXPECT_NE(&a.List(), &owner.List());
    EXPECT_TRUE(a.List().Empty());
    EXPECT_EQ(owner.SharerCount(), 0);
    EXPECT_EQ(owner.List().Count(tkMoveTo), 2);
    EXPECT_EQ(a.SetUseDataOf(nullptr), srUnchanged);
}

TEST(DUrezaSharing, RefusalsLeaveEverythingAsItWas) {
    std::array<TListShare, 6> c;
    EXPECT_EQ(c[0].SetUseDataOf(&c[0]), srSelf);
    for (int i = 1; i <= 4; ++i) ASSERT_EQ(c[i].SetUseDataOf(&c[0]), srShared);
    EXPECT_EQ(c[5].SetUseDataOf(&c[0]), srTooManySharers);
    EXPECT_EQ(c[5].SetUseDataOf(&c[3]), srTooManySharers);  // c[3]'s owner is c[0]
    EXPECT_EQ(c[5].UseDataOf(), nullptr);
    EXPECT_EQ(c[0].SetUseDataOf(&c[5]), srHasSharers);
    EXPECT_EQ(c[0].UseDataOf(), nullptr);
    // Asking for another member of one's own group is no change, even when
    // the group is full.
    EXPECT_EQ(c[1].SetUseDataOf(&c[2]), srUnchanged);
    EXPECT_EQ(c[0].SharerCount(), 4);
}

TEST(DUrezaSharing, ChainsCollapseToTheOwner) {
    TListShare a, b, c;
    ASSERT_EQ(c.SetUseDataOf(&b), srShared);
    ASSERT_EQ(a.SetUseDataOf(&c), srShared);
    EXPECT_EQ(a.UseDataOf(), &b);
    EXPECT_EQ(&a.List(), &b.List());
    EXPECT_EQ(b.SharerCount(), 2);
    EXPECT_EQ(b.Sharer(2), &a);
    EXPECT_EQ(c.SharerCount(), 0);
}

TEST(DUrezaSharing, LeavingMovesLaterSlotsDown) {
    TListShare owner, other;
    std::array<TListShare, 4> s;
    for (auto& x : s) ASSERT_EQ(x.SetUseDataOf(&owner), srShared);
    ASSERT_EQ(s[1].SetUseDataOf(&other), srShared);  // leaves owner for other
    EXPECT_EQ(owner.SharerCount(), 3);
    EXPECT_EQ(owner.Sharer(1), &s[0]);
    EXPECT_EQ(owner.Sharer(2), &s[2]);
    EXPECT_EQ(owner.Sharer(3), &s[3]);
    EXPECT_EQ(owner.Sharer(4), nullptr);
    EXPECT_EQ(owner.Sharer(0), nullptr);
    EXPECT_EQ(other.Sharer(1), &s[1]);
}

// Four charts (an owner, two sharers, a bystander with its own list),
// destroyed in all 24 orders; the sanitizers catch any stale link. After
// each destruction the survivors must still be usable.
TEST(DUrezaSharing, DestructionInEveryOrderIsSafe) {
    std::array<int, 4> order{0, 1, 2, 3};
    TItemAttrs attrs;
    do {
        std::array<std::unique_ptr<TListShare>, 4> c;
        for (auto& p : c) p = std::make_unique<TListShare>();
        AddLine(c[0]->List(), attrs, 0, 0, 1, 1);
        ASSERT_EQ(c[1]->SetUseDataOf(c[0].get()), srShared);
        ASSERT_EQ(c[2]->SetUseDataOf(c[1].get()), srShared);
        c[0]->List().SetFirstUndrawn(c[0]->List().First());
        int gone = 0;
        for (int i : order) {
            const bool wasOwner = i == 0;
            c[i].reset();
            ++gone;
            for (auto& p : c) {
                if (!p) continue;
                if (wasOwner && p->UseDataOf() == nullptr && p.get() != c[3].get()) {
                    EXPECT_TRUE(p->List().Empty());  // a fresh list of its own
                }
                AddMoveTo(p->List(), attrs, gone, gone);
                PDrawCan u = p->List().FirstUndrawn();
                EXPECT_TRUE(p->List().Contains(u));
                if (p->UseDataOf() != nullptr) {
                    EXPECT_EQ(p->UseDataOf(), c[0].get());
                }
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(DUrezaSharing, OwnerGoneNotifiesSharers) {
    auto owner = std::make_unique<TListShare>();
    TListShare a;
    int told = 0;
    a.OnOwnerGone = [&] { ++told; };
    ASSERT_EQ(a.SetUseDataOf(owner.get()), srShared);
    owner.reset();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(a.UseDataOf(), nullptr);
    EXPECT_EQ(a.List().Count(tkNone), 1);
}

}  // namespace
}  // namespace kro::DUreza
