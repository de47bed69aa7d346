// Number tables come from users' files and pipes into the kro tool. Checks
// that any bytes give a table whose shape is consistent and whose values are
// all finite numbers, or a DataError - never a crash or a hang.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "TableReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const kro_tool::Table t = kro_tool::ParseTable(text);
        if (t.rows == 0 || t.columns == 0 || t.names.size() != t.columns ||
            t.values.size() != t.rows * t.columns)
            std::abort();
        for (double v : t.values)
            if (!std::isfinite(v)) std::abort();
    } catch (const kro_tool::DataError&) {
    }
    return 0;
}
