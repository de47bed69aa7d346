/*
 * Lists directory entries in the FindFirst/FindNext/FindClose manner, using std::filesystem and
 * POSIX stat. FindFirst splits the path into a folder and a wildcard mask. It reads the whole
 * folder at once and keeps the entries that pass both the mask and the attribute filter. It sorts
 * them by name and stores them in the record's Pending list. Fill copies the entry at Next into
 * the record's visible fields and advances Next, so FindNext only walks that list. FindClose
 * empties the list, and FindFirst calls it first, so one record can be reused.
 */
#include "kro/runtime/FileSearch.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "kro/runtime/FileError.h"
#include "kro/runtime/FileUtils.h"

namespace kro::platform {

namespace {

namespace fs = std::filesystem;

// '*' matches any run of bytes and '?' matches any single byte; all other bytes must be equal,
// with case kept. After a mismatch past a star, the star takes one more byte of the name and
// matching resumes. For "a.txt" against "*.txt", 'a' fails against '.', so the star absorbs 'a'
// and ".txt" then matches.
bool Glob(const char* n, const char* m) {
    // Iterative matcher with one backtrack point: linear in practice and no
    // recursion depth to blow up on long masks.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        if (*m == '*') {
            star = m++;
            resume = n;
        } else if (*m == '?' || *m == *n) {
            ++m;
            ++n;
        } else if (star) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*m == '*') ++m;
    // Stars left at the end of the mask match the empty rest, so "abc" matches "abc**"; any other
    // leftover mask byte fails.
    return *m == 0;
}

// Returns 0 when localtime_r or the date encoding fails. A leap second 60 is clamped to 59, and
// nanoseconds are cut to whole milliseconds, so 999999999 ns gives 999 ms.
TDateTime LocalTime(std::time_t t, long nsec) {
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    TDateTime d = 0, c = 0;
    if (!TryEncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, d)) return 0;
    TryEncodeTime(tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59),
                  static_cast<std::int32_t>(nsec / 1000000), c);
    return ComposeDateTime(d, c);
}

// Precondition: Next < Pending.size(). FindFirst checks for an empty list and FindNext checks the
// bound before calling.
void Fill(TSearchRec& F) {
    const TSearchRec::Entry& e = F.Pending[F.Next++];
    F.Name = e.name;
    F.Size = e.size;
    F.Attr = e.attr;
    F.Time = e.time;
}

}  // namespace

bool MatchesMask(const std::string& Name, const std::string& Mask) {
    // The two catch-all masks short-circuit, so "*.*" also accepts names with no dot, which the
    // glob alone would refuse.
    if (Mask == "*.*" || Mask == "*") return true;
    return Glob(Name.c_str(), Mask.c_str());
}

int FindFirst(const std::string& Path, std::int32_t Attr, TSearchRec& F) {
    // Drops any earlier results and resets Next, so a record reused without FindClose starts
    // clean.
    FindClose(F);
    std::string dir = ExtractFilePath(Path);
    std::string mask = ExtractFileName(Path);
    // push_back rather than assigning a literal: GCC 12 warns falsely (-Wrestrict) on the latter.
    if (mask.empty()) mask.push_back('*');
    // A path with no directory part, such as "*.txt", searches the current directory. A path
    // ending in a separator, such as "logs/", gets the mask "*".
    fs::path folder = dir.empty() ? fs::path(".") : fs::path(dir);

    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return ioPathNotFound;
    fs::directory_iterator it(folder, ec);
    // The folder is already known to exist here, so only a permission error becomes access denied;
    // any other failure counts as path not found.
    if (ec) return ec == std::errc::permission_denied ? ioAccessDenied : ioPathNotFound;

    // An entry carrying any of these bits is skipped unless Attr has that bit too. With Attr = 0,
    // directories, dot files and non-regular files are left out, while read-only files and links
    // to regular files still come through.
    const std::int32_t special = faHidden | faSysFile | faVolumeID | faDirectory;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        // An error while advancing ends the listing; the entries gathered so far are still
        // returned.
        if (ec) break;
        std::string name = it->path().filename().string();
        if (!MatchesMask(name, mask)) continue;
        std::string full = it->path().string();
        struct stat lst {};
        if (::lstat(full.c_str(), &lst) != 0) continue;  // vanished meanwhile
        struct stat st = lst;
        std::int32_t attr = 0;
        // lstat shows whether the entry itself is a link. For links, stat then follows the target,
        // so directory, size and time describe what the link points to.
        if (S_ISLNK(lst.st_mode)) {
            attr |= faSymLink;
            if (::stat(full.c_str(), &st) != 0) attr |= faSysFile;  // dangling
        }
        if (S_ISDIR(st.st_mode))
            attr |= faDirectory;
        else if (!S_ISREG(st.st_mode))
            attr |= faSysFile;
        // The "." and ".." entries never reach this point because directory_iterator skips them.
        if (name[0] == '.') attr |= faHidden;
        if ((st.st_mode & S_IWUSR) == 0) attr |= faReadOnly;
        if (attr & ~Attr & special) continue;
        std::int64_t size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
        F.Pending.push_back({name, size, attr, LocalTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec)});
    }
    // Sorts by plain byte order of the names, so the result order is fixed whatever order the
    // iterator produced.
    std::sort(
        F.Pending.begin(), F.Pending.end(),
        [](const TSearchRec::Entry& a, const TSearchRec::Entry& b) { return a.name < b.name; });
    if (F.Pending.empty()) return ioFileNotFound;
    Fill(F);
    return 0;
}

int FindNext(TSearchRec& F) {
    // Entries were all gathered by FindFirst, so changes to the folder after that call are not
    // seen.
    if (F.Next >= F.Pending.size()) return feNoMoreFiles;
    Fill(F);
    return 0;
}

void FindClose(TSearchRec& F) {
    F.Pending.clear();
    // The visible Name, Size, Attr and Time fields keep their last values.
    F.Pending.shrink_to_fit();
    F.Next = 0;
}

}  // namespace kro::platform
