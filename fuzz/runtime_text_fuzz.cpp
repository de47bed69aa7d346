// Arbitrary bytes through the runtime's text readers: the token reader of
// text files, the string list's text and comma-text parsers, and the date
// format interpreter. None may crash, hang or lose data; the string list's
// comma text must read back to the same strings.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kro/runtime/DateTime.h"
#include "kro/runtime/StringList.h"
#include "kro/runtime/TextFile.h"

using namespace kro::platform;

namespace {

const std::string& ScratchFile() {
    struct Scratch {
        std::string name = "/tmp/kro_runtime_text_fuzz_" + std::to_string(::getpid());
        ~Scratch() { std::remove(name.c_str()); }
    };
    static const Scratch scratch;
    return scratch.name;
}

void ReadAsTextFile(const std::string& bytes, std::uint8_t plan) {
    if (std::FILE* f = std::fopen(ScratchFile().c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    } else {
        return;
    }
    TTextFile t(ScratchFile());
    t.SetIOChecks(false);
    t.Reset();
    // Every step consumes at least one byte or ends the loop, so the bound
    // is only a safety net.
    for (std::size_t step = 0; step < bytes.size() + 4 && !t.Eof(); ++step) {
        switch ((plan >> (step % 4 * 2)) & 3) {
            case 0: {
                std::int32_t v;
                t.Read(v);
                break;
            }
            case 1: {
                double v;
                t.Read(v);
                break;
            }
            case 2: {
                char c;
                t.Read(c);
                break;
            }
            default: {
                std::string s;
                t.ReadLn(s);
                break;
            }
        }
        if (t.IOResult() != 0) {
            char c;
            t.Read(c);  // step over the offending byte
        }
    }
    t.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::uint8_t plan = data[0];
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    ReadAsTextFile(bytes, plan);

    TStringList l;
    l.SetText(bytes);
    l.SetCommaText(bytes);
    TStringList back;
    back.SetCommaText(l.CommaText());
    if (back.Count() != l.Count()) std::abort();
    for (std::int32_t i = 0; i < l.Count(); ++i)
        if (back[i] != l[i]) std::abort();

    double when = static_cast<double>(plan) * 1234.567 - 100000.0;
    (void)FormatDateTime(bytes.substr(0, 256), when);
    return 0;
}
