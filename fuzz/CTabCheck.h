// What every connection-table reader must hand back: a table whose entries
// name atoms of the table (or nothing), whose bond types are 1..4, whose
// ring search ends, and which its writer writes into a file that reads back
// the same.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kro/chemistry/CData.h"
#include "kro/chemistry/CStruct.h"
#include "kro/runtime/LineSource.h"

namespace ctab_fuzz {

using kro::CStruct::TCTab;

// Aborts, naming the broken promise's line, when `ok` is false.
inline void Require(bool ok, int line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "CTabCheck.h:%d: a promise of the readers does not hold\n", line);
    std::abort();
}

inline void CheckEntries(const TCTab& t) {
    Require(t.GetNAtoms() >= 0 && t.GetNAtoms() <= kro::CStruct::MaxAtoms);
    for (int i = 1; i <= t.GetNAtoms(); ++i)
        for (int s = 1; s <= kro::CStruct::MaxConn; ++s) {
            const int j = t.GetConnTo(i, s);
            if (j == 0) continue;
            Require(j >= 1 && j <= t.GetNAtoms() && j != i);
            Require(t.GetTypConn(i, s) >= 1 && t.GetTypConn(i, s) <= 4);
        }
    // The ring search stops within its budget on any table.
    TCTab copy;
    copy.CopyFrom(t);
    kro::CStruct::RingListType rings;
    const int n = copy.FindSSSR(rings);
    Require(n >= -1 && rings.Count >= 0 && rings.Count <= kro::CStruct::MaxRings);
    copy.CalcAttributes();
    (void)copy.CalcMissingH();
    kro::cform::TFormulaRec rec;
    (void)copy.CalcMolecularFormula(rec);
}

inline bool Near(float a, float b, double relative) {
    return std::fabs(static_cast<double>(a) - b) <=
           relative * std::fabs(static_cast<double>(a)) + 1e-30;
}

// A table read from an MDL file, written as a block with its coordinates
// kept and read back.
inline void CheckMDLRoundTrip(const TCTab& t) {
    TCTab kept;
    kept.CopyFrom(t);
    kept.SetCoordUnit(kro::CStruct::cuAngstrom);
    std::string text;
    kro::platform::TStringLineSink out(text);
    kept.WriteToMDLCTabFile(out);
    kro::platform::TStringLineSource in(text);
    TCTab back;
    back.SetKeepFileCoords(true);
    Require(back.ReadFromMDLCTabFile(in));
    Require(back.GetNAtoms() == t.GetNAtoms());
    for (int i = 1; i <= t.GetNAtoms(); ++i) {
        auto weight = [](const TCTab& x, int a) {
            return x.GetAtWeight(a) != 0 ? x.GetAtWeight(a)
                                         : kro::CData::IntAtWeight(x.GetAtNum(a));
        };
        Require(back.GetAtNum(i) == t.GetAtNum(i));
        Require(weight(back, i) == weight(t, i) || t.GetAtNum(i) == 0);
        Require(back.GetCharge(i) == t.GetCharge(i));
        Require(back.GetNBonds(i) == t.GetNBonds(i));
        for (int s = 1; s <= t.GetNBonds(i); ++s)
            Require(back.CheckConnect(i, t.GetConnTo(i, s)) == t.GetTypConn(i, s));
        // Four decimals in the file.
        for (int k = 1; k <= 3; ++k)
            Require(std::fabs(static_cast<double>(back.GetCoords(i, k)) - t.GetCoords(i, k)) <=
                    5.001e-5 + 1e-6 * std::fabs(static_cast<double>(t.GetCoords(i, k))));
    }
}

// A table written as a clear-text block and read back: the same but for the
// coordinates, which the file holds to five significant digits.
inline void CheckClearTextRoundTrip(const TCTab& t) {
    if (t.GetNAtoms() == 0) return;  // nothing is written
    std::string text;
    kro::platform::TStringLineSink out(text);
    t.WriteToClearTextFile(out);
    kro::platform::TStringLineSource in(text);
    TCTab back;
    Require(back.ReadFromClearTextFile(in));
    const std::uint16_t coords = kro::CStruct::cdX | kro::CStruct::cdY | kro::CStruct::cdZ;
    Require((back.CompareWith(t) & ~coords) == 0);
    for (int i = 1; i <= t.GetNAtoms(); ++i)
        for (int k = 1; k <= 3; ++k) Require(Near(t.GetCoords(i, k), back.GetCoords(i, k), 6e-5));
}

}  // namespace ctab_fuzz
