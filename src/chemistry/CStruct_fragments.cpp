// Functional-group counts and fragment codes.
#include <algorithm>
#include <array>
#include <functional>

#include "kro/chemistry/CStruct.h"

namespace kro::CStruct {
namespace {

// Atomic numbers used by the group tests below.
constexpr std::int32_t H = 1, C = 6, N = 7, O = 8, S = 16, Cl = 17, Br = 35;

// Elements a fragment code can hold, by their 4-bit index 1..14.
constexpr std::array<std::int32_t, 15> kCodeElements = {0,  1,  5,  6,  7,  8,  9, 14,
                                                        15, 16, 17, 33, 35, 50, 53};
// Text for each 4-bit element index. Index 15 has no entry in kCodeElements, so codeIndex never
// yields it.
constexpr std::array<const char*, 16> kCodeTexts = {"",  "H", "B",  "C",  "N",  "O",  "F", "Si",
                                                    "P", "S", "Cl", "As", "Br", "Sn", "I", "RR"};
// Indexed by the low two bits of a bond type. Types 1 to 3 print as themselves, and type 4 (4 & 3
// = 0) prints as "4".
constexpr std::array<const char*, 4> kBondTexts = {"4", "1", "2", "3"};

// Linear search from index 1, so a result of 0 means the element has no code; this includes atomic
// number 0.
std::int32_t codeIndex(std::int32_t z) {
    for (std::size_t e = 1; e < kCodeElements.size(); ++e)
        if (kCodeElements[e] == z) return static_cast<std::int32_t>(e);
    return 0;
}

}  // namespace

// Decodes a FragmentCode value. The low 4 bits name the central element, and up to four 6-bit
// groups follow, each a 2-bit bond type under a 4-bit element index. Decoding stops at the first
// all-zero remainder. Example: 339 gives "C" (339 & 15 = 3); then 339 >> 4 = 21 gives bond "1" and
// element 5, "O", so the result is "C1O".
std::string FragmentStr(std::int32_t code) {
    // The -1 and -2 failure codes of FragmentCode give an empty string.
    if (code < 0) return {};
    std::string text = kCodeTexts[static_cast<std::size_t>(code & 15)];
    code >>= 4;
    for (int k = 0; k < 4; ++k) {
        if (code == 0) break;
        text += kBondTexts[static_cast<std::size_t>(code & 3)];
        text += kCodeTexts[static_cast<std::size_t>((code >> 2) & 15)];
        code >>= 6;
    }
    return text;
}

// Packs atom at and its neighbours into one integer that FragmentStr can print. The result is -1
// when the atom is outside the table or it or a neighbour has an element without a code, and -2
// when it has more than four neighbours. conn receives the sum of GetNBonds(nb) - 1 over the
// neighbours, and keeps it even when an uncoded neighbour yields -1.
std::int32_t TCTab::FragmentCode(std::int32_t at, std::int32_t& conn) const {
    conn = 0;
    if (!inTable(at)) return -1;
    const std::int32_t e = codeIndex(atom(at).AtNum);
    if (e == 0) return -1;
    std::array<std::int32_t, MaxConn> codes{};
    std::int32_t count = 0;
    bool unknown = false;
    for (std::int32_t s = 1; s <= MaxConn; ++s) {
        const std::int32_t nb = atom(at).Conn[s];
        if (!inTable(nb)) continue;
        conn += GetNBonds(nb) - 1;
        const std::int32_t en = codeIndex(atom(nb).AtNum);
        if (en == 0) unknown = true;
        // One 6-bit neighbour code, with the bond type in the low 2 bits and the element index
        // above them. Example: a single bond to O is 1 + 4 * 5 = 21.
        codes[static_cast<std::size_t>(count++)] = (atom(at).BondType[s] & 3) + 4 * en;
    }
    if (unknown) return -1;
    // Descending order makes the code independent of slot order, so atoms with the same neighbours
    // get the same code.
    std::sort(codes.begin(), codes.begin() + count, std::greater<>());
    if (count > 4) return -2;
    std::int32_t result = e;
    for (std::int32_t k = 1; k <= count; ++k)
        result += codes[static_cast<std::size_t>(k - 1)] << (6 * k - 2);
    return result;
}

std::int32_t TCTab::FragmentCount(FrgType kind) const {
    // The bonds of atom i that lead to atoms of the table.
    auto each = [this](std::int32_t i, auto&& f) {
        for (std::int32_t s = 1; s <= MaxConn; ++s) {
            const std::int32_t nb = atom(i).Conn[s];
            if (inTable(nb)) f(nb, static_cast<std::int32_t>(atom(i).BondType[s]));
        }
    };
    auto bonds = [&](std::int32_t i) {
        std::int32_t n = 0;
        each(i, [&n](std::int32_t, std::int32_t) { ++n; });
        return n;
    };
    auto z = [this](std::int32_t i) { return static_cast<std::int32_t>(atom(i).AtNum); };
    auto hasBond = [&](std::int32_t i, std::int32_t type, std::int32_t element) {
        bool hit = false;
        each(i, [&](std::int32_t nb, std::int32_t t) {
            hit = hit || (t == type && z(nb) == element);
        });
        return hit;
    };
    auto hasAromaticBond = [&](std::int32_t i) {
        bool hit = false;
        each(i, [&hit](std::int32_t, std::int32_t t) { hit = hit || t == btAromatic; });
        return hit;
    };
    // A carbon with a double bond to oxygen.
    auto carbonyl = [&](std::int32_t i) { return z(i) == C && hasBond(i, btDouble, O); };

    // Bond kinds count connection entries and halve: each bond has two ends.
    auto bondKind = [&](std::int32_t type, bool carbonCarbon) {
        std::int32_t n = 0;
        for (std::int32_t i = 1; i <= nAtoms_; ++i)
            each(i, [&](std::int32_t nb, std::int32_t t) {
                n += t == type && (!carbonCarbon || (z(i) == C && z(nb) == C));
            });
        // Example: the C=C of ethene is listed by both carbons, giving 2 / 2 = 1. A bond listed by
        // only one end adds just half an entry before the integer division.
        return n / 2;
    };
    // Group kinds count the atoms that pass a test.
    auto centres = [&](auto&& test) {
        std::int32_t n = 0;
        for (std::int32_t i = 1; i <= nAtoms_; ++i) n += test(i) ? 1 : 0;
        return n;
    };
    auto singleTo = [&](std::int32_t i, std::int32_t element) {
        std::int32_t n = 0;
        each(i, [&](std::int32_t nb, std::int32_t t) { n += t == btSingle && z(nb) == element; });
        return n;
    };
    // An N with exactly nBonds neighbours, all by single bonds, none of them nitrogen or a
    // carbonyl carbon. NH2, NHR and NR2 differ only in nBonds.
    auto amine = [&](std::int32_t i, std::int32_t nBonds) {
        if (z(i) != N || bonds(i) != nBonds) return false;
        bool ok = true;
        each(i, [&](std::int32_t nb, std::int32_t t) {
            ok = ok && t == btSingle && z(nb) != N && !carbonyl(nb);
        });
        return ok;
    };

    switch (kind) {
        case NSglBnd:
            return bondKind(btSingle, false);
        case NCCSgl:
            return bondKind(btSingle, true);
        case NDblBnd:
            return bondKind(btDouble, false);
        case NCCDbl:
            return bondKind(btDouble, true);
        case NTrplBnd:
            return bondKind(btTriple, false);
        case NCCTrpl:
            return bondKind(btTriple, true);
        case NAroBnd:
            return bondKind(btAromatic, false);
        case NBranch:
            // Atoms with three or more neighbours in the table.
            return centres([&](std::int32_t i) { return bonds(i) > 2; });
        case XCnt:
            return centres([&](std::int32_t i) { return z(i) == Cl || z(i) == Br; });
        // A carbonyl carbon with three neighbours and a single-bonded O. It counts as COOH when
        // that O has no other neighbour, and as COO when the O has more.
        case COOH:
        case COO:
            return centres([&](std::int32_t i) {
                if (!carbonyl(i) || bonds(i) != 3) return false;
                bool hit = false;
                each(i, [&](std::int32_t nb, std::int32_t t) {
                    if (t == btSingle && z(nb) == O)
                        hit = hit || (kind == COOH ? bonds(nb) == 1 : bonds(nb) > 1);
                });
                return hit;
            });
        case NO2:
            // Nitrogens with three neighbours that carry either two double-bonded oxygens, or one
            // double-bonded and one single-bonded oxygen.
            return centres([&](std::int32_t i) {
                if (z(i) != N || bonds(i) != 3) return false;
                std::int32_t doubleO = 0, singleO = 0;
                each(i, [&](std::int32_t nb, std::int32_t t) {
                    doubleO += t == btDouble && z(nb) == O;
                    singleO += t == btSingle && z(nb) == O;
                });
                // The charge-separated form carries +1 on the nitrogen.
                return doubleO == 2 || (doubleO == 1 && singleO == 1 && atom(i).Charge == 1);
            });
        case AnyCO:
            // Carbonyl carbons with at most three neighbours, whatever those neighbours are.
            return centres([&](std::int32_t i) { return carbonyl(i) && bonds(i) <= 3; });
        case AroCl:
        case AroBr:
            return centres([&](std::int32_t i) {
                // The halogen counts when any of its neighbours has an aromatic bond to any atom.
                if (z(i) != (kind == AroCl ? Cl : Br)) return false;
                bool hit = false;
                each(i, [&](std::int32_t nb, std::int32_t) { hit = hit || hasAromaticBond(nb); });
                return hit;
            });
        case AnyOH:
        case PhOH:
            return centres([&](std::int32_t i) {
                if (z(i) != O || bonds(i) != 1) return false;
                bool hit = false;
                each(i, [&](std::int32_t nb, std::int32_t t) {
                    // Plain assignment is enough because bonds(i) == 1 leaves a single neighbour.
                    // PhOH also needs that neighbour to be a carbon with an aromatic bond.
                    hit = t == btSingle && (kind == AnyOH || (z(nb) == C && hasAromaticBond(nb)));
                });
                return hit;
            });
        case NH2:
            return centres([&](std::int32_t i) { return amine(i, 1); });
        case NHR:
            return centres([&](std::int32_t i) { return amine(i, 2); });
        case NR2:
            return centres([&](std::int32_t i) { return amine(i, 3); });
        case NCON:
        case CONR2:
            return centres([&](std::int32_t i) {
                // Both kinds need a carbonyl carbon with three neighbours: NCON needs two
                // single-bonded N, CONR2 exactly one.
                return carbonyl(i) && bonds(i) == 3 && singleTo(i, N) == (kind == NCON ? 2 : 1);
            });
        case CN:
            return centres([&](std::int32_t i) {
                return z(i) == C && bonds(i) == 2 && hasBond(i, btTriple, N);
            });
        case CHO:
            return centres([&](std::int32_t i) {
                // At most two neighbours. The return below drops a carbon whose two bonds are both
                // double, as in O=C=O (bonds 2, doubles 2).
                if (!carbonyl(i) || bonds(i) > 2) return false;
                std::int32_t doubles = 0;
                each(i, [&doubles](std::int32_t, std::int32_t t) { doubles += t == btDouble; });
                return !(bonds(i) == 2 && doubles == 2);
            });
        case COX:
            return centres([&](std::int32_t i) {
                bool chlorine = false;
                each(i, [&](std::int32_t nb, std::int32_t) { chlorine = chlorine || z(nb) == Cl; });
                // A bond of any type to Cl qualifies.
                return carbonyl(i) && bonds(i) <= 3 && chlorine;
            });
        case AnySO:
            return centres([&](std::int32_t i) {
                // Sulfur with at most three neighbours and at least one S=O bond.
                return z(i) == S && bonds(i) <= 3 && hasBond(i, btDouble, O);
            });
        case OCH3:
            return centres([&](std::int32_t i) {
                if (z(i) != O || bonds(i) != 2) return false;
                // Only slots 1 and 2 are examined. The O counts when either holds a carbon with no
                // other neighbour; bond types are not looked at.
                for (std::int32_t s = 1; s <= 2; ++s) {
                    const std::int32_t nb = atom(i).Conn[s];
                    if (inTable(nb) && z(nb) == C && bonds(nb) == 1) return true;
                }
                return false;
            });
        case NO:
            return centres([&](std::int32_t i) {
                // Two-connected nitrogens with an N=O bond.
                return z(i) == N && bonds(i) == 2 && hasBond(i, btDouble, O);
            });
        case NNH2: {
            // A nitrogen in slot a of a two-bonded nitrogen, with one bond of
            // type below 3, while the bond in the other slot is single.
            auto terminalN = [&](std::int32_t nb) {
                if (!inTable(nb) || z(nb) != N || bonds(nb) != 1) return false;
                bool ok = false;
                each(nb, [&ok](std::int32_t, std::int32_t t) { ok = t < btTriple; });
                return ok;
            };
            std::int32_t n = 0;
            for (std::int32_t i = 1; i <= nAtoms_; ++i) {
                if (z(i) != N || bonds(i) != 2) continue;
                const CTElem& a = atom(i);
                // Both ends are checked, so one nitrogen adds 2 when both of its neighbours
                // qualify as terminal nitrogens.
                n += terminalN(a.Conn[2]) && a.BondType[1] == btSingle;
                n += terminalN(a.Conn[1]) && a.BondType[2] == btSingle;
            }
            return n;
        }
    }
    (void)H;
    // Any kind the switch does not handle counts 0.
    return 0;
}

}  // namespace kro::CStruct
