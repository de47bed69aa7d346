// TGrep: matching. See StringL_grep_program.h for the two engines.
#include <algorithm>
#include <cstring>
#include <limits>

#include "StringL_grep_program.h"
#include "kro/runtime/CaseFold.h"

namespace kro::StringL {

namespace detail {

GrepProgram BuildGrepProgram(const TGrepToken* Tokens, std::int32_t Count, bool IgnoreCase) {
    GrepProgram pr;
    pr.ignoreCase = IgnoreCase;
    for (int b = 0; b < 256; ++b)
        pr.fold[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(
            IgnoreCase ? platform::Win1252Lower(static_cast<char>(b)) : static_cast<char>(b));
    for (std::int32_t i = 0; i < Count; ++i) {
        const TGrepToken& t = Tokens[i];
        GrepStep st;
        st.act = t.Action;
        const bool repeat = t.Action == taMult0 || t.Action == taMult1 || t.Action == taOpti;
        auto setClass = [&](auto member) {
            st.classElem = true;
            st.ext = 1;
            for (int b = 0; b < 256; ++b) st.cls[static_cast<std::size_t>(b)] = member(b) ? 1 : 0;
        };
        auto inSet = [&](int b) { return t.Data[pr.fold[static_cast<std::size_t>(b)]] == '*'; };
        if (t.Action == taAnyByte || (repeat && t.Length == 0)) {
            setClass([](int) { return true; });
        } else if (t.Action == taSet || (repeat && t.Length < 0)) {
            setClass(inSet);
        } else if (repeat && t.Length == 1) {
            const auto c = static_cast<std::uint8_t>(t.Data[1]);
            setClass([&](int b) { return pr.fold[static_cast<std::size_t>(b)] == c; });
        } else if (t.Action == taNormal || repeat) {
            st.str.assign(t.Data.data() + 1, static_cast<std::size_t>(std::max(t.Length, 0)));
            st.ext = static_cast<std::int32_t>(st.str.size());
        }
        // What a fit of the token needs of the byte at its position.
        const bool consumes = t.Action == taNormal || t.Action == taAnyByte || t.Action == taSet ||
                              t.Action == taMult1;
        st.startsAnywhere = !consumes || st.ext == 0;
        for (int b = 0; b < 256; ++b) {
            bool ok = true;
            if (!st.startsAnywhere)
                ok = st.classElem ? st.cls[static_cast<std::size_t>(b)] != 0
                                  : pr.fold[static_cast<std::size_t>(b)] ==
                                        static_cast<std::uint8_t>(st.str[0]);
            st.first[static_cast<std::size_t>(b)] = ok ? 1 : 0;
        }
        st.runMemo = (st.act == taMult0 || st.act == taMult1) && st.classElem;
        if (st.act == taNormal && st.str.size() > pr.needle.size()) {
            pr.needle = st.str;
            pr.needleToken = i;
        }
        pr.steps.push_back(std::move(st));
    }
    // The leading tokens up to the first that must consume a character.
    for (const GrepStep& st : pr.steps) {
        if (st.act == taMult0 || st.act == taOpti) {
            for (std::size_t b = 0; b < 256; ++b)
                if (st.classElem
                        ? st.cls[b] != 0
                        : st.str.empty() || pr.fold[b] == static_cast<std::uint8_t>(st.str[0]))
                    pr.startFirst[b] = 1;
        } else if (!st.startsAnywhere) {
            for (std::size_t b = 0; b < 256; ++b) pr.startFirst[b] |= st.first[b];
            pr.startSkip = true;
            break;
        }
    }
    if (!pr.needle.empty()) {
        for (int b = 0; b < 256; ++b) {
            if (pr.fold[static_cast<std::size_t>(b)] != static_cast<std::uint8_t>(pr.needle[0]))
                continue;
            if (pr.needleFirstCount < 2)
                pr.needleFirst[static_cast<std::size_t>(pr.needleFirstCount)] =
                    static_cast<std::uint8_t>(b);
            ++pr.needleFirstCount;
        }
        if (pr.needleFirstCount > 2) pr.needleFirstCount = 0;
    }
    return pr;
}

namespace {

// Positions are 1-based; a text of n bytes has positions 1..n and the end
// position n + 1.
struct Text {
    const std::uint8_t* data;
    std::int32_t n;
    std::uint8_t operator[](std::int32_t p) const { return data[p - 1]; }
};

bool StringAt(const GrepProgram& pr, const GrepStep& st, const Text& x, std::int32_t p) {
    const auto len = static_cast<std::int32_t>(st.str.size());
    if (p + len - 1 > x.n) return false;
    const std::uint8_t* a = x.data + (p - 1);
    const auto* b = reinterpret_cast<const std::uint8_t*>(st.str.data());
    if (!pr.ignoreCase) return std::memcmp(a, b, static_cast<std::size_t>(len)) == 0;
    for (std::int32_t i = 0; i < len; ++i)
        if (pr.fold[a[i]] != b[i]) return false;
    return true;
}

// One occurrence of the token's element at p.
inline bool Occurs(const GrepProgram& pr, const GrepStep& st, const Text& x, std::int32_t p) {
    if (st.classElem) return p <= x.n && st.cls[x[p]];
    return StringAt(pr, st, x, p);
}

// Whether the token fits at p (the test made before the token matches).
inline bool Fits(const GrepProgram& pr, const GrepStep& st, const Text& x, std::int32_t p,
                 bool last) {
    switch (st.act) {
        case taNormal:
            return StringAt(pr, st, x, p);
        case taAnyByte:
        case taSet:
        case taMult1:
            return Occurs(pr, st, x, p);
        case taEol:
            return p == x.n + 1 && last;
        case taBol:
            return p == 1;
        default:
            return true;
    }
}

// The end of the match when the last token matched at p.
std::int32_t EndOfLast(const GrepProgram& pr, const GrepStep& st, const Text& x, std::int32_t p) {
    switch (st.act) {
        case taNormal:
            return p + st.ext - 1;
        case taAnyByte:
        case taSet:
            return p;
        case taEol:
            return x.n;
        case taBol:
            return 1;
        case taOpti:
            return Occurs(pr, st, x, p) ? p + st.ext - 1 : p - 1;
        default: {  // the longest run
            std::int32_t q = p;
            if (st.classElem) {
                while (q <= x.n && st.cls[x[q]]) ++q;
            } else {
                while (StringAt(pr, st, x, q)) q += st.ext;
            }
            return q - 1;
        }
    }
}

// The first position (1-based) from From on where the program's needle
// occurs, or 0.
std::int32_t FindNeedle(const GrepProgram& pr, const Text& x, std::int32_t From) {
    const auto len = static_cast<std::int32_t>(pr.needle.size());
    const std::uint8_t* base = x.data;
    const std::int32_t lastStart = x.n - len + 1;
    if (From > lastStart) return 0;
    if (!pr.ignoreCase) {
        const void* hit = memmem(base + (From - 1), static_cast<std::size_t>(x.n - From + 1),
                                 pr.needle.data(), static_cast<std::size_t>(len));
        return hit ? static_cast<std::int32_t>(static_cast<const std::uint8_t*>(hit) - base) + 1
                   : 0;
    }
    const auto* nb = reinterpret_cast<const std::uint8_t*>(pr.needle.data());
    auto matchesAt = [&](std::int32_t p) {
        for (std::int32_t i = 1; i < len; ++i)
            if (pr.fold[base[p - 1 + i]] != nb[i]) return false;
        return true;
    };
    if (pr.needleFirstCount == 0) {
        for (std::int32_t p = From; p <= lastStart; ++p)
            if (pr.fold[base[p - 1]] == nb[0] && matchesAt(p)) return p;
        return 0;
    }
    // The next place of each byte that folds to the first character, kept
    // until it is passed, so every byte is looked at once per byte value.
    std::int32_t next[2] = {0, 0};
    auto seek = [&](int k, std::int32_t from) {
        if (from > lastStart) return std::numeric_limits<std::int32_t>::max();
        const void* hit =
            std::memchr(base + (from - 1), pr.needleFirst[static_cast<std::size_t>(k)],
                        static_cast<std::size_t>(lastStart - from + 1));
        return hit ? static_cast<std::int32_t>(static_cast<const std::uint8_t*>(hit) - base) + 1
                   : std::numeric_limits<std::int32_t>::max();
    };
    for (int k = 0; k < pr.needleFirstCount; ++k) next[k] = seek(k, From);
    for (;;) {
        const int k = pr.needleFirstCount == 2 && next[1] < next[0] ? 1 : 0;
        const std::int32_t p = next[k];
        if (p > lastStart) return 0;
        if (matchesAt(p)) return p;
        next[k] = seek(k, p + 1);
    }
}

// ---------------------------------------------------------------- Backtrack

class Backtracker {
public:
    Backtracker(const GrepProgram& pr, const Text& x, std::int64_t budget)
        : pr_(pr), x_(x), k_(static_cast<std::int32_t>(pr.steps.size())), budget_(budget) {
        for (std::int32_t t = 0; t < k_; ++t) {
            failLo_[static_cast<std::size_t>(t)] = std::numeric_limits<std::int32_t>::max();
            failHi_[static_cast<std::size_t>(t)] = std::numeric_limits<std::int32_t>::min();
        }
    }

    // From: the first start that can succeed.
    bool Search(GrepMatch& m, std::int32_t From) {
        const GrepStep& first = pr_.steps[0];
        const std::int32_t lastStart = first.act == taBol ? 1 : std::max(x_.n, 1);
        for (std::int32_t p = From; p <= lastStart; ++p) {
            if (pr_.needleToken == 0) {
                // The first token is the needle: jump to its next place.
                p = FindNeedle(pr_, x_, p);
                if (p == 0) break;
            } else if (pr_.startSkip) {
                // Skip to the next byte that can begin a match.
                const std::int32_t from = p;
                while (p <= x_.n && !pr_.startFirst[x_[p]]) ++p;
                budget_ -= p - from;
                if (p > x_.n) break;
            }
            if (Failed(0, p)) {
                // Within a run that failed: the run of any character reaches
                // the end; after another run the next start may succeed.
                if (failHi_[0] > x_.n) break;
                p = failHi_[0];
                continue;
            }
            if (Try(0, p)) {
                m.start = p;
                for (std::int32_t t = 0; t < k_; ++t)
                    m.positions[static_cast<std::size_t>(t)] = pos_[static_cast<std::size_t>(t)];
                m.end = EndOfLast(pr_, pr_.steps[static_cast<std::size_t>(k_ - 1)], x_,
                                  pos_[static_cast<std::size_t>(k_ - 1)]);
                return true;
            }
            if (gaveUp_) return false;
        }
        return false;
    }

    bool GaveUp() const { return gaveUp_; }

private:
    bool Try(std::int32_t t, std::int32_t p) {
        // Tokens that leave one position go on in this loop; only the
        // optional element and the repetitions branch.
        for (;;) {
            if (--budget_ < 0) {
                gaveUp_ = true;
                return false;
            }
            const auto ti = static_cast<std::size_t>(t);
            const GrepStep& st = pr_.steps[ti];
            const bool last = t == k_ - 1;
            if (Failed(t, p) || !Fits(pr_, st, x_, p, last)) return false;
            pos_[ti] = p;
            if (last) return true;
            switch (st.act) {
                case taNormal:
                    p += st.ext;
                    break;
                case taAnyByte:
                case taSet:
                    ++p;
                    break;
                case taBol:
                    break;
                case taOpti:
                    if (Try(t + 1, p)) return true;
                    if (gaveUp_ || !Occurs(pr_, st, x_, p)) return false;
                    p += st.ext;
                    break;
                default:
                    return TryRepeat(t, p);
            }
            ++t;
        }
    }

    // Token t, a repetition, fits at p and has its position.
    bool TryRepeat(std::int32_t t, std::int32_t p) {
        const auto ti = static_cast<std::size_t>(t);
        const GrepStep& st = pr_.steps[ti];
        // taMult0 and taMult1: the shortest extent first.
        const GrepStep& next = pr_.steps[ti + 1];
        std::int32_t q = st.act == taMult1 ? p + st.ext : p;
        for (;;) {
            if (next.startsAnywhere || (q <= x_.n && next.first[x_[q]])) {
                if (Try(t + 1, q)) return true;
                if (gaveUp_) return false;
            } else if (--budget_ < 0) {
                gaveUp_ = true;
                return false;
            }
            if (!Occurs(pr_, st, x_, q)) break;
            q += st.ext;
        }
        // Every start within p..q tries a part of what was tried from p.
        if (st.runMemo) {
            failLo_[ti] = p;
            failHi_[ti] = q;
        }
        return false;
    }

    const GrepProgram& pr_;
    const Text& x_;
    std::int32_t k_;
    std::int64_t budget_;
    bool gaveUp_ = false;
    // Only the program's tokens are used: no need to clear the rest.
    std::array<std::int32_t, kGrepMaxTokens> pos_;
    bool Failed(std::int32_t t, std::int32_t p) const {
        const auto ti = static_cast<std::size_t>(t);
        return failLo_[ti] <= p && p <= failHi_[ti];
    }

    // Per token the positions from which it is known to fail.
    std::array<std::int32_t, kGrepMaxTokens> failLo_;
    std::array<std::int32_t, kGrepMaxTokens> failHi_;
};

// -------------------------------------------------------------------- Table

// One bit per position 0..n+1 for each token, plus one row of work space.
class Table {
public:
    Table(const GrepProgram& pr, const Text& x, std::vector<std::uint64_t>& bits)
        : pr_(pr), x_(x), k_(static_cast<std::int32_t>(pr.steps.size())), bits_(bits) {
        words_ = (static_cast<std::size_t>(x.n) + 2 + 63) / 64;
        bits_.assign(words_ * static_cast<std::size_t>(k_ + 1), 0);
    }

    bool Search(GrepMatch& m) {
        // G(t, p): tokens t.. match from p. Filled from the last token back,
        // each row from the end of the text back.
        const std::int32_t n = x_.n;
        for (std::int32_t t = k_ - 1; t >= 0; --t) {
            const GrepStep& st = pr_.steps[static_cast<std::size_t>(t)];
            if (t == k_ - 1) {
                for (std::int32_t p = 1; p <= n + 1; ++p)
                    if (Fits(pr_, st, x_, p, true)) Set(t, p);
                continue;
            }
            const std::int32_t u = t + 1;
            switch (st.act) {
                case taNormal:
                    for (std::int32_t p = 1; p + st.ext <= n + 1; ++p)
                        if (Get(u, p + st.ext) && StringAt(pr_, st, x_, p)) Set(t, p);
                    break;
                case taAnyByte:
                case taSet:
                    for (std::int32_t p = 1; p <= n; ++p)
                        if (Get(u, p + 1) && st.cls[x_[p]]) Set(t, p);
                    break;
                case taBol:
                    if (Get(u, 1)) Set(t, 1);
                    break;
                case taOpti:
                    for (std::int32_t p = 1; p <= n + 1; ++p)
                        if (Get(u, p) ||
                            (p + st.ext <= n + 1 && Get(u, p + st.ext) && Occurs(pr_, st, x_, p)))
                            Set(t, p);
                    break;
                default: {
                    // R(p): some position of the run from p onwards (p, p +
                    // ext, ... while the element occurs) leads on. taMult0 is
                    // R itself; taMult1 needs one occurrence first.
                    for (std::int32_t p = n + 1; p >= 1; --p) {
                        bool r = Get(u, p);
                        if (!r && p + st.ext <= n + 1 && Get(k_, p + st.ext))
                            r = Occurs(pr_, st, x_, p);
                        if (r) Set(k_, p);
                    }
                    for (std::int32_t p = 1; p <= n + 1; ++p) {
                        const bool g = st.act == taMult0
                                           ? Get(k_, p)
                                           : p + st.ext <= n + 1 && Get(k_, p + st.ext) &&
                                                 Occurs(pr_, st, x_, p);
                        if (g) Set(t, p);
                    }
                    std::fill_n(bits_.begin() + static_cast<std::ptrdiff_t>(Row(k_)), words_, 0);
                }
            }
        }
        // The first start, then at every token the first position it can
        // leave that leads on.
        const GrepStep& first = pr_.steps[0];
        const std::int32_t lastStart = first.act == taBol ? 1 : std::max(n, 1);
        std::int32_t p = 1;
        while (p <= lastStart && !Get(0, p)) ++p;
        if (p > lastStart) return false;
        m.start = p;
        for (std::int32_t t = 0; t < k_; ++t) {
            const GrepStep& st = pr_.steps[static_cast<std::size_t>(t)];
            m.positions[static_cast<std::size_t>(t)] = p;
            if (t == k_ - 1) break;
            switch (st.act) {
                case taNormal:
                    p += st.ext;
                    break;
                case taAnyByte:
                case taSet:
                    ++p;
                    break;
                case taBol:
                    break;
                case taOpti:
                    if (!Get(t + 1, p)) p += st.ext;
                    break;
                default:
                    if (st.act == taMult1) p += st.ext;
                    while (!Get(t + 1, p)) p += st.ext;
            }
        }
        m.end = EndOfLast(pr_, pr_.steps[static_cast<std::size_t>(k_ - 1)], x_, p);
        return true;
    }

private:
    std::size_t Row(std::int32_t t) const { return static_cast<std::size_t>(t) * words_; }
    bool Get(std::int32_t t, std::int32_t p) const {
        const auto i = static_cast<std::size_t>(p);
        return (bits_[Row(t) + i / 64] >> (i % 64)) & 1u;
    }
    void Set(std::int32_t t, std::int32_t p) {
        const auto i = static_cast<std::size_t>(p);
        bits_[Row(t) + i / 64] |= std::uint64_t{1} << (i % 64);
    }

    const GrepProgram& pr_;
    const Text& x_;
    std::int32_t k_;
    std::vector<std::uint64_t>& bits_;
    std::size_t words_ = 0;
};

}  // namespace

bool RunGrep(const GrepProgram& Program, std::string_view S, std::vector<std::uint64_t>& Scratch,
             GrepMatch& Match, GrepEngine Engine, bool* GaveUp) {
    if (GaveUp) *GaveUp = false;
    Match.start = Match.end = 0;
    if (Program.steps.empty()) {
        Match.start = 1;
        return true;
    }
    // Positions must fit 32 bits with room for the end position.
    const auto n = static_cast<std::int32_t>(
        std::min<std::size_t>(S.size(), std::numeric_limits<std::int32_t>::max() - 2));
    const Text x{reinterpret_cast<const std::uint8_t*>(S.data()), n};
    // Every match holds the needle: most texts that do not match end here.
    std::int32_t from = 1;
    if (Program.needleToken >= 0) {
        const std::int32_t at = FindNeedle(Program, x, 1);
        if (at == 0) return false;
        if (Program.needleToken == 0) from = at;
    }
    if (Engine != GrepEngine::Table) {
        // Enough for every ordinary text; pathological ones hand over to
        // the table, whose cost is of the same order.
        const std::int64_t k = static_cast<std::int64_t>(Program.steps.size());
        const std::int64_t budget = Engine == GrepEngine::Backtrack
                                        ? std::numeric_limits<std::int64_t>::max() / 2
                                        : 4 * k * (std::int64_t{n} + 2) + 256;
        Backtracker b(Program, x, budget);
        const bool found = b.Search(Match, from);
        if (!b.GaveUp()) return found;
        if (GaveUp) *GaveUp = true;
        if (Engine == GrepEngine::Backtrack) return false;
        Match.start = Match.end = 0;
    }
    return Table(Program, x, Scratch).Search(Match);
}

}  // namespace detail

bool TGrep::MatchString(std::string_view S, std::int32_t& Position) {
    Position = 0;
    matchStart_ = matchEnd_ = 0;
    if (errorCode_ != 0) return false;
    detail::GrepMatch m;
    if (!detail::RunGrep(*program_, S, scratch_, m)) return false;
    for (std::int32_t t = 0; t < count_; ++t)
        tokens_[static_cast<std::size_t>(t)].MatchPos = m.positions[static_cast<std::size_t>(t)];
    matchStart_ = m.start;
    matchEnd_ = m.end;
    Position = m.start;
    return true;
}

}  // namespace kro::StringL
