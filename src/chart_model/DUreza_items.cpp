// The item record, the item list with its block storage, and the adders.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "kro/chart_model/DUrezaItems.h"

namespace kro::DUreza {

// Fails the build if the item's fields or its link members change its size away from 88 bytes.
static_assert(sizeof(TDrawCan) == 88, "an item with its links packs into 88 bytes");

namespace {

// Copies the bytes of v and reverses them on a big-endian host, so the record always holds v
// little-endian at offset off whatever the host; for example, an int32 of 1 at offset 32 lands as
// the bytes 01 00 00 00.
template <typename T>
void PutLE(std::span<std::uint8_t, kItemRecordSize> out, std::size_t off, T v) {
    std::array<std::uint8_t, sizeof(T)> b;
    std::memcpy(b.data(), &v, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(b.begin(), b.end());
    std::memcpy(out.data() + off, b.data(), sizeof(T));
}

// The inverse of PutLE: reads sizeof(T) bytes at off as little-endian and returns them in the
// host's byte order.
template <typename T>
T GetLE(std::span<const std::uint8_t, kItemRecordSize> in, std::size_t off) {
    std::array<std::uint8_t, sizeof(T)> b;
    std::memcpy(b.data(), in.data() + off, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(b.begin(), b.end());
    T v;
    std::memcpy(&v, b.data(), sizeof(T));
    return v;
}

}  // namespace

// ---- TDrawCan

std::string TDrawCan::Text() const {
    // A record from a file may carry any length byte; never read past the
    // 15 characters the field has.
    std::size_t n = std::min<std::size_t>(KindData[0], kMaxItemText);
    return std::string(reinterpret_cast<const char*>(KindData.data() + 1), n);
}

// Strings longer than kMaxItemText are cut to that many characters; byte 0 holds the stored length
// and bytes beyond it keep whatever they held before.
void TDrawCan::SetText(const std::string& s) {
    std::size_t n = std::min(s.size(), kMaxItemText);
    KindData[0] = static_cast<std::uint8_t>(n);
    std::memcpy(KindData.data() + 1, s.data(), n);
}

// Writes the fixed record layout: bytes 0-7 zero, X at 8, Y at 16, Color at 24, pen style at 28,
// DataTag at 32, line width 36, class 37, kind 40, then KindData to the end; the padding bytes are
// zeroed so equal items give equal bytes, and the list links and list id are never written.
void TDrawCan::ToRecord(std::span<std::uint8_t, kItemRecordSize> out) const {
    std::fill(out.begin(), out.begin() + 8, std::uint8_t{0});
    PutLE(out, 8, X);
    PutLE(out, 16, Y);
    PutLE(out, 24, Color);
    out[28] = PenStyle;
    out[29] = out[30] = out[31] = 0;
    PutLE(out, 32, DataTag);
    out[36] = LineWidth;
    out[37] = ClassNum;
    out[38] = out[39] = 0;
    out[40] = ElemType;
    std::copy(KindData.begin(), KindData.end(), out.begin() + 41);
}

// Reads the offsets ToRecord writes and skips its zero bytes; the kind byte is taken as it is, and
// IsStorableKind is what AppendRecord uses to accept or refuse it, while the links and list id of
// this item are left alone.
void TDrawCan::FromRecord(std::span<const std::uint8_t, kItemRecordSize> in) {
    X = GetLE<double>(in, 8);
    Y = GetLE<double>(in, 16);
    Color = GetLE<TColor>(in, 24);
    PenStyle = in[28];
    DataTag = GetLE<std::int32_t>(in, 32);
    LineWidth = in[36];
    ClassNum = in[37];
    ElemType = static_cast<ItemType>(in[40]);
    std::copy(in.begin() + 41, in.end(), KindData.begin());
}

// Accepts the run of kinds from tkNone to tkEllipse plus the two pixel-relative kinds.
bool IsStorableKind(int kind) {
    return (kind >= tkNone && kind <= tkEllipse) || kind == tkMoveRelPix || kind == tkLineRelPix;
}

// ---- TItemList

namespace {
// Ids only need to differ between lists alive at the same time; a wrap
// after four billion lists skips 0, the id of detached items.
std::uint32_t NextListId() {
    static std::atomic<std::uint32_t> counter{0};
    std::uint32_t id;
    // The atomic increment gives lists built at the same time distinct ids; the loop repeats only
    // on the one wrap to 0.
    do id = ++counter;
    while (id == 0);
    return id;
}
}  // namespace

// Every list owns a blank tail record from construction on, so first_ and last_ are never null and
// an empty list is the tail alone.
TItemList::TItemList() : id_(NextListId()) {
    ResetTail();
}

TItemList::~TItemList() = default;

// Reuses a freed slot first; otherwise takes the next slot of the newest block, allocating a block
// of BlockCapacity(number of blocks) slots when it is full. Stamping listId_ is what makes
// Contains accept the record.
PDrawCan TItemList::NewRecord() {
    PDrawCan p;
    if (freeList_ != nullptr) {
        p = freeList_;
        freeList_ = p->next_;
        ordered_ = false;  // this slot lies before later appends in memory
        *p = TDrawCan{};   // a new tail starts blank, not with a removed item's values
        p->next_ = nullptr;
    } else {
        // Both counters start at 0, so the first call always allocates a block.
        if (blockUsed_ == blockSize_) {
            std::size_t n = BlockCapacity(blocks_.size());
            auto blk = std::make_unique<TDrawCan[]>(n);
            const std::pair<std::uintptr_t, std::size_t> span{
                reinterpret_cast<std::uintptr_t>(blk.get()), n};
            // Inserting at upper_bound keeps blockSpans_ sorted by start address, which OwnsSlot's
            // binary search needs; this happens before the push_back, after make_unique has
            // already succeeded.
            blockSpans_.insert(std::upper_bound(blockSpans_.begin(), blockSpans_.end(), span),
                               span);
            blocks_.push_back(std::move(blk));
            blockSize_ = n;
            blockUsed_ = 0;
            reserved_ += n;
        }
        p = &blocks_.back()[blockUsed_++];
    }
    p->prev_ = nullptr;
    p->listId_ = id_;
    return p;
}

// Pushes the slot onto the free list threaded through next_; its payload stays until NewRecord
// blanks it on reuse.
void TItemList::FreeRecord(PDrawCan p) {
    // A stale pointer to a freed item is then refused by Contains.
    p->listId_ = 0;
    p->prev_ = nullptr;
    p->next_ = freeList_;
    freeList_ = p;
}

// The tail is counted under tkNone, so Count(tkNone) is 1 on an empty list while size_ counts only
// real items.
void TItemList::ResetTail() {
    first_ = last_ = firstUndrawn_ = NewRecord();
    counts_.fill(0);
    counts_[tkNone] = 1;
    size_ = 0;
}

// Binary search for the block holding the address. Example with a block at address A of 4 slots:
// A+176 gives off 176, below 352 and a multiple of 88, so true; A+100 is not a multiple of 88, so
// false.
bool TItemList::OwnsSlot(const TDrawCan* p) const {
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    // The last block starting at or before a.
    auto it = std::upper_bound(blockSpans_.begin(), blockSpans_.end(), a,
                               [](std::uintptr_t v, const auto& s) { return v < s.first; });
    if (it == blockSpans_.begin()) return false;
    --it;
    const std::uintptr_t off = a - it->first;
    // A pointer into the middle of a slot is no item either.
    return off < it->second * sizeof(TDrawCan) && off % sizeof(TDrawCan) == 0;
}

// A slot of this list's blocks still fails when freed (listId_ 0) or when it was issued before a
// Clear, which changes id_.
bool TItemList::Contains(const TDrawCan* p) const {
    return p != nullptr && OwnsSlot(p) && p->listId_ == id_;
}

// A pointer not in this list is ignored without notice.
void TItemList::SetFirstUndrawn(PDrawCan p) {
    if (Contains(p)) firstUndrawn_ = p;
}

// Kinds outside 0..kItemTypeCount-1 give 0 instead of indexing past counts_.
std::int32_t TItemList::Count(int kind) const {
    return kind >= 0 && kind < kItemTypeCount ? counts_[kind] : 0;
}

// The current tail becomes the new item and the fresh record the new tail, so the returned
// reference stays valid: blocks never move and are freed only by Clear. Unlike the edits below,
// this does not bump revision_.
TDrawCan& TItemList::Append(ItemType kind, const TItemAttrs& a) {
    // Take the new tail first: if that allocation fails the list is unchanged.
    PDrawCan tail = NewRecord();
    TDrawCan& t = *last_;
    t.ElemType = kind;
    t.Color = a.DataColor;
    t.PenStyle = a.PenStyle;
    t.DataTag = a.DataTag;
    t.LineWidth = a.LineWidth;
    t.ClassNum = a.ClassDefault;
    t.next_ = tail;
    tail->prev_ = &t;
    last_ = tail;
    ++counts_[kind];
    ++size_;
    return t;
}

// Refuses tkNone and every kind IsStorableKind rejects, so a kind byte read from a file can never
// index counts_ out of range.
bool TItemList::AppendRecord(const TDrawCan& rec) {
    if (!IsStorableKind(rec.ElemType) || rec.ElemType == tkNone) return false;
    PDrawCan tail = NewRecord();
    TDrawCan& t = *last_;
    t = rec;
    t.next_ = tail;
    tail->prev_ = &t;
    last_ = tail;
    ++counts_[t.ElemType];
    ++size_;
    return true;
}

// The tail is refused since it is no item. The counts move from the old kind to the new one, so
// Count stays right when params changes the kind.
bool TItemList::SetItemParams(PDrawCan p, const TDrawCan& params) {
    if (!Contains(p) || p == last_) return false;
    if (!IsStorableKind(params.ElemType) || params.ElemType == tkNone) return false;
    Tally(p->ElemType, -1);
    *p = params;  // payload only: the links stay
    Tally(p->ElemType, +1);
    ++revision_;
    return true;
}

// The tail cannot be removed; as it follows every item, p->next_ is never null here.
bool TItemList::Remove(PDrawCan p) {
    if (!Contains(p) || p == last_) return false;
    if (p->prev_ != nullptr)
        p->prev_->next_ = p->next_;
    else
        first_ = p->next_;
    p->next_->prev_ = p->prev_;  // every item has a successor: at least the tail
    // Incremental painting resumes here; it must never start from a freed item.
    if (firstUndrawn_ == p) firstUndrawn_ = p->next_;
    Tally(p->ElemType, -1);
    --size_;
    FreeRecord(p);
    ++revision_;
    return true;
}

// next is read before Remove because Remove puts p on the free list and overwrites its next_; the
// loop stops at the tail, which is never removed.
std::int32_t TItemList::RemoveByClass(std::uint8_t cls) {
    std::int32_t n = 0;
    for (PDrawCan p = first_; p != last_;) {
        PDrawCan next = p->next_;
        if (p->ClassNum == cls) {
            Remove(p);
            ++n;
        }
        p = next;
    }
    return n;
}

// freeList_ is dropped together with the blocks it points into; fresh blocks are filled in address
// order, hence ordered_ true. shrink_to_fit gives the vectors' storage back too.
void TItemList::Clear() {
    id_ = NextListId();  // a cleared list is a new one to whoever drew the old
    freeList_ = nullptr;
    ordered_ = true;
    blocks_.clear();
    blocks_.shrink_to_fit();
    blockSpans_.clear();
    blockSpans_.shrink_to_fit();
    blockUsed_ = blockSize_ = reserved_ = 0;
    ResetTail();
    ++revision_;
}

// revision_ is not exchanged: each list keeps its own counter and both are bumped.
void TItemList::Swap(TItemList& o) noexcept {
    using std::swap;
    swap(id_, o.id_);
    swap(first_, o.first_);
    swap(last_, o.last_);
    swap(firstUndrawn_, o.firstUndrawn_);
    swap(counts_, o.counts_);
    swap(size_, o.size_);
    swap(blocks_, o.blocks_);
    swap(blockSpans_, o.blockSpans_);
    swap(blockUsed_, o.blockUsed_);
    swap(blockSize_, o.blockSize_);
    swap(reserved_, o.reserved_);
    swap(freeList_, o.freeList_);
    swap(ordered_, o.ordered_);
    // Both lists changed for whoever drew either of them.
    ++revision_;
    ++o.revision_;
}

// Slots allocated in all blocks, whether in use, free or unused, plus the capacity of the two
// bookkeeping vectors.
std::size_t TItemList::BytesReserved() const {
    return reserved_ * sizeof(TDrawCan) + blocks_.capacity() * sizeof(blocks_[0]) +
           blockSpans_.capacity() * sizeof(blockSpans_[0]);
}

// ---- Adders

PDrawCan AddMarkAt(TItemList& l, const TItemAttrs& a, double x, double y, std::uint8_t markType) {
    // Each adder appends an item with the shared attributes and then sets its own coordinates and
    // kind data.
    TDrawCan& t = l.Append(tkMarkAt, a);
    t.X = x, t.Y = y;
    t.SetMarkType(markType);
    return &t;
}

PDrawCan AddMoveTo(TItemList& l, const TItemAttrs& a, double x, double y) {
    TDrawCan& t = l.Append(tkMoveTo, a);
    t.X = x, t.Y = y;
    return &t;
}

PDrawCan AddDrawTo(TItemList& l, const TItemAttrs& a, double x, double y) {
    TDrawCan& t = l.Append(tkLineto, a);
    t.X = x, t.Y = y;
    return &t;
}

PDrawCan AddMoveToRelPix(TItemList& l, const TItemAttrs& a, std::int32_t dx, std::int32_t dy) {
    // The pixel offsets are kept in X and Y; the extents and FindMinMax skip these items, as they
    // have no world point.
    TDrawCan& t = l.Append(tkMoveRelPix, a);
    t.X = dx, t.Y = dy;
    return &t;
}

PDrawCan AddDrawToRelPix(TItemList& l, const TItemAttrs& a, std::int32_t dx, std::int32_t dy) {
    TDrawCan& t = l.Append(tkLineRelPix, a);
    t.X = dx, t.Y = dy;
    return &t;
}

PDrawCan AddLine(TItemList& l, const TItemAttrs& a, double x1, double y1, double x2, double y2) {
    TDrawCan& t = l.Append(tkLine, a);
    t.X = x1, t.Y = y1;
    t.SetX2(x2), t.SetY2(y2);
    return &t;
}

PDrawCan AddRectangle(TItemList& l, const TItemAttrs& a, double x1, double y1, double x2,
                      double y2) {
    TDrawCan& t = l.Append(tkRect, a);
    t.X = x1, t.Y = y1;
    t.SetX2(x2), t.SetY2(y2);
    t.SetFillColor(a.FillColor);
    t.SetTransparent(a.FillTransparent);
    return &t;
}

PDrawCan AddRectFrame(TItemList& l, const TItemAttrs& a, double x1, double y1, double x2, double y2,
                      TRFrameStyle style, TColor shadow, TColor hilite) {
    TDrawCan& t = l.Append(tkRectFrame, a);
    t.X = x1, t.Y = y1;
    t.SetX2(x2), t.SetY2(y2);
    t.LineWidth = 1;  // frames are always drawn with one-pixel lines
    t.SetFillColor(a.FillColor);
    t.SetFrameType(style);
    t.SetShadowColor(shadow);
    t.SetHiliteColor(hilite);
    return &t;
}

PDrawCan AddBar3D(TItemList& l, const TItemAttrs& a, double x1, double y1, double x2, double y2,
                  std::int32_t depth, std::int32_t angle) {
    TDrawCan& t = l.Append(tk3DBar, a);
    t.X = x1, t.Y = y1;
    t.SetX2(x2), t.SetY2(y2);
    t.SetFillColor(a.FillColor);
    t.SetDepth(depth);
    // The angle is held to 0..180: 200 becomes 180 and -5 becomes 0.
    t.SetAngle(std::clamp(angle, 0, 180));
    return &t;
}

PDrawCan AddEllipse(TItemList& l, const TItemAttrs& a, double xc, double yc, double halfAxisX,
                    double halfAxisY) {
    TDrawCan& t = l.Append(tkEllipse, a);
    t.X = xc, t.Y = yc;
    // The half axes go into the second-point fields; ScaleItem scales them without the shift, and
    // the extents use xc +- halfAxisX.
    t.SetX2(halfAxisX), t.SetY2(halfAxisY);
    t.SetFillColor(a.FillColor);
    t.SetTransparent(a.FillTransparent);
    return &t;
}

PDrawCan AddText(TItemList& l, const TItemAttrs& a, double x, double y, std::int32_t size,
                 const std::string& txt) {
    TDrawCan& t = l.Append(tkText, a);
    t.X = x, t.Y = y;
    t.SetSize(size);
    t.SetText(txt);
    return &t;
}

}  // namespace kro::DUreza
