#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kro/datastruct/DStructStringArray.h"

using kro::DStruct::TStringArray;

namespace {

// One row per text in column 1 (and Col2 in column 2 if given), unsorted.
void Load(TStringArray& a, const std::vector<std::string>& col1,
          const std::vector<std::string>& col2 = {}) {
    a.UnSort();
    a.Resize(2, static_cast<int>(col1.size()));
    for (std::size_t i = 0; i < col1.size(); ++i) {
        a.SetString(1, static_cast<int>(i) + 1, col1[i]);
        if (i < col2.size()) a.SetString(2, static_cast<int>(i) + 1, col2[i]);
    }
}

std::vector<std::string> Column(const TStringArray& a, int col) {
    std::vector<std::string> v;
    for (int r = 1; r <= a.GetNrRows(); ++r) v.push_back(a.GetString(col, r));
    return v;
}

std::vector<int> Order(const TStringArray& a) {
    std::vector<int> v;
    for (int r = 1; r <= a.GetNrRows(); ++r) v.push_back(a.GetSortOrder(r));
    return v;
}

using Texts = std::vector<std::string>;

}  // namespace

TEST(StringArraySort, IgnoresCaseAndUnSorts) {
    TStringArray a(2, 1, 1);
    Load(a, {"b", "A", "c"});
    a.SetRowAttrib(1, 11);
    a.Sort(1, true);
    EXPECT_EQ(Column(a, 1), (Texts{"A", "b", "c"}));
    EXPECT_EQ(Order(a), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(a.GetRowAttrib(2), 11);  // the attribute goes with its row
    a.Sort(1, false);
    EXPECT_EQ(Column(a, 1), (Texts{"c", "b", "A"}));
    a.UnSort();
    EXPECT_EQ(Column(a, 1), (Texts{"b", "A", "c"}));
    EXPECT_EQ(Order(a), (std::vector<int>{1, 2, 3}));
    for (int r : {0, 4}) EXPECT_EQ(a.GetSortOrder(r), -1);

    // Windows-1252 letters fold too; bytes compare unsigned, a prefix first.
    Load(a, {"\xC9t\xE9", "\xE9T\xC9z", "\xE9", "zz", "", "Z"});
    a.Sort(1, true);
    EXPECT_EQ(Column(a, 1), (Texts{"", "Z", "zz", "\xE9", "\xC9t\xE9", "\xE9T\xC9z"}));
}

TEST(StringArraySort, IsStable) {
    TStringArray a(2, 1, 1);
    Load(a, {"x", "B", "a", "b", "A", "x"}, {"1", "2", "3", "4", "5", "6"});
    a.Sort(1, true);
    EXPECT_EQ(Column(a, 2), (Texts{"3", "5", "2", "4", "1", "6"}));
    a.Sort(1, true);  // sorting again changes nothing
    EXPECT_EQ(Column(a, 2), (Texts{"3", "5", "2", "4", "1", "6"}));
    a.Sort(1, false);  // equal texts keep their order also descending
    EXPECT_EQ(Column(a, 2), (Texts{"1", "6", "2", "4", "3", "5"}));

    // By column 2, then column 1: ordered by 1, ties by 2.
    Load(a, {"b", "a", "b", "a"}, {"2", "2", "1", "1"});
    a.Sort(2, true);
    a.Sort(1, true);
    EXPECT_EQ(Column(a, 2), (Texts{"1", "2", "1", "2"}));
    EXPECT_EQ(Order(a), (std::vector<int>{4, 2, 3, 1}));

    // Out of range or a single row: nothing happens.
    a.UnSort();
    for (int col : {-1, 3}) a.Sort(col, false);
    EXPECT_EQ(Order(a), (std::vector<int>{1, 2, 3, 4}));
}

TEST(StringArraySort, RowsMovedInASortedArray) {
    TStringArray a(2, 1, 1);
    Load(a, {"d", "b", "c", "a"});
    a.Sort(1, true);  // a b c d at physical 4 2 3 1
    a.InsertRow(2);   // before b
    a.SetString(1, 2, "new");
    EXPECT_EQ(Column(a, 1), (Texts{"a", "new", "b", "c", "d"}));
    a.RemoveRow(4);  // c
    EXPECT_EQ(Column(a, 1), (Texts{"a", "new", "b", "d"}));
    std::vector<int> order = Order(a);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));  // still a permutation
    a.UnSort();
    EXPECT_EQ(Column(a, 1), (Texts{"d", "new", "b", "a"}));

    // Shrinking a sorted array keeps the order of the rows that remain
    // (an entry for a vanished row used to stay behind).
    Load(a, {"d", "b", "c", "a"});
    a.Sort(1, true);
    a.SetNrRows(3);
    EXPECT_EQ(Column(a, 1), (Texts{"b", "c", "d"}));
    a.SetNrRows(4);
    EXPECT_EQ(Column(a, 1), (Texts{"b", "c", "d", ""}));
}

