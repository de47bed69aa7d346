/*
 * Keeps a table of short strings as a vector of 32-bit heap references, NrCols + 1 entries per
 * physical row with column 0 included, while the texts live in a StringHeap and 0 marks an empty
 * cell. Public rows are 1-based and logical: order_ maps each logical row to a physical one, so
 * sorting rewrites only order_ while cells_ and rowAttrib_ stay put. Each change ends in
 * Changed(), which calls OnChange. Overwritten and removed texts stay in the heap until
 * GarbageCollection packs the live ones, and withMemory turns allocation failures into
 * EKRODStructError.
 */
#include <algorithm>
#include <new>
#include <numeric>
#include <stdexcept>

#include "DStruct_strheap.h"
#include "kro/datastruct/DStructStringArray.h"
#include "kro/runtime/Convert.h"

namespace kro::DStruct {

using detail::StringHeap;

namespace {

[[noreturn]] void outOfMemory() {
    throw EKRODStructError("TStringArray: failed to initialize string array (out of memory)");
}

// Zero columns is allowed, because column 0 always exists; an array needs at least one row.
void checkDimensions(std::int32_t cols, std::int32_t rows) {
    if (cols < 0 || rows < 1) throw EKRODStructError("array dimensions zero or negative");
}

// Runs F, turning a store that cannot be had into the array's error. F must
// leave the array unchanged when it throws.
template <typename F>
void withMemory(F&& f) {
    try {
        f();
    } catch (const std::bad_alloc&) {
        outOfMemory();
    } catch (const std::length_error&) {
        outOfMemory();
    }
}

}  // namespace

TStringArray::TStringArray(std::int32_t NrCols, std::int32_t NrRows, std::int32_t AllocRowsBy)
    : allocRowsBy_(AllocRowsBy) {
    checkDimensions(NrCols, NrRows);
    withMemory([&] {
        heap_ = std::make_unique<StringHeap>();
        nrCols_ = NrCols;
        allocatedRows_ = reserveRows(NrRows);  // first: it refuses tables past memory at once
        // Column attributes get NrCols + 1 slots so that Col indexes them directly.
        colAttrib_.assign(static_cast<std::size_t>(NrCols) + 1, 0);
        cells_.assign(static_cast<std::size_t>(NrRows) * stride(), 0);
        rowAttrib_.assign(static_cast<std::size_t>(NrRows), 0);
        order_.resize(static_cast<std::size_t>(NrRows));
        // Logical row r (1-based) starts as physical row r - 1.
        std::iota(order_.begin(), order_.end(), 0);
        nrRows_ = NrRows;
    });
}

TStringArray::~TStringArray() = default;

void TStringArray::Changed() {
    if (OnChange) OnChange(this);
}

std::int64_t TStringArray::allocatedFor(std::int32_t rows) const {
    // Rounds rows up to a multiple of allocRowsBy_, which is taken as 1 when it is 0 or negative:
    // rows 5 with a step of 4 gives ((5 - 1) / 4 + 1) * 4 = 8.
    const std::int64_t by = std::max(allocRowsBy_, 1);
    return ((static_cast<std::int64_t>(rows) - 1) / by + 1) * by;
}

std::int32_t TStringArray::reserveRows(std::int32_t rows) {
    // Sizes in 64 bits: (NrCols + 1) x allocated rows passes 32 bits long
    // before memory runs out.
    const std::int64_t allocated = allocatedFor(rows);
    // A bad_alloc here reaches withMemory like a real allocation failure, so both give the same
    // error.
    if (allocated > INT32_MAX) throw std::bad_alloc();
    const auto want = static_cast<std::uint64_t>(allocated) * stride();
    if (want > cells_.max_size()) throw std::bad_alloc();
    // Capacity at least doubles, so AddRow called again and again costs amortised constant time
    // per row.
    if (want > cells_.capacity())
        cells_.reserve(
            std::max<std::size_t>(static_cast<std::size_t>(want), 2 * cells_.capacity()));
    const auto rowsWanted = static_cast<std::size_t>(allocated);
    if (rowsWanted > rowAttrib_.capacity())
        rowAttrib_.reserve(std::max(rowsWanted, 2 * rowAttrib_.capacity()));
    if (rowsWanted > order_.capacity()) order_.reserve(std::max(rowsWanted, 2 * order_.capacity()));
    // Only capacities change here; the sizes of the tables are left to the caller.
    return static_cast<std::int32_t>(allocated);
}

std::string_view TStringArray::text(std::uint32_t ref) const {
    return ref == 0 ? std::string_view() : heap_->Get(ref);
}

std::string_view TStringArray::cellText(std::int32_t col, std::int32_t row) const {
    return text(cells_[at(phys(row), col)]);
}

// ---------------------------------------------------------------------------
// Dimensions

void TStringArray::SetNrCols(std::int32_t Value) {
    Resize(Value, nrRows_);
}

void TStringArray::SetNrRows(std::int32_t Value) {
    Resize(nrCols_, Value);
}

std::int32_t TStringArray::AddRow() {
    // nrRows_ + 1 would overflow.
    if (nrRows_ == INT32_MAX) outOfMemory();
    Resize(nrCols_, nrRows_ + 1);
    // The new count is also the 1-based number of the row just added.
    return nrRows_;
}

void TStringArray::Resize(std::int32_t Cols, std::int32_t Rows) {
    checkDimensions(Cols, Rows);
    const auto rows = static_cast<std::size_t>(Rows);
    // Rows that disappear leave the logical order; the others keep theirs.
    // New rows come last, each at its own physical place.
    const auto fitOrder = [&](std::vector<std::int32_t>& order) {
        // Physical indices at or above Rows are dropped from the order; both resize paths keep the
        // lowest physical rows, so these are exactly the rows that disappear.
        if (Rows < nrRows_) std::erase_if(order, [&](std::int32_t p) { return p >= Rows; });
        for (std::int32_t p = nrRows_; p < Rows; ++p) order.push_back(p);
    };
    if (Cols == nrCols_) {
        // Same width: the tables grow or shrink at their end, so appending
        // rows one at a time stays linear.
        withMemory([&] { allocatedRows_ = reserveRows(Rows); });
        // The size stays within the capacity reserved just above, so this resize does not
        // reallocate.
        cells_.resize(rows * stride(), 0);
        rowAttrib_.resize(rows, 0);
        fitOrder(order_);
    } else {
        // A new width moves every cell, so new tables are built aside and swapped in only after
        // all allocations have succeeded; a failure leaves the array as it was.
        std::vector<std::uint32_t> cells;
        std::vector<std::uint8_t> rowAttrib, colAttrib;
        std::vector<std::int32_t> order;
        std::int32_t allocated = 0;
        withMemory([&] {
            const std::int64_t a = allocatedFor(Rows);
            const auto newStride = static_cast<std::uint64_t>(Cols) + 1;
            if (a > INT32_MAX || static_cast<std::uint64_t>(a) * newStride > cells.max_size())
                throw std::bad_alloc();
            allocated = static_cast<std::int32_t>(a);
            cells.reserve(static_cast<std::size_t>(a * static_cast<std::int64_t>(newStride)));
            cells.resize(rows * static_cast<std::size_t>(newStride), 0);
            rowAttrib.reserve(static_cast<std::size_t>(a));
            rowAttrib.assign(rowAttrib_.begin(), rowAttrib_.begin() + std::min(Rows, nrRows_));
            rowAttrib.resize(rows, 0);
            colAttrib.assign(static_cast<std::size_t>(Cols) + 1, 0);
            order.reserve(std::max(static_cast<std::size_t>(a), order_.size()));
            order = order_;
            fitOrder(order);
        });
        // References are copied, not texts: going from 3 to 5 columns copies 4 entries per row
        // (columns 0 to 3) and leaves the last 2 at 0.
        const std::int32_t keepCols = std::min(Cols, nrCols_) + 1;
        for (std::int32_t p = 0; p < std::min(Rows, nrRows_); ++p)
            std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(at(p, 0)), keepCols,
                        cells.begin() + static_cast<std::ptrdiff_t>(p) * (Cols + 1));
        std::copy_n(colAttrib_.begin(), keepCols, colAttrib.begin());
        cells_.swap(cells);
        rowAttrib_.swap(rowAttrib);
        colAttrib_.swap(colAttrib);
        order_.swap(order);
        nrCols_ = Cols;
        allocatedRows_ = allocated;
    }
    nrRows_ = Rows;
    // Changed() fires even when the dimensions stay the same.
    Changed();
}

