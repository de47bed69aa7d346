// TStringList: an indexed list of strings with optional sorting, name=value
// access, text and comma-text forms, files and streams.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kro/runtime/Streams.h"
#include "kro/runtime/System.h"

namespace kro::platform {

// What a sorted list does with a string it already holds.
enum TDuplicates : std::uint8_t { dupIgnore, dupAccept, dupError };

// Indices are 0-based, as string lists classically are; an index out of range
// raises EStringListError "List index out of bounds (i)". Comparisons ignore
// letter case unless CaseSensitive is set (the letters of Windows-1252,
// accented ones included); other bytes compare by code.
//
// Objects: each string may carry a TObject pointer that the list does NOT
// own; it is the caller's job to keep it alive while it is in the list.
//
// OnChanging fires before and OnChange after every change. Between
// BeginUpdate and EndUpdate (nestable) OnChanging fires at the first change
// and OnChange once at the outermost EndUpdate, only if something changed.
class TStringList : public TPersistent {
public:
    TStringList() = default;
    // Copies strings, objects and settings; never the event handlers.
    TStringList(const TStringList& Other);
    TStringList& operator=(const TStringList& Other);

    // Copies strings and objects from another TStringList (sorting and
    // duplicates settings stay as they are here; a sorted list re-sorts).
    void Assign(const TPersistent& Source) override;

    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    const std::string& Strings(std::int32_t Index) const;
    const std::string& operator[](std::int32_t Index) const { return Strings(Index); }
    // Replaces a string; in a sorted list the string moves to its place.
    void SetStrings(std::int32_t Index, const std::string& S);
    TObject* Objects(std::int32_t Index) const;
    void SetObjects(std::int32_t Index, TObject* AObject);

    // Appends (or, sorted, inserts at the sorted place) and returns the
    // index. A sorted list with dupIgnore returns the existing index and adds
    // nothing; with dupError it raises "String list does not allow
    // duplicates".
    std::int32_t Add(const std::string& S);
    std::int32_t AddObject(const std::string& S, TObject* AObject);
    void Append(const std::string& S) { Add(S); }
    void AddStrings(const TStringList& Strings);
    // 0 <= Index <= Count. Raises "Operation not allowed on sorted list" on
    // a sorted list.
    void Insert(std::int32_t Index, const std::string& S);
    void InsertObject(std::int32_t Index, const std::string& S, TObject* AObject);
    void Delete(std::int32_t Index);
    void Clear();
    void Exchange(std::int32_t Index1, std::int32_t Index2);
    void Move(std::int32_t CurIndex, std::int32_t NewIndex);

    // Index of the first equal string, or -1.
    std::int32_t IndexOf(const std::string& S) const;
    std::int32_t IndexOfObject(const TObject* AObject) const;
    // Binary search (sorted lists; a linear scan otherwise): true when found.
    // Index receives the match or the place where S would be inserted.
    bool Find(const std::string& S, std::int32_t& Index) const;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates Value) { duplicates_ = Value; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool Value);
    // Sorts by the list's comparison (stable).
    void Sort();
    // Sorts by a caller's comparison returning <0, 0, >0 (stable). A sorted
    // list refuses, since its order is the one of the comparison.
    void CustomSort(
        const std::function<int(const TStringList&, std::int32_t, std::int32_t)>& Compare);

    // Every string followed by CR LF. SetText splits at CR LF, LF or CR; a
    // line end at the very end does not add an empty string.
    std::string Text() const;
    void SetText(const std::string& Value);

    // Strings separated by Delimiter; a string that is empty or contains a
    // blank, a control character, the delimiter or the quote character is
    // quoted, inner quotes doubled. Reading splits at the delimiter and also
    // at blanks outside quotes.
    char Delimiter = ',';
    char QuoteChar = '"';
    std::string DelimitedText() const;
    void SetDelimitedText(const std::string& Value);
    // DelimitedText with ',' and '"', whatever Delimiter and QuoteChar hold.
    std::string CommaText() const;
    void SetCommaText(const std::string& Value);

    // name=value lines.
    std::string Names(std::int32_t Index) const;  // "" when the line has no '='
    std::string ValueFromIndex(std::int32_t Index) const;
    std::int32_t IndexOfName(const std::string& Name) const;
    std::string Values(const std::string& Name) const;
    // Sets or adds name=value; an empty value deletes the line.
    void SetValue(const std::string& Name, const std::string& Value);

    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName) const;
    // Reads from the stream's position to its end / writes Text at its
    // position.
    void LoadFromStream(TStream& Stream);
    void SaveToStream(TStream& Stream) const;

    void BeginUpdate();
    void EndUpdate();
    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    virtual void Changed();
    virtual void Changing();

private:
    struct Item {
        std::string s;
        TObject* obj = nullptr;
    };
    int Compare(const std::string& a, const std::string& b) const;
    void CheckIndex(std::int32_t Index) const;
    void InsertItem(std::int32_t Index, const std::string& S, TObject* AObject);
    void SortItems();
    void CopyFrom(const TStringList& Other);

    std::vector<Item> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    TDuplicates duplicates_ = dupIgnore;
    int updateCount_ = 0;
    bool pendingChange_ = false;
};

}  // namespace kro::platform
