// The chart's item list against the plain alternative, a std::vector of
// 80-byte records, doing the same work on 1,000,000 items in the same run.
// Each benchmark times both sides and reports kro's time over the vector's
// as `ratio` (goals: append <= 2, single passes <= 1.5), plus the memory
// the list holds per item.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <vector>
#include "../ThreadCpu.h"

#include <benchmark/benchmark.h>

#include "kro/chart_model/DUrezaItems.h"
#include "kro/chart_model/DUrezaScaling.h"

namespace {

using namespace kro::DUreza;

constexpr int kItems = 1'000'000;

// The file record as a plain struct: what an application would keep in a
// vector.
struct Rec {
    // The fields lie at byte offsets 0 (next), 4 (prev), 8 (X), 16 (Y), 24 (Color), 28 (PenStyle),
    // 32 (DataTag), 36 (LineWidth), 37 (ClassNum), 40 (ElemType) and 41 to 79 (rest), with the pad
    // arrays filling the gaps so that no implicit padding is needed.
    std::uint32_t next, prev;
    double X, Y;
    std::int32_t Color;
    std::uint8_t PenStyle, pad29[3];
    std::int32_t DataTag;
    std::uint8_t LineWidth, ClassNum, pad38[2];
    std::uint8_t ElemType;
    std::uint8_t rest[39];
};
// Keeps the struct at the 80 bytes the comparison assumes.
static_assert(sizeof(Rec) == 80);

// X and Y are pure functions of the index, so the list and the vector hold the same coordinates
// item for item.
double X(int i) {
    return std::sin(i * 0.001) * 1000 + i * 1e-3;
}
double Y(int i) {
    return std::cos(i * 0.0007) * 500;
}

void Fill(TItemList& l) {
    TItemAttrs a;
    for (int i = 0; i < kItems; ++i) AddDrawTo(l, a, X(i), Y(i));
}
// No reserve, so the vector's reallocations are part of its append time, as the list's growth is
// part of kro's.
void Fill(std::vector<Rec>& v) {
    for (int i = 0; i < kItems; ++i) {
        Rec r{};
        // Every field not set here stays zero from Rec{}.
        r.X = X(i), r.Y = Y(i), r.LineWidth = 1, r.ElemType = tkLineto;
        v.push_back(r);
    }
}

template <typename F>
double Seconds(F&& f) {
    double t0 = kro_bench::ThreadCpuSeconds();
    f();
    return kro_bench::ThreadCpuSeconds() - t0;
}

// Runs kro's and the vector's version once per iteration; the reported time
// is kro's.
template <typename K, typename V>
void Compare(benchmark::State& state, K&& kro, V&& vec) {
    double tk = 0, tv = 0;
    for (auto _ : state) {
        // kro always runs first in an iteration, then the vector.
        double a = Seconds(kro), b = Seconds(vec);
        tk += a, tv += b;
        // Only kro's time is the benchmark's reported time; the vector's appears only in the
        // counters.
        state.SetIterationTime(a);
    }
    state.counters["kro_ms"] = tk * 1e3 / state.iterations();
    state.counters["vector_ms"] = tv * 1e3 / state.iterations();
    // Ratio of the totals, e.g. 30 ms of kro against 20 ms of vector per iteration gives 1.5.
    state.counters["ratio"] = tk / tv;
}

void BM_Append(benchmark::State& state) {
    double bytesPerItem = 0;
    Compare(
        state,
        [&] {
            TItemList l;
            Fill(l);
            // Reserved bytes over item count, so capacity the list holds but has not yet filled
            // counts toward the per-item figure.
            bytesPerItem = double(l.BytesReserved()) / double(l.Size());
            benchmark::DoNotOptimize(l.Last());
        },
        [] {
            std::vector<Rec> v;
            Fill(v);
            benchmark::DoNotOptimize(v.data());
        });
    state.counters["bytes_per_item"] = bytesPerItem;
}
BENCHMARK(BM_Append)->UseManualTime()->Unit(benchmark::kMillisecond);

struct Data {
    TItemList list;
    std::vector<Rec> vec;
    Data() {
        Fill(list);
        Fill(vec);
    }
};
Data& Shared() {
    // Built on first call and shared by every benchmark below; BM_ScaleAllItems rewrites its
    // coordinates in place, so each of its iterations starts from the previous one's result.
    static Data d;
    return d;
}

void BM_AutoRange(benchmark::State& state) {
    Data& d = Shared();
    Compare(
        state,
        [&] {
            double x0, y0, x1, y1;
            LLCalcExtents(d.list, 5, false, false, x0, y0, x1, y1);
            benchmark::DoNotOptimize(x0 + y0 + x1 + y1);
        },
        [&] {
            // Starting from inverted extremes lets the first counted item set all four bounds.
            double x0 = RcMaxDouble, y0 = RcMaxDouble, x1 = -RcMaxDouble, y1 = -RcMaxDouble;
            // Stays false only if every item is a relative-pixel one, in which case the bounds
            // keep their start values.
            bool any = false;
            for (const Rec& r : d.vec) {
                if (r.ElemType == tkMoveRelPix || r.ElemType == tkLineRelPix) continue;
                any = true;
                if (r.X < x0) x0 = r.X;
                if (r.X > x1) x1 = r.X;
                if (r.Y < y0) y0 = r.Y;
                if (r.Y > y1) y1 = r.Y;
            }
            benchmark::DoNotOptimize(any);
            benchmark::DoNotOptimize(x0 + y0 + x1 + y1);
        });
}
BENCHMARK(BM_AutoRange)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same pass after every 100th item was removed and as many appended:
// the appended items reuse the freed slots, so list order no longer follows
// memory and the walk follows the links.
void BM_AutoRangeAfterReuse(benchmark::State& state) {
    // Static, so the removal and reuse happen once however often the benchmark is run.
    static TItemList list;
    static bool built = false;
    if (!built) {
        Fill(list);
        std::vector<PDrawCan> doomed;
        int i = 0;
        // The walk ends at the item whose ElemType is tkNone; pointers are collected first and
        // removed afterwards so removal never disturbs the walk. Every index divisible by 100
        // goes: 10,000 items.
        for (PDrawCan p = list.First(); p->ElemType != tkNone; p = p->next(), ++i)
            if (i % 100 == 0) doomed.push_back(p);
        for (PDrawCan p : doomed) list.Remove(p);
        TItemAttrs a;
        // As many items come back as went, so the list again holds 1,000,000; their coordinates
        // repeat those of the first 10,000 indices.
        for (std::size_t k = 0; k < doomed.size(); ++k)
            AddDrawTo(list, a, X(static_cast<int>(k)), Y(static_cast<int>(k)));
        built = true;
    }
    Data& d = Shared();
    Compare(
        state,
        [&] {
            double x0, y0, x1, y1;
            LLCalcExtents(list, 5, false, false, x0, y0, x1, y1);
            benchmark::DoNotOptimize(x0 + y0 + x1 + y1);
        },
        [&] {
            double x0 = RcMaxDouble, y0 = RcMaxDouble, x1 = -RcMaxDouble, y1 = -RcMaxDouble;
            // The vector side walks the unchanged shared vector, in memory order.
            for (const Rec& r : d.vec) {
                if (r.ElemType == tkMoveRelPix || r.ElemType == tkLineRelPix) continue;
                if (r.X < x0) x0 = r.X;
                if (r.X > x1) x1 = r.X;
                if (r.Y < y0) y0 = r.Y;
                if (r.Y > y1) y1 = r.Y;
            }
            benchmark::DoNotOptimize(x0 + y0 + x1 + y1);
        });
}
BENCHMARK(BM_AutoRangeAfterReuse)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FindNearestItemReal(benchmark::State& state) {
    Data& d = Shared();
    Compare(
        state,
        [&] {
            double dist;
            benchmark::DoNotOptimize(
                FindNearestItemReal(d.list, 12.5, 3.25, tkNotMoveTo, 255, dist));
        },
        [&] {
            const Rec* best = nullptr;
            // Squared distances are compared, so no square root is needed; starting at infinity
            // makes the first non-move item the best so far.
            double bd = std::numeric_limits<double>::infinity();
            for (const Rec& r : d.vec) {
                if (r.ElemType == tkMoveTo) continue;
                double dx = r.X - 12.5;
                double dy = r.Y - 3.25;
                double dd = dx * dx + dy * dy;
                // Strict less-than keeps the earliest of equally near items.
                if (dd < bd) bd = dd, best = &r;
            }
            benchmark::DoNotOptimize(best);
        });
}
BENCHMARK(BM_FindNearestItemReal)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FindMinMax(benchmark::State& state) {
    Data& d = Shared();
    Compare(
        state,
        [&] {
            double a, b, c, e;
            FindMinMax(d.list, -500, -400, 500, 400, a, b, c, e);
            benchmark::DoNotOptimize(a + b + c + e);
        },
        [&] {
            // Start values near the largest double, inverted as above.
            double a = 1.7e308, b = 1.7e308, c = -1.7e308, e = -1.7e308;
            for (const Rec& r : d.vec) {
                if (r.ElemType == tkMoveRelPix || r.ElemType == tkLineRelPix) continue;
                // Strict comparisons: items lying exactly on the window's edge are not counted.
                if (-500 < r.X && r.X < 500 && -400 < r.Y && r.Y < 400) {
                    if (r.X < a) a = r.X;
                    if (r.X > c) c = r.X;
                    if (r.Y < b) b = r.Y;
                    if (r.Y > e) e = r.Y;
                }
            }
            benchmark::DoNotOptimize(a + b + c + e);
        });
}
BENCHMARK(BM_FindMinMax)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ScaleAllItems(benchmark::State& state) {
    Data& d = Shared();
    Compare(
        state, [&] { ScaleAllItems(d.list, 1.0000001, 0.5, 0.9999999, -0.5); },
        [&] {
            for (Rec& r : d.vec) {
                r.X = 1.0000001 * r.X + 0.5;
                r.Y = 0.9999999 * r.Y - 0.5;
                if (HasSecondPoint(static_cast<ItemType>(r.ElemType))) {
                    double x2, y2;
                    // The second point sits at record bytes 48 and 56; memcpy reads it out of the
                    // byte array without type-punning through a pointer.
                    std::memcpy(&x2, r.rest + 7, 8);
                    std::memcpy(&y2, r.rest + 15, 8);
                    x2 = 1.0000001 * x2 + 0.5, y2 = 0.9999999 * y2 - 0.5;
                    std::memcpy(r.rest + 7, &x2, 8);
                    std::memcpy(r.rest + 15, &y2, 8);
                }
            }
            // Makes the compiler treat the writes to the vector as observable so the loop is not
            // removed.
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_ScaleAllItems)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