// ---------------------------------------------------------------------------
// Cells and attributes

std::string TStringArray::GetString(std::int32_t Col, std::int32_t Row) const {
    if (!validCell(Col, Row)) return {};
    return std::string(cellText(Col, Row));
}

void TStringArray::SetString(std::int32_t Col, std::int32_t Row, std::string_view S) {
    // A cell out of range is ignored without any error.
    if (!validCell(Col, Row)) return;
    // Every short-string limit of the library cuts: a 256th byte would wrap
    // the length byte.
    S = S.substr(0, StringHeap::kMaxLength);
    std::uint32_t& ref = cells_[at(phys(Row), Col)];
    if (S.empty()) {
        ref = 0;  // an empty cell never holds a reference
    } else if (ref == 0 || !heap_->Overwrite(ref, S)) {
        // ref is assigned only after Store returns, so a failed store keeps the old reference.
        withMemory([&] { ref = heap_->Store(S); });
    }
    Changed();
}

double TStringArray::GetAsNumber(std::int32_t Col, std::int32_t Row) const {
    // A cell out of range reads as an empty string and goes through the same conversion.
    const std::string s = GetString(Col, Row);
    double value = 0;
    // TryStrToFloat skips the blanks at both ends itself.
    if (!kro::platform::TryStrToFloat(s, value))
        throw EKRODStructError("TStringList: Invalid numeric string: [" + std::to_string(Col) +
                               "," + std::to_string(Row) + "]: " + s);
    return value;
}

