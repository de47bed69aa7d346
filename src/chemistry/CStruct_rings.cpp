// Ring perception: fragments and ring counts, the shortest rings through an
// atom, the smallest set of smallest rings and the ring/chain attributes.
//
// The shortest rings through an atom are defined by a depth-first walk along
// the connection slots that keeps the shortest closed paths back to the atom.
// Walked plainly that is exponential (every simple path of a cage is tried),
// so on a table whose bonds are entered on both sides the walk is cut down
// without changing its result:
//   - a ring lies inside one block (biconnected component) of the graph, so
//     an atom in no block of three or more bonds has no ring, and a walk
//     never leaves the block of its first step;
//   - the length L of the shortest ring through the atom is found first,
//     breadth-first, so the walk never goes deeper than L;
//   - a step is taken only when its atom's distance back to the start still
//     allows closing within L.
// Every closed path of length L is still walked, in the same order and
// direction, so the list is the plain walk's. A table with one-sided,
// repeated or self entries is walked plainly. Either walk stops after a
// fixed number of steps.
#include <algorithm>
#include <array>
#include <vector>

#include "kro/chemistry/CStruct.h"

namespace kro::CStruct {
namespace {

constexpr std::int32_t kNoBlock = -1;
// Steps (atoms entered) one ring search may take. The cut-down walk of any
// table met in practice takes a few hundred.
constexpr std::int64_t kStepBudget = 200000;

// The bonds of a table as adjacency lists in slot order (entries naming no
// atom of the table left out), with the block of every bond.
struct Graph {
    std::int32_t n = 0;
    std::array<std::array<std::uint8_t, MaxConn>, MaxAtoms + 1> adj{};
    std::array<std::uint8_t, MaxAtoms + 1> degree{};
    std::array<std::array<std::int8_t, MaxConn>, MaxAtoms + 1> block{};
    std::array<std::int32_t, MaxAtoms * MaxConn> blockBonds{};  // bonds per block
    bool simple = true;  // symmetric, no repeated and no self entries
};

// Biconnected components by Tarjan's edge stack.
struct BlockFinder {
    explicit BlockFinder(Graph& graph) : g(graph) {}
    Graph& g;
    std::array<std::int32_t, MaxAtoms + 1> order{}, low{};
    std::int32_t counter = 0, blocks = 0;
    struct Bond {
        std::int32_t u, v;
    };
    std::vector<Bond> stack;

    void mark(std::int32_t u, std::int32_t v, std::int32_t b) {
        for (std::int32_t s = 0; s < g.degree[u]; ++s)
            if (g.adj[u][s] == v) g.block[u][s] = static_cast<std::int8_t>(b);
        for (std::int32_t s = 0; s < g.degree[v]; ++s)
            if (g.adj[v][s] == u) g.block[v][s] = static_cast<std::int8_t>(b);
    }

    void visit(std::int32_t u, std::int32_t parent) {
        order[u] = low[u] = ++counter;
        for (std::int32_t s = 0; s < g.degree[u]; ++s) {
            const std::int32_t v = g.adj[u][s];
            if (v == parent) continue;
            if (order[v] == 0) {
                stack.push_back({u, v});
                visit(v, u);
                low[u] = std::min(low[u], low[v]);
                if (low[v] >= order[u]) {  // u separates v's subtree: one block
                    const std::int32_t b = blocks++;
                    for (;;) {
                        const Bond e = stack.back();
                        stack.pop_back();
                        mark(e.u, e.v, b);
                        ++g.blockBonds[static_cast<std::size_t>(b)];
                        if (e.u == u && e.v == v) break;
                    }
                }
            } else if (order[v] < order[u]) {
                stack.push_back({u, v});
                low[u] = std::min(low[u], order[v]);
            }
        }
    }
};

template <typename AtomAt>
Graph buildGraph(std::int32_t n, AtomAt atomAt) {
    Graph g;
    g.n = n;
    for (std::int32_t i = 1; i <= n; ++i) {
        const CTElem& a = atomAt(i);
        for (std::int32_t s = 1; s <= MaxConn; ++s) {
            const std::int32_t j = a.Conn[s];
            if (j < 1 || j > n) continue;
            if (j == i) g.simple = false;
            for (std::int32_t e = 0; e < g.degree[i]; ++e)
                if (g.adj[i][e] == j) g.simple = false;
            g.adj[i][g.degree[i]] = static_cast<std::uint8_t>(j);
            g.block[i][g.degree[i]] = kNoBlock;
            ++g.degree[i];
        }
    }
    for (std::int32_t i = 1; i <= n && g.simple; ++i)
        for (std::int32_t e = 0; e < g.degree[i] && g.simple; ++e) {
            const std::int32_t j = g.adj[i][e];
            g.simple = std::find(g.adj[j].begin(), g.adj[j].begin() + g.degree[j], i) !=
                       g.adj[j].begin() + g.degree[j];
        }
    if (g.simple) {
        BlockFinder finder(g);
        for (std::int32_t i = 1; i <= n; ++i)
            if (finder.order[i] == 0) finder.visit(i, 0);
    }
    return g;
}

// One search for the shortest rings through `start`.
class RingWalk {
public:
    RingWalk(const Graph& g, std::int32_t start, RingListType& list)
        : g_(g), start_(start), list_(list) {}

