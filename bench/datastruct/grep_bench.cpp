// TGrep::MatchString line by line over a seeded 10 MB text of log-like lines
// (about 100 bytes each), side by side with std::regex_search (ECMAScript)
// and RE2::PartialMatch on the same patterns translated (groups
// non-capturing, repetitions lazy, so every engine reports the same lines),
// each pattern also ignoring case. Goals: std::regex time / kro time at least
// 10, RE2 time / kro time at least 1.0 for every pattern.
//
// The worst case of the recursive definition: eight ".*" and then "z" (and
// "[z]") against 100 KB and 1 MB of "a" (the 1 MB run may take at most 11
// times as long: time linear in the text).
//
// Every side counts the lines it selects; the counts must agree, or the
// benchmark stops with an error.
#include <re2/re2.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "../SideBySide.h"
#include "kro/datastruct/StringLGrep.h"

namespace {

using kro::StringL::TGrep;

struct Pattern {
    const char* kro;
    const char* translated;  // ECMAScript and RE2
};

const Pattern kPatterns[] = {
    {"ERROR", "ERROR"},
    {"timeout after [0-9]+ ms", "timeout after [0-9]+? ms"},
    {"[0-9][0-9]:[0-9][0-9]:[0-9][0-9]", "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]"},
    {"[A-Z][a-z]+ [0-9]", "[A-Z][a-z]+? [0-9]"},
    {"a.*b.*c.*d", "a.*?b.*?c.*?d"},
    {"user.*id[0-9]*x", "user.*?id[0-9]*?x"},
    {"(ab)*c", "(?:ab)*?c"},
};

const std::string& Text() {
    static const std::string text = [] {
        std::mt19937 rng(19);
        const char* levels[] = {"INFO", "INFO", "INFO", "WARN", "ERROR", "debug"};
        const char* words[] = {"request", "Served", "cache", "abort", "backend", "Queue",
                               "user",    "index",  "block", "cd",    "Disk",    "ab"};
        std::string t;
        t.reserve(10'600'000);
        char buf[64];
        while (t.size() < 10'000'000) {
            // One call per value: the order of evaluation of arguments is
            // unspecified, and the text must be the same with every compiler.
            const unsigned day = 1 + rng() % 28, h = rng() % 24, m = rng() % 60, sec = rng() % 60;
            std::snprintf(buf, sizeof buf, "2026-12-%02u %02u:%02u:%02u ", day, h, m, sec);
            t += buf;
            t += levels[rng() % 6];
            const std::size_t lineEnd = t.size() + 60 + rng() % 40;
            while (t.size() < lineEnd) {
                t += ' ';
                switch (rng() % 8) {
                    case 0:
                        t += "id" + std::to_string(rng() % 1000);
                        if (rng() % 4 == 0) t += 'x';
                        break;
                    case 1:
                        t += rng() % 16 ? "took " : "timeout after ";
                        t += std::to_string(rng() % 5000) + " ms";
                        break;
                    default:
                        t += words[rng() % 12];
                }
            }
            t += '\n';
        }
        return t;
    }();
    return text;
}

const std::vector<std::string_view>& Lines() {
    static const std::vector<std::string_view> lines = [] {
        std::vector<std::string_view> v;
        const std::string& t = Text();
        std::size_t b = 0;
        for (std::size_t e; (e = t.find('\n', b)) != std::string::npos; b = e + 1)
            v.emplace_back(t.data() + b, e - b);
        return v;
    }();
    return lines;
}

void Agree(benchmark::State& state, long a, long b, const char* what) {
    if (a != b) state.SkipWithError((std::string(what) + ": the line counts differ").c_str());
}

void BM_Grep(benchmark::State& state, const Pattern& p, bool icase, bool vsRe2) {
    TGrep g;
    g.SetIgnoreCase(icase);
    g.SetRegExp(p.kro);
    const auto& lines = Lines();
    long kroCount = 0, peerCount = 0;
    auto kro = [&] {
        long n = 0;
        std::int32_t pos = 0;
        for (auto line : lines) n += g.MatchString(line, pos);
        kroCount = n;
    };
    const std::string name = std::string(p.kro) + (icase ? " (any case)" : "");
    if (vsRe2) {
        RE2::Options o;
        o.set_encoding(RE2::Options::EncodingLatin1);
        o.set_case_sensitive(!icase);
        o.set_log_errors(false);
        const RE2 re(p.translated, o);
        auto peer = [&] {
            long n = 0;
            for (auto line : lines) n += RE2::PartialMatch(line, re);
            peerCount = n;
        };
        kro_bench::SideBySide(state, name.c_str(), "re2", kro, peer);
    } else {
        const std::regex re(p.translated, icase ? std::regex::ECMAScript | std::regex::icase
                                                : std::regex::ECMAScript);
        auto peer = [&] {
            long n = 0;
            for (auto line : lines) n += std::regex_search(line.begin(), line.end(), re);
            peerCount = n;
        };
        kro_bench::SideBySide(state, name.c_str(), "std_regex", kro, peer);
    }
    state.counters["lines"] = static_cast<double>(kroCount);
    Agree(state, kroCount, peerCount, p.kro);
}

// Pattern: "z" is a literal that every match holds, so a text without it is
// passed over at once; "[z]" is a set, so the matcher itself runs.
void BM_WorstCase(benchmark::State& state, const char* pattern) {
    TGrep g;
    g.SetRegExp(pattern);
    const std::string small(100'000, 'a'), large(1'000'000, 'a');
    bool matched = false;
    std::int32_t pos = 0;
    // "kro" is the 100 KB run, the peer the 1 MB run: the printed ratio is
    // the 1 MB time over the 100 KB time.
    const std::string name = std::string(pattern) + ", 1 MB over 100 KB";
    kro_bench::SideBySide(
        state, name.c_str(), "1MB", [&] { matched |= g.MatchString(small, pos); },
        [&] { matched |= g.MatchString(large, pos); });
    if (matched) state.SkipWithError("matched a text without z");
}

const int kRegistered = [] {
    for (const auto& p : kPatterns)
        for (bool icase : {false, true})
            for (bool vsRe2 : {false, true}) {
                const std::string name = std::string("BM_Grep/") + (vsRe2 ? "re2/" : "std_regex/") +
                                         p.kro + (icase ? "/icase" : "");
                benchmark::RegisterBenchmark(
                    name.c_str(),
                    [&p, icase, vsRe2](benchmark::State& s) { BM_Grep(s, p, icase, vsRe2); })
                    ->Iterations(vsRe2 ? 6 : 3)
                    ->Unit(benchmark::kMillisecond);
            }
    for (const char* pattern : {".*.*.*.*.*.*.*.*z", ".*.*.*.*.*.*.*.*[z]"})
        benchmark::RegisterBenchmark((std::string("BM_Grep_WorstCase/") + pattern).c_str(),
                                     [pattern](benchmark::State& s) { BM_WorstCase(s, pattern); })
            ->Iterations(6)
            ->Unit(benchmark::kMillisecond);
    return 0;
}();

}  // namespace
