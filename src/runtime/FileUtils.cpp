/*
 * Splits and rebuilds path strings without touching the disk, treating both '/' and '\\' as
 * separators. Also wraps std::filesystem and C stdio calls for existence checks, deletion and
 * renaming. The string helpers all rest on NameStart, the index just past the last separator, and
 * on ExtDot, which accepts a dot only at or after that index.
 */
#include "kro/runtime/FileUtils.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace kro::platform {

namespace {

bool IsSep(char c) {
    return c == '/' || c == '\\';
}

// Index one past the last separator (0 when there is none).
std::size_t NameStart(const std::string& f) {
    for (std::size_t i = f.size(); i > 0; --i)
        if (IsSep(f[i - 1])) return i;
    return 0;
}

// Index of the extension's dot within the name part, or npos.
std::size_t ExtDot(const std::string& f) {
    // A dot in a directory name is ignored: in "v1.2/readme" the last dot lies before the name
    // start, so there is no extension. A leading dot counts, so ".profile" is entirely extension.
    std::size_t start = NameStart(f);
    std::size_t dot = f.rfind('.');
    return (dot == std::string::npos || dot < start) ? std::string::npos : dot;
}

}  // namespace

std::string ExtractFilePath(const std::string& FileName) {
    // Keeps the trailing separator: "a/b/c.txt" gives "a/b/", and a bare name gives "".
    return FileName.substr(0, NameStart(FileName));
}

std::string ExtractFileDir(const std::string& FileName) {
    std::size_t start = NameStart(FileName);
    if (start > 1) --start;  // drop the separator, but keep a root "/"
    // Examples: "a/b/c.txt" gives "a/b", "/x" keeps "/", and a bare name gives "".
    return FileName.substr(0, start);
}

std::string ExtractFileName(const std::string& FileName) {
    return FileName.substr(NameStart(FileName));
}

std::string ExtractFileExt(const std::string& FileName) {
    std::size_t dot = ExtDot(FileName);
    return dot == std::string::npos ? std::string() : FileName.substr(dot);
}

std::string ChangeFileExt(const std::string& FileName, const std::string& Extension) {
    std::size_t dot = ExtDot(FileName);
    // Extension is appended whether or not there was one: "a.txt" with ".md" gives "a.md", and so
    // does "a".
    return (dot == std::string::npos ? FileName : FileName.substr(0, dot)) + Extension;
}

std::string IncludeTrailingPathDelimiter(const std::string& Path) {
    return (!Path.empty() && IsSep(Path.back())) ? Path : Path + "/";
}

std::string ExcludeTrailingPathDelimiter(const std::string& Path) {
    // Strips every trailing separator but never the last remaining character, so "a//" becomes "a"
    // and "/" stays "/".
    std::string p = Path;
    while (p.size() > 1 && IsSep(p.back())) p.pop_back();
    return p;
}

bool FileExists(const std::string& FileName) {
    std::error_code ec;
    auto st = std::filesystem::status(FileName, ec);
    // False when the status query fails, when nothing exists at the path, or when the path names a
    // directory.
    return !ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st);
}

bool DirectoryExists(const std::string& Name) {
    std::error_code ec;
    return std::filesystem::is_directory(Name, ec);
}

bool DeleteFile(const std::string& FileName) {
    return FileExists(FileName) && std::remove(FileName.c_str()) == 0;
}

bool RenameFile(const std::string& OldName, const std::string& NewName) {
    // Never replace an existing file silently.
    std::error_code ec;
    // exists returns false when the check itself errors, and the rename is then still attempted.
    if (std::filesystem::exists(NewName, ec)) return false;
    return std::rename(OldName.c_str(), NewName.c_str()) == 0;
}

}  // namespace kro::platform