TEST(StringArrayFind, FindCellBounds) {
    // Column 0 | 1 | 2, logical rows 1..3.
    TStringArray a(2, 3, 1);
    const char* cells[3][3] = {{"", "alpha", "Bank"}, {"an", "beta", ""}, {"", "", "banana"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) a.SetString(c, r + 1, cells[r][c]);
    struct Case {
        const char* s;
        bool matchCase;
        int colLow, colHigh, rowLow, rowHigh;
        bool found;
        int col, row;
    };
    const Case cases[] = {
        {"an", false, -1, -1, -1, -1, true, 0, 2},  // column 0 first
        {"an", false, 1, 2, -1, -1, true, 2, 1},    // Bank before banana
        {"an", false, 2, 1, -1, -1, true, 2, 1},    // reversed bounds
        {"AN", true, -1, -1, -1, -1, false, 0, 0},  // case matters
        {"Ba", true, -1, 1, -1, -1, true, 2, 1},    // one -1: all columns
        {"ba", true, 1, 2, 2, 9, true, 2, 3},       // rows clamped to 2..3
        {"ba", true, 1, 2, 2, -1, false, 0, 0},     // one -1 row bound is clamped: rows 1..2
        {"ph", false, 5, 9, 1, 1, false, 0, 0},     // columns clamped to 2
        {"et", false, -7, 1, 0, 0, false, 0, 0},    // row 1 only
        {"et", false, -7, 1, 0, 2, true, 1, 2},
        {"", false, -1, -1, -1, -1, false, 0, 0},  // an empty text finds nothing
        {"alphabet", false, -1, -1, -1, -1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s << " " << c.colLow << ".." << c.colHigh << " "
                                        << c.rowLow << ".." << c.rowHigh);
        int col = 0, row = 0;
        EXPECT_EQ(a.FindCell(c.s, c.matchCase, c.colLow, c.colHigh, c.rowLow, c.rowHigh, col, row),
                  c.found);
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(row, c.row);
    }
}

TEST(StringArrayFind, FindCellInSortedColumn) {
    TStringArray a(2, 1, 1);
    Load(a, {"pear", "Apple", "fig", "kiwi", "Date", "plum", "lime"});
    a.Sort(1, true);  // Apple Date fig kiwi lime pear plum
    struct Case {
        const char* s;
        bool matchCase;
        int col, rowLow, rowHigh;
        bool ascending, found;
        int row;
    };
    const Case cases[] = {
        {"apple", false, 1, -1, -1, true, true, 1},
        {"plum", false, 1, -1, -1, true, true, 7},
        {"KIWI", false, 1, -1, -1, true, true, 4},
        {"kiwi", false, 1, 5, 7, true, false, 5},    // outside the range: last probe
        {"kiwi", false, 1, 7, 5, true, false, 5},    // reversed
        {"kiwi", false, 1, 0, 99, true, true, 4},    // clamped to 1..7
        {"kiwi", false, 9, -1, -1, true, false, 7},  // column clamped to 2, which is empty
        {"date", true, 1, -1, -1, true, false, 3},   // case matters: d comes after D
        {"Date", true, 1, -1, -1, true, true, 2},
        {"grape", false, 1, -1, -1, true, false, 4},
        {"zebra", false, 1, -1, -1, true, false, 7},
        {"", false, -3, -1, -1, true, true, 4},  // column 0 is empty: the first probe
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.s << " col " << c.col << " rows " << c.rowLow << ".." << c.rowHigh);
        int row = 0;
        EXPECT_EQ(a.FindCellInSortedColumn(c.s, c.matchCase, c.col, c.rowLow, c.rowHigh,
                                           c.ascending, row),
                  c.found);
        EXPECT_EQ(row, c.row);
    }
    a.Sort(1, false);  // plum pear lime kiwi fig Date Apple
    int row = 0;
    EXPECT_TRUE(a.FindCellInSortedColumn("fig", false, 1, -1, -1, false, row));
    EXPECT_EQ(row, 5);
    EXPECT_FALSE(a.FindCellInSortedColumn("fig", false, 1, -1, -1, true, row));
}