    // The plain walk: every simple path from the start, no deeper than the
    // shortest ring found so far.
    std::int32_t plain() {
        bound_ = MaxRingSize;
        enter(start_, 0, 1, kNoBlock);
        return result();
    }

    // The cut-down walk of a simple graph.
    std::int32_t cut() {
        std::array<std::int32_t, MaxAtoms * MaxConn> shortest{};
        std::int32_t best = MaxRingSize + 1;
        for (std::int32_t s = 0; s < g_.degree[start_]; ++s) {
            const std::int32_t b = g_.block[start_][s];
            if (b == kNoBlock || g_.blockBonds[static_cast<std::size_t>(b)] < 3) continue;
            auto& len = shortest[static_cast<std::size_t>(b)];
            if (len == 0) len = shortestRingIn(b);
            best = std::min(best, len);
        }
        if (best > MaxRingSize) return 0;
        bound_ = best;
        path_[1] = static_cast<std::uint8_t>(start_);
        for (std::int32_t s = 0; s < g_.degree[start_] && !stopped_; ++s) {
            const std::int32_t b = g_.block[start_][s];
            if (b == kNoBlock || shortest[static_cast<std::size_t>(b)] != best) continue;
            distancesIn(b);
            const std::int32_t v = g_.adj[start_][s];
            // The first step: one bond from the start, and the walk's own
            // test for the bond back to the start.
            if (1 + dist_[v] > bound_) continue;
            path_[2] = static_cast<std::uint8_t>(v);
            onPath_[v] = true;
            onPath_[start_] = true;
            enter(v, start_, 2, b);
            onPath_[v] = false;
        }
        return result();
    }

private:
    std::int32_t result() const { return stopped_ ? -1 : list_.Count; }

    // Breadth-first distances from the start over the bonds of block b.
    void distancesIn(std::int32_t b) {
        dist_.fill(MaxRingSize + 1);
        branch_.fill(0);
        std::array<std::uint8_t, MaxAtoms + 1> queue{};
        std::int32_t head = 0, tail = 0;
        dist_[start_] = 0;
        queue[static_cast<std::size_t>(tail++)] = static_cast<std::uint8_t>(start_);
        while (head < tail) {
            const std::int32_t u = queue[static_cast<std::size_t>(head++)];
            for (std::int32_t s = 0; s < g_.degree[u]; ++s) {
                if (g_.block[u][s] != b) continue;
                const std::int32_t v = g_.adj[u][s];
                if (dist_[v] <= MaxRingSize) continue;
                dist_[v] = dist_[u] + 1;
                branch_[v] = u == start_ ? v : branch_[u];
                queue[static_cast<std::size_t>(tail++)] = static_cast<std::uint8_t>(v);
            }
        }
    }

    // The length of the shortest ring through the start in block b: a bond
    // between two atoms reached through different neighbours of the start
    // closes a ring of their distances plus one.
    std::int32_t shortestRingIn(std::int32_t b) {
        distancesIn(b);
        std::int32_t best = MaxRingSize + 1;
        for (std::int32_t u = 1; u <= g_.n; ++u) {
            if (u == start_ || dist_[u] > MaxRingSize) continue;
            for (std::int32_t s = 0; s < g_.degree[u]; ++s) {
                const std::int32_t v = g_.adj[u][s];
                if (g_.block[u][s] != b || v == start_ || branch_[v] == branch_[u]) continue;
                best = std::min(best, dist_[u] + dist_[v] + 1);
            }
        }
        return best;
    }

    // Atom `atom` is path atom `depth`, reached from `from`. Block kNoBlock
    // walks the plain way.
    void enter(std::int32_t atom, std::int32_t from, std::int32_t depth, std::int32_t b) {
        if (++steps_ > kStepBudget) {
            stopped_ = true;
            return;
        }
        path_[static_cast<std::size_t>(depth)] = static_cast<std::uint8_t>(atom);
        onPath_[atom] = true;
        for (std::int32_t s = 0; s < g_.degree[atom] && !stopped_; ++s) {
            if (b != kNoBlock && g_.block[atom][s] != b) continue;
            const std::int32_t v = g_.adj[atom][s];
            if (v == from) continue;
            if (v == start_) {
                found(depth);
                continue;
            }
            if (onPath_[v] || depth >= bound_) continue;
            if (b != kNoBlock && depth + dist_[v] > bound_) continue;
            enter(v, atom, depth + 1, b);
        }
        onPath_[atom] = false;
    }

