// The item list: adders and the fields they store, the byte layout shared
// with the item file, pointer stability, removal and counters.
#include <array>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "kro/chart_model/DUrezaItems.h"

namespace kro::DUreza {
namespace {

// Every link of the list agrees with its neighbour and the counters agree
// with what is linked.
void ExpectConsistent(const TItemList& l) {
    std::array<std::int32_t, kItemTypeCount> counts{};
    std::size_t n = 0;
    ASSERT_EQ(l.First()->prev(), nullptr);
    for (PDrawCan p = l.First(); p != l.Last(); p = p->next()) {
        ASSERT_NE(p->next(), nullptr);
        ASSERT_EQ(p->next()->prev(), p);
        ++counts[p->ElemType];
        ++n;
    }
    counts[tkNone] = 1;
    EXPECT_EQ(l.Last()->next(), nullptr);
    EXPECT_EQ(l.Last()->ElemType, tkNone);
    EXPECT_EQ(l.Counts(), counts);
    EXPECT_EQ(l.Size(), n);
}

TEST(DUrezaItemList, NewListIsTheTailAlone) {
    TItemList l;
    EXPECT_EQ(l.First(), l.Last());
    EXPECT_EQ(l.FirstUndrawn(), l.Last());
    EXPECT_EQ(l.Count(tkNone), 1);
    for (int k = 1; k < kItemTypeCount; ++k) EXPECT_EQ(l.Count(k), 0) << k;
    EXPECT_EQ(l.Count(-1), 0);
    EXPECT_EQ(l.Count(14), 0);
    ExpectConsistent(l);
}

TEST(DUrezaItemList, AddersStoreKindAttributesAndValues) {
    TItemAttrs a;
    a.DataColor = 0x123456;
    a.PenStyle = 2;
    a.LineWidth = 3;
    a.FillColor = 0x00FF00;
    a.FillTransparent = true;
    a.ClassDefault = 7;
    a.DataTag = -42;
    struct Case {
        const char* name;
        std::function<PDrawCan(TItemList&)> add;
        ItemType kind;
        std::function<void(const TDrawCan&)> check;
    };
    const std::vector<Case> cases = {
        {"MarkAt", [&](TItemList& l) { return AddMarkAt(l, a, 1, 2, 25); }, tkMarkAt,
         [](const TDrawCan& t) { EXPECT_EQ(t.MarkType(), 25); }},
        {"MoveTo", [&](TItemList& l) { return AddMoveTo(l, a, 1, 2); }, tkMoveTo, nullptr},
        {"DrawTo", [&](TItemList& l) { return AddDrawTo(l, a, 1, 2); }, tkLineto, nullptr},
        {"MoveToRelPix", [&](TItemList& l) { return AddMoveToRelPix(l, a, 1, 2); }, tkMoveRelPix,
         nullptr},
        {"DrawToRelPix", [&](TItemList& l) { return AddDrawToRelPix(l, a, 1, 2); }, tkLineRelPix,
         nullptr},
        {"Line", [&](TItemList& l) { return AddLine(l, a, 1, 2, 3, 4); }, tkLine,
         [](const TDrawCan& t) {
             EXPECT_EQ(t.X2(), 3);
             EXPECT_EQ(t.Y2(), 4);
         }},
        {"Rectangle", [&](TItemList& l) { return AddRectangle(l, a, 1, 2, 3, 4); }, tkRect,
         [](const TDrawCan& t) {
             EXPECT_EQ(t.X2(), 3);
             EXPECT_EQ(t.Y2(), 4);
             EXPECT_EQ(t.FillColor(), 0x00FF00);
             EXPECT_TRUE(t.Transparent());
         }},
        {"RectFrame",
         [&](TItemList& l) {
             return AddRectFrame(l, a, 1, 2, 3, 4, rbEngraved, 0x111111, 0x222222);
         },
         tkRectFrame,
         [](const TDrawCan& t) {
             EXPECT_EQ(t.X2(), 3);
             EXPECT_EQ(t.Y2(), 4);
             EXPECT_EQ(t.FillColor(), 0x00FF00);
             EXPECT_EQ(t.FrameType(), rbEngraved);
             EXPECT_EQ(t.ShadowColor(), 0x111111);
             EXPECT_EQ(t.HiliteColor(), 0x222222);
         }},
        {"Bar3D", [&](TItemList& l) { return AddBar3D(l, a, 1, 2, 3, 4, 12, 45); }, tk3DBar,
         [](const TDrawCan& t) {
             EXPECT_EQ(t.X2(), 3);
             EXPECT_EQ(t.Y2(), 4);
             EXPECT_EQ(t.FillColor(), 0x00FF00);
             EXPECT_EQ(t.Depth(), 12);
             EXPECT_EQ(t.Angle(), 45);
         }},
        {"Ellipse", [&](TItemList& l) { return AddEllipse(l, a, 1, 2, 3, 4); }, tkEllipse,
         [](const TDrawCan& t) {
             EXPECT_EQ(t.X2(), 3);
             EXPECT_EQ(t.Y2(), 4);
             EXPECT_EQ(t.FillColor(), 0x00FF00);
             EXPECT_TRUE(t.Transparent());
         }},
        {"Text", [&](TItemList& l) { return AddText(l, a, 1, 2, 14, "abc"); }, tkText,
         [](const TDrawCan& t) {
             EXPECT_EQ(t.Size(), 14);
             EXPECT_EQ(t.Text(), "abc");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TItemList l;
        PDrawCan before = l.Last();
        PDrawCan t = c.add(l);
        EXPECT_EQ(t, before);  // the tail record became the item
        EXPECT_EQ(t->ElemType, c.kind);
        EXPECT_EQ(t->X, 1);
        EXPECT_EQ(t->Y, 2);
        EXPECT_EQ(t->Color, 0x123456);
        EXPECT_EQ(t->PenStyle, 2);
        EXPECT_EQ(t->DataTag, -42);
        EXPECT_EQ(t->ClassNum, 7);
        EXPECT_EQ(t->LineWidth, c.kind == tkRectFrame ? 1 : 3);
        EXPECT_EQ(l.Count(c.kind), 1);
        if (c.check) c.check(*t);
        ExpectConsistent(l);
    }
}

TEST(DUrezaItemList, Bar3DAngleAndTextLengthAreLimited) {
    TItemList l;
    TItemAttrs a;
    const std::array<std::pair<int, int>, 5> angles{
        {{-5, 0}, {0, 0}, {90, 90}, {180, 180}, {200, 180}}};
    for (auto [in, stored] : angles)
        EXPECT_EQ(AddBar3D(l, a, 0, 0, 1, 1, 5, in)->Angle(), stored) << in;
    EXPECT_EQ(AddText(l, a, 0, 0, 8, "12345678901234567890")->Text(), "123456789012345");
    EXPECT_EQ(AddText(l, a, 0, 0, 8, "")->Text(), "");
}

// The kind-specific fields overlap the way the 80-byte file record defines;
// a record's unused and padding bytes survive a round trip.
TEST(DUrezaItemRecord, FieldsSitAtTheirFileOffsets) {
    TItemList l;
    TItemAttrs a;
    a.DataColor = 0x01020304;
    PDrawCan t = AddText(l, a, 1.5, -2.0, 0x0A0B0C0D, "Hi");
    std::array<std::uint8_t, kItemRecordSize> rec{};
    t->ToRecord(rec);
    EXPECT_EQ(rec[0] | rec[1] | rec[2] | rec[3] | rec[4] | rec[5] | rec[6] | rec[7], 0);
    EXPECT_EQ(rec[24], 0x04);  // colour, little-endian
    EXPECT_EQ(rec[27], 0x01);
    EXPECT_EQ(rec[40], tkText);
    EXPECT_EQ(rec[41], 2);  // length byte of the text
    EXPECT_EQ(rec[42], 'H');
    EXPECT_EQ(rec[60], 0x0D);  // size overlaps the upper half of Y2
    EXPECT_EQ(rec[63], 0x0A);

    // Size written over a Y2 changes only Y2's upper half.
    TDrawCan v;
    v.SetY2(1.0);
    v.SetSize(0);
    std::array<std::uint8_t, kItemRecordSize> r2{};
    v.ToRecord(r2);
    EXPECT_EQ(r2[56] | r2[57] | r2[58] | r2[59], 0);
    // 3D bar depth and rectangle transparency share byte 68.
    v.SetDepth(1);
    EXPECT_TRUE(v.Transparent());
    v.SetFrameType(rbRaised);
    EXPECT_EQ(v.Depth(), 1);

    std::array<std::uint8_t, kItemRecordSize> in{};
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<std::uint8_t>(i * 37 + 11);
    in[40] = tkMarkAt;
    TDrawCan r;
    r.FromRecord(in);
    std::array<std::uint8_t, kItemRecordSize> out{};
    r.ToRecord(out);
    // Every field byte survives; padding (29..31, 38..39) is written as 0.
    for (std::size_t i = 8; i < kItemRecordSize; ++i) {
        const bool pad = (i >= 29 && i <= 31) || i == 38 || i == 39;
        EXPECT_EQ(out[i], pad ? 0 : in[i]) << i;
    }
}

TEST(DUrezaItemRecord, TextFromAFileNeverReadsPastItsField) {
    std::array<std::uint8_t, kItemRecordSize> in{};
    in[40] = tkText;
    in[41] = 200;  // a corrupt length byte
    for (int i = 42; i < 57; ++i) in[i] = 'a';
    TDrawCan r;
    r.FromRecord(in);
    EXPECT_EQ(r.Text(), std::string(15, 'a'));
}

TEST(DUrezaItemList, ItemsKeepTheirAddressWhileTheListGrows) {
    TItemList l;
    TItemAttrs a;
    std::vector<PDrawCan> items;
    for (int i = 0; i < 20000; ++i) items.push_back(AddMoveTo(l, a, i, -i));
    for (int i = 0; i < 20000; ++i) {
        ASSERT_EQ(items[i]->X, i);
        ASSERT_EQ(items[i]->Y, -i);
        ASSERT_TRUE(l.Contains(items[i]));
    }
    EXPECT_EQ(l.Count(tkMoveTo), 20000);
    ExpectConsistent(l);
}

TEST(DUrezaItemList, RemovalRelinksAndCounts) {
    TItemList l;
    TItemAttrs a;
    PDrawCan p1 = AddMoveTo(l, a, 1, 0);
    PDrawCan p2 = AddDrawTo(l, a, 2, 0);
    PDrawCan p3 = AddMarkAt(l, a, 3, 0, 1);
    PDrawCan p4 = AddDrawTo(l, a, 4, 0);

    EXPECT_TRUE(l.Remove(p2));  // middle
    EXPECT_EQ(p1->next(), p3);
    EXPECT_EQ(l.Count(tkLineto), 1);
    EXPECT_TRUE(l.Remove(p1));  // first: successor becomes First with no predecessor
    EXPECT_EQ(l.First(), p3);
    EXPECT_EQ(p3->prev(), nullptr);
    EXPECT_TRUE(l.Remove(p4));  // last real item: the tail follows p3
    EXPECT_EQ(l.Last()->prev(), p3);
    ExpectConsistent(l);
    EXPECT_TRUE(l.Remove(p3));
    EXPECT_EQ(l.First(), l.Last());
    EXPECT_EQ(l.Last()->prev(), nullptr);
    ExpectConsistent(l);
}

TEST(DUrezaItemList, RemovalOfAnythingNotInTheListIsIgnored) {
    TItemList l, other;
    TItemAttrs a;
    AddMoveTo(l, a, 1, 1);
    PDrawCan gone = AddMoveTo(l, a, 2, 2);
    PDrawCan foreign = AddMoveTo(other, a, 3, 3);
    TDrawCan copy = *l.First();  // a detached value with the same links
    ASSERT_TRUE(l.Remove(gone));

    EXPECT_FALSE(l.Remove(foreign));
    EXPECT_FALSE(l.Remove(&copy));
    EXPECT_FALSE(l.Remove(gone));      // already freed
    EXPECT_FALSE(l.Remove(l.Last()));  // the tail ends every list
    EXPECT_FALSE(l.Remove(nullptr));
    EXPECT_EQ(l.Size(), 1u);
    EXPECT_EQ(other.Size(), 1u);
    ExpectConsistent(l);
    ExpectConsistent(other);
}

TEST(DUrezaItemList, FirstUndrawnNeverPointsAtAFreedItem) {
    TItemList l;
    TItemAttrs a;
    AddMoveTo(l, a, 0, 0);
    PDrawCan p = AddDrawTo(l, a, 1, 1);
    PDrawCan q = AddDrawTo(l, a, 2, 2);
    l.SetFirstUndrawn(p);
    l.Remove(p);
    EXPECT_EQ(l.FirstUndrawn(), q);  // the undrawn rest stays undrawn
    l.Remove(q);
    EXPECT_EQ(l.FirstUndrawn(), l.Last());
    TItemList other;
    l.SetFirstUndrawn(other.Last());  // not an item of l: ignored
    EXPECT_EQ(l.FirstUndrawn(), l.Last());
}

TEST(DUrezaItemList, SetItemParamsMovesTheCountAndKeepsTheLinks) {
    TItemList l;
    TItemAttrs a;
    PDrawCan p = AddMoveTo(l, a, 1, 1);
    PDrawCan q = AddMoveTo(l, a, 2, 2);
    TDrawCan params = *p;
    params.ElemType = tkLine;
    params.SetX2(9);
    ASSERT_TRUE(l.SetItemParams(p, params));
    EXPECT_EQ(p->next(), q);
    EXPECT_EQ(p->X2(), 9);
    EXPECT_EQ(l.Count(tkMoveTo), 1);
    EXPECT_EQ(l.Count(tkLine), 1);

    for (int bad : {int(tkNone), int(tkEverything), int(tkNotMoveTo), 14, 200}) {
        params.ElemType = static_cast<ItemType>(bad);
        EXPECT_FALSE(l.SetItemParams(p, params)) << bad;
    }
    params.ElemType = tkMarkAt;
    EXPECT_FALSE(l.SetItemParams(l.Last(), params));
    EXPECT_EQ(p->ElemType, tkLine);
    ExpectConsistent(l);
}

TEST(DUrezaItemList, RemoveByClassClearAndReuse) {
    TItemList l;
    TItemAttrs a;
    for (int i = 0; i < 10; ++i) {
        a.ClassDefault = static_cast<std::uint8_t>(i % 3);
        AddLine(l, a, i, i, i + 1, i + 1);
    }
    EXPECT_EQ(l.RemoveByClass(1), 3);
    EXPECT_EQ(l.RemoveByClass(255), 0);  // 255 is an ordinary class here
    EXPECT_EQ(l.Count(tkLine), 7);
    ExpectConsistent(l);

    // A freed record is reused for the next tail, blank: removed values
    // must not reappear in the unused fields of a new item.
    PDrawCan first = l.First();
    ASSERT_NE(first->X2(), 0);
    l.Remove(first);
    AddMoveTo(l, a, 0, 0);
    EXPECT_EQ(l.Last(), first);
    EXPECT_EQ(l.Last()->X2(), 0);
    EXPECT_EQ(l.Last()->ClassNum, 0);

    l.Clear();
    EXPECT_EQ(l.First(), l.Last());
    EXPECT_EQ(l.Count(tkLine), 0);
    ExpectConsistent(l);
}

// Pointers kept from before a Clear point into freed blocks; those from
// another list, or from inside an item, point into memory that is no item of
// this list. None may be read or written (ASan reports it if they are).
TEST(DUrezaItemList, StaleAndForeignPointersAreRefusedUnread) {
    TItemList l;
    TItemAttrs a;
    std::vector<PDrawCan> kept;
    for (int i = 0; i < 40; ++i) kept.push_back(AddLine(l, a, i, i, i + 1, i + 1));  // 3 blocks
    l.Clear();
    AddMoveTo(l, a, 5, 5);
    TDrawCan params;
    params.ElemType = tkMarkAt;
    for (PDrawCan p : kept) {
        // The allocator may hand a freed block out again for the new one:
        // a kept address that is now the new item or the tail is live.
        if (p == l.First() || p == l.Last()) continue;
        EXPECT_FALSE(l.Contains(p));
        EXPECT_FALSE(l.Remove(p));
        EXPECT_FALSE(l.SetItemParams(p, params));
        l.SetFirstUndrawn(p);
    }
    EXPECT_EQ(l.FirstUndrawn(), l.First());

    PDrawCan foreign;
    {
        TItemList other;
        foreign = AddMoveTo(other, a, 1, 1);
        EXPECT_FALSE(l.Remove(foreign));  // live, but not ours
    }
    EXPECT_FALSE(l.Remove(foreign));  // its list is gone
    // Inside one of our own items, but not at an item's start.
    auto* inside = reinterpret_cast<PDrawCan>(reinterpret_cast<char*>(l.First()) + 8);
    EXPECT_FALSE(l.Contains(inside));
    EXPECT_FALSE(l.Remove(inside));
    EXPECT_EQ(l.Size(), 1u);
    ExpectConsistent(l);
}

}  // namespace
}  // namespace kro::DUreza
