// Item files come from anywhere. Any bytes become a list of checked items
// (or are skipped and reported) whose extents, dump and painting on a small
// chart never crash, hang or read outside what was read.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "kro/chart/DUreza.h"
#include "kro/chart_model/DUrezaItemFile.h"

namespace DU = kro::DUreza;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DU::TItemList list;
    DU::TItemFileReport rep;
    DU::ReadItemRecords(std::span<const std::uint8_t>(data, size), list, rep);
    const auto records = static_cast<std::int64_t>(size / DU::kItemRecordSize);
    if (rep.ItemsRead + rep.Skipped != records || rep.PartialTailBytes != int(size % 80) ||
        static_cast<std::int64_t>(list.Size()) != rep.ItemsRead ||
        (rep.Skipped > 0) != (rep.FirstSkipped > 0))
        std::abort();
    // Every item read passes the check it was read under.
    list.ForEach([](const DU::TDrawCan& it) {
        std::array<std::uint8_t, DU::kItemRecordSize> r;
        it.ToRecord(r);
        if (DU::CheckItemRecord(r) != nullptr) std::abort();
    });

    double x0, y0, x1, y1;
    DU::LLCalcExtents(list, 5, false, false, x0, y0, x1, y1);
    if (std::FILE* null = std::fopen("/dev/null", "wb")) {
        DU::WriteItemDump(list, null);
        std::fclose(null);
    }

    DU::TDUreza chart;
    chart.SetBounds(0, 0, 160, 120);
    chart.List().Swap(list);
    chart.AutoRange(5);
    chart.Repaint();
    return 0;
}
