// The chart's item file and item dump. An item file is the list's items as
// 80-byte records (DUrezaItems.h), no header, no trailer. Files come from
// anywhere, so reading never trusts a byte: every record is checked before
// it becomes an item, bad records and a partial last record are skipped and
// reported, and the records land in a list of the caller's choosing, so a
// chart can decide after the whole file was read whether to take them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "kro/chart_model/DUrezaItems.h"

namespace kro::DUreza {

// What reading an item file found.
struct TItemFileReport {
    std::int64_t ItemsRead = 0;         // records that became items
    std::int64_t Skipped = 0;           // whole records refused
    std::int64_t FirstSkipped = 0;      // 1-based number of the first refused record, 0 for none
    std::string FirstReason;            // why it was refused ("" for none)
    std::int32_t PartialTailBytes = 0;  // bytes after the last whole record (0..79)

    // Anything skipped at all (a bad record or a partial tail).
    bool Clean() const { return Skipped == 0 && PartialTailBytes == 0; }
};

// Why a record cannot become an item, or nullptr when it can: the kind must
// be one an item may have (1..9, 12, 13), a text at most 15 characters long,
// the coordinates the kind uses finite, and the pixel offsets of the two
// relative kinds whole numbers a 32-bit integer holds.
const char* CheckItemRecord(std::span<const std::uint8_t, kItemRecordSize> record);

// Appends the good records of bytes to out and counts into report;
// firstNumber is the 1-based number of the first record in bytes. A partial
// record at the end is counted as the tail, not read.
void ReadItemRecords(std::span<const std::uint8_t> bytes, TItemList& out, TItemFileReport& report,
                     std::int64_t firstNumber = 1);

// Reads a whole item file, appending its good records to out. False when
// the file cannot be opened or a read fails (out may then hold part of the
// file: read into a list of its own when that matters).
bool ReadItemFile(const std::string& fileName, TItemList& out, TItemFileReport& report);

// Writes the items (not the tail) as records. The file is written beside
// the target under a temporary name and renamed over it only when every
// byte was written, so a full disk or a vanished folder leaves an existing
// file as it was. False on any failure. A target that is a symbolic link is
// written through; the file keeps the permissions it had.
bool WriteItemFile(const TItemList& list, const std::string& fileName);

// The readable dump of a list, one block per item and one for the tail
// record; numbers in fixed notation with 4 decimals, colours and addresses
// as 8 hexadecimal digits.
bool WriteItemDump(const TItemList& list, std::FILE* out);
// The same into a file (created or truncated); false when it cannot be
// written.
bool WriteItemDump(const TItemList& list, const std::string& fileName);

// The dump's kind names ("tkLineTo", "tkNone" ...); unknown kinds "".
const char* ItemKindName(int kind);

}  // namespace kro::DUreza
