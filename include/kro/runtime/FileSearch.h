// Directory search with FindFirst / FindNext / FindClose.
//
// FindFirst takes a path whose last part is a mask ("data/*.dat",
// "/tmp/run??.txt"); '*' matches any run of characters, '?' exactly one, and
// the mask "*.*" matches every name, with or without a dot. Matching is
// case-sensitive, as names are on this system. Results come in byte order of
// their names, so a search gives the same sequence every time; "." and ".."
// are never reported.
//
// Attribute filter: normal files (read-only ones too) are always found;
// directories, hidden entries (names starting with '.') and system entries
// (anything that is neither a file nor a directory) only when the filter
// asks for them - the classic rule, so FindFirst(path, faDirectory, r) lists
// files and directories, and callers test r.Attr & faDirectory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kro/runtime/DateTime.h"

namespace kro::platform {

enum : std::int32_t {
    faReadOnly = 0x01,  // the owner may not write
    faHidden = 0x02,    // the name starts with '.'
    faSysFile = 0x04,   // a device, pipe, socket or dangling link
    faVolumeID = 0x08,  // never set here
    faDirectory = 0x10,
    faArchive = 0x20,  // never set here
    faSymLink = 0x40,  // the entry is a symbolic link (attributes are its target's)
    faAnyFile = 0x7F,
};

// Result codes (0 = found).
enum : int { feNoMoreFiles = 18 };

struct TSearchRec {
    std::string Name;       // the entry's name, without directory
    std::int64_t Size = 0;  // bytes, 0 for directories
    std::int32_t Attr = 0;
    TDateTime Time = 0;  // last modification, local time

    // The search in progress; owned by the record, released by FindClose.
    struct Entry {
        std::string name;
        std::int64_t size;
        std::int32_t attr;
        TDateTime time;
    };
    std::vector<Entry> Pending;
    std::size_t Next = 0;
};

// 0 and the first match in F; ioFileNotFound (2) when nothing matches,
// ioPathNotFound (3) when the directory does not exist, ioAccessDenied (5)
// when it cannot be read.
int FindFirst(const std::string& Path, std::int32_t Attr, TSearchRec& F);
// 0 and the next match in F, or feNoMoreFiles (18).
int FindNext(TSearchRec& F);
void FindClose(TSearchRec& F);

// True when Name matches Mask under the rules above.
bool MatchesMask(const std::string& Name, const std::string& Mask);

}  // namespace kro::platform
