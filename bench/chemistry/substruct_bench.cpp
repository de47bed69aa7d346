// Substructure search over the SD file of the chemistry benchmarks (100,000
// records of drug-like molecules), kro against RDKit:
//   - in memory: every record read beforehand into a TCTab and a sanitized
//     RDKit molecule; SearchSubStruc without bond comparison against
//     SubstructMatch with generic query bonds (AdjustQueryProperties with
//     makeBondsGeneric), per query, the hit counts checked equal;
//   - end to end: kro mol search on one worker against RDKit's
//     ForwardSDMolSupplier plus SubstructMatch, same file and query;
//   - scaling: kro mol search on every core against one, output identical.
// Each prints its ratio from one run with the load average.
#include <benchmark/benchmark.h>

#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/FileParsers/MolSupplier.h>
#include <GraphMol/GraphMol.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/Substruct/SubstructMatch.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../SideBySide.h"
#include "DrugsSdf.h"
#include "kro/chemistry/CStruct.h"
#include "kro/runtime/LineSource.h"

namespace {

// One search pattern: the name labels the benchmark and its printed line, and the SMILES is turned
// into both sides' query forms by QueryMolfile, KroQuery and RDKitQuery.
struct Query {
    const char* name;
    const char* smiles;
};
// Order matters: BM_SubstructInMemory indexes this array by its range argument 0 to 5, and
// kEndToEndQuery picks entry 3 ("amide").
const Query kQueries[] = {
    {"benzene", "c1ccccc1"},
    {"pyridine", "c1ccncc1"},
    {"carboxylic acid", "CC(=O)O"},
    {"amide", "NC=O"},
    {"steroid skeleton", "C1CCC2C(C1)CCC1C2CCC2CCCC12"},
    {"10-carbon chain", "CCCCCCCCCC"},
};

// The query as a Kekule molfile, as kro reads it.
std::string QueryMolfile(const Query& q) {
    std::unique_ptr<RDKit::RWMol> m(RDKit::SmilesToMol(q.smiles));
    // Kekulize replaces the aromatic bonds of the SMILES with alternating single and double bonds
    // and clears the aromatic flags, so the molfile carries explicit bond orders.
    RDKit::MolOps::Kekulize(*m, true);
    m->setProp("_Name", std::string(q.name));
    // The last argument asks for a kekulized block as well; the "_Name" set above becomes the
    // molfile's title line.
    return RDKit::MolToMolBlock(*m, true, -1, true);
}

// Parses the molfile text through an in-memory line source, so kro reads the query the same way
// the end-to-end runs read the temporary query file.
kro::CStruct::TCTab KroQuery(const Query& q) {
    const std::string text = QueryMolfile(q);
    kro::platform::TStringLineSource in(text);
    kro::CStruct::TCTab t;
    t.ReadFromMDLMolFile(in);
    return t;
}

// noAdjustments starts with every adjustment off and only makeBondsGeneric is switched on, so any
// bond order matches, as kro's search does when bond comparison is off.
std::unique_ptr<RDKit::ROMol> RDKitQuery(const Query& q) {
    std::unique_ptr<RDKit::ROMol> m(RDKit::SmilesToMol(q.smiles));
    auto params = RDKit::MolOps::AdjustQueryParameters::noAdjustments();
    params.makeBondsGeneric = true;
    return std::unique_ptr<RDKit::ROMol>(RDKit::MolOps::adjustQueryProperties(*m, &params));
}

// Every record of the file, read once by each side.
struct Records {
    // The two vectors are not index-aligned: each side drops the records it fails to read on its
    // own, so their sizes can differ and are printed next to the hit counts.
    std::vector<kro::CStruct::TCTab> kro;
    std::vector<std::unique_ptr<RDKit::ROMol>> rdkit;
    // The file is read into one string once, so both parsers see the same bytes and neither pays
    // for disk reads.
    Records() {
        std::ifstream in(kro_bench::File().path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        kro::platform::TStringLineSource src(all);
        std::string_view line;
        // Peek only tests whether lines remain; each ReadFromMDLSDFile consumes one record, and a
        // record that fails to read is not kept.
        while (src.Peek(line)) {
            kro::CStruct::TCTab t;
            if (t.ReadFromMDLSDFile(src, nullptr)) kro.push_back(t);
        }
        std::istringstream stream(all);
        // The false means the supplier does not take ownership of the local stream; sanitizing
        // stays at its default.
        RDKit::ForwardSDMolSupplier supplier(&stream, false);
        while (!supplier.atEnd()) {
            // next() gives null for a record RDKit cannot parse, and such records are skipped.
            std::unique_ptr<RDKit::ROMol> m(supplier.next());
            if (m) rdkit.push_back(std::move(m));
        }
    }
};

// Function-local static: the whole file is parsed on the first call, outside the timed lambdas,
// and shared by every query after that.
const Records& AllRecords() {
    static const Records r;
    return r;
}

void BM_SubstructInMemory(benchmark::State& state) {
    const Query& q = kQueries[state.range(0)];
    const Records& r = AllRecords();
    const kro::CStruct::TCTab kq = KroQuery(q);
    const std::unique_ptr<RDKit::ROMol> rq = RDKitQuery(q);
    // Each lambda resets its count on every run, so after SideBySide both hold the count of the
    // last run.
    int kroHits = 0, rdkitHits = 0;
    const std::string name = std::string(q.name) + " in 100,000 records in memory";
    kro_bench::SideBySide(
        state, name.c_str(), "rdkit",
        [&] {
            kroHits = 0;
            kro::CStruct::TSubStrucMarks marks;
            // false turns bond comparison off; one marks object is reused across every record.
            for (const auto& t : r.kro) kroHits += t.SearchSubStruc(kq, marks, false);
        },
        [&] {
            rdkitHits = 0;
            RDKit::MatchVectType match;
            // SubstructMatch with a match vector stops at the first embedding and returns whether
            // one exists, so this counts matching records, not matches.
            for (const auto& m : r.rdkit) rdkitHits += RDKit::SubstructMatch(*m, *rq, match);
        });
    state.counters["kro_hits"] = kroHits;
    state.counters["rdkit_hits"] = rdkitHits;
    std::fprintf(stderr, "  %s: %d hits by kro, %d by RDKit (%zu and %zu records)%s\n", q.name,
                 kroHits, rdkitHits, r.kro.size(), r.rdkit.size(),
                 kroHits == rdkitHits ? "" : "  HIT COUNTS DIFFER");
}
// DenseRange registers one benchmark per query, indices 0 to 5, each running 5 iterations.
BENCHMARK(BM_SubstructInMemory)
    ->DenseRange(0, static_cast<int>(std::size(kQueries)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

#ifdef KRO_TOOL_PATH
// Wall time on the monotonic clock; std::system blocks until the child exits, so the child's whole
// run is included.
double WallSeconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A file in the temporary folder, removed at exit.
struct TempFile {
    // The process id in the name keeps two concurrent benchmark processes from writing the same
    // file.
    std::string path;
    explicit TempFile(const std::string& name)
        : path((std::filesystem::temp_directory_path() /
                ("kro-bench-" + std::to_string(::getpid()) + "-" + name))
                   .string()) {}
    ~TempFile() { std::filesystem::remove(path); }
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

constexpr int kEndToEndQuery = 3;  // the amide: many hits, many candidates

void BM_SearchEndToEnd(benchmark::State& state) {
    const Query& q = kQueries[kEndToEndQuery];
    TempFile query("query.mol"), out("out.txt");
    // The temporary ofstream is flushed and closed at the end of this statement, before any
    // command reads the query.
    std::ofstream(query.path) << QueryMolfile(q);
    // The shell redirection rewrites out.path on every round, so only the last round's output is
    // read afterwards.
    const std::string command = std::string(KRO_TOOL_PATH) + " mol search " + query.path + " " +
                                kro_bench::File().path + " --jobs 1 > " + out.path;
    const std::unique_ptr<RDKit::ROMol> rq = RDKitQuery(q);
    // Load is sampled before and after, and the larger value is reported.
    const double loadBefore = kro_bench::LoadAverage();
    std::vector<double> k, p, r;
    int rdkitHits = 0;
    for (auto _ : state) {
        const double tk = WallSeconds([&] {
            if (std::system(command.c_str()) != 0) state.SkipWithError("kro mol search failed");
        });
        const double tp = WallSeconds([&] {
            // The file is reopened on every round, so RDKit's time includes reading and parsing,
            // like kro's command.
            std::ifstream stream(kro_bench::File().path, std::ios::binary);
            RDKit::ForwardSDMolSupplier supplier(&stream, false);
            RDKit::MatchVectType match;
            rdkitHits = 0;
            while (!supplier.atEnd()) {
                std::unique_ptr<RDKit::ROMol> m(supplier.next());
                if (m) rdkitHits += RDKit::SubstructMatch(*m, *rq, match);
            }
        });
        k.push_back(tk);
        p.push_back(tp);
        // Per-round ratio, for example RDKit 12 s over kro 4 s gives 3.0; the median of the three
        // rounds is reported.
        r.push_back(tp / tk);
    }
    const std::string text = ReadAll(out.path);
    // Counts newlines in kro's output, taking one output line per hit.
    const long kroHits = std::count(text.begin(), text.end(), '\n');
    const double load = std::max(loadBefore, kro_bench::LoadAverage());
    const double ratio = kro_bench::Median(r);
    state.counters["rdkit_over_kro"] = ratio;
    state.counters["load"] = load;
    std::fprintf(stderr,
                 "%s, 100,000 records from the file, one worker: median rdkit/kro %.2fx (kro "
                 "%.2f s, RDKit %.2f s), hits %ld and %d, load average %.2f%s\n",
                 q.name, ratio, kro_bench::Median(k), kro_bench::Median(p), kroHits, rdkitHits,
                 load, load >= 1 ? " (machine busy: not evidence)" : "");
}
BENCHMARK(BM_SearchEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SearchTwoWorkersAgainstOne(benchmark::State& state) {
    const Query& q = kQueries[kEndToEndQuery];
    TempFile query("query.mol"), one("one.txt"), two("two.txt");
    std::ofstream(query.path) << QueryMolfile(q);
    const std::string base =
        std::string(KRO_TOOL_PATH) + " mol search " + query.path + " " + kro_bench::File().path;
    const double loadBefore = kro_bench::LoadAverage();
    std::vector<double> r;
    double t1 = 0, t2 = 0;
    for (auto _ : state) {
        t1 = WallSeconds([&] {
            if (std::system((base + " --jobs 1 > " + one.path).c_str()) != 0)
                state.SkipWithError("kro mol search failed");
        });
        t2 = WallSeconds([&] {
            if (std::system((base + " --jobs 2 > " + two.path).c_str()) != 0)
                state.SkipWithError("kro mol search failed");
        });
        // Speedup per round as one-worker time over two-worker time, for example 8 s over 5 s
        // gives 1.6.
        r.push_back(t1 / t2);
    }
    // Compares the outputs of the last round only.
    const bool same = ReadAll(one.path) == ReadAll(two.path);
    const double load = std::max(loadBefore, kro_bench::LoadAverage());
    const double ratio = kro_bench::Median(r);
    state.counters["speedup"] = ratio;
    state.counters["load"] = load;
    // The bool becomes 1 or 0 in the counter.
    state.counters["same_output"] = same;
    std::fprintf(stderr,
                 "kro mol search (%s) on 100,000 records: 2 workers %.2fx faster than 1 (%.2f s "
                 "against %.2f s, last round), output %s, %u cores, load average %.2f%s\n",
                 q.name, ratio, t2, t1, same ? "identical" : "DIFFERENT",
                 std::thread::hardware_concurrency(), load,
                 load >= 1 ? " (machine busy: not evidence)" : "");
}
BENCHMARK(BM_SearchTwoWorkersAgainstOne)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace
