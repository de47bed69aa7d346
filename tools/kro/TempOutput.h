// Output files written safely: into a temporary file beside the target,
// renamed into place only when the whole run succeeded, so a failed run
// (unreadable input, a bad record, a full disk) leaves an existing target as
// it was. A target that is a symbolic link is written through (the file it
// leads to is replaced and the link stays); an existing target that may not
// be written is refused, as writing it directly would be, although the folder
// would allow replacing it. The result has the permissions an existing target
// had, or those of a file created directly (0666 less the umask).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace kro_tool {

class TempOutput {
public:
    // what: the start of every error message ("rle", "mol convert").
    TempOutput(const std::string& target, const std::string& what);
    ~TempOutput();
    TempOutput(const TempOutput&) = delete;
    TempOutput& operator=(const TempOutput&) = delete;

    void Write(const void* data, std::size_t n);
    void Write(const std::string& text) { Write(text.data(), text.size()); }
    // Flushes to disk and renames over the target.
    void Commit();

private:
    struct Closer {
        void operator()(std::FILE* f) const {
            if (f != nullptr) std::fclose(f);
        }
    };
    [[noreturn]] void Fail(const std::string& message) const;
    std::string what_, target_, path_;
    std::unique_ptr<std::FILE, Closer> file_;
    bool committed_ = false;
};

}  // namespace kro_tool
