// The chart's item list: every drawing call of a TDUreza appends one item in
// world coordinates, and painting, zooming, printing and saving all work from
// this list. This header holds the item, the list that stores it and the
// single-pass operations over it (adding, searching, marking, scaling,
// extents), all usable without a control.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kro::DUreza {

using TColor = std::int32_t;  // 0x00BBGGRR, as everywhere in kro

// Kinds of items; the ordinals are stored in item files and never change.
// tkEverything and tkNotMoveTo are only filters for searches and marking;
// tkNone marks the tail record that ends every list.
enum ItemType : std::uint8_t {
    tkNone = 0,
    tkMarkAt = 1,
    tkLine = 2,
    tkLineto = 3,
    tkLineTo = tkLineto,  // the same kind, in the spelling of the drawing call
    tkRect = 4,
    tkRectFrame = 5,
    tk3DBar = 6,
    tkText = 7,
    tkMoveTo = 8,
    tkEllipse = 9,
    tkEverything = 10,
    tkNotMoveTo = 11,
    tkMoveRelPix = 12,
    tkLineRelPix = 13,
};
inline constexpr int kItemTypeCount = 14;

enum TRFrameStyle : std::uint8_t { rbLowered = 0, rbRaised = 1, rbEmbossed = 2, rbEngraved = 3 };

// Searches start from this value; also the "nothing found" extent.
inline constexpr long double RcMaxDouble = 1.7e308L;
// The longest text a tkText item keeps.
inline constexpr std::size_t kMaxItemText = 15;
// Size of one record of the item file.
inline constexpr std::size_t kItemRecordSize = 80;

class TItemList;

// One chart item. Its fields are those of the 80-byte item file record; the
// kind-specific ones overlap in KindData (record bytes 41..79) exactly as in
// the file, so a value written as one field reads back through another the
// way files written by other programs expect, and bytes a kind does not use
// survive a load/save round trip. The record's padding bytes are not kept
// (they are written as 0), which keeps an item with its links at 88 bytes.
//
// Items in a list are reached through PDrawCan and stay at their address
// while they live. The links are read-only: only the list may relink.
// Copying an item gives a detached value (its link values are kept for
// inspection, but it belongs to no list); assigning to an item copies only
// the payload, so `*item = params` can never break a list.
class TDrawCan {
    // Declared first so that the whole item packs into 88 bytes.
    TDrawCan* next_ = nullptr;
    TDrawCan* prev_ = nullptr;
    std::uint32_t listId_ = 0;  // the list holding this item, for O(1) membership

public:
    TDrawCan() = default;
    TDrawCan(const TDrawCan& other) : next_(other.next_), prev_(other.prev_) { CopyPayload(other); }
    TDrawCan& operator=(const TDrawCan& other) {
        CopyPayload(other);
        return *this;
    }
    // All of other, link values included, as reading the whole record
    // gives them; an item that is in a list keeps its own links.
    void AssignRecord(const TDrawCan& other) {
        CopyPayload(other);
        if (listId_ == 0) next_ = other.next_, prev_ = other.prev_;
    }

    TColor Color = 0;
    double X = 0;  // first point ("startpnt")
    double Y = 0;
    std::int32_t DataTag = 0;
    std::uint8_t PenStyle = 0;  // the platform's pen style ordinal
    std::uint8_t LineWidth = 0;
    std::uint8_t ClassNum = 0;
    ItemType ElemType = tkNone;
    std::array<std::uint8_t, 39> KindData{};  // record bytes 41..79

    // The successor (nullptr after the tail) and predecessor (nullptr before
    // the first item).
    TDrawCan* next() const { return next_; }
    TDrawCan* prev() const { return prev_; }

    // Kind-specific views of KindData.
    std::uint8_t MarkType() const { return KindData[0]; }  // tkMarkAt
    void SetMarkType(std::uint8_t v) { KindData[0] = v; }
    std::string Text() const;            // tkText
    void SetText(const std::string& s);  // cut to 15
    double X2() const { return GetAt<double>(48); }
    void SetX2(double v) { SetAt(48, v); }
    double Y2() const { return GetAt<double>(56); }
    void SetY2(double v) { SetAt(56, v); }
    std::int32_t Size() const { return GetAt<std::int32_t>(60); }  // tkText
    void SetSize(std::int32_t v) { SetAt(60, v); }
    TColor FillColor() const { return GetAt<TColor>(64); }
    void SetFillColor(TColor v) { SetAt(64, v); }
    bool Transparent() const { return KindData[68 - 41] != 0; }  // tkRect, tkEllipse
    void SetTransparent(bool v) { KindData[68 - 41] = v ? 1 : 0; }
    TRFrameStyle FrameType() const { return TRFrameStyle(KindData[68 - 41]); }  // tkRectFrame
    void SetFrameType(TRFrameStyle v) { KindData[68 - 41] = v; }
    std::int32_t Depth() const { return GetAt<std::int32_t>(68); }  // tk3DBar
    void SetDepth(std::int32_t v) { SetAt(68, v); }
    TColor ShadowColor() const { return GetAt<TColor>(72); }  // tkRectFrame
    void SetShadowColor(TColor v) { SetAt(72, v); }
    std::int32_t Angle() const { return GetAt<std::int32_t>(72); }  // tk3DBar
    void SetAngle(std::int32_t v) { SetAt(72, v); }
    TColor HiliteColor() const { return GetAt<TColor>(76); }  // tkRectFrame
    void SetHiliteColor(TColor v) { SetAt(76, v); }

