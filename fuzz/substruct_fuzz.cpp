// Substructure search over tables read from arbitrary bytes: the input up
// to its first "$$$$" line is the query molfile, the rest the molecule's.
// Searched both ways, with and without bond types and with attributes,
// under a small step bound: every search ends, a mapping found is a match,
// and for tables of at most 8 atoms a "not found" is confirmed by trying
// every one-to-one map.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CTabCheck.h"

namespace {

using kro::CStruct::TCTab;

constexpr std::int64_t kSteps = 20000;

// The type of the bond a-b as a's list gives it, else as b's list does.
int BondType(const TCTab& t, int a, int b) {
    const int x = t.CheckConnect(a, b);
    return x != 0 ? x : t.CheckConnect(b, a);
}

// Whether image (query atom -> molecule atom, 1-based, distinct) keeps
// elements, attribute bits, bond counts and every query bond.
bool Keeps(const TCTab& q, const TCTab& m, const int* image, bool compareBonds) {
    for (int s = 1; s <= q.GetNAtoms(); ++s) {
        const int a = image[s];
        if (q.GetAtNum(s) != m.GetAtNum(a) || (q.GetAttrib(s) & ~m.GetAttrib(a)) != 0 ||
            q.GetNBonds(s) > m.GetNBonds(a))
            return false;
        for (int k = 1; k <= kro::CStruct::MaxConn; ++k) {
            const int t = q.GetConnTo(s, k);
            if (t < 1 || t > q.GetNAtoms() || t == s) continue;
            const int u = BondType(m, a, image[t]);
            if (u == 0 || (compareBonds && u != BondType(q, s, t))) return false;
        }
    }
    return true;
}

// Tries every one-to-one map of the query atoms (at most 8) onto the
// molecule atoms.
bool AnyMap(const TCTab& q, const TCTab& m, bool compareBonds, int s, int* image, bool* used) {
    if (s > q.GetNAtoms()) return Keeps(q, m, image, compareBonds);
    for (int a = 1; a <= m.GetNAtoms(); ++a) {
        if (used[a]) continue;
        used[a] = true;
        image[s] = a;
        const bool found = AnyMap(q, m, compareBonds, s + 1, image, used);
        used[a] = false;
        if (found) return true;
    }
    return false;
}

void Search(const TCTab& q, const TCTab& m, bool compareBonds) {
    kro::CStruct::TSubStrucMarks marks;
    const auto result = m.SearchSubStrucLimited(q, marks, compareBonds, kSteps);
    int image[kro::CStruct::MaxAtoms + 1] = {};
    int mapped = 0;
    for (int a = 1; a <= kro::CStruct::MaxAtoms; ++a) {
        const int s = marks[a];
        if (s == 0) continue;
        ctab_fuzz::Require(a <= m.GetNAtoms() && s <= q.GetNAtoms() && image[s] == 0);
        image[s] = a;
        ++mapped;
    }
    if (result == kro::CStruct::ssFound) {
        ctab_fuzz::Require(mapped == q.GetNAtoms() && mapped > 0);
        ctab_fuzz::Require(Keeps(q, m, image, compareBonds));
        return;
    }
    ctab_fuzz::Require(mapped == 0);
    if (result == kro::CStruct::ssNotFound && q.GetNAtoms() <= 8 && m.GetNAtoms() <= 8) {
        int all[kro::CStruct::MaxAtoms + 1] = {};
        bool used[kro::CStruct::MaxAtoms + 1] = {};
        ctab_fuzz::Require(q.GetNAtoms() == 0 || !AnyMap(q, m, compareBonds, 1, all, used));
    }
}

void Read(std::string_view text, TCTab& t) {
    kro::platform::TStringLineSource in(text);
    t.SetKeepFileCoords(true);
    (void)t.ReadFromMDLMolFile(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The query ends before "$$$$", the molecule starts on the next line.
    const std::size_t cut = text.find("$$$$");
    const std::string_view first = text.substr(0, cut);
    std::string_view second;
    if (cut != std::string_view::npos) {
        const std::size_t next = text.find('\n', cut);
        if (next != std::string_view::npos) second = text.substr(next + 1);
    }
    TCTab a, b;
    Read(first, a);
    Read(second, b);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {  // ring and chain attributes on both
            a.CalcAttributes();
            b.CalcAttributes();
        }
        for (const bool bonds : {false, true}) {
            Search(a, b, bonds);
            Search(b, a, bonds);
        }
    }
    return 0;
}
