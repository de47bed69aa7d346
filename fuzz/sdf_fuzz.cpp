// SD files are streams of records from other programs. Reading one record
// after another must move on through any bytes (no record is read twice, no
// loop without progress) and every record read must be consistent.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CTabCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kro::platform::TStringLineSource in(text);
    std::string_view line;
    while (in.Peek(line)) {
        const std::size_t before = in.Position();
        kro::CStruct::TCTab t;
        t.SetKeepFileCoords(true);
        kro::CStruct::TPropRec props;
        const bool ok = t.ReadFromMDLSDFile(in, &props);
        ctab_fuzz::Require(in.Position() > before);
        ctab_fuzz::Require(ok == t.ReadError().Reason.empty());
        ctab_fuzz::CheckEntries(t);
        if (ok) ctab_fuzz::CheckMDLRoundTrip(t);
    }
    return 0;
}