    void found(std::int32_t length) {
        RingType ring;
        ring.Length = static_cast<std::uint8_t>(length);
        for (std::int32_t k = 1; k <= length; ++k)
            ring.Atoms[k] = path_[static_cast<std::size_t>(k)];
        if (length < bound_) {
            list_.Count = 0;
            bound_ = length;
        } else if (RingInRingList(ring, list_)) {
            return;
        }
        if (list_.Count == MaxRings) {
            stopped_ = true;
            return;
        }
        list_.Rings[++list_.Count] = ring;
    }

    const Graph& g_;
    std::int32_t start_;
    RingListType& list_;
    std::int32_t bound_ = MaxRingSize;
    std::int64_t steps_ = 0;
    bool stopped_ = false;
    std::array<std::uint8_t, MaxRingSize + 2> path_{};
    std::array<bool, MaxAtoms + 1> onPath_{};
    std::array<std::int32_t, MaxAtoms + 1> dist_{};
    std::array<std::int32_t, MaxAtoms + 1> branch_{};
};

std::int32_t shortestRings(const Graph& g, std::int32_t start, RingListType& list) {
    list.Count = 0;
    if (start < 1 || start > g.n) return 0;
    RingWalk walk(g, start, list);
    return g.simple ? walk.cut() : walk.plain();
}

}  // namespace

std::int32_t TCTab::FragmentsInMolecule() const {
    std::array<std::int32_t, MaxAtoms + 1> parent{};
    for (std::int32_t i = 1; i <= nAtoms_; ++i) parent[static_cast<std::size_t>(i)] = i;
    auto root = [&parent](std::int32_t i) {
        while (parent[static_cast<std::size_t>(i)] != i) i = parent[static_cast<std::size_t>(i)];
        return i;
    };
    std::int32_t pieces = nAtoms_;
    for (std::int32_t i = 1; i <= nAtoms_; ++i)
        for (std::int32_t s = 1; s <= MaxConn; ++s) {
            const std::int32_t j = atom(i).Conn[s];
            if (!inTable(j)) continue;
            const std::int32_t a = root(i), b = root(j);
            if (a != b) {
                parent[static_cast<std::size_t>(a)] = b;
                --pieces;
            }
        }
    return pieces;
}

std::int32_t TCTab::RingsInMolecule() const {
    std::int32_t entries = 0;
    for (std::int32_t i = 1; i <= nAtoms_; ++i)
        for (std::int32_t s = 1; s <= MaxConn; ++s) entries += inTable(atom(i).Conn[s]);
    return entries / 2 - nAtoms_ + FragmentsInMolecule();
}

std::int32_t TCTab::FindShortestRings(std::int32_t start, RingListType& list) const {
    const Graph g =
        buildGraph(nAtoms_, [this](std::int32_t i) -> const CTElem& { return atom(i); });
    return shortestRings(g, start, list);
}

std::int32_t TCTab::FindSSSR(RingListType& list) const {
    list.Count = 0;
    const Graph g =
        buildGraph(nAtoms_, [this](std::int32_t i) -> const CTElem& { return atom(i); });
    std::array<bool, MaxAtoms + 1> done{};
    bool complete = true;
    RingListType through;
    for (std::int32_t i = 1; i <= nAtoms_; ++i) {
        if (done[static_cast<std::size_t>(i)]) continue;
        if (shortestRings(g, i, through) < 0) complete = false;
        for (std::int32_t r = 1; r <= through.Count; ++r) {
            const RingType& ring = through.Rings[r];
            if (RingInRingList(ring, list)) continue;
            if (list.Count == MaxRings) return -1;
            list.Rings[++list.Count] = ring;
            for (std::int32_t k = 1; k <= ring.Length; ++k)
                if (GetNBonds(ring.Atoms[k]) < 3) done[ring.Atoms[k]] = true;
        }
    }
    return complete ? list.Count : -1;
}

std::int32_t TCTab::CalcAttributes() {
    for (CTElem& a : atoms_) a.Attrib = 0;
    RingListType rings;
    const std::int32_t result = FindSSSR(rings);
    for (std::int32_t r = 1; r <= rings.Count; ++r) {
        const RingType& ring = rings.Rings[r];
        const std::uint8_t code = ring.Length == 5   ? (atRing | atRing5)
                                  : ring.Length == 6 ? (atRing | atRing6)
                                                     : (atRing | atOtherRing);
        for (std::int32_t k = 1; k <= ring.Length; ++k) {
            std::uint8_t& attrib = atom(ring.Atoms[k]).Attrib;
            const bool inOther = (attrib & (atRing | atRing6 | atRing5 | atOtherRing)) != 0;
            attrib = static_cast<std::uint8_t>(attrib | code | (inOther ? atMultiRing : 0));
        }
    }
    for (std::int32_t i = 1; i <= nAtoms_; ++i) {
        std::uint8_t& attrib = atom(i).Attrib;
        const std::int32_t bonds = GetNBonds(i);
        if (attrib == 0) attrib = bonds == 1 ? (atChain | atTerminal) : atChain;
        if (bonds > 2) attrib |= atBranch;
    }
    Changed();
    return result;
}

}  // namespace kro::CStruct