std::uint8_t TStringArray::GetRowAttrib(std::int32_t Row) const {
    if (Row < 1 || Row > nrRows_) return 0;
    // Row attributes are kept per physical row, so they follow their row through Sort.
    return rowAttrib_[static_cast<std::size_t>(phys(Row))];
}

void TStringArray::SetRowAttrib(std::int32_t Row, std::uint8_t Value) {
    if (Row < 1 || Row > nrRows_) return;
    rowAttrib_[static_cast<std::size_t>(phys(Row))] = Value;
    Changed();
}

std::uint8_t TStringArray::GetColAttrib(std::int32_t Col) const {
    if (Col < 1 || Col > nrCols_) return 0;
    // Column 0 has a slot, but these accessors never reach it.
    return colAttrib_[static_cast<std::size_t>(Col)];
}

void TStringArray::SetColAttrib(std::int32_t Col, std::uint8_t Value) {
    if (Col < 1 || Col > nrCols_) return;
    colAttrib_[static_cast<std::size_t>(Col)] = Value;
    Changed();
}

// ---------------------------------------------------------------------------
// Whole table

void TStringArray::Clear() {
    // Dimensions stay; every reference is zeroed, because the heap reset below invalidates all of
    // them.
    std::fill(cells_.begin(), cells_.end(), 0);
    // Clearing also undoes any sort.
    std::iota(order_.begin(), order_.end(), 0);
    std::fill(rowAttrib_.begin(), rowAttrib_.end(), 0);
    std::fill(colAttrib_.begin(), colAttrib_.end(), 0);
    heap_->Reset();
    Changed();
}