    // The 80-byte little-endian file record of this item. The link fields
    // (offsets 0..7) mean nothing outside memory; kro writes them, like the
    // padding, as 0 so that saving the same list twice gives the same bytes.
    void ToRecord(std::span<std::uint8_t, kItemRecordSize> out) const;
    // Takes bytes 8..79 of a record; the links are left alone.
    void FromRecord(std::span<const std::uint8_t, kItemRecordSize> in);

private:
    void CopyPayload(const TDrawCan& o) {
        X = o.X, Y = o.Y, Color = o.Color, PenStyle = o.PenStyle;
        DataTag = o.DataTag, LineWidth = o.LineWidth, ClassNum = o.ClassNum;
        ElemType = o.ElemType, KindData = o.KindData;
    }
    template <typename T>
    T GetAt(std::size_t recordOffset) const;
    template <typename T>
    void SetAt(std::size_t recordOffset, T v);

    friend class TItemList;
};
using PDrawCan = TDrawCan*;

// KindData holds record bytes, which are little-endian whatever the host is.
template <typename T>
T TDrawCan::GetAt(std::size_t recordOffset) const {
    std::array<std::uint8_t, sizeof(T)> b;
    std::memcpy(b.data(), KindData.data() + (recordOffset - 41), sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(b.begin(), b.end());
    T v;
    std::memcpy(&v, b.data(), sizeof(T));
    return v;
}
template <typename T>
void TDrawCan::SetAt(std::size_t recordOffset, T v) {
    std::array<std::uint8_t, sizeof(T)> b;
    std::memcpy(b.data(), &v, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(b.begin(), b.end());
    std::memcpy(KindData.data() + (recordOffset - 41), b.data(), sizeof(T));
}

// The drawing attributes a chart copies into each new item.
struct TItemAttrs {
    TColor DataColor = 0;       // clBlack
    std::uint8_t PenStyle = 0;  // psSolid
    std::uint8_t LineWidth = 1;
    TColor FillColor = 0xC0C0C0;  // clSilver
    bool FillTransparent = false;
    std::uint8_t ClassDefault = 0;
    std::int32_t DataTag = 0;
};

// The doubly linked item list with its tail record and counters. Items live
// in blocks owned by the list, so an item never moves, appending takes no
// list walk and no per-item heap allocation, and a removed item's memory is
// reused by later appends.
class TItemList {
public:
    TItemList();
    ~TItemList();
    TItemList(const TItemList&) = delete;
    TItemList& operator=(const TItemList&) = delete;

    PDrawCan First() const { return first_; }
    PDrawCan Last() const { return last_; }  // the tail record
    PDrawCan FirstUndrawn() const { return firstUndrawn_; }
    void SetFirstUndrawn(PDrawCan p);  // must be an item of this list; others are ignored
    bool Empty() const { return first_ == last_; }
    // Real items (the tail record not counted).
    std::size_t Size() const { return size_; }

    // ItemCount[kind]; kinds outside 0..13 read 0.
    std::int32_t Count(int kind) const;
    const std::array<std::int32_t, kItemTypeCount>& Counts() const { return counts_; }

    // True when p is a live item (or the tail) of this list. A caller may
    // hold a pointer from before a Clear, from another list or from a list
    // that no longer exists, so p is only read once it is known to be a slot
    // of one of this list's blocks; O(log blocks).
    bool Contains(const TDrawCan* p) const;

    // Turns the tail record into an item of the given kind with the given
    // attributes and hands it back for the kind-specific fields; a fresh
    // tail follows it.
    TDrawCan& Append(ItemType kind, const TItemAttrs& attrs);
    // Appends a copy of bytes 8..79 of rec (the way a file record is read).
    // Records of a kind that cannot stand in a list are refused (false).
    bool AppendRecord(const TDrawCan& rec);

    // Replaces the payload of item p with that of params and moves the
    // count to the new kind. Ignored (false) for items not in this list,
    // for the tail, and for kinds that cannot stand in a list.
    bool SetItemParams(PDrawCan p, const TDrawCan& params);
    // Unlinks and frees one item; false when p is not an item of this list.
    bool Remove(PDrawCan p);
    // Removes every item with ClassNum == cls; returns how many.
    std::int32_t RemoveByClass(std::uint8_t cls);
    // Frees every item; the list is the tail record alone.
    void Clear();
    // Exchanges the whole contents (items, counters, id) with other: a
    // list read elsewhere replaces this one in one step, and pointers to
    // items stay valid, now into the other list.
    void Swap(TItemList& other) noexcept;

    // Counts the changes to items already in the list (edits, removals,
    // clearing; appends do not count), so that a picture drawn from the
    // list can tell whether what it shows still matches it. Code that
    // edits items through their pointers calls Touch.
    std::uint64_t Revision() const { return revision_; }
    void Touch() { ++revision_; }
    // Tells lists apart: ids are handed out in turn (and come round again
    // only after 2^32 lists or clears), so a list that takes another's memory still
    // has an id of its own. Clear gives the list a new id: a picture drawn
    // from it before shows items that are gone.
    std::uint32_t Id() const { return id_; }

    // Bytes the list holds in its blocks (items, tail and free slots).
    std::size_t BytesReserved() const;

    // Calls f(TDrawCan&) for every item (not the tail) in list order. f must
    // not add or remove items. While no freed record has been reused, block
    // order is list order and the walk streams through memory like an
    // array instead of chasing links.
    template <typename F>
    void ForEach(F&& f) {
        ForEachImpl(*this, f);
    }
    template <typename F>
    void ForEach(F&& f) const {
        ForEachImpl(*this, f);
    }

private:
    static std::size_t BlockCapacity(std::size_t b) {
        return b >= 8 ? kLargestBlock : kFirstBlock << b;
    }
    template <typename Self, typename F>
    static void ForEachImpl(Self& self, F& f) {
        if (!self.ordered_) {
            for (PDrawCan p = self.first_; p != self.last_; p = p->next_) f(*p);
            return;
        }
        const std::size_t nb = self.blocks_.size();
        for (std::size_t b = 0; b < nb; ++b) {
            TDrawCan* blk = self.blocks_[b].get();
            const std::size_t n = b + 1 == nb ? self.blockUsed_ : BlockCapacity(b);
            for (std::size_t i = 0; i < n; ++i) {
                TDrawCan& t = blk[i];
                // Freed slots carry id 0; the tail is the only tkNone.
                if (t.listId_ == self.id_ && t.ElemType != tkNone) f(t);
            }
        }
    }

    // Blocks grow from a few items (small charts stay small) to a size where
    // the allocation is a negligible share of the per-item cost.
    static constexpr std::size_t kFirstBlock = 16;
    static constexpr std::size_t kLargestBlock = 4096;  // kFirstBlock << 8

    // Kind counters. The kind byte of an item is a public field that a
    // caller (or a record read from a file) may have set to anything, so an
    // unknown kind is counted nowhere rather than outside the table.
    void Tally(ItemType kind, std::int32_t delta) {
        if (kind < kItemTypeCount) counts_[kind] += delta;
    }

    PDrawCan NewRecord();
    void FreeRecord(PDrawCan p);
    void ResetTail();

    std::uint32_t id_;  // stamped on every item of this list; never 0
    PDrawCan first_ = nullptr;
    PDrawCan last_ = nullptr;
    PDrawCan firstUndrawn_ = nullptr;
    std::array<std::int32_t, kItemTypeCount> counts_{};
    std::size_t size_ = 0;

    bool OwnsSlot(const TDrawCan* p) const;

    std::vector<std::unique_ptr<TDrawCan[]>> blocks_;
    // Start address and slot count of every block, sorted by address, so a
    // foreign or dangling pointer is recognised without touching its memory.
    std::vector<std::pair<std::uintptr_t, std::size_t>> blockSpans_;
    std::size_t blockUsed_ = 0;    // slots taken in the newest block
    std::size_t blockSize_ = 0;    // capacity of the newest block
    std::size_t reserved_ = 0;     // slots in all blocks
    PDrawCan freeList_ = nullptr;  // removed items, chained through next_
    bool ordered_ = true;          // no freed record reused: block order is list order
    std::uint64_t revision_ = 0;
};

// True for kinds an item may have (0..9, 12, 13), false for the filters and
// for unknown ordinals.
bool IsStorableKind(int kind);
// The kind filter of searches and marking: tkEverything matches all,
// tkNotMoveTo all but tkMoveTo, any other kind itself.
inline bool MatchesKind(ItemType filter, ItemType kind) {
    return filter == tkEverything || (filter == tkNotMoveTo && kind != tkMoveTo) || filter == kind;
}
// Kinds whose second value pair is a point (scaled and ranged like the first).
inline bool HasSecondPoint(ItemType k) {
    return k == tkLine || k == tkRect || k == tkRectFrame || k == tk3DBar;
}
inline bool IsRelPix(ItemType k) {
    return k == tkMoveRelPix || k == tkLineRelPix;
}

// ---- Adders: each appends one item at the tail and returns it.
PDrawCan AddMarkAt(TItemList& l, const TItemAttrs& a, double x, double y, std::uint8_t markType);
PDrawCan AddMoveTo(TItemList& l, const TItemAttrs& a, double x, double y);
PDrawCan AddDrawTo(TItemList& l, const TItemAttrs& a, double x, double y);
PDrawCan AddMoveToRelPix(TItemList& l, const TItemAttrs& a, std::int32_t dx, std::int32_t dy);
PDrawCan AddDrawToRelPix(TItemList& l, const TItemAttrs& a, std::int32_t dx, std::int32_t dy);
PDrawCan AddLine(TItemList& l, const TItemAttrs& a, double x1, double y1, double x2, double y2);
PDrawCan AddRectangle(TItemList& l, const TItemAttrs& a, double x1, double y1, double x2,
                      double y2);
PDrawCan AddRectFrame(TItemList& l, const TItemAttrs& a, double x1, double y1, double x2, double y2,
                      TRFrameStyle style, TColor shadow, TColor hilite);
PDrawCan AddBar3D(TItemList& l, const TItemAttrs& a, double x1, double y1, double x2, double y2,
                  std::int32_t depth, std::int32_t angle);
PDrawCan AddEllipse(TItemList& l, const TItemAttrs& a, double xc, double yc, double halfAxisX,
                    double halfAxisY);
PDrawCan AddText(TItemList& l, const TItemAttrs& a, double x, double y, std::int32_t size,
                 const std::string& txt);

// ---- Single passes over a list.

// Sets Color of every item of class cls (255: every item).
void NewColorOfClassItems(TItemList& l, TColor color, std::uint8_t cls);
// Puts every item matching kind into class cls; nothing for cls 255 or tkNone.
void MarkAllItems(TItemList& l, ItemType kind, std::uint8_t cls);
// Puts every item matching kind whose first point lies in the closed window
// into class cls; returns how many. The window corners may come in any order.
std::int32_t MarkItemsInWindow(TItemList& l, double x1, double y1, double x2, double y2,
                               ItemType kind, std::uint8_t cls);

// X := fx*X + ox, Y := fy*Y + oy on the first point, and on the second
// point of lines, rectangles, frames and bars. An ellipse's second pair is
// its half axes, which are lengths, not a point: they get the factors but
// not the offsets, because shifting an ellipse must move its centre without
// making it larger or smaller. ScaleItem on an item of a list is an edit
// through its pointer: call the list's Touch after it (the list-wide
// passes do).
void ScaleItem(TDrawCan& item, double fx, double ox, double fy, double oy);
void ScaleAllItems(TItemList& l, double fx, double ox, double fy, double oy);
void ScaleSelectedItems(TItemList& l, double fx, double ox, double fy, double oy, std::uint8_t cls);

// Nearest item to (x, y) by the first point, among items matching kind and
// (for cls < 255) of class cls; the earlier item wins a tie. Only squared
// distances below RcMaxDouble count: returns nullptr and
// dist = sqrt(RcMaxDouble) when nothing matched that closely.
PDrawCan FindNearestItemReal(const TItemList& l, double x, double y, ItemType kind,
                             std::uint8_t cls, double& dist);

// Minima and maxima of the points strictly inside the open window
// (xLo, xHi) x (yLo, yHi). Values stay at +-RcMaxDouble when no point is in.
void FindMinMax(const TItemList& l, double xLo, double yLo, double xHi, double yHi, double& minX,
                double& minY, double& maxX, double& maxY);

// The world extents of the items from `first` to the tail, widened by
// margin percent per axis (geometrically on logarithmic axes). A list
// without a single world point (empty, or only pixel-relative moves) gives
// 0; an axis whose extent is a single value is widened to +-1 around it.
void LLCalcExtents(const TDrawCan* first, double margin, bool logX, bool logY, double& xMin,
                   double& yMin, double& xMax, double& yMax);
// The same over a whole list.
void LLCalcExtents(const TItemList& l, double margin, bool logX, bool logY, double& xMin,
                   double& yMin, double& xMax, double& yMax);

}  // namespace kro::DUreza
