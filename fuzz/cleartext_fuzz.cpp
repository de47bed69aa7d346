// Clear-text connection tables ("/CONTAB" blocks) from files. Any bytes must
// give a refusal or a consistent table that writes and reads back the same.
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
        const bool ok = t.ReadFromClearTextFile(in);
        ctab_fuzz::Require(ok == t.ReadError().Reason.empty());
        ctab_fuzz::CheckEntries(t);
        if (ok) ctab_fuzz::CheckClearTextRoundTrip(t);
        if (in.Position() == before) break;  // no block left
    }
    return 0;
}
