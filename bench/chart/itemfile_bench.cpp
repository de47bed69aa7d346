// Item files of 1,000,000 mixed items (80 MB, in the page cache) against the
// plain file calls: reading every record into an empty list with the
// checked reader behind LoadLinkedList against fread of the bytes into a
// buffer (goal: fread/kro >= 0.5), and SaveLinkedList's writer (temporary
// file and rename) against fwrite of the same bytes (goal >= 0.5); neither
// side syncs. LoadLinkedList with its repaint is shown beside.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "../SideBySide.h"
#include "kro/chart/DUreza.h"
#include "kro/chart_model/DUrezaItemFile.h"

namespace {

using namespace kro::DUreza;

constexpr int kItems = 1'000'000;

std::string Dir() {
    static const std::string d = [] {
        std::string p = (std::filesystem::temp_directory_path() / "kro-itemfile-XXXXXX").string();
        if (::mkdtemp(p.data()) == nullptr) std::abort();
        return p;
    }();
    return d;
}

// Lines, marks, moves and rectangles in turn, the mix of a typical chart.
void Fill(TItemList& l) {
    TItemAttrs a;
    for (int i = 0; i < kItems; ++i) {
        const double x = i * 1e-3, y = (i % 977) * 0.5;
        switch (i % 8) {
            case 0:
                AddMoveTo(l, a, x, y);
                break;
            case 5:
                AddMarkAt(l, a, x, y, 3);
                break;
            case 7:
                AddRectangle(l, a, x, y, x + 1, y + 1);
                break;
            default:
                AddDrawTo(l, a, x, y);
                break;
        }
    }
}

const std::string& SourceFile() {
    static const std::string f = [] {
        TItemList l;
        Fill(l);
        const std::string name = Dir() + "/mixed.items";
        if (!WriteItemFile(l, name)) std::abort();
        return name;
    }();
    return f;
}

void BM_ReadItemFile(benchmark::State& state) {
    const std::string& f = SourceFile();
    std::vector<char> buf(std::filesystem::file_size(f));
    std::unique_ptr<TItemList> list;
    kro_bench::SideBySide(
        state, "item file read", "fread",
        [&] {
            TItemFileReport rep;
            if (!ReadItemFile(f, *list, rep) || rep.ItemsRead != kItems) std::abort();
        },
        [&] {
            std::FILE* in = std::fopen(f.c_str(), "rb");
            if (std::fread(buf.data(), 1, buf.size(), in) != buf.size()) std::abort();
            std::fclose(in);
            benchmark::DoNotOptimize(buf.data());
        },
        [&] { list = std::make_unique<TItemList>(); }, [] {});
}
BENCHMARK(BM_ReadItemFile)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_WriteItemFile(benchmark::State& state) {
    TItemList l;
    Fill(l);
    std::string bytes;
    {
        std::FILE* in = std::fopen(SourceFile().c_str(), "rb");
        bytes.resize(std::filesystem::file_size(SourceFile()));
        if (std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size()) std::abort();
        std::fclose(in);
    }
    const std::string a = Dir() + "/saved.items", b = Dir() + "/plain.items";
    kro_bench::SideBySide(
        state, "item file write", "fwrite",
        [&] {
            if (!WriteItemFile(l, a)) std::abort();
        },
        [&] {
            std::FILE* out = std::fopen(b.c_str(), "wb");
            if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) std::abort();
            std::fclose(out);
        });
}
BENCHMARK(BM_WriteItemFile)->Iterations(7)->Unit(benchmark::kMillisecond);

// The whole load as an application sees it: read, replace, repaint.
void BM_LoadLinkedListWithRepaint(benchmark::State& state) {
    TDUreza chart;
    chart.SetBounds(0, 0, 800, 600);
    chart.SetRange(0, 0, 1000, 500);
    for (auto _ : state) {
        const double t0 = kro_bench::ThreadCpuSeconds();
        if (!chart.LoadLinkedList(SourceFile(), false)) std::abort();
        state.SetIterationTime(kro_bench::ThreadCpuSeconds() - t0);
    }
}
BENCHMARK(BM_LoadLinkedListWithRepaint)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
