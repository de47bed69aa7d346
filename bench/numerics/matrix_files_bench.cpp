// The matrix files in MB/s of text each way: a 2,000 x 2,000 TMatrix
// (default FPrecis), the same as a TIntMatrix, and 1,000,000 sparse
// triplets, each beside a std::to_chars / std::from_chars loop over the same
// numbers writing and reading a file of the same kind. The goal is at least
// 200 MB/s each way; the ratio says how far the loop is ahead.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../SideBySide.h"
#include "../ThreadCpu.h"
#include "kro/numerics/Matrix.h"

namespace {

// kN * kN = 4,000,000 values in each dense matrix; kTriplets is the element count of the 2,000 x
// 500 sparse matrix.
constexpr std::int32_t kN = 2000;
constexpr std::int32_t kTriplets = 1000000;

// The files go to the system temp folder, not the working folder, and each benchmark removes its
// own files at the end.
std::string Scratch(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// Decimal megabytes (1e6 bytes), so every rate below is in MB/s of text in that unit.
double FileMB(const std::string& name) {
    return static_cast<double>(std::filesystem::file_size(name)) / 1e6;
}

// The floor: the numbers with to_chars, a blank after each, CR LF per row;
// and back with from_chars.
template <class T>
void FloorWrite(const std::vector<T>& v, std::int32_t cols, const std::string& name) {
    // The text is built in memory and written with one stream insertion. The 16 bytes per value
    // only sizes the reserve; the string grows past it if needed.
    std::string out;
    out.reserve(v.size() * 16);
    char buf[32];
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto end = std::to_chars(buf, buf + sizeof buf, v[i]);
        out.append(buf, end.ptr);
        out += ' ';
        // A line break follows every cols-th value. With cols = 2,000, each matrix row becomes one
        // line that ends in a blank and then CR LF.
        if ((i + 1) % static_cast<std::size_t>(cols) == 0) out += "\r\n";
    }
    // Binary mode writes CR LF byte for byte on every platform, with no newline translation.
    std::ofstream(name, std::ios::binary) << out;
}

template <class T>
void FloorRead(std::vector<T>& v, const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    // The whole file is read into one string before parsing, so the read time includes the file
    // read as well as from_chars.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* p = text.data();
    const char* end = p + text.size();
    std::size_t i = 0;
    // The loop stops at the end of the text or once v is full. A failed from_chars leaves p where
    // it was, but i still advances, so the loop cannot spin.
    while (p < end && i < v.size()) {
        while (p < end && (*p == ' ' || *p == '\r' || *p == '\n')) ++p;
        p = std::from_chars(p, end, v[i++]).ptr;
    }
}

template <class M, class T>
void Files(benchmark::State& state, const char* what, M& m, std::vector<T>& values,
           std::int32_t cols) {
    const std::string kroName = Scratch("kro_files_bench_kro.txt");
    const std::string floorName = Scratch("kro_files_bench_floor.txt");
    double kroMB = 0, floorMB = 0;
    std::vector<double> kroW, kroR, floorW, floorR;
    for (auto _ : state) {
        double t0 = kro_bench::ThreadCpuSeconds();
        // Stores the whole matrix: columns 1..GetNrOfColumns and rows 1..GetNrOfRows.
        m.StoreOnFile(1, 1, m.GetNrOfColumns(), m.GetNrOfRows(), kroName);
        kroW.push_back(kro_bench::ThreadCpuSeconds() - t0);
        t0 = kro_bench::ThreadCpuSeconds();
        // The reload goes into m itself, so the next round stores what this round read back.
        if (!m.LoadFromFile(kroName, false)) state.SkipWithError("reload failed");
        kroR.push_back(kro_bench::ThreadCpuSeconds() - t0);
        t0 = kro_bench::ThreadCpuSeconds();
        FloorWrite(values, cols, floorName);
        floorW.push_back(kro_bench::ThreadCpuSeconds() - t0);
        t0 = kro_bench::ThreadCpuSeconds();
        // This reads back into values, which the next round's FloorWrite writes out again.
        FloorRead(values, floorName);
        floorR.push_back(kro_bench::ThreadCpuSeconds() - t0);
        // The sizes are taken every round, and the rates use those of the last round.
        kroMB = FileMB(kroName);
        floorMB = FileMB(floorName);
    }
    // With three rounds, the median is the middle CPU time. Rate = size / seconds: for example, 60
    // MB in 0.3 s gives 200 MB/s, the goal.
    const double w = kroMB / kro_bench::Median(kroW), r = kroMB / kro_bench::Median(kroR);
    // Below, fw / w and fr / r divide the loop's rate by kro's, so a value above 1 means the loop
    // is faster.
    const double fw = floorMB / kro_bench::Median(floorW), fr = floorMB / kro_bench::Median(floorR);
    state.counters["write_MBps"] = w;
    state.counters["read_MBps"] = r;
    std::fprintf(stderr,
                 "%s: kro writes %.0f MB/s, reads %.0f MB/s (%.0f MB); to_chars/from_chars %.0f "
                 "and %.0f MB/s (%.0f MB): floor/kro %.2fx and %.2fx, load average %.2f\n",
                 what, w, r, kroMB, fw, fr, floorMB, fw / w, fr / r, kro_bench::LoadAverage());
    std::filesystem::remove(kroName);
    std::filesystem::remove(floorName);
}

void BM_MatrixTextFile(benchmark::State& state) {
    kro::Matrix::TMatrix m(kN, kN);
    std::mt19937_64 rng(2000);
    std::uniform_real_distribution<double> u(-1e3, 1e3);
    std::vector<double> v(static_cast<std::size_t>(kN) * kN);
    for (double& x : v) x = u(rng);
    std::copy(v.begin(), v.end(), m.Data());
    Files(state, "TMatrix 2,000 x 2,000 text", m, v, kN);
}

void BM_IntMatrixTextFile(benchmark::State& state) {
    kro::Matrix::TIntMatrix m(kN, kN);
    std::mt19937_64 rng(2001);
    std::uniform_int_distribution<std::int32_t> u(-1000000000, 1000000000);
    std::vector<std::int32_t> v(static_cast<std::size_t>(kN) * kN);
    for (std::int32_t& x : v) x = u(rng);
    std::copy(v.begin(), v.end(), m.Data());
    Files(state, "TIntMatrix 2,000 x 2,000 text", m, v, kN);
}

void BM_SparseFile(benchmark::State& state) {
    // 2,000 x 500 = kTriplets elements.
    kro::Matrix::TIntMatrix m(kN, kN / 4);  // 1,000,000 elements, all non-zero
    // The values run from 1 to 1,000,000 with no zero, so the sparse form keeps every element as a
    // triplet.
    for (std::int32_t i = 0; i < kTriplets; ++i) m.Data()[i] = i + 1;
    m.ArrayToSparse(1024);
    const std::string name = Scratch("kro_files_bench_sparse.txt");
    std::vector<double> w, r;
    for (auto _ : state) {
        double t0 = kro_bench::ThreadCpuSeconds();
        m.StoreSparseMat(name);
        w.push_back(kro_bench::ThreadCpuSeconds() - t0);
        // A fresh matrix is made each round, before the clock starts, so only LoadSparseMat is
        // timed.
        kro::Matrix::TIntMatrix back(1024);
        t0 = kro_bench::ThreadCpuSeconds();
        if (!back.LoadSparseMat(name)) state.SkipWithError("reload failed");
        r.push_back(kro_bench::ThreadCpuSeconds() - t0);
    }
    // The size of the file the last round wrote.
    const double mb = FileMB(name);
    std::fprintf(stderr,
                 "sparse file of 1,000,000 triplets: writes %.0f MB/s, reads %.0f MB/s "
                 "(%.0f MB), load average %.2f\n",
                 mb / kro_bench::Median(w), mb / kro_bench::Median(r), mb,
                 kro_bench::LoadAverage());
    std::filesystem::remove(name);
}

BENCHMARK(BM_MatrixTextFile)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntMatrixTextFile)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SparseFile)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
