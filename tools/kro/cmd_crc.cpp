// kro crc32 FILE...            CRC-32 (zip) of each file
// kro crc16 --xmodem|--ccitt FILE...
// One line per file: the check value in upper-case hexadecimal, two blanks,
// the name as given ("-" reads standard input). A file that cannot be read
// is reported on standard error; the others are still checked and the exit
// code is 1.
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "Command.h"
#include "kro/datastruct/DStruct.h"

namespace {

using kro_tool::Args;
using kro_tool::UsageError;

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr && f != stdin) std::fclose(f);
    }
};

// Feeds the file through `step` in large pieces; false when it cannot be
// opened or read.
template <typename Step>
bool forEachPiece(const std::string& name, Step step) {
    std::unique_ptr<std::FILE, FileCloser> f(name == "-" ? stdin : std::fopen(name.c_str(), "rb"));
    if (!f) return false;
    std::vector<unsigned char> buf(1 << 20);
    for (;;) {
        const std::size_t n = std::fread(buf.data(), 1, buf.size(), f.get());
        if (n > 0) step(buf.data(), n);
        if (n < buf.size()) return !std::ferror(f.get());
    }
}

int report(bool ok, unsigned value, int digits, const std::string& name) {
    if (!ok) {
        std::cerr << "kro: cannot read " << name << "\n";
        return 1;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "%0*X", digits, value);
    std::cout << hex << "  " << name << "\n";
    return 0;
}

int runCrc32(const Args& args) {
    if (args.empty()) throw UsageError("crc32: no file given");
    int rc = 0;
    for (const auto& name : args) {
        std::uint32_t crc = 0xFFFFFFFF;
        const bool ok = forEachPiece(name, [&crc](const unsigned char* p, std::size_t n) {
            crc = kro::DStruct::CalcNextCRC32(p, n, crc);
        });
        rc |= report(ok, ~crc, 8, name);
    }
    return rc;
}

int runCrc16(const Args& args) {
    if (args.empty() || (args[0] != "--xmodem" && args[0] != "--ccitt"))
        throw UsageError("crc16: give --xmodem or --ccitt, then the files");
    if (args.size() < 2) throw UsageError("crc16: no file given");
    const std::uint16_t start = args[0] == "--ccitt" ? 0xFFFF : 0;
    int rc = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::uint16_t crc = start;
        const bool ok = forEachPiece(args[i], [&crc](const unsigned char* p, std::size_t n) {
            crc = kro::DStruct::CalcNextCRC16(p, n, crc);
        });
        rc |= report(ok, crc, 4, args[i]);
    }
    return rc;
}

const kro_tool::Registrar crc32Command({"crc32",
                                        "  kro crc32 FILE...            CRC-32 of each file "
                                        "('-' reads standard input)\n",
                                        runCrc32});
const kro_tool::Registrar crc16Command({"crc16",
                                        "  kro crc16 --xmodem|--ccitt FILE...\n"
                                        "                               CRC-16 of each file\n",
                                        runCrc16});

}  // namespace
