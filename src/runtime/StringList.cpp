/*
 * Keeps an ordered list of strings, each paired with a TObject pointer that travels with its
 * string. When Sorted is on, AddObject places strings by binary search and Duplicates decides what
 * happens to equal strings. Position-based edits such as Insert, Exchange and Move are refused on
 * a sorted list. Every comparison goes through Compare, which honours CaseSensitive. Each change
 * is bracketed by Changing and Changed, which fire OnChanging and OnChange; BeginUpdate and
 * EndUpdate batch them so a run of changes reports once. The line, delimited and name=value text
 * forms and the stream and file methods all build on these list operations.
 */
#include "kro/runtime/StringList.h"

#include <algorithm>

#include "kro/runtime/CaseFold.h"

namespace kro::platform {

namespace {

[[noreturn]] void IndexError(std::int32_t i) {
    throw EStringListError("List index out of bounds (" + std::to_string(i) + ")");
}
[[noreturn]] void SortedError() {
    throw EStringListError("Operation not allowed on sorted list");
}

}  // namespace

// CopyFrom takes the items and settings but not the event handlers or the update state, and
// construction fires no notifications.
TStringList::TStringList(const TStringList& Other) : TPersistent(Other) {
    CopyFrom(Other);
}

TStringList& TStringList::operator=(const TStringList& Other) {
    if (this == &Other) return *this;
    // Unlike copy construction, assignment reports the change to this list's listeners.
    Changing();
    CopyFrom(Other);
    Changed();
    return *this;
}

void TStringList::CopyFrom(const TStringList& Other) {
    items_ = Other.items_;
    sorted_ = Other.sorted_;
    caseSensitive_ = Other.caseSensitive_;
    duplicates_ = Other.duplicates_;
    Delimiter = Other.Delimiter;
    QuoteChar = Other.QuoteChar;
}

// Copies only the items: this list keeps its own Sorted, CaseSensitive, Duplicates, Delimiter and
// QuoteChar, and re-sorts the copy if it is sorted. Sources of other types go to the base class.
void TStringList::Assign(const TPersistent& Source) {
    if (auto* other = dynamic_cast<const TStringList*>(&Source)) {
        if (other == this) return;
        Changing();
        items_ = other->items_;
        if (sorted_) SortItems();
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

// Compares bytes as unsigned values, folding each one first when case is ignored. A prefix sorts
// first, so "ab" comes before "abc". Without case sensitivity "abc" comes before "ABD" because 'C'
// < 'D'.
int TStringList::Compare(const std::string& a, const std::string& b) const {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Without case sensitivity by the Windows-1252 fold, so that "müller"
        // and "MÜLLER" are the same name.
        const char ca = caseSensitive_ ? a[i] : Win1252Upper(a[i]);
        const char cb = caseSensitive_ ? b[i] : Win1252Upper(b[i]);
        const auto x = static_cast<unsigned char>(ca), y = static_cast<unsigned char>(cb);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

void TStringList::CheckIndex(std::int32_t Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
}

const std::string& TStringList::Strings(std::int32_t Index) const {
    CheckIndex(Index);
    return items_[static_cast<std::size_t>(Index)].s;
}

TObject* TStringList::Objects(std::int32_t Index) const {
    CheckIndex(Index);
    return items_[static_cast<std::size_t>(Index)].obj;
}

void TStringList::SetObjects(std::int32_t Index, TObject* AObject) {
    CheckIndex(Index);
    Changing();
    items_[static_cast<std::size_t>(Index)].obj = AObject;
    Changed();
}

void TStringList::SetStrings(std::int32_t Index, const std::string& S) {
    CheckIndex(Index);
    // In a sorted list the new string may belong elsewhere, so the item is removed and re-added
    // with its object. The batch lets listeners see one OnChange. The item's new index can differ
    // from Index.
    if (sorted_) {
        TObject* obj = items_[static_cast<std::size_t>(Index)].obj;
        BeginUpdate();
        Delete(Index);
        AddObject(S, obj);
        EndUpdate();
        return;
    }
    Changing();
    items_[static_cast<std::size_t>(Index)].s = S;
    Changed();
}

void TStringList::InsertItem(std::int32_t Index, const std::string& S, TObject* AObject) {
    // No bounds check here; callers validate Index first.
    Changing();
    items_.insert(items_.begin() + Index, Item{S, AObject});
    Changed();
}

std::int32_t TStringList::Add(const std::string& S) {
    return AddObject(S, nullptr);
}

std::int32_t TStringList::AddObject(const std::string& S, TObject* AObject) {
    std::int32_t index = Count();
    // An unsorted list always appends. In a sorted list Find yields the insertion point, or the
    // first equal item when the string is present.
    if (sorted_) {
        if (Find(S, index)) {
            // dupIgnore returns the existing item's index and adds nothing.
            if (duplicates_ == dupIgnore) return index;
            if (duplicates_ == dupError)
                throw EStringListError("String list does not allow duplicates");
            // dupAccept: after the equal run, so equal strings keep their
            // order of arrival.
            while (index < Count() && Compare(items_[static_cast<std::size_t>(index)].s, S) == 0)
                ++index;
        }
    }
    // dupAccept example: adding "b" to [a, b, b, c] finds index 1, walks past both b's and inserts
    // at 3.
    InsertItem(index, S, AObject);
    return index;
}

void TStringList::AddStrings(const TStringList& Strings) {
    std::vector<Item> copy = Strings.items_;  // Strings may be *this
    BeginUpdate();
    for (const Item& it : copy) AddObject(it.s, it.obj);
    EndUpdate();
}

void TStringList::Insert(std::int32_t Index, const std::string& S) {
    InsertObject(Index, S, nullptr);
}

void TStringList::InsertObject(std::int32_t Index, const std::string& S, TObject* AObject) {
    // Inserting at a chosen position would break a sorted list's order. Index may equal Count,
    // which appends.
    if (sorted_) SortedError();
    if (Index < 0 || Index > Count()) IndexError(Index);
    InsertItem(Index, S, AObject);
}

void TStringList::Delete(std::int32_t Index) {
    CheckIndex(Index);
    Changing();
    items_.erase(items_.begin() + Index);
    Changed();
}

void TStringList::Clear() {
    if (items_.empty()) return;
    Changing();
    items_.clear();
    Changed();
}

void TStringList::Exchange(std::int32_t Index1, std::int32_t Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    // Indices are checked before the sorted test, so a bad index reports an index error even on a
    // sorted list.
    if (sorted_) SortedError();
    Changing();
    std::swap(items_[static_cast<std::size_t>(Index1)], items_[static_cast<std::size_t>(Index2)]);
    Changed();
}

void TStringList::Move(std::int32_t CurIndex, std::int32_t NewIndex) {
    if (CurIndex == NewIndex) return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    if (sorted_) SortedError();
    Changing();
    // NewIndex is the item's final position: Move(0, 2) on [a, b, c] removes a and gives [b, c,
    // a].
    Item it = std::move(items_[static_cast<std::size_t>(CurIndex)]);
    items_.erase(items_.begin() + CurIndex);
    items_.insert(items_.begin() + NewIndex, std::move(it));
    Changed();
}

std::int32_t TStringList::IndexOf(const std::string& S) const {
    // A sorted list uses binary search and returns the first of an equal run; otherwise a linear
    // scan uses the same Compare.
    if (sorted_) {
        std::int32_t i = 0;
        return Find(S, i) ? i : -1;
    }
    for (std::int32_t i = 0; i < Count(); ++i)
        if (Compare(items_[static_cast<std::size_t>(i)].s, S) == 0) return i;
    return -1;
}

std::int32_t TStringList::IndexOfObject(const TObject* AObject) const {
    // Matches by pointer identity, so a null argument finds the first item stored without an
    // object.
    for (std::int32_t i = 0; i < Count(); ++i)
        if (items_[static_cast<std::size_t>(i)].obj == AObject) return i;
    return -1;
}

bool TStringList::Find(const std::string& S, std::int32_t& Index) const {
    if (!sorted_) {
        Index = IndexOf(S);
        if (Index >= 0) return true;
        // When missing, Index becomes Count, the append position AddObject uses for unsorted
        // lists.
        Index = Count();
        return false;
    }
    // First element not less than S: with duplicates, the first of the run.
    auto it = std::lower_bound(
        items_.begin(), items_.end(), S,
        [this](const Item& a, const std::string& b) { return Compare(a.s, b) < 0; });
    // lower_bound relies on the items being ordered by this same Compare, which a sorted list
    // keeps.
    Index = static_cast<std::int32_t>(it - items_.begin());
    return it != items_.end() && Compare(it->s, S) == 0;
}

void TStringList::SortItems() {
    // The stable sort keeps equal strings in their relative order.
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const Item& a, const Item& b) { return Compare(a.s, b.s) < 0; });
}

void TStringList::Sort() {
    Changing();
    SortItems();
    Changed();
}

void TStringList::SetSorted(bool Value) {
    if (Value == sorted_) return;
    // Sorts before setting the flag; turning Sorted off keeps the current order.
    if (Value) Sort();
    sorted_ = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (Value == caseSensitive_) return;
    caseSensitive_ = Value;
    // The case rule changes the order, so a sorted list is sorted again under the new rule.
    if (sorted_) Sort();
}

void TStringList::CustomSort(
    const std::function<int(const TStringList&, std::int32_t, std::int32_t)>& Compare) {
    // Refused on a sorted list because a custom order would break the binary search.
    if (sorted_) SortedError();
    // The comparison sees indices into the list as it stands, so sort a
    // permutation and apply it afterwards.
    std::vector<std::int32_t> order(items_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int32_t>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::int32_t a, std::int32_t b) { return Compare(*this, a, b) < 0; });
    std::vector<Item> sortedItems;
    sortedItems.reserve(items_.size());
    for (std::int32_t i : order) sortedItems.push_back(items_[static_cast<std::size_t>(i)]);
    // OnChanging fires only here, after every comparison has run against the unchanged list.
    Changing();
    items_ = std::move(sortedItems);
    Changed();
}

// --- text forms -------------------------------------------------------------

std::string TStringList::Text() const {
    // Each item is followed by CRLF, the last one too; an empty list gives an empty string.
    std::string t;
    for (const Item& it : items_) {
        t += it.s;
        t += "\r\n";
    }
    return t;
}

void TStringList::SetText(const std::string& Value) {
    // Clear and the Adds share one batch, so listeners get one OnChange. Add follows Sorted and
    // Duplicates, so the result can differ from the text's line order.
    BeginUpdate();
    Clear();
    std::size_t i = 0, n = Value.size();
    while (i < n) {
        std::size_t j = i;
        while (j < n && Value[j] != '\r' && Value[j] != '\n') ++j;
        Add(Value.substr(i, j - i));
        // A line ends at "\r", "\n" or "\r\n". A final break adds no empty item, while "a\n\nb"
        // gives "a", "" and "b".
        if (j < n && Value[j] == '\r') {
            ++j;
            if (j < n && Value[j] == '\n') ++j;
        } else if (j < n) {
            ++j;  // '\n'
        }
        i = j;
    }
    EndUpdate();
}

std::string TStringList::DelimitedText() const {
    std::string out;
    for (std::size_t k = 0; k < items_.size(); ++k) {
        const std::string& s = items_[k].s;
        // An item is quoted when it is empty or holds a space, a control byte, the delimiter or
        // the quote char. With ',' and '"', [a b, c] becomes "a b",c.
        bool quote =
            s.empty() || std::any_of(s.begin(), s.end(), [&](char c) {
                return static_cast<unsigned char>(c) <= ' ' || c == Delimiter || c == QuoteChar;
            });
        if (k > 0) out += Delimiter;
        if (!quote) {
            out += s;
            continue;
        }
        out += QuoteChar;
        for (char c : s) {
            // Quote chars inside the item are doubled.
            if (c == QuoteChar) out += QuoteChar;
            out += c;
        }
        out += QuoteChar;
    }
    return out;
}

void TStringList::SetDelimitedText(const std::string& Value) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    BeginUpdate();
    Clear();
    std::size_t i = 0, n = Value.size();
    while (i < n && blank(Value[i])) ++i;
    // Blanks around items are skipped. An unquoted item also ends at a blank, so unquoted a b
    // splits into two items.
    while (i < n) {
        std::string item;
        if (Value[i] == QuoteChar) {
            ++i;
            while (i < n) {
                // Inside quotes a doubled quote char stands for one quote char and a single one
                // ends the item. An unterminated quote takes the rest of the text.
                if (Value[i] == QuoteChar) {
                    if (i + 1 < n && Value[i + 1] == QuoteChar) {
                        item += QuoteChar;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += Value[i++];
            }
        } else {
            while (i < n && Value[i] != Delimiter && !blank(Value[i])) item += Value[i++];
        }
        // Example with ',' and '"': a, "b,c" ,d, gives a, b,c, d and an empty last item. Two
        // delimiters in a row give an empty item between them.
        Add(item);
        while (i < n && blank(Value[i])) ++i;
        if (i < n && Value[i] == Delimiter) {
            ++i;
            while (i < n && blank(Value[i])) ++i;
            if (i == n) Add("");  // "a," holds an empty last item
        }
    }
    EndUpdate();
}

std::string TStringList::CommaText() const {
    TStringList tmp;
    // A fresh list is used so that its Delimiter and QuoteChar apply instead of this list's.
    tmp.items_ = items_;
    return tmp.DelimitedText();
}

void TStringList::SetCommaText(const std::string& Value) {
    // Switches to comma and double quote for the parse, and restores the list's own characters on
    // both the normal and the exception path.
    char d = Delimiter, q = QuoteChar;
    Delimiter = ',';
    QuoteChar = '"';
    try {
        SetDelimitedText(Value);
    } catch (...) {
        Delimiter = d, QuoteChar = q;
        throw;
    }
    Delimiter = d, QuoteChar = q;
}

// --- name=value -------------------------------------------------------------

std::string TStringList::Names(std::int32_t Index) const {
    const std::string& s = Strings(Index);
    std::size_t eq = s.find('=');
    // Splits at the first '=': "a=b=c" has name "a" and value "b=c". A string with no '=' has an
    // empty name and an empty value.
    return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string TStringList::ValueFromIndex(std::int32_t Index) const {
    const std::string& s = Strings(Index);
    std::size_t eq = s.find('=');
    return eq == std::string::npos ? std::string() : s.substr(eq + 1);
}

std::int32_t TStringList::IndexOfName(const std::string& Name) const {
    // The scan is linear even in a sorted list, since sorting orders whole strings, not names;
    // names compare by the list's case rule.
    for (std::int32_t i = 0; i < Count(); ++i) {
        const std::string& s = items_[static_cast<std::size_t>(i)].s;
        std::size_t eq = s.find('=');
        if (eq != std::string::npos && Compare(s.substr(0, eq), Name) == 0) return i;
    }
    return -1;
}

std::string TStringList::Values(const std::string& Name) const {
    std::int32_t i = IndexOfName(Name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStringList::SetValue(const std::string& Name, const std::string& Value) {
    std::int32_t i = IndexOfName(Name);
    // An empty value deletes the entry instead of storing "Name=".
    if (Value.empty()) {
        if (i >= 0) Delete(i);
        return;
    }
    // The stored line uses Name as passed, so a case-insensitive match also takes the new
    // spelling.
    if (i < 0)
        Add(Name + "=" + Value);
    else
        SetStrings(i, Name + "=" + Value);
}

// --- files and streams --------------------------------------------------------

void TStringList::LoadFromStream(TStream& Stream) {
    // Reads from the current position to the end, not from the start.
    std::int64_t n = Stream.Size() - Stream.Position();
    std::string data(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)), '\0');
    if (!data.empty()) Stream.ReadBuffer(data.data(), static_cast<std::int64_t>(data.size()));
    SetText(data);
}

void TStringList::SaveToStream(TStream& Stream) const {
    std::string t = Text();
    Stream.WriteBuffer(t.data(), static_cast<std::int64_t>(t.size()));
}

void TStringList::LoadFromFile(const std::string& FileName) {
    TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(f);
}

void TStringList::SaveToFile(const std::string& FileName) const {
    TFileStream f(FileName, fmCreate);
    SaveToStream(f);
}

// --- change notification ------------------------------------------------------

void TStringList::BeginUpdate() {
    // Calls nest; only the outermost EndUpdate can fire the deferred OnChange.
    ++updateCount_;
}

void TStringList::EndUpdate() {
    // Extra EndUpdate calls at count 0 are ignored. OnChange fires only if something changed
    // during the batch.
    if (updateCount_ > 0 && --updateCount_ == 0 && pendingChange_) {
        pendingChange_ = false;
        Changed();
    }
}

void TStringList::Changing() {
    // pendingChange_ records for EndUpdate that the batch changed something.
    if (updateCount_ > 0) {
        // Inside an update only the first change announces itself.
        if (pendingChange_) return;
        pendingChange_ = true;
    }
    if (OnChanging) OnChanging(this);
}

void TStringList::Changed() {
    // OnChange is withheld during a batch; EndUpdate fires it once.
    if (updateCount_ == 0 && OnChange) OnChange(this);
}

}  // namespace kro::platform
