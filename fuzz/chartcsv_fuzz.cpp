// CSV tables for `kro chart from-csv` come from users' files and pipes. Any
// bytes, with each separator, give items with finite coordinates or a
// DataError - never a crash or a hang.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ChartCsv.h"
#include "TableReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    kro_tool::CsvChartOptions opt;
    opt.sep = ",;\t"[data[0] % 3];
    opt.mark = data[0] & 0x80 ? 3 : -1;
    if (data[0] & 0x40) opt.x = "1";
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        kro::DUreza::TItemList list;
        kro_tool::CsvToItems(text, opt, "fuzz", list);
        if (list.Empty()) std::abort();
        list.ForEach([](const kro::DUreza::TDrawCan& it) {
            if (!std::isfinite(it.X) || !std::isfinite(it.Y)) std::abort();
        });
    } catch (const kro_tool::DataError&) {
    }
    return 0;
}
