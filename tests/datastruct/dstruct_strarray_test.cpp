/*
 * Tests TStringArray, a table of texts with columns 0..NrCols and rows 1..NrRows whose texts live
 * in a block-based StringHeap, and the heap's own block bound. The cases cover refused or
 * overflowing sizes, which leave the table unchanged, and row allocation in steps. Out-of-range
 * access, the 255-character limit, in-place overwrites and garbage collection are checked through
 * the heap counters. Number parsing, row and column attributes, resizing, Clear and Fill, row
 * insertion and removal, and OnChange counts follow, along with a check that appending 100,000
 * rows stays fast.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "../../src/datastruct/DStruct_strheap.h"
#include "kro/datastruct/DStructStringArray.h"
#include "support/ThrowMsg.h"

using kro::DStruct::EKRODStructError;
using kro::DStruct::TStringArray;
using kro::DStruct::detail::StringHeap;

namespace {

// The texts of columns 0..NrCols of every row, row by row.
std::vector<std::vector<std::string>> Texts(const TStringArray& a) {
    // Includes column 0, so each row vector has NrCols + 1 entries.
    std::vector<std::vector<std::string>> t;
    for (int r = 1; r <= a.GetNrRows(); ++r) {
        t.emplace_back();
        for (int c = 0; c <= a.GetNrCols(); ++c) t.back().push_back(a.GetString(c, r));
    }
    return t;
}

}  // namespace

TEST(StringArray, RefusesBadDimensions) {
    // Negative columns or fewer than one row are refused; zero columns is allowed because column 0
    // always exists.
    for (auto [cols, rows] : {std::pair{-1, 1}, {3, 0}, {0, -2}}) {
        SCOPED_TRACE(testing::Message() << cols << " x " << rows);
        EXPECT_THROW_MSG(TStringArray(cols, rows, 10), EKRODStructError,
                         "array dimensions zero or negative");
    }
    TStringArray a(0, 1, 1);  // column 0 alone is a table
    a.SetString(0, 1, "x");
    EXPECT_EQ(a.GetString(0, 1), "x");

    TStringArray b(2, 3, 1);
    b.SetString(2, 3, "kept");
    // A refused Resize must leave the size and the contents as they were.
    for (auto [cols, rows] : {std::pair{-1, 3}, {2, 0}}) {
        EXPECT_THROW_MSG(b.Resize(cols, rows), EKRODStructError,
                         "array dimensions zero or negative");
        EXPECT_EQ(b.GetNrCols(), 2);
        EXPECT_EQ(b.GetNrRows(), 3);
        EXPECT_EQ(b.GetString(2, 3), "kept");
    }
}

TEST(StringArray, RefusesTablesPastMemory) {
    // (NrCols + 1) x rows is computed in 64 bits: in 32 bits these sizes
    // wrapped to small tables that were then written past their end.
    const std::string message = "TStringArray: failed to initialize string array (out of memory)";
    // Column count + 1 times rows is about 2^62 cells, which cannot be allocated; the array
    // reports it with its own error.
    EXPECT_THROW_MSG(TStringArray(INT32_MAX, INT32_MAX, 1), EKRODStructError, message);
    TStringArray a(2, 3, 1);
    a.SetString(2, 3, "kept");
    EXPECT_THROW_MSG(a.Resize(INT32_MAX, INT32_MAX), EKRODStructError, message);
    // With a step of INT32_MAX, even 4 rows round up to INT32_MAX allocated rows, so this
    // small-looking resize asks for a table that cannot exist.
    a.SetAllocRowsBy(INT32_MAX);
    EXPECT_THROW_MSG(a.Resize(INT32_MAX - 1, 4), EKRODStructError, message);
    EXPECT_EQ(a.GetNrCols(), 2);
    EXPECT_EQ(a.GetNrRows(), 3);
    EXPECT_EQ(a.GetString(2, 3), "kept");
}

TEST(StringArray, AllocatesRowsInMultiples) {
    struct Case {
        int allocBy, rows, allocated;
    };
    // A step of 0 or less counts as 1 (it used to divide by zero).
    for (const Case c : {Case{10, 2, 10}, {10, 10, 10}, {10, 11, 20}, {0, 5, 5}, {-3, 7, 7}}) {
        SCOPED_TRACE(testing::Message() << "by " << c.allocBy << ", " << c.rows << " rows");
        TStringArray a(3, 2, c.allocBy);
        while (a.GetNrRows() < c.rows) a.AddRow();
        EXPECT_EQ(a.GetNrRows(), c.rows);
        EXPECT_EQ(a.GetAllocatedRows(), c.allocated);
        a.SetString(3, c.rows, "last");
        EXPECT_EQ(a.GetString(3, c.rows), "last");
    }
    TStringArray a(3, 2, 10);
    // A step later set to 0 also counts as 1, so one AddRow grows the allocation by exactly one.
    a.SetAllocRowsBy(0);
    EXPECT_EQ(a.AddRow(), 3);
    EXPECT_EQ(a.GetAllocatedRows(), 3);
}

TEST(StringArray, CellsOutsideAreEmptyAndIgnored) {
    TStringArray a(2, 2, 1);
    int changes = 0;
    // OnChange receives the array as sender, and counting its calls shows that ignored writes do
    // not fire it.
    a.OnChange = [&](kro::platform::TObject* sender) {
        EXPECT_EQ(sender, &a);
        ++changes;
    };
    // Column -1 or past NrCols, row 0 or past NrRows: writes are dropped and reads give an empty
    // text.
    for (auto [c, r] : {std::pair{-1, 1}, {3, 1}, {0, 0}, {1, 3}}) {
        a.SetString(c, r, "x");
        EXPECT_EQ(a.GetString(c, r), "");
    }
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(a.RowEmpty(1) && a.RowEmpty(2) && a.ColumnEmpty(0) && a.ColumnEmpty(2));
    a.SetString(0, 2, "hidden");
    // Out-of-range rows and columns count as empty even while a column-0 text exists.
    EXPECT_TRUE(a.RowEmpty(0) && a.RowEmpty(3) && a.ColumnEmpty(-1) && a.ColumnEmpty(3));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(a.GetString(0, 2), "hidden");
    EXPECT_FALSE(a.ColumnEmpty(0));
    EXPECT_FALSE(a.RowEmpty(2));
    EXPECT_TRUE(a.RowEmpty(1));
    a.SetString(0, 2, "");
    EXPECT_TRUE(a.RowEmpty(2));
}

TEST(StringArray, StoresAtMost255Characters) {
    // The length byte used to wrap: 300 characters read back as 44.
    TStringArray a(1, 1, 1);
    const std::string long300(300, 'q');
    a.SetString(1, 1, long300);
    EXPECT_EQ(a.GetString(1, 1), long300.substr(0, 255));
    std::string all;
    // Every byte value from 1 to 255 gives exactly 255 characters, at the limit, and they are
    // stored unchanged.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    a.SetString(1, 1, all);
    EXPECT_EQ(a.GetString(1, 1), all);
}

TEST(StringArray, OverwritesInPlaceAndCollectsGarbage) {
    TStringArray a(2, 3, 1);
    a.SetString(1, 1, "long text");
    a.SetString(2, 3, "other");
    // Each text takes its length plus one byte in the heap: 9 + 1 for "long text" and 5 + 1 for
    // "other".
    const auto used = a.GetHeapBytesUsed();
    EXPECT_EQ(used, 10 + 6);
    a.SetString(1, 1, "short");  // fits where the old text was
    EXPECT_EQ(a.GetHeapBytesUsed(), used);
    a.SetString(1, 1, "SHORT");  // so does one as long
    EXPECT_EQ(a.GetHeapBytesUsed(), used);
    EXPECT_EQ(a.GetString(1, 1), "SHORT");
    // 13 characters do not fit the 10-byte slot, so a new 14-byte slot is taken and the old slot
    // becomes garbage.
    a.SetString(1, 1, "a longer text");  // needs new space
    EXPECT_EQ(a.GetHeapBytesUsed(), used + 14);
    a.SetString(1, 1, "shorter");  // overwrites the newest one
    a.GarbageCollection();
    // Collection keeps only the live texts: 7 + 1 for "shorter" and 6 for "other".
    EXPECT_EQ(a.GetHeapBytesUsed(), 8 + 6);
    EXPECT_EQ(a.GetString(1, 1), "shorter");
    EXPECT_EQ(a.GetString(2, 3), "other");

    // Many blocks' worth of overwritten texts shrink back to what is alive.
    TStringArray b(3, 200, 50);
    // Each round writes longer texts (60, 120, then 180 characters), so the first two rounds leave
    // garbage spread over several blocks.
    for (int round = 0; round < 3; ++round)
        for (int r = 1; r <= 200; ++r)
            for (int c = 0; c <= 3; ++c)
                b.SetString(c, r, std::string(60 + round * 60, static_cast<char>('a' + c + r % 7)));
    EXPECT_GT(b.GetHeapBlocks(), 4);
    const auto before = Texts(b);
    b.GarbageCollection();
    EXPECT_EQ(Texts(b), before);
    EXPECT_EQ(b.GetHeapBlocks(), 5);  // 800 texts of 181 bytes, 181 to a block
    EXPECT_EQ(b.GetHeapBytesUsed(), 800 * 181);
}

TEST(StringArray, GetAsNumber) {
    TStringArray a(2, 3, 1);
    a.SetString(1, 1, "  3.5 ");
    a.SetString(2, 1, "-1E3");
    a.SetString(0, 2, "\t7");
    a.SetString(2, 3, "abc");
    // Surrounding blanks, a leading tab and an exponent are accepted.
    EXPECT_EQ(a.GetAsNumber(1, 1), 3.5);
    EXPECT_EQ(a.GetAsNumber(2, 1), -1000.0);
    EXPECT_EQ(a.GetAsNumber(0, 2), 7.0);
    // The message names the cell as [col,row] followed by its text; an empty cell is not a number
    // either.
    EXPECT_THROW_MSG(a.GetAsNumber(2, 3), EKRODStructError,
                     "TStringList: Invalid numeric string: [2,3]: abc");
    EXPECT_THROW_MSG(a.GetAsNumber(1, 2), EKRODStructError,
                     "TStringList: Invalid numeric string: [1,2]: ");
}

TEST(StringArray, Attributes) {
    TStringArray a(2, 3, 1);
    int changes = 0;
    a.OnChange = [&](kro::platform::TObject*) { ++changes; };
    // Only the first two calls are in range; row 0, row 4, column 0 and column 3 are ignored
    // without firing OnChange.
    a.SetRowAttrib(2, 7);
    a.SetColAttrib(2, 9);
    a.SetRowAttrib(0, 1);
    a.SetRowAttrib(4, 1);
    a.SetColAttrib(0, 1);
    a.SetColAttrib(3, 1);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(a.GetRowAttrib(2), 7);
    EXPECT_EQ(a.GetColAttrib(2), 9);
    for (int i : {0, 1, 3, 4}) EXPECT_EQ(a.GetRowAttrib(i), 0) << i;
    for (int i : {0, 1, 3}) EXPECT_EQ(a.GetColAttrib(i), 0) << i;

    a.Resize(3, 5);  // kept inside the common range, new ones 0
    EXPECT_EQ(a.GetRowAttrib(2), 7);
    EXPECT_EQ(a.GetColAttrib(2), 9);
    EXPECT_EQ(a.GetRowAttrib(5), 0);
    EXPECT_EQ(a.GetColAttrib(3), 0);
    // Shrinking past an attribute drops it, so growing again brings back 0, not the old value.
    a.Resize(1, 1);
    a.Resize(3, 3);
    EXPECT_EQ(a.GetRowAttrib(2), 0);
    EXPECT_EQ(a.GetColAttrib(2), 0);
}

TEST(StringArray, ResizeKeepsTheCommonRange) {
    TStringArray a(3, 3, 2);
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c <= 3; ++c) a.SetString(c, r, std::to_string(c) + "/" + std::to_string(r));
    a.SetNrCols(2);
    a.SetNrRows(4);
    // With a step of 2, four rows allocate exactly 4.
    EXPECT_EQ(a.GetAllocatedRows(), 4);
    EXPECT_EQ(
        Texts(a),
        (std::vector<std::vector<std::string>>{
            {"0/1", "1/1", "2/1"}, {"0/2", "1/2", "2/2"}, {"0/3", "1/3", "2/3"}, {"", "", ""}}));
    // More columns and fewer rows at once: the new columns are empty.
    a.Resize(4, 2);
    EXPECT_EQ(Texts(a), (std::vector<std::vector<std::string>>{{"0/1", "1/1", "2/1", "", ""},
                                                               {"0/2", "1/2", "2/2", "", ""}}));
    a.Resize(4, 3);  // a row that comes back is empty
    EXPECT_TRUE(a.RowEmpty(3));
}

TEST(StringArray, ClearAndFill) {
    TStringArray a(2, 3, 1);
    a.SetString(1, 1, "x");
    a.SetRowAttrib(1, 3);
    a.SetColAttrib(1, 4);
    a.Fill("all");
    for (const auto& row : Texts(a))
        EXPECT_EQ(row, (std::vector<std::string>{"all", "all", "all"}));
    EXPECT_EQ(a.GetRowAttrib(1), 3);  // filling touches only cells
    // Each cell owns its text: overwriting one in place leaves the others.
    a.SetString(2, 2, "one");
    EXPECT_EQ(a.GetString(1, 2), "all");
    EXPECT_EQ(a.GetString(2, 1), "all");

    a.Sort(2, false);
    // After a sort, an empty Fill acts like Clear: texts, attributes and sort order reset, and the
    // heap shrinks to one empty block while the row count stays.
    a.Fill("");
    EXPECT_TRUE(a.ColumnEmpty(0) && a.ColumnEmpty(1) && a.ColumnEmpty(2));
    EXPECT_EQ(a.GetRowAttrib(1), 0);
    EXPECT_EQ(a.GetColAttrib(1), 0);
    EXPECT_EQ(a.GetSortOrder(1), 1);
    EXPECT_EQ(a.GetHeapBlocks(), 1);
    EXPECT_EQ(a.GetHeapBytesUsed(), 0);
    EXPECT_EQ(a.GetNrRows(), 3);
}

TEST(StringArray, InsertAndRemoveRows) {
    TStringArray a(1, 3, 1);
    for (int r = 1; r <= 3; ++r) {
        a.SetString(1, r, std::string(1, static_cast<char>('a' + r - 1)));
        a.SetRowAttrib(r, static_cast<std::uint8_t>(r));
    }
    // InsertRow(2) puts an empty row with attribute 0 before the old row 2.
    a.InsertRow(2);
    a.InsertRow(0);  // ignored outside 1..NrRows
    a.InsertRow(5);
    ASSERT_EQ(a.GetNrRows(), 4);
    EXPECT_EQ(Texts(a),
              (std::vector<std::vector<std::string>>{{"", "a"}, {"", ""}, {"", "b"}, {"", "c"}}));
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(a.GetSortOrder(r), r);  // unsorted stays the identity
        EXPECT_EQ(a.GetRowAttrib(r), std::vector<int>({1, 0, 2, 3})[r - 1]);
    }
    a.RemoveRow(1);
    a.RemoveRow(9);
    EXPECT_EQ(Texts(a), (std::vector<std::vector<std::string>>{{"", ""}, {"", "b"}, {"", "c"}}));
    EXPECT_EQ(a.GetRowAttrib(2), 2);

    // A removed row's texts are not shared with a row that comes later: an
    // in-place overwrite of one cell used to change another.
    a.RemoveRow(3);
    // The row that comes back must be empty and must not share text storage with the removed one.
    a.AddRow();
    EXPECT_TRUE(a.RowEmpty(3));
    a.SetString(1, 3, "z");
    EXPECT_EQ(a.GetString(1, 2), "b");

    TStringArray one(2, 1, 1);
    one.SetString(2, 1, "only");
    one.SetRowAttrib(1, 5);
    one.RemoveRow(1);  // an array keeps one row: it is emptied
    EXPECT_EQ(one.GetNrRows(), 1);
    EXPECT_TRUE(one.RowEmpty(1));
    EXPECT_EQ(one.GetRowAttrib(1), 0);
}

TEST(StringArray, AppendingRowsOneAtATime) {
    // Linear: 100,000 AddRow calls with a step of 1 would take minutes if
    // every call copied the table.
    TStringArray a(4, 1, 1);
    for (int r = 2; r <= 100000; ++r) {
        // Each AddRow returns the new row count.
        ASSERT_EQ(a.AddRow(), r);
        a.SetString(r % 5, r, "r");
    }
    // With a step of 1, the allocation equals the row count.
    EXPECT_EQ(a.GetAllocatedRows(), 100000);
    EXPECT_EQ(a.GetString(0, 100000), "r");
    EXPECT_EQ(a.GetString(4, 99999), "r");
}

TEST(StringArray, OnChangeAfterEveryModification) {
    TStringArray a(2, 2, 1);
    int changes = 0;
    a.OnChange = [&](kro::platform::TObject*) { ++changes; };
    // The operations run in order on one array, so each starts from the state the previous one
    // left, and each must fire OnChange exactly once.
    const std::vector<std::pair<const char*, void (*)(TStringArray&)>> ops = {
        {"SetString", [](TStringArray& x) { x.SetString(1, 1, "b"); }},
        {"Resize", [](TStringArray& x) { x.Resize(2, 3); }},
        {"AddRow", [](TStringArray& x) { x.AddRow(); }},
        {"InsertRow", [](TStringArray& x) { x.InsertRow(1); }},
        {"RemoveRow", [](TStringArray& x) { x.RemoveRow(1); }},
        {"Sort", [](TStringArray& x) { x.Sort(1, true); }},
        {"UnSort", [](TStringArray& x) { x.UnSort(); }},
        {"Fill", [](TStringArray& x) { x.Fill("f"); }},
        {"Clear", [](TStringArray& x) { x.Clear(); }},
    };
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        changes = 0;
        op(a);
        EXPECT_EQ(changes, 1);
    }
    changes = 0;
    // Changing the allocation step and collecting garbage change no content, so neither fires
    // OnChange.
    a.SetAllocRowsBy(5);
    a.GarbageCollection();
    EXPECT_EQ(changes, 0);
}

TEST(StringHeap, RefusesToGrowPastItsBound) {
    // The block number has 16 bits: a heap of 65,535 blocks refuses more
    // instead of handing out a reference to another text. The same bound,
    // made small.
    StringHeap heap(2);
    std::vector<std::uint32_t> refs;
    const std::string text(200, 'h');
    // 2 × (32767 / 201) = 326 texts of 200 characters plus a length byte fill exactly the two
    // allowed blocks.
    for (int i = 0; i < 2 * (32767 / 201); ++i) refs.push_back(heap.Store(text));
    EXPECT_EQ(heap.Blocks(), 2);
    // The refused Store throws std::bad_alloc and adds no block, and every earlier reference still
    // reads its text.
    EXPECT_THROW(heap.Store(text), std::bad_alloc);
    EXPECT_EQ(heap.Blocks(), 2);
    // The upper 16 bits of a reference hold the block number, counted from 1.
    EXPECT_EQ(refs.back() >> 16, 2u);
    for (const std::uint32_t r : refs) EXPECT_EQ(heap.Get(r), text);
    StringHeap big;
    // A fresh heap's first text gets block 1 in the upper half and 1 in the lower half.
    EXPECT_EQ(big.Store("x"), (1u << 16) | 1u);
    static_assert(StringHeap::kMaxBlocks == 0xFFFF);
}
