// TStringArray: sorting the rows and searching the cells.
#include <algorithm>
#include <array>
#include <new>
#include <numeric>

#include "kro/datastruct/DStructStringArray.h"
#include "kro/runtime/CaseFold.h"

namespace kro::DStruct {

namespace {

// Windows-1252 lower case by table: sorting a million rows compares some
// twenty million pairs.
constexpr std::array<std::uint8_t, 256> kLower = [] {
    // Built at compile time from Win1252Lower, so fold costs one table lookup.
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(kro::platform::Win1252Lower(static_cast<char>(c)));
    return t;
}();

std::uint8_t fold(char c, bool matchCase) {
    const auto u = static_cast<std::uint8_t>(c);
    return matchCase ? u : kLower[u];
}

// <0, 0, >0 as a is before, equal to or after b, comparing bytes (unsigned),
// lower-cased unless matchCase; a prefix comes first.
int compareTexts(std::string_view a, std::string_view b, bool matchCase) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Each byte is compared unsigned, so the difference ranges from -255 to 255 and only its
        // sign counts.
        const int d = fold(a[i], matchCase) - fold(b[i], matchCase);
        if (d != 0) return d;
    }
    // The shorter of two texts that agree up to its length comes first: "ab" before "abc".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool contains(std::string_view hay, std::string_view needle, bool matchCase) {
    if (needle.size() > hay.size()) return false;
    // A plain scan from each start at which the needle still fits.
    for (std::size_t start = 0; start + needle.size() <= hay.size(); ++start) {
        std::size_t i = 0;
        while (i < needle.size() && fold(hay[start + i], matchCase) == fold(needle[i], matchCase))
            ++i;
        if (i == needle.size()) return true;
    }
    return false;
}

// Orders a pair of bounds after clamping each into lo..hi.
void clampBounds(std::int32_t& a, std::int32_t& b, std::int32_t lo, std::int32_t hi) {
    a = std::clamp(a, lo, hi);
    b = std::clamp(b, lo, hi);
    if (a > b) std::swap(a, b);
}

}  // namespace

void TStringArray::Sort(std::int32_t Col, bool Ascending) {
    // Column 0 can be sorted; with fewer than 2 rows there is nothing to reorder.
    if (Col < 0 || Col > nrCols_ || nrRows_ < 2) return;
    // The texts are looked up once; the sort then moves small keys.
    struct Key {
        std::string_view text;
        std::int32_t phys;
    };
    std::vector<Key> keys;
    try {
        keys.reserve(static_cast<std::size_t>(nrRows_));
    } catch (const std::bad_alloc&) {
        throw EKRODStructError("TStringArray: failed to initialize string array (out of memory)");
    }
    // Keys are taken in the current logical order, so the stable sort keeps that order among equal
    // texts.
    for (const std::int32_t p : order_) keys.push_back({text(cells_[at(p, Col)]), p});
    // Stable, so equal texts keep their current order and sorting by one
    // column after another orders by the last, then the earlier ones.
    if (Ascending)
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            // Sorting always ignores case.
            return compareTexts(a.text, b.text, false) < 0;
        });
    else
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            // Descending uses the reversed test rather than a reversed result, so equal texts
            // still keep their order.
            return compareTexts(a.text, b.text, false) > 0;
        });
    // Only order_ is rewritten; cells and row attributes stay where they are physically.
    for (std::size_t i = 0; i < keys.size(); ++i) order_[i] = keys[i].phys;
    Changed();
}

void TStringArray::UnSort() {
    std::iota(order_.begin(), order_.end(), 0);
    Changed();
}

std::int32_t TStringArray::GetSortOrder(std::int32_t Row) const {
    if (Row < 1 || Row > nrRows_) return -1;
    // Gives the 1-based physical row behind logical row Row.
    return phys(Row) + 1;
}

bool TStringArray::FindCell(std::string_view S, bool MatchCase, std::int32_t ColLow,
                            std::int32_t ColHigh, std::int32_t RowLow, std::int32_t RowHigh,
                            std::int32_t& Col, std::int32_t& Row) const {
    if (S.empty()) return false;
    // One column bound of -1 already means all columns (0 included), while rows need both bounds
    // at -1.
    if (ColLow == -1 || ColHigh == -1) {
        ColLow = 0;
        ColHigh = nrCols_;
    }
    if (RowLow == -1 && RowHigh == -1) {
        RowLow = 1;
        RowHigh = nrRows_;
    }
    clampBounds(ColLow, ColHigh, 0, nrCols_);
    clampBounds(RowLow, RowHigh, 1, nrRows_);
    // The search goes down each column before moving to the next, so a hit in a lower column
    // number wins over one in an earlier row.
    for (std::int32_t c = ColLow; c <= ColHigh; ++c)
        for (std::int32_t r = RowLow; r <= RowHigh; ++r)
            if (contains(cellText(c, r), S, MatchCase)) {
                Col = c;
                Row = r;
                return true;
            }
    return false;
}

bool TStringArray::FindCellInSortedColumn(std::string_view S, bool MatchCase, std::int32_t Col,
                                          std::int32_t RowLow, std::int32_t RowHigh, bool Ascending,
                                          std::int32_t& Row) const {
    // A column out of range is clamped, not refused.
    Col = std::clamp(Col, 0, nrCols_);
    if (RowLow == -1 && RowHigh == -1) {
        RowLow = 1;
        RowHigh = nrRows_;
    }
    clampBounds(RowLow, RowHigh, 1, nrRows_);
    std::int32_t lo = RowLow, hi = RowHigh;
    const auto middle = [&] {
        // The sum is taken in 64 bits, so lo + hi past INT32_MAX cannot overflow.
        return static_cast<std::int32_t>((static_cast<std::int64_t>(lo) + hi) / 2);
    };
    bool found = false;
    Row = middle();
    // A miss moves lo past Row or hi down to Row, so the range shrinks on every turn until lo
    // equals hi.
    while (!found && lo != hi) {
        Row = middle();
        const int c = compareTexts(S, cellText(Col, Row), MatchCase);
        if (c == 0)
            found = true;
        else if (Ascending ? c > 0 : c < 0)
            lo = Row + 1;
        else
            hi = Row;
    }
    if (!found) {
        // With texts a, c, e, g in rows 1..4 and S "d": Row 2 gives lo 3, Row 3 gives hi 3, so Row
        // ends as 3, the first row not before S, and found is false.
        Row = lo;
        found = compareTexts(S, cellText(Col, Row), MatchCase) == 0;
    }
    return found;
}

}  // namespace kro::DStruct
