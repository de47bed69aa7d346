// TStringArray against a plain model: random sequences of every change,
// with the whole table compared after each step. The model keeps logical
// rows with their physical place, so inserting, removing and resizing a
// sorted array are checked as well as the texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "kro/datastruct/DStructStringArray.h"
#include "kro/runtime/CaseFold.h"

using kro::DStruct::EKRODStructError;
using kro::DStruct::TStringArray;

namespace {

// One logical row of the model; Model::rows keeps rows in logical (possibly sorted) order.
struct ModelRow {
    std::vector<std::string> cells;  // columns 0..cols
    std::uint8_t attrib = 0;
    // phys + 1 is what GetSortOrder must return for this row's logical position.
    int phys = 0;  // 0-based physical row
};

struct Model {
    int cols = 0;
    std::vector<ModelRow> rows;
    // Index 0 is unused: column 0 has no attribute, so SetColAttrib on it is not mirrored.
    std::vector<std::uint8_t> colAttrib;  // 1..cols

    int nrRows() const { return static_cast<int>(rows.size()); }
    // A blank row of cols + 1 empty texts with attribute 0 at the given physical place.
    ModelRow emptyRow(int phys) const {
        return {std::vector<std::string>(static_cast<std::size_t>(cols) + 1), 0, phys};
    }
};

// Sort key matching the array: each byte is folded by Win1252Lower, and std::string then compares
// bytes as unsigned char, which orders bytes above 0x7F the way the array does.
std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = kro::platform::Win1252Lower(c);
    return out;
}

class Runner {
public:
    explicit Runner(unsigned seed) : rng_(seed) {}

    void Run(int steps) {
        // The step includes 0 and a negative value, which the array counts as 1. The table starts
        // with 0 to 4 columns and 1 to 6 rows, all empty and unsorted.
        const int allocBy = pick({-2, 0, 1, 3, 10});
        const int cols = uniform(0, 4), rows = uniform(1, 6);
        TStringArray a(cols, rows, allocBy);
        m_.cols = cols;
        m_.colAttrib.assign(static_cast<std::size_t>(cols) + 1, 0);
        for (int p = 0; p < rows; ++p) m_.rows.push_back(m_.emptyRow(p));
        for (int step = 0; step < steps; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            Apply(a, uniform(0, 99));
            Check(a);
            // Stops at the first failing step, so the trace points there instead of at later
            // fallout.
            if (testing::Test::HasFailure()) return;
        }
    }

private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    int pick(std::initializer_list<int> v) {
        return v.begin()[uniform(0, static_cast<int>(v.size()) - 1)];
    }
    bool valid(int c, int r) const { return c >= 0 && c <= m_.cols && r >= 1 && r <= m_.nrRows(); }

    // Short texts from a few letters in both cases (ties and folding), now
    // and then a long one past the 255 limit.
    std::string text() {
        static const char letters[] = {'a', 'A', 'b', 'B', '\xE9', '\xC9', 'z', ' '};
        // About one text in 21 is 200 to 300 characters long, to hit the 255-character cut.
        const int n = uniform(0, 20) == 0 ? uniform(200, 300) : uniform(0, 5);
        std::string s;
        for (int i = 0; i < n; ++i) s += letters[uniform(0, 7)];
        return s;
    }

    void Apply(TStringArray& a, int what) {
        const int n = m_.nrRows();
        // col and row reach one past each end, so ignored out-of-range calls are also exercised;
        // the model changes only for valid ones.
        const int col = uniform(-1, m_.cols + 1), row = uniform(0, n + 1);
        if (what < 45) {  // SetString
            const std::string s = text();
            a.SetString(col, row, s);
            if (valid(col, row)) m_.rows[row - 1].cells[col] = s.substr(0, 255);
        } else if (what < 55) {  // InsertRow
            a.InsertRow(row);
            // The new row takes the physical place of the row it is inserted before, and every row
            // at or above that place moves up by one.
            if (row < 1 || row > n) return;
            const int p = m_.rows[row - 1].phys;
            for (ModelRow& r : m_.rows)
                if (r.phys >= p) ++r.phys;
            m_.rows.insert(m_.rows.begin() + (row - 1), m_.emptyRow(p));
        } else if (what < 65) {  // RemoveRow
            a.RemoveRow(row);
            if (row < 1 || row > n) return;
            // The array never drops its last row; removing it empties the row and its attribute
            // instead.
            if (n == 1) {
                m_.rows[0] = m_.emptyRow(0);
                return;
            }
            const int p = m_.rows[row - 1].phys;
            m_.rows.erase(m_.rows.begin() + (row - 1));
            // Physical places above the removed one close the gap.
            for (ModelRow& r : m_.rows)
                if (r.phys > p) --r.phys;
        } else if (what < 72) {  // Resize, AddRow
            // what == 71 is AddRow, which is checked as a resize to one more row of the same
            // width. Other values try random sizes, including invalid ones, which must throw and
            // leave both sides unchanged.
            const int cols = what == 71 ? m_.cols : uniform(-1, 5);
            const int rows = what == 71 ? n + 1 : uniform(0, 12);
            if (what == 71)
                EXPECT_EQ(a.AddRow(), n + 1);
            else if (cols < 0 || rows < 1) {
                EXPECT_THROW(a.Resize(cols, rows), EKRODStructError);
                return;
            } else
                a.Resize(cols, rows);
            // A resize keeps the physical rows below the new count in their current logical order,
            // and appends new rows with the next physical places.
            std::erase_if(m_.rows, [&](const ModelRow& r) { return r.phys >= rows; });
            for (int p = n; p < rows; ++p) m_.rows.push_back(m_.emptyRow(p));
            for (ModelRow& r : m_.rows) r.cells.resize(static_cast<std::size_t>(cols) + 1);
            m_.cols = cols;
            m_.colAttrib.resize(static_cast<std::size_t>(cols) + 1, 0);
        } else if (what < 80) {  // Sort
            const bool ascending = uniform(0, 1) == 1;
            a.Sort(col, ascending);
            if (col < 0 || col > m_.cols) return;
            // stable_sort, because the array's sort is stable: equal keys keep their current
            // order, also when descending.
            std::stable_sort(
                m_.rows.begin(), m_.rows.end(), [&](const ModelRow& x, const ModelRow& y) {
                    const std::string kx = Lower(x.cells[col]), ky = Lower(y.cells[col]);
                    return ascending ? kx < ky : ky < kx;
                });
        } else if (what < 83) {  // UnSort
            a.UnSort();
            std::sort(m_.rows.begin(), m_.rows.end(),
                      [](const ModelRow& x, const ModelRow& y) { return x.phys < y.phys; });
        } else if (what < 89) {  // GarbageCollection
            // Garbage collection must not change anything visible, so the model is left as it is.
            a.GarbageCollection();
        } else if (what < 94) {  // attributes
            const auto b = static_cast<std::uint8_t>(uniform(1, 255));
            a.SetRowAttrib(row, b);
            // Row attributes apply to rows 1..n and column attributes to columns 1..cols; the
            // array ignores other values.
            if (row >= 1 && row <= n) m_.rows[row - 1].attrib = b;
            a.SetColAttrib(col, b);
            if (col >= 1 && col <= m_.cols) m_.colAttrib[col] = b;
        } else if (what < 97) {  // Fill
            const std::string s = text();
            a.Fill(s);
            // Filling with an empty text acts like Clear: it also resets attributes and the sort
            // order.
            if (s.empty()) {
                Clear();
            } else {
                for (ModelRow& r : m_.rows)
                    for (std::string& c : r.cells) c = s.substr(0, 255);
            }
        } else {
            a.Clear();
            Clear();
        }
    }

    // Mirrors Clear: rows go back to physical order, every text and row attribute is emptied and
    // column attributes reset, while the row count stays.
    void Clear() {
        std::sort(m_.rows.begin(), m_.rows.end(),
                  [](const ModelRow& x, const ModelRow& y) { return x.phys < y.phys; });
        for (ModelRow& r : m_.rows) r = m_.emptyRow(r.phys);
        std::fill(m_.colAttrib.begin(), m_.colAttrib.end(), 0);
    }

    void Check(const TStringArray& a) {
        ASSERT_EQ(a.GetNrCols(), m_.cols);
        ASSERT_EQ(a.GetNrRows(), m_.nrRows());
        for (int r = 1; r <= m_.nrRows(); ++r) {
            const ModelRow& mr = m_.rows[r - 1];
            EXPECT_EQ(a.GetSortOrder(r), mr.phys + 1) << "row " << r;
            EXPECT_EQ(a.GetRowAttrib(r), mr.attrib) << "row " << r;
            bool empty = true;
            for (int c = 0; c <= m_.cols; ++c) {
                EXPECT_EQ(a.GetString(c, r), mr.cells[c]) << "cell " << c << "," << r;
                empty = empty && mr.cells[c].empty();
            }
            EXPECT_EQ(a.RowEmpty(r), empty) << "row " << r;
        }
        for (int c = 1; c <= m_.cols; ++c) EXPECT_EQ(a.GetColAttrib(c), m_.colAttrib[c]);
        // ColumnEmpty is checked for one random column, and this draw also advances the random
        // sequence.
        const int c = uniform(0, m_.cols);
        EXPECT_EQ(a.ColumnEmpty(c),
                  std::all_of(m_.rows.begin(), m_.rows.end(),
                              [&](const ModelRow& r) { return r.cells[c].empty(); }));
    }

    std::mt19937 rng_;
    Model m_;
};

}  // namespace

TEST(StringArrayModel, RandomChangesMatchThePlainModel) {
    // Twelve seeds of 1500 steps each; the first failing seed ends the test.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Runner(seed).Run(1500);
        if (HasFailure()) return;
    }
}
