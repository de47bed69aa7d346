// Reading an SD file of 100,000 drug-like records and working out each
// record's formula, average and exact weight, smallest set of smallest rings
// and hydrogen count: kro against RDKit's ForwardSDMolSupplier, one thread
// each. The records are the molecules of drugs.smi made into Kekule molfiles
// with 2D coordinates by RDKit when the benchmark starts, repeated under
// numbered names. Before anything is timed, both sides' values for every
// molecule are compared and the differences listed. A second benchmark runs
// kro mol info over the same file on every core and on one.
#include <benchmark/benchmark.h>

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/Descriptors/MolDescriptors.h>
#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/FileParsers/MolSupplier.h>
#include <GraphMol/GraphMol.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RingInfo.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "../SideBySide.h"
#include "DrugsSdf.h"
#include "kro/chemistry/CData.h"
#include "kro/chemistry/CStruct.h"
#include "kro/chemistry/cform.h"
#include "kro/runtime/LineSource.h"
#include "kro/runtime/TextFile.h"

namespace {

using kro_bench::File;
using kro_bench::SdFile;

// What both sides work out per record.
struct Values {
    std::map<int, int> counts;  // atomic number -> atoms, hydrogens included
    double average = 0.0;
    double exact = 0.0;
    int rings = 0;
    int hydrogens = 0;
};

Values KroValues(const kro::CStruct::TCTab& t) {
    Values v;
    kro::cform::TFormulaRec rec;
    if (t.CalcMolecularFormula(rec))
        for (int i = 1; i <= rec.NumAtoms; ++i) v.counts[rec.AtNum[i]] += rec.AtCnt[i];
    v.average = kro::cform::ChemMolWgt(rec);
    v.exact = kro::cform::ExactMolWgt(rec);
    kro::CStruct::RingListType rings;
    v.rings = t.FindSSSR(rings);
    v.hydrogens = t.CalcMissingH();
    return v;
}

Values RDKitValues(const RDKit::ROMol& m) {
    Values v;
    for (const RDKit::Atom* a : m.atoms()) {
        ++v.counts[a->getAtomicNum()];
        const int h = static_cast<int>(a->getTotalNumHs());
        v.counts[1] += h;
        v.hydrogens += h;
    }
    if (v.counts[1] == 0) v.counts.erase(1);
    v.average = RDKit::Descriptors::calcAMW(m);
    v.exact = RDKit::Descriptors::calcExactMW(m);
    v.rings = static_cast<int>(m.getRingInfo()->numRings());
    return v;
}

// Reads records with each side and compares the values of the first pass
// over the distinct molecules; returns the number that differ.
int CompareValues() {
    const SdFile& f = File();
    kro::platform::TTextFile text(f.path);
    text.Reset();
    kro::platform::TTextFileLineSource in(text);
    std::ifstream stream(f.path, std::ios::binary);
    RDKit::ForwardSDMolSupplier supplier(&stream, false);
    int differ = 0;
    for (const std::string& name : f.names) {
        kro::CStruct::TCTab t;
        const bool ok = t.ReadFromMDLSDFile(in, nullptr);
        std::unique_ptr<RDKit::ROMol> m(supplier.next());
        if (!ok || !m) {
            std::fprintf(stderr, "  %s: read by %s only\n", name.c_str(), ok ? "kro" : "RDKit");
            ++differ;
            continue;
        }
        const Values a = KroValues(t), b = RDKitValues(*m);
        int atoms = 0;
        for (const auto& [z, n] : b.counts) atoms += n;
        std::string what;
        if (a.counts != b.counts) what += " formula";
        if (std::fabs(a.exact - b.exact) > 5.1e-6 * atoms) what += " exact mass";
        if (std::fabs(a.average - b.average) > 0.005 + 0.0002 * atoms) what += " average weight";
        if (a.rings != b.rings)
            what += " rings " + std::to_string(a.rings) + "/" + std::to_string(b.rings);
        if (a.hydrogens != b.hydrogens)
            what += " hydrogens " + std::to_string(a.hydrogens) + "/" + std::to_string(b.hydrogens);
        if (!what.empty()) {
            std::fprintf(stderr, "  %s differs (kro/RDKit):%s\n", name.c_str(), what.c_str());
            ++differ;
        }
    }
    return differ;
}

double KroPass() {
    kro::platform::TTextFile text(File().path);
    text.Reset();
    kro::platform::TTextFileLineSource in(text);
    std::string_view line;
    double sum = 0.0;
    kro::CStruct::TCTab t;
    while (in.Peek(line)) {
        if (t.ReadFromMDLSDFile(in, nullptr)) {
            const Values v = KroValues(t);
            sum += v.exact + v.rings + v.hydrogens;
        }
    }
    return sum;
}

double RDKitPass() {
    std::ifstream stream(File().path, std::ios::binary);
    RDKit::ForwardSDMolSupplier supplier(&stream, false);
    double sum = 0.0;
    while (!supplier.atEnd()) {
        std::unique_ptr<RDKit::ROMol> m(supplier.next());
        if (!m) continue;
        const Values v = RDKitValues(*m);
        sum += v.exact + v.rings + v.hydrogens;
    }
    return sum;
}

void BM_SdfRecordsAgainstRDKit(benchmark::State& state) {
    const int differ = CompareValues();
    std::fprintf(stderr, "%zu molecules compared, %d differ\n", File().names.size(), differ);
    state.counters["molecules_differ"] = differ;
    double a = 0, b = 0;
    kro_bench::SideBySide(
        state, "SD file of 100,000 records", "rdkit", [&] { a = KroPass(); },
        [&] { b = RDKitPass(); });
    benchmark::DoNotOptimize(a + b);
}
BENCHMARK(BM_SdfRecordsAgainstRDKit)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef KRO_TOOL_PATH
double WallSeconds(const std::string& command) {
    const auto t0 = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) == -1) return 0.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_MolInfoAllCoresAgainstOne(benchmark::State& state) {
    const std::string base = std::string(KRO_TOOL_PATH) + " mol info " + File().path;
    const double loadBefore = kro_bench::LoadAverage();
    double one = 0, all = 0;
    for (auto _ : state) {
        one = WallSeconds(base + " --jobs 1 > /dev/null 2>&1");
        all = WallSeconds(base + " > /dev/null 2>&1");
    }
    const double load = std::max(loadBefore, kro_bench::LoadAverage());
    const unsigned cores = std::thread::hardware_concurrency();
    state.counters["one_core_s"] = one;
    state.counters["all_cores_s"] = all;
    state.counters["speedup"] = one / all;
    state.counters["cores"] = cores;
    state.counters["load"] = load;
    std::fprintf(stderr,
                 "kro mol info on 100,000 records: %.2fx faster on %u cores than on one "
                 "(%.2f s against %.2f s), load average %.2f%s\n",
                 one / all, cores, all, one, load,
                 load >= 1 ? " (machine busy: not evidence)" : "");
}
BENCHMARK(BM_MolInfoAllCoresAgainstOne)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