void TStringArray::Fill(std::string_view S) {
    if (S.empty()) {
        Clear();
        return;
    }
    // Every cell gets a text of its own (an in-place overwrite of one cell
    // must not change another), in a fresh heap: the old texts are all
    // garbage now.
    withMemory([&] {
        auto heap = std::make_unique<StringHeap>();
        std::vector<std::uint32_t> cells(cells_.size());
        // Each cell stores a copy of its own: 1000 cells of a 10-byte text take 1000 x 11 bytes of
        // heap.
        for (std::uint32_t& ref : cells) ref = heap->Store(S);
        // The old capacity is kept, so row growth still has the room that reserveRows set aside.
        cells.reserve(cells_.capacity());
        cells_.swap(cells);
        heap_.swap(heap);
    });
    Changed();
}

bool TStringArray::ColumnEmpty(std::int32_t Col) const {
    // Column 0 can be tested; an index out of range counts as empty.
    if (Col < 0 || Col > nrCols_) return true;
    for (std::int32_t p = 0; p < nrRows_; ++p)
        if (cells_[at(p, Col)] != 0) return false;
    return true;
}

bool TStringArray::RowEmpty(std::int32_t Row) const {
    if (Row < 1 || Row > nrRows_) return true;
    // A row is empty only if column 0 is empty as well.
    const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(at(phys(Row), 0));
    return std::all_of(first, first + static_cast<std::ptrdiff_t>(stride()),
                       [](std::uint32_t ref) { return ref == 0; });
}

// ---------------------------------------------------------------------------
// Rows

void TStringArray::InsertRow(std::int32_t Row) {
    // Only an existing row can have another inserted before it; AddRow appends.
    if (Row < 1 || Row > nrRows_) return;
    if (nrRows_ == INT32_MAX) outOfMemory();
    std::int32_t allocated = 0;
    // Reserving first means the inserts below stay within capacity and cannot fail halfway
    // through.
    withMemory([&] { allocated = reserveRows(nrRows_ + 1); });
    // The new row takes the physical place of the row it goes before, so an
    // unsorted array stays in physical order.
    const std::int32_t p = phys(Row);
    cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(at(p, 0)), stride(), 0);
    rowAttrib_.insert(rowAttrib_.begin() + p, 0);
    // The cells and attributes at or after p have moved up one place, so their indices in the
    // order move with them.
    for (std::int32_t& o : order_)
        if (o >= p) ++o;
    // Order [0,1,2] with Row 2: p is 1, the shift gives [0,2,3], and inserting at index 1 gives
    // [0,1,2,3].
    order_.insert(order_.begin() + (Row - 1), p);
    ++nrRows_;
    allocatedRows_ = allocated;
    Changed();
}

void TStringArray::RemoveRow(std::int32_t Row) {
    if (Row < 1 || Row > nrRows_) return;
    const std::int32_t p = phys(Row);
    const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(at(p, 0));
    // The last row is blanked rather than removed, since the array keeps at least one row.
    if (nrRows_ == 1) {
        std::fill(first, first + static_cast<std::ptrdiff_t>(stride()), 0);
        rowAttrib_[0] = 0;
    } else {
        // The row's references go with it (its texts become garbage), so no
        // later row ever shares a text with another.
        cells_.erase(first, first + static_cast<std::ptrdiff_t>(stride()));
        rowAttrib_.erase(rowAttrib_.begin() + p);
        order_.erase(order_.begin() + (Row - 1));
        // Order [2,0,1] with Row 1 removes p 2, which leaves [0,1]; with Row 2 it removes p 0,
        // which leaves [2,1] and then [1,0].
        for (std::int32_t& o : order_)
            if (o > p) --o;
        --nrRows_;
        // The bookkeeping is rounded again, while the capacity itself is not given back.
        allocatedRows_ = static_cast<std::int32_t>(allocatedFor(nrRows_));
    }
    Changed();
}

// ---------------------------------------------------------------------------
// Heap

void TStringArray::GarbageCollection() {
    // Compact packs the texts in cells_ order and rewrites the references; if it fails, both heap
    // and cells stay unchanged.
    withMemory([&] { heap_->Compact(cells_); });
}

std::int32_t TStringArray::GetHeapBlocks() const {
    return heap_->Blocks();
}

std::int64_t TStringArray::GetHeapBytesUsed() const {
    return heap_->BytesUsed();
}

}  // namespace kro::DStruct
