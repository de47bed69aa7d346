// Files of fixed-size records. The file holds the records' bytes one after
// the other; how a record is laid out (little-endian fields at fixed
// offsets) is the caller's business, so a record is a span of bytes here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "kro/runtime/FileError.h"

namespace kro::platform {

// Errors raise EInOutError unless I/O checks are switched off (see
// TIOErrorState). Reading a record that is not (completely) in the file is
// ioReadBeyondEnd; a buffer whose size is not the record size is refused
// with std::invalid_argument, which is a programming error, not an I/O one.
class TTypedFile : public TIOErrorState {
public:
    explicit TTypedFile(std::size_t RecordSize, std::string FileName = "");
    ~TTypedFile();
    TTypedFile(const TTypedFile&) = delete;
    TTypedFile& operator=(const TTypedFile&) = delete;

    std::size_t RecordSize() const { return recSize_; }
    void Assign(const std::string& FileName);
    const std::string& FileName() const { return name_; }
    bool IsOpen() const { return file_ != nullptr; }
    bool ReadOnly() const { return readOnly_; }

    // Opens an existing file at record 0: read-write, or read-only when the
    // file cannot be written.
    void Reset();
    // Creates or truncates the file, read-write, at record 0.
    void Rewrite();
    void Close();

    // Number of whole records in the file (a partial tail does not count).
    std::int64_t FileSize();
    // The current record index, 0-based.
    std::int64_t FilePos();
    // Moves to record Index (0 .. FileSize(); FileSize() is the append
    // position). Other indices are ioReadBeyondEnd.
    void Seek(std::int64_t Index);
    // True when the current position is at or past the last whole record.
    bool Eof();
    // Cuts the file at the current position.
    void Truncate();

    // Sequential access at the current position, which moves on by one record.
    void Read(std::span<std::uint8_t> Record);
    void Write(std::span<const std::uint8_t> Record);
    // Random access: Seek(Index) then Read/Write.
    void ReadRecord(std::int64_t Index, std::span<std::uint8_t> Record);
    void WriteRecord(std::int64_t Index, std::span<const std::uint8_t> Record);

private:
    bool CheckOpen();
    void Open(const char* How, bool ReadOnly);

    std::size_t recSize_;
    std::string name_;
    std::FILE* file_ = nullptr;
    bool readOnly_ = false;
    bool lastWasWrite_ = false;  // stdio needs a seek between write and read
};

}  // namespace kro::platform
