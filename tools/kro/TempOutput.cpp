#include "TempOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace kro_tool {

namespace {

// The file that writing to path lands in: symbolic links are followed to
// the end, relative ones from the folder of the link. A dangling link leads
// to the file that writing through it would create.
std::string ResolveLinks(const std::string& path, const std::string& what) {
    namespace fs = std::filesystem;
    fs::path p = path;
    for (int hops = 0;; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p.string();
        if (hops == 40) throw std::runtime_error(what + ": " + path + ": too many symbolic links");
        const fs::path next = fs::read_symlink(p, ec);
        if (ec)
            throw std::runtime_error(what + ": cannot read the link " + p.string() + ": " +
                                     ec.message());
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
}

}  // namespace

TempOutput::TempOutput(const std::string& target, const std::string& what)
    : what_(what), target_(ResolveLinks(target, what)) {
    if (::access(target_.c_str(), F_OK) == 0 && ::access(target_.c_str(), W_OK) != 0)
        Fail("cannot write " + target);
    std::string pattern = target_ + ".kro-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) Fail("cannot create a file beside " + target_);
    path_ = pattern;
    file_.reset(::fdopen(fd, "wb"));
    if (!file_) {
        ::close(fd);
        Fail("cannot write " + path_);
    }
}

TempOutput::~TempOutput() {
    file_.reset();
    if (!committed_ && !path_.empty()) std::remove(path_.c_str());
}

void TempOutput::Write(const void* data, std::size_t n) {
    if (n > 0 && std::fwrite(data, 1, n, file_.get()) != n) Fail("cannot write " + path_);
}

void TempOutput::Commit() {
    if (std::fflush(file_.get()) != 0 || ::fsync(::fileno(file_.get())) != 0)
        Fail("cannot write " + path_);
    if (std::fclose(file_.release()) != 0) Fail("cannot write " + path_);
    // Keep the permissions an existing target had. A new target gets what
    // creating it directly would have given, not the owner-only mode of the
    // temporary file.
    std::error_code ec;
    const auto perms = std::filesystem::status(target_, ec).permissions();
    if (!ec && perms != std::filesystem::perms::unknown) {
        std::filesystem::permissions(path_, perms, ec);
    } else {
        const ::mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(path_.c_str(), 0666 & ~mask);
    }
    if (std::rename(path_.c_str(), target_.c_str()) != 0) Fail("cannot replace " + target_);
    committed_ = true;
}

void TempOutput::Fail(const std::string& message) const {
    throw std::runtime_error(what_ + ": " + message + ": " + std::strerror(errno));
}

}  // namespace kro_tool
