// The reference for TGrep::MatchString: the recursive token test written out
// as documented, reading the compiled tokens and a lower-cased copy of the
// text, with failed (position, token) pairs remembered so that it ends in
// polynomial time. Tests and the fuzz target compare the matcher with it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kro/datastruct/StringLGrep.h"
#include "kro/runtime/CaseFold.h"

namespace kro::test {

// start and end are 1-based inclusive text positions, and positions holds each token's start in
// the first match found; all stay zero when nothing matches.
struct GrepOracleResult {
    bool matched = false;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::vector<std::int32_t> positions;
};

// s is taken by value because it is lower-cased in place when the pattern ignores case.
inline GrepOracleResult GrepOracle(const kro::StringL::TGrep& g, std::string s) {
    using namespace kro::StringL;
    GrepOracleResult r;
    // A pattern that failed to compile matches nothing.
    if (g.GetErrorCode() != 0) return r;
    const int k = g.GetNrOfTokens();
    // An empty pattern matches at position 1 with end 0, even on empty text.
    if (k == 0) {
        r.matched = true;
        r.start = 1;
        return r;
    }
    std::vector<TGrepToken> tok;
    // TGrep numbers its tokens from 1; here they are indexed from 0.
    for (int i = 1; i <= k; ++i) tok.push_back(g.GetRegExpToken(i));
    if (g.GetIgnoreCase())
        std::transform(s.begin(), s.end(), s.begin(), kro::platform::Win1252Lower);
    const int n = static_cast<int>(s.size());
    auto ch = [&](int p) { return static_cast<unsigned char>(s[static_cast<std::size_t>(p - 1)]); };
    auto inSet = [&](const TGrepToken& t, int p) {
        // A set token's Data is a table indexed by byte value with '*' marking members; positions
        // outside 1..n are never in the set.
        return p >= 1 && p <= n && t.Data[ch(p)] == '*';
    };
    auto strAt = [&](const TGrepToken& t, int p) {
        // A string token keeps its characters from Data[1]; with p = 3, Length = 2 and n = 4 it
        // compares text positions 3 and 4, and with p = 4 it fails at once since 4 + 2 - 1 > 4.
        if (p + t.Length - 1 > n) return false;
        for (int j = 0; j < t.Length; ++j)
            if (s[static_cast<std::size_t>(p - 1 + j)] != t.Data[static_cast<std::size_t>(1 + j)])
                return false;
        return true;
    };
    // The repeated element: a set (length -1), any character (0), a string.
    auto occurs = [&](const TGrepToken& t, int p) {
        return t.Length < 0 ? inSet(t, p) : t.Length == 0 ? p <= n : strAt(t, p);
    };
    auto extent = [](const TGrepToken& t) { return t.Length <= 0 ? 1 : t.Length; };

    // One flag per (position, token) pair, positions up to n + 1 since a token may be tried just
    // past the end; a set flag means the pair already failed, so each pair is explored once.
    std::vector<char> failed(static_cast<std::size_t>((n + 2) * k), 0);
    std::vector<int> pos(static_cast<std::size_t>(k), 0);
    // match(p, i) tells whether tokens i..k-1 match with token i at p, storing each token's start
    // in pos on the way.
    std::function<bool(int, int)> match = [&](int p, int i) -> bool {
        char& memo = failed[static_cast<std::size_t>(p * k + i)];
        if (memo) return false;
        const TGrepToken& t = tok[static_cast<std::size_t>(i)];
        const bool last = i == k - 1;
        bool fit = true;
        switch (t.Action) {
            case taNormal:
                fit = strAt(t, p);
                break;
            case taEol:
                // End of line fits only past the last character and only as the last token.
                fit = p > n && last;
                break;
            case taBol:
                fit = p == 1;
                break;
            case taSet:
                fit = inSet(t, p);
                break;
            case taMult1:
                fit = occurs(t, p);
                break;
            case taAnyByte:
                fit = p <= n;
                break;
            default:
                break;
        }
        bool ok = false;
        if (fit) {
            pos[static_cast<std::size_t>(i)] = p;
            // For the last token the fit alone decides; the end of a trailing repetition is
            // measured after the search.
            if (last) return true;
            switch (t.Action) {
                case taNormal:
                    ok = match(p + t.Length, i + 1);
                    break;
                case taAnyByte:
                case taSet:
                    ok = match(p + 1, i + 1);
                    break;
                case taBol:
                    ok = match(1, i + 1);
                    break;
                case taEol:
                    ok = true;
                    break;
                case taOpti:
                    // The optional element is tried absent first, then with one occurrence.
                    ok = match(p, i + 1) || (occurs(t, p) && match(p + extent(t), i + 1));
                    break;
                default:
                    // taMult0 and taMult1: the shortest extent first, then
                    // one occurrence more while the element occurs.
                    for (int q = t.Action == taMult1 ? p + extent(t) : p;; q += extent(t)) {
                        if (match(q, i + 1)) {
                            ok = true;
                            break;
                        }
                        if (!occurs(t, q)) break;
                    }
            }
        }
        // Only failures are remembered; a success returns straight up the recursion.
        if (!ok) memo = 1;
        return ok;
    };

    // An anchored pattern is tried only at 1; otherwise each start from 1 to n, and at least once
    // when the text is empty.
    const int lastStart = tok[0].Action == taBol ? 1 : std::max(n, 1);
    for (int p = 1; p <= lastStart; ++p) {
        // The first start that matches wins, giving the leftmost match.
        if (!match(p, 0)) continue;
        r.matched = true;
        r.start = pos[0];
        r.positions = pos;
        const TGrepToken& t = tok.back();
        const int q = pos.back();
        switch (t.Action) {
            case taNormal:
                r.end = q + t.Length - 1;
                break;
            case taAnyByte:
            case taSet:
                r.end = q;
                break;
            case taEol:
                r.end = n;
                break;
            case taBol:
                r.end = 1;
                break;
            case taOpti:
                r.end = occurs(t, q) ? q + extent(t) - 1 : q - 1;
                break;
            // A trailing repetition extends greedily from its start: a set {a} at q = 3 in "xyaab"
            // steps over 3 and 4, stops at 'b', and ends at 4.
            default: {
                int e = q;
                while (occurs(t, e)) e += extent(t);
                r.end = e - 1;
            }
        }
        break;
    }
    return r;
}

}  // namespace kro::test
