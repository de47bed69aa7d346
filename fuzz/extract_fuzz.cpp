// The extraction script interpreter with arbitrary scripts and input
// streams. The script runs to the first zero byte (lines split at line
// ends), the input is the rest. loadconvtab reads no files here. Every run
// must end within its step budget, and the output holds no more than the
// script can write.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kro/datastruct/StringLExtract.h"

using namespace kro::StringL;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string all(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = all.find('\0');
    const std::string script = all.substr(0, zero);
    const std::string input = zero == std::string::npos ? std::string() : all.substr(zero + 1);

    kro::platform::TMemoryStream in, out;
    in.Write(input.data(), static_cast<std::int64_t>(input.size()));
    kro::platform::TStringList lines;
    lines.SetText(script);
    TExtractOptions options;
    options.AllowFiles = false;
    options.MaxSteps = 100000;
    const TExtractResult r = ExtractFromStream(in, out, lines, options);
    check(r.Steps <= options.MaxSteps);
    check(r.Completed() ? r.Line == 0 : (r.Line >= 1 && r.Line <= lines.Count()));
    check(out.Position() == 0);
    // Each step writes at most a whole line or the whole input.
    check(out.Size() <= r.Steps * static_cast<std::int64_t>(script.size() + input.size() + 1));
    return 0;
}
