// Molfiles and connection table blocks come from users and other programs.
// Any bytes must give a refusal with a reason or a consistent table that
// writes and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CTabCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool block : {false, true}) {
        kro::platform::TStringLineSource in(text);
        kro::CStruct::TCTab t;
        t.SetKeepFileCoords(true);
        const bool ok = block ? t.ReadFromMDLCTabFile(in) : t.ReadFromMDLMolFile(in);
        ctab_fuzz::Require(ok == t.ReadError().Reason.empty());
        ctab_fuzz::CheckEntries(t);
        if (ok) ctab_fuzz::CheckMDLRoundTrip(t);
    }
    return 0;
}
