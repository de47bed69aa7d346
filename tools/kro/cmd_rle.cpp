// kro rle encode|decode IN OUT
// Runs a whole file through TRLEncoder block by block. OUT is written to a
// temporary file beside it and renamed into place only when the whole run
// succeeded, so a failed run (unreadable input, a coded stream cut off
// inside a run triple, a full disk) leaves an existing OUT as it was. An OUT
// that is a symbolic link is written through: the file it leads to is
// replaced and the link stays. An existing OUT that may not be written is
// refused, as writing it directly would be, although the folder would allow
// replacing it.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Command.h"
#include "TempOutput.h"
#include "kro/datastruct/DStruct.h"

namespace {

using kro_tool::Args;
using kro_tool::UsageError;

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

int runRle(const Args& args) {
    if (args.size() != 3 || (args[0] != "encode" && args[0] != "decode"))
        throw UsageError("rle: usage: kro rle encode|decode IN OUT");
    const bool encode = args[0] == "encode";
    const std::string& in = args[1];
    const std::string& out = args[2];

    File input(std::fopen(in.c_str(), "rb"));
    if (!input) throw std::runtime_error("rle: cannot read " + in + ": " + std::strerror(errno));
    kro_tool::TempOutput output(out, "rle");

    kro::DStruct::TRLEncoder rle;
    rle.SetBufLeng(4096);
    std::vector<std::uint8_t> piece(1 << 16), block(4096);
    for (;;) {
        const std::size_t n = std::fread(piece.data(), 1, piece.size(), input.get());
        if (encode)
            rle.Encode(piece.data(), static_cast<std::int32_t>(n));
        else
            rle.Decode(std::span(piece.data(), n));
        while (rle.GetResult(block.data())) output.Write(block.data(), block.size());
        if (n < piece.size()) break;
    }
    if (std::ferror(input.get())) throw std::runtime_error("rle: cannot read " + in);
    if (!encode && rle.DecoderState() != kro::DStruct::rlData)
        throw std::runtime_error("rle: " + in + ": the coded stream ends inside a run");
    std::int32_t n = encode ? rle.Finish(block.data()) : rle.Flush(block.data());
    for (; n > 0; n = rle.Flush(block.data()))
        output.Write(block.data(), static_cast<std::size_t>(n));
    output.Commit();
    return 0;
}

const kro_tool::Registrar rleCommand({"rle",
                                      "  kro rle encode|decode IN OUT run-length code a file\n",
                                      runRle});

}  // namespace
