// DStruct: TStringArray, a two-dimensional table of short strings.
//
// Cells are addressed (column, row), both 1-based, plus a column 0 that every
// row has as well and that callers use for hidden data. Every row and column
// carries a byte attribute; the rows have a sortable logical order over their
// physical places (the cells never move when sorting). The texts live in a
// heap of 32768-byte blocks owned by the array; overwritten texts leave
// garbage behind that GarbageCollection gives back.
//
// Texts are Windows-1252 bytes, at most 255 of them per cell: longer texts
// are cut to their first 255 bytes when stored.
//
// Errors: the constructor and Resize raise EKRODStructError "array dimensions
// zero or negative" for a negative column count or a row count below 1; a
// store that cannot be had raises "TStringArray: failed to initialize string
// array (out of memory)" and leaves the array as it was. That includes a heap
// that would need more than 65,535 blocks (2 GiB of text): a cell reference
// holds the block number in 16 bits. Everything else ignores out-of-range
// positions (setters) or answers with "", 0 or -1 (getters).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kro/datastruct/DStruct.h"

namespace kro::DStruct {

namespace detail {
class StringHeap;
}

class TStringArray : public kro::platform::TObject {
public:
    // Rows are allocated in multiples of AllocRowsBy; a value below 1 counts
    // as 1.
    TStringArray(std::int32_t NrCols, std::int32_t NrRows, std::int32_t AllocRowsBy);
    ~TStringArray() override;
    // Not copyable or movable: OnChange handlers hold the array as sender.
    TStringArray(const TStringArray&) = delete;
    TStringArray& operator=(const TStringArray&) = delete;
    TStringArray(TStringArray&&) = delete;
    TStringArray& operator=(TStringArray&&) = delete;

    std::int32_t GetNrCols() const { return nrCols_; }
    std::int32_t GetNrRows() const { return nrRows_; }
    std::int32_t GetAllocRowsBy() const { return allocRowsBy_; }
    // Rows held for the current row count: ((NrRows - 1) div AllocRowsBy + 1)
    // * AllocRowsBy, with AllocRowsBy as it was at the last change of the
    // row count.
    std::int32_t GetAllocatedRows() const { return allocatedRows_; }

    // Both call Resize.
    void SetNrCols(std::int32_t Value);
    void SetNrRows(std::int32_t Value);
    // Only stores the value; the next change of the row count uses it.
    void SetAllocRowsBy(std::int32_t Value) { allocRowsBy_ = Value; }
    // One more row; returns the new row count.
    std::int32_t AddRow();
    // New dimensions. Cells, attributes and the order of rows inside the
    // common range are kept; new cells are empty and new attributes 0; new
    // rows come last in the logical order. Shrinking a sorted array keeps
    // the logical order of the rows that remain.
    void Resize(std::int32_t Cols, std::int32_t Rows);

    // "" for an empty cell and for col outside 0..NrCols or row outside
    // 1..NrRows.
    std::string GetString(std::int32_t Col, std::int32_t Row) const;
    // Ignored outside the table. A text no longer than the cell's current
    // one overwrites it in place; a longer one is stored anew.
    void SetString(std::int32_t Col, std::int32_t Row, std::string_view S);
    // The cell text without blanks at both ends, as a decimal number; raises
    // EKRODStructError "TStringList: Invalid numeric string: [col,row]: text"
    // (the text as the cell holds it) when it is none.
    double GetAsNumber(std::int32_t Col, std::int32_t Row) const;

    // Row attributes follow their row through sorting, inserting and
    // removing; 0 outside 1..NrRows.
    std::uint8_t GetRowAttrib(std::int32_t Row) const;
    void SetRowAttrib(std::int32_t Row, std::uint8_t Value);
    // Columns 1..NrCols; 0 outside.
    std::uint8_t GetColAttrib(std::int32_t Col) const;
    void SetColAttrib(std::int32_t Col, std::uint8_t Value);

    // Every cell empty, the identity order, every attribute 0, the heap back
    // to one empty block. The dimensions stay.
    void Clear();
    // Every cell of columns 0..NrCols set to S; an empty S clears the array.
    void Fill(std::string_view S);
    // True when every cell of the column (rows 1..NrRows) or of the row
    // (columns 0..NrCols) is empty, and for a position outside the table.
    bool ColumnEmpty(std::int32_t Col) const;
    bool RowEmpty(std::int32_t Row) const;

