// Substructure search: whether a query table maps into a molecule table atom
// by atom, one-to-one, with every query bond kept.
//
// The query atoms are put in one order before the search: the anchor (the
// first atom that is not carbon, else atom 1), then its neighbours, then
// the new neighbours of each of those in turn, depth first; the fragments
// the anchor does not reach follow, each from its own anchor. Every atom
// after a fragment's anchor has a neighbour placed before it, so its
// candidates are the free neighbours of that neighbour's image. A candidate
// must also be bonded to the image of every other query neighbour already
// placed; a ring closure is checked like any other bond. The search
// backtracks: an atom stays taken while its pair is in the partial mapping,
// and a failure further on makes the earlier atoms try their next
// candidates, so a match is found exactly when one exists (or the step
// bound ends the search first).
#include <array>
#include <bit>
#include <cstdint>

#include "CStruct_graph.h"
#include "kro/chemistry/CStruct.h"

namespace kro::CStruct {
namespace {

using Mask = std::uint64_t;  // bit i for atom i (1..63)

constexpr Mask Bit(std::int32_t i) {
    return Mask{1} << i;
}

// The bonds of a table as neighbour masks, both directions of every entry
// that names another atom of the table.
struct Side {
    std::int32_t n = 0;
    const std::array<CTElem, MaxAtoms>* atoms = nullptr;
    std::array<Mask, MaxAtoms + 1> nb{};
    std::array<std::uint8_t, MaxAtoms + 1> degree{};  // non-empty slots, as GetNBonds

    Side(std::int32_t count, const std::array<CTElem, MaxAtoms>& records)
        : n(count), atoms(&records) {
        for (std::int32_t i = 1; i <= n; ++i)
            for (std::uint8_t j : at(i).Conn.Raw()) {
                if (j == 0) continue;
                ++degree[static_cast<std::size_t>(i)];
                if (j > n || j == i) continue;
                nb[static_cast<std::size_t>(i)] |= Bit(j);
                nb[j] |= Bit(i);
            }
    }
    const CTElem& at(std::int32_t i) const { return (*atoms)[static_cast<std::size_t>(i - 1)]; }
    // Independent rings: bonds - atoms + pieces. It equals RingsInMolecule
    // on a table whose bonds are entered on both sides, and counts a bond
    // entered on one side only as the search does.
    std::int32_t rings() const {
        std::int32_t twiceBonds = 0, pieces = 0;
        Mask seen = 0;
        for (std::int32_t i = 1; i <= n; ++i) {
            twiceBonds += std::popcount(nb[static_cast<std::size_t>(i)]);
            if (seen & Bit(i)) continue;
            ++pieces;
            for (Mask grow = Bit(i); grow;) {
                const std::int32_t a = std::countr_zero(grow);
                grow &= grow - 1;
                seen |= Bit(a);
                grow |= nb[static_cast<std::size_t>(a)] & ~seen;
            }
        }
        return twiceBonds / 2 - n + pieces;
    }
    // The type of the bond a-b as a's list gives it, else as b's list does.
    std::int32_t type(std::int32_t a, std::int32_t b) const {
        const std::int32_t t = cstruct_detail::TypeOf(at(a), b);
        return t != 0 ? t : cstruct_detail::TypeOf(at(b), a);
    }
};

class Matcher {
public:
    Matcher(const Side& query, const Side& mol, bool compareBonds, std::int64_t maxSteps)
        : q_(query), m_(mol), compareBonds_(compareBonds), maxSteps_(maxSteps) {
        orderQuery();
    }

    TSubStrucResult Run() {
        if (place(0)) return ssFound;
        return stopped_ ? ssStopped : ssNotFound;
    }
    std::int32_t Image(std::int32_t s) const { return image_[static_cast<std::size_t>(s)]; }

private:
    void orderQuery() {
        Mask seen = 0;
        auto anchorOf = [&](Mask fragment) {
            for (std::int32_t i = 1; i <= q_.n; ++i)
                if ((fragment & Bit(i)) && q_.at(i).AtNum != 6) return i;
            return std::countr_zero(fragment);
        };
        while (count_ < q_.n) {
            std::int32_t first = 1;
            while (seen & Bit(first)) ++first;
            // The fragment of the first atom not placed yet.
            Mask fragment = Bit(first), grow = Bit(first);
            while (grow) {
                const std::int32_t i = std::countr_zero(grow);
                grow &= grow - 1;
                const Mask fresh = q_.nb[static_cast<std::size_t>(i)] & ~fragment;
                fragment |= fresh;
                grow |= fresh;
            }
            const std::int32_t anchor = anchorOf(fragment);
            append(anchor, 0);
            seen |= Bit(anchor);
            expand(anchor, seen);
        }
    }

