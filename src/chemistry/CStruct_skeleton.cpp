// Picking atoms by a template, stripping chains down to the ring skeleton
// and finding chain ends.
#include <array>

#include "kro/chemistry/CStruct.h"

namespace kro::CStruct {

std::int32_t TCTab::MatchAtomTemplate(std::int32_t atomicNumber, std::int32_t bondCount,
                                      const std::array<std::uint8_t, MaxConn>& bondTypes,
                                      AtListType& list) const {
    // Entries of each bond type the template asks for.
    std::array<std::int32_t, 256> wanted{};
    for (std::uint8_t t : bondTypes)
        if (t != 0) ++wanted[t];
    list = AtListType{};
    for (std::int32_t i = 1; i <= nAtoms_; ++i) {
        const CTElem& a = atom(i);
        if (atomicNumber > 0 && a.AtNum != atomicNumber) continue;
        if (atomicNumber < 0 && a.AtNum == -atomicNumber) continue;
        const std::int32_t bonds = GetNBonds(i);
        if (bondCount > 0 && bonds != bondCount) continue;
        if (bondCount < 0 && bonds == -bondCount) continue;
        // Each template entry takes a bond of its type of its own.
        std::array<std::int32_t, 256> left = wanted;
        for (std::int32_t s = 1; s <= MaxConn; ++s)
            if (a.Conn[s] != 0) --left[a.BondType[s]];
        bool fits = true;
        for (std::int32_t c : left) fits = fits && c <= 0;
        if (!fits) continue;
        list.Atoms[++list.Count] = i;
    }
    return list.Count;
}

void TCTab::StripfromChains() {
    bool deleted = true;
    while (deleted) {
        deleted = false;
        for (std::int32_t i = 1; i <= nAtoms_;) {
            if (GetNBonds(i) == 1) {
                DeleteAtom(i);  // the last atom moves to i: look at i again
                deleted = true;
            } else {
                ++i;
            }
        }
    }
    if (nAtoms_ == 1) DeleteAtom(1);
}

std::int32_t TCTab::FindNextEndAtom(std::int32_t start) const {
    for (std::int32_t i = start < 1 ? 1 : start; i <= nAtoms_; ++i)
        if (GetNBonds(i) == 1) return i;
    return 0;
}

}  // namespace kro::CStruct
