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

// The file that writing to path lands in: symbolic links are followed to
// the end, relative ones from the folder of the link. A dangling link leads
// to the file that writing through it would create.
std::string resolveLinks(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p = path;
    for (int hops = 0;; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p.string();
        if (hops == 40) throw std::runtime_error("rle: " + path + ": too many symbolic links");
        const fs::path next = fs::read_symlink(p, ec);
        if (ec)
            throw std::runtime_error("rle: cannot read the link " + p.string() + ": " +
                                     ec.message());
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
}

// A temporary file in the folder of the file that OUT names; removed unless
// committed.
class TempOutput {
public:
    explicit TempOutput(const std::string& out) : target_(resolveLinks(out)) {
        if (::access(target_.c_str(), F_OK) == 0 && ::access(target_.c_str(), W_OK) != 0)
            fail("cannot write " + out);
        std::string pattern = target_ + ".kro-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) fail("cannot create a file beside " + target_);
        path_ = pattern;
        file_.reset(::fdopen(fd, "wb"));
        if (!file_) {
            ::close(fd);
            fail("cannot write " + path_);
        }
    }
    ~TempOutput() {
        file_.reset();
        if (!committed_ && !path_.empty()) std::remove(path_.c_str());
    }
    TempOutput(const TempOutput&) = delete;
    TempOutput& operator=(const TempOutput&) = delete;

    void write(const std::uint8_t* p, std::size_t n) {
        if (n > 0 && std::fwrite(p, 1, n, file_.get()) != n) fail("cannot write " + path_);
    }
    void commit() {
        if (std::fflush(file_.get()) != 0 || ::fsync(::fileno(file_.get())) != 0)
            fail("cannot write " + path_);
        if (std::fclose(file_.release()) != 0) fail("cannot write " + path_);
        // Keep the permissions an existing target had. A new target gets
        // what creating it directly would have given (0666 less the umask),
        // not the owner-only mode of the temporary file.
        std::error_code ec;
        const auto perms = std::filesystem::status(target_, ec).permissions();
        if (!ec && perms != std::filesystem::perms::unknown) {
            std::filesystem::permissions(path_, perms, ec);
        } else {
            const ::mode_t mask = ::umask(0);
            ::umask(mask);
            ::chmod(path_.c_str(), 0666 & ~mask);
        }
        if (std::rename(path_.c_str(), target_.c_str()) != 0) fail("cannot replace " + target_);
        committed_ = true;
    }

private:
    [[noreturn]] static void fail(const std::string& message) {
        throw std::runtime_error("rle: " + message + ": " + std::strerror(errno));
    }
    std::string target_;
    std::string path_;
    File file_;
    bool committed_ = false;
};

int runRle(const Args& args) {
    if (args.size() != 3 || (args[0] != "encode" && args[0] != "decode"))
        throw UsageError("rle: usage: kro rle encode|decode IN OUT");
    const bool encode = args[0] == "encode";
    const std::string& in = args[1];
    const std::string& out = args[2];

    File input(std::fopen(in.c_str(), "rb"));
    if (!input) throw std::runtime_error("rle: cannot read " + in + ": " + std::strerror(errno));
    TempOutput output(out);

    kro::DStruct::TRLEncoder rle;
    rle.SetBufLeng(4096);
    std::vector<std::uint8_t> piece(1 << 16), block(4096);
    for (;;) {
        const std::size_t n = std::fread(piece.data(), 1, piece.size(), input.get());
        if (encode)
            rle.Encode(piece.data(), static_cast<std::int32_t>(n));
        else
            rle.Decode(std::span(piece.data(), n));
        while (rle.GetResult(block.data())) output.write(block.data(), block.size());
        if (n < piece.size()) break;
    }
    if (std::ferror(input.get())) throw std::runtime_error("rle: cannot read " + in);
    if (!encode && rle.DecoderState() != kro::DStruct::rlData)
        throw std::runtime_error("rle: " + in + ": the coded stream ends inside a run");
    std::int32_t n = encode ? rle.Finish(block.data()) : rle.Flush(block.data());
    for (; n > 0; n = rle.Flush(block.data()))
        output.write(block.data(), static_cast<std::size_t>(n));
    output.commit();
    return 0;
}

const kro_tool::Registrar rleCommand({"rle",
                                      "  kro rle encode|decode IN OUT run-length code a file\n",
                                      runRle});

}  // namespace
