// Editing: adding, bonding, deleting, joining and linking atoms.
#include <algorithm>
#include <vector>

#include "chemistry/CStruct_graph.h"
#include "kro/chemistry/CStruct.h"

namespace kro::CStruct {

using namespace cstruct_detail;

bool TCTab::hasRoomFor(std::int32_t i, std::int32_t j) const {
    return HasRoomFor(atom(i), j);
}

void TCTab::appendAtom(const CTElem& rec) {
    CTElem& a = atom(++nAtoms_);
    a = CTElem{};
    a.AtNum = rec.AtNum;
    a.AtWeight = rec.AtWeight;
    a.AtFlag = rec.AtFlag;
    a.Attrib = rec.Attrib;
    a.Charge = rec.Charge;
    a.Coords = rec.Coords;
    a.DisplayWord = rec.DisplayWord;
    for (std::int32_t j = 1; j <= MaxConn; ++j)
        if (rec.Conn[j] != 0) Enter(a, rec.Conn[j], rec.BondType[j]);
}

bool TCTab::AddAtom(const CTElem& rec) {
    if (nAtoms_ >= MaxAtoms) return false;
    appendAtom(rec);
    Changed();
    return true;
}

void TCTab::EnterConn(std::int32_t i, std::int32_t j, std::int32_t type) {
    // Atoms beyond the count may be entered (a reader enters bonds to atoms
    // it has yet to add), but never beyond the 63 records.
    if (i < 1 || i > MaxAtoms || j < 1 || j > MaxAtoms || type < 0 || type > 255) return;
    Enter(atom(i), j, type);
    Changed();
}

bool TCTab::MakeConnection(std::int32_t i, std::int32_t j, std::int32_t type) {
    if (!inTable(i) || !inTable(j) || i == j || type < 0 || type > 255) return false;
    if (type != 0) {
        // Both ends or neither: an entry on one side only would be a bond
        // that half the routines see.
        if (!hasRoomFor(i, j) || !hasRoomFor(j, i)) return false;
        Enter(atom(i), j, type);
        Enter(atom(j), i, type);
        Changed();
        return true;
    }
    const bool fromI = RemoveEntries(atom(i), j);
    const bool fromJ = RemoveEntries(atom(j), i);
    const bool removed = fromI || fromJ;
    Pack(atom(i));
    Pack(atom(j));
    if (removed) Changed();
    return removed;
}

std::int32_t TCTab::CheckConnect(std::int32_t i, std::int32_t j) const {
    if (!inTable(i)) return 0;
    const std::int32_t n = GetNBonds(i);
    for (std::int32_t s = 1; s <= n; ++s)
        if (atom(i).Conn[s] == j) return atom(i).BondType[s];
    return 0;
}

void TCTab::MakeSymmetricConnections() {
    for (std::int32_t i = 1; i <= nAtoms_; ++i)
        for (std::int32_t s = 1; s <= MaxConn; ++s) {
            const std::int32_t j = atom(i).Conn[s];
            if (j >= 1 && j <= MaxAtoms) Enter(atom(j), i, atom(i).BondType[s]);
        }
    Changed();
}

void TCTab::DeleteAtom(std::int32_t k) {
    if (!inTable(k)) return;
    const std::int32_t n = nAtoms_;
    // The atoms that list k, and k's neighbours in its slot order.
    std::vector<std::int32_t> listing, around;
    for (std::int32_t i = 1; i <= n; ++i)
        if (i != k && Lists(atom(i), k)) listing.push_back(i);
    for (std::int32_t s = 1; s <= MaxConn; ++s) {
        const std::int32_t m = atom(k).Conn[s];
        if (inTable(m) && m != k && std::find(around.begin(), around.end(), m) == around.end())
            around.push_back(m);
    }
    // The partners of the joins: k's neighbours, then atoms that list k
    // without k listing them. Each joins with the type its own bond to k had.
    std::vector<std::int32_t> partners = around;
    for (std::int32_t i : listing)
        if (std::find(around.begin(), around.end(), i) == around.end()) partners.push_back(i);
    std::array<std::uint8_t, MaxAtoms + 1> typeTowardK{};
    for (std::int32_t m : partners) {
        std::int32_t t = TypeOf(atom(m), k);
        if (t == 0) t = TypeOf(atom(k), m);
        typeTowardK[static_cast<std::size_t>(m)] = static_cast<std::uint8_t>(t);
    }
    for (std::int32_t i : listing) RemoveEntries(atom(i), k);

    // Decide the joins first, then enter them: a pair is bonded only when
    // both atoms have a free slot, so no bond ends up on one side only.
    std::array<std::int32_t, MaxAtoms + 1> free{};
    for (std::int32_t i = 1; i <= n; ++i) free[static_cast<std::size_t>(i)] = FreeSlots(atom(i));
    std::vector<std::pair<std::int32_t, std::int32_t>> joins;
    auto joined = [&joins](std::int32_t a, std::int32_t b) {
        return std::find(joins.begin(), joins.end(), std::pair{std::min(a, b), std::max(a, b)}) !=
               joins.end();
    };
    for (std::int32_t i : listing)
        for (std::int32_t m : around) {
            if (m == i || Lists(atom(i), m) || Lists(atom(m), i) || joined(i, m)) continue;
            auto& fi = free[static_cast<std::size_t>(i)];
            auto& fm = free[static_cast<std::size_t>(m)];
            if (fi == 0 || fm == 0) continue;
            --fi;
            --fm;
            joins.emplace_back(std::min(i, m), std::max(i, m));
        }
    for (std::int32_t i = 1; i <= n; ++i)
        for (std::int32_t m : partners)
            if (m != i && joined(i, m))
                PutInFirstEmpty(atom(i), m, typeTowardK[static_cast<std::size_t>(m)]);

    // The last atom takes index k.
    if (k != n) {
        atom(k) = atom(n);
        for (std::int32_t i = 1; i < n; ++i) Renumber(atom(i), n, k);
    }
    atom(n) = CTElem{};
    nAtoms_ = n - 1;
    for (std::int32_t i = 1; i <= nAtoms_; ++i) {
        DropRepeats(atom(i));
        Pack(atom(i));
    }
    Changed();
}

void TCTab::RemoveHydrogen() {
    for (std::int32_t i = 1; i <= nAtoms_;) {
        if (atom(i).AtNum == 1)
            DeleteAtom(i);  // the last atom moved here: look at index i again
        else
            ++i;
    }
}

bool TCTab::JoinFragment(const TCTab& other) {
    // Where each atom of the other table goes: onto the last atom here with
    // the same (non-zero) flag, or appended in order.
    std::array<std::int32_t, MaxAtoms + 1> target{};
    std::int32_t next = nAtoms_;
    for (std::int32_t a = 1; a <= other.nAtoms_; ++a) {
        const std::uint8_t flag = other.atom(a).AtFlag;
        std::int32_t same = 0;
        if (flag != 0)
            for (std::int32_t i = 1; i <= nAtoms_; ++i)
                if (atom(i).AtFlag == flag) same = i;
        if (same == 0) {
            if (next == MaxAtoms) return false;
            same = ++next;
        }
        target[static_cast<std::size_t>(a)] = same;
    }
    // Work on a copy; it becomes the table only when every bond fitted.
    TCTab merged;
    merged.nAtoms_ = nAtoms_;
    merged.atoms_ = atoms_;
    for (std::int32_t a = 1; a <= other.nAtoms_; ++a) {
        const CTElem& src = other.atom(a);
        const std::int32_t t = target[static_cast<std::size_t>(a)];
        if (t > merged.nAtoms_) {
            CTElem rec = src;
            rec.Conn = {};
            rec.BondType = {};
            merged.appendAtom(rec);
        } else {
            CTElem& dst = merged.atom(t);
            dst.AtNum = src.AtNum;
            dst.AtWeight = src.AtWeight;
            dst.Charge = src.Charge;
        }
        for (std::int32_t s = 1; s <= MaxConn; ++s) {
            const std::int32_t b = src.Conn[s];
            if (!other.inTable(b)) continue;
            const std::int32_t tb = target[static_cast<std::size_t>(b)];
            if (tb == t) continue;  // two atoms merged into one
            if (!Enter(merged.atom(t), tb, src.BondType[s])) return false;
        }
    }
    nAtoms_ = merged.nAtoms_;
    atoms_ = merged.atoms_;
    Changed();
    return true;
}

bool TCTab::LinkFragment(const TCTab& other) {
    const std::int32_t before = nAtoms_;
    if (before + other.nAtoms_ > MaxAtoms) return false;
    TCTab linked;
    linked.nAtoms_ = nAtoms_;
    linked.atoms_ = atoms_;
    for (std::int32_t a = 1; a <= other.nAtoms_; ++a) {
        CTElem rec = other.atom(a);
        for (std::int32_t s = 1; s <= MaxConn; ++s) {
            if (other.inTable(rec.Conn[s])) {
                rec.Conn[s] = static_cast<std::uint8_t>(rec.Conn[s] + before);
            } else {
                rec.Conn[s] = 0;
                rec.BondType[s] = 0;
            }
        }
        linked.appendAtom(rec);
    }
    for (std::int32_t i = 1; i <= before; ++i) {
        const std::uint8_t flag = linked.atom(i).AtFlag;
        if (flag == 0) continue;
        for (std::int32_t a = before + 1; a <= linked.nAtoms_; ++a) {
            if (linked.atom(a).AtFlag != flag) continue;
            if (!linked.hasRoomFor(i, a) || !linked.hasRoomFor(a, i)) return false;
            Enter(linked.atom(i), a, btSingle);
            Enter(linked.atom(a), i, btSingle);
        }
    }
    nAtoms_ = linked.nAtoms_;
    atoms_ = linked.atoms_;
    Changed();
    return true;
}

}  // namespace kro::CStruct