    // Appends the unplaced neighbours of s (in slot order), then expands
    // each of them.
    void expand(std::int32_t s, Mask& seen) {
        const std::int32_t from = count_;
        for (std::uint8_t j : q_.at(s).Conn.Raw())
            if (j != 0 && j <= q_.n && (q_.nb[static_cast<std::size_t>(s)] & Bit(j)) &&
                !(seen & Bit(j))) {
                seen |= Bit(j);
                append(j, s);
            }
        // Neighbours listed only on their own side.
        for (Mask rest = q_.nb[static_cast<std::size_t>(s)] & ~seen; rest; rest &= rest - 1) {
            const std::int32_t j = std::countr_zero(rest);
            seen |= Bit(j);
            append(j, s);
        }
        const std::int32_t to = count_;
        for (std::int32_t k = from; k < to; ++k) expand(order_[static_cast<std::size_t>(k)], seen);
    }

    void append(std::int32_t s, std::int32_t parent) {
        const auto k = static_cast<std::size_t>(count_++);
        order_[k] = static_cast<std::uint8_t>(s);
        parent_[k] = static_cast<std::uint8_t>(parent);
        before_[k] = q_.nb[static_cast<std::size_t>(s)] & placed_;
        placed_ |= Bit(s);
    }

    bool compatible(std::int32_t s, std::int32_t m, Mask before) const {
        const CTElem& qa = q_.at(s);
        const CTElem& ma = m_.at(m);
        if (qa.AtNum != ma.AtNum || (qa.Attrib & ~ma.Attrib) != 0) return false;
        if (q_.degree[static_cast<std::size_t>(s)] > m_.degree[static_cast<std::size_t>(m)])
            return false;
        if (compareBonds_)
            for (; before; before &= before - 1) {
                const std::int32_t t = std::countr_zero(before);
                if (q_.type(s, t) != m_.type(m, Image(t))) return false;
            }
        return true;
    }

    bool place(std::int32_t k) {
        if (k == count_) return true;
        const auto ku = static_cast<std::size_t>(k);
        const std::int32_t s = order_[ku];
        Mask candidates;
        if (parent_[ku] != 0) {
            candidates = m_.nb[static_cast<std::size_t>(Image(parent_[ku]))];
        } else {
            candidates = 0;
            for (std::int32_t m = 1; m <= m_.n; ++m)
                if (m_.at(m).AtNum == q_.at(s).AtNum) candidates |= Bit(m);
        }
        candidates &= ~used_;
        for (Mask b = before_[ku]; b; b &= b - 1)
            candidates &= m_.nb[static_cast<std::size_t>(Image(std::countr_zero(b)))];
        for (; candidates; candidates &= candidates - 1) {
            if (++steps_ > maxSteps_) {
                stopped_ = true;
                return false;
            }
            const std::int32_t m = std::countr_zero(candidates);
            if (!compatible(s, m, before_[ku])) continue;
            image_[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(m);
            used_ |= Bit(m);
            if (place(k + 1)) return true;
            used_ &= ~Bit(m);
            image_[static_cast<std::size_t>(s)] = 0;
            if (stopped_) return false;
        }
        return false;
    }

    const Side& q_;
    const Side& m_;
    bool compareBonds_;
    std::int64_t maxSteps_;
    std::int64_t steps_ = 0;
    bool stopped_ = false;
    // The query atoms in search order, the placed neighbour each is reached
    // from (0 for a fragment's anchor) and its neighbours placed before it.
    std::int32_t count_ = 0;
    std::array<std::uint8_t, MaxAtoms> order_{}, parent_{};
    std::array<Mask, MaxAtoms> before_{};
    Mask placed_ = 0;
    Mask used_ = 0;  // molecule atoms in the partial mapping
    std::array<std::uint8_t, MaxAtoms + 1> image_{};
};

}  // namespace

bool TCTab::SumForContained(const TCTab& query) const {
    if (query.nAtoms_ > nAtoms_) return false;
    // Per atomic number, over every value the byte can hold.
    std::array<std::int32_t, 256> need{};
    for (std::int32_t i = 1; i <= query.nAtoms_; ++i) ++need[query.atom(i).AtNum];
    for (std::int32_t i = 1; i <= nAtoms_; ++i) --need[atom(i).AtNum];
    for (std::int32_t c : need)
        if (c > 0) return false;
    return true;
}

TSubStrucResult TCTab::SearchSubStrucLimited(const TCTab& query, TSubStrucMarks& marks,
                                             bool compareBonds, std::int64_t maxSteps) const {
    marks.Raw().fill(0);
    if (query.nAtoms_ == 0 || !SumForContained(query)) return ssNotFound;
    const Side q(query.nAtoms_, query.atoms_);
    const Side m(nAtoms_, atoms_);
    // A subgraph never has more independent rings than the graph holding it.
    if (m.rings() < q.rings()) return ssNotFound;
    Matcher matcher(q, m, compareBonds, maxSteps);
    const TSubStrucResult result = matcher.Run();
    if (result == ssFound)
        for (std::int32_t s = 1; s <= query.nAtoms_; ++s)
            marks[matcher.Image(s)] = static_cast<std::uint8_t>(s);
    return result;
}

bool TCTab::SearchSubStruc(const TCTab& query, TSubStrucMarks& marks, bool compareBonds) const {
    return SearchSubStrucLimited(query, marks, compareBonds) == ssFound;
}

}  // namespace kro::CStruct