    // An empty row before Row (1..NrRows; ignored outside). It takes Row's
    // place in the logical order; rows after it keep their order.
    void InsertRow(std::int32_t Row);
    // Deletes Row (1..NrRows; ignored outside) with its attribute. The only
    // row of an array is emptied instead, as an array keeps one row.
    void RemoveRow(std::int32_t Row);

    // Gives the space of overwritten and removed texts back: the live texts
    // are packed into as few blocks as they need. The texts do not change,
    // so OnChange is not fired.
    void GarbageCollection();
    // Blocks in the heap and bytes taken in them (live texts and garbage,
    // one length byte per text included).
    std::int32_t GetHeapBlocks() const;
    std::int64_t GetHeapBytesUsed() const;

    // Orders the rows by the lower-cased texts of column Col (0..NrCols;
    // ignored outside), ascending or descending. Stable: rows with equal
    // texts keep their current order, so sorting by one column and then by
    // another orders by the second, then the first.
    void Sort(std::int32_t Col, bool Ascending);
    // Back to the physical order.
    void UnSort();
    // The physical row shown at logical row Row; -1 outside 1..NrRows.
    std::int32_t GetSortOrder(std::int32_t Row) const;

    // Searches columns ColLow..ColHigh, each over rows RowLow..RowHigh, for
    // the first cell that contains S (lower-cased unless MatchCase). A
    // column bound of -1 selects every column 0..NrCols; row bounds that are
    // both -1 select every row. Bounds are clamped to the table and ordered.
    // An empty S matches nothing. On a match Col and Row are set.
    bool FindCell(std::string_view S, bool MatchCase, std::int32_t ColLow, std::int32_t ColHigh,
                  std::int32_t RowLow, std::int32_t RowHigh, std::int32_t& Col,
                  std::int32_t& Row) const;
    // Binary search for a cell equal to S in column Col (clamped to
    // 0..NrCols) over rows RowLow..RowHigh (as in FindCell), assuming the
    // column is sorted in the given direction. Row is the last row probed,
    // also when nothing is found.
    bool FindCellInSortedColumn(std::string_view S, bool MatchCase, std::int32_t Col,
                                std::int32_t RowLow, std::int32_t RowHigh, bool Ascending,
                                std::int32_t& Row) const;

    // Fired with the array as sender after every change of texts,
    // dimensions, attributes or order.
    kro::platform::TNotifyEvent OnChange;

protected:
    virtual void Changed();

private:
    std::size_t stride() const { return static_cast<std::size_t>(nrCols_) + 1; }
    // Index into cells_ of a physical row (0-based) and column.
    std::size_t at(std::int32_t phys, std::int32_t col) const {
        return static_cast<std::size_t>(phys) * stride() + static_cast<std::size_t>(col);
    }
    bool validCell(std::int32_t col, std::int32_t row) const {
        return col >= 0 && col <= nrCols_ && row >= 1 && row <= nrRows_;
    }
    // Physical row (0-based) of a valid logical row (1-based).
    std::int32_t phys(std::int32_t row) const { return order_[static_cast<std::size_t>(row) - 1]; }
    std::string_view text(std::uint32_t ref) const;
    std::string_view cellText(std::int32_t col, std::int32_t row) const;
    // Allocated rows by the AllocRowsBy rule, in 64 bits.
    std::int64_t allocatedFor(std::int32_t rows) const;
    // Makes room for Rows physical rows (geometric growth underneath, so one
    // row at a time stays linear) and returns the allocated row count; raises
    // std::bad_alloc or std::length_error with nothing changed.
    std::int32_t reserveRows(std::int32_t rows);

    std::int32_t nrCols_ = 0;
    std::int32_t nrRows_ = 0;
    std::int32_t allocRowsBy_ = 1;
    std::int32_t allocatedRows_ = 0;
    // NrRows rows of NrCols + 1 cell references, physical row by row:
    // 0 for an empty cell, otherwise (block << 16) | offset in the heap.
    std::vector<std::uint32_t> cells_;
    std::vector<std::uint8_t> rowAttrib_;  // per physical row
    std::vector<std::uint8_t> colAttrib_;  // index 1..NrCols (0 unused)
    std::vector<std::int32_t> order_;      // logical -> physical, both 0-based
    std::unique_ptr<detail::StringHeap> heap_;
};

}  // namespace kro::DStruct
