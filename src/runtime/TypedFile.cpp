/*
 * Treats a file as a sequence of fixed-size records, with sizes and positions counted in records
 * rather than bytes. Reset opens an existing file for update, or read-only when write access is
 * denied; Rewrite creates or empties the file. A record buffer of any other size throws
 * std::invalid_argument, and other failures go through Fail. lastWasWrite_ tracks the direction of
 * the last transfer, so that a seek is inserted whenever reading and writing alternate, as C
 * streams require.
 */
#include "kro/runtime/TypedFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace kro::platform {

TTypedFile::TTypedFile(std::size_t RecordSize, std::string FileName)
    : recSize_(RecordSize), name_(std::move(FileName)) {
    // Positions are divided by the record size, so zero is refused here.
    if (RecordSize == 0) throw std::invalid_argument("TTypedFile: record size must be positive");
}

TTypedFile::~TTypedFile() {
    if (file_) std::fclose(file_);
}

void TTypedFile::Assign(const std::string& FileName) {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    name_ = FileName;
}

void TTypedFile::Open(const char* How, bool ReadOnly) {
    if (Blocked()) return;
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (name_.empty()) return Fail(ioFileNotAssigned, name_);
    errno = 0;
    file_ = std::fopen(name_.c_str(), How);
    if (!file_) return Fail(IOErrorFromErrno(errno), name_);
    struct stat st {};
    if (::fstat(::fileno(file_), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(file_);
        file_ = nullptr;
        return Fail(ioAccessDenied, name_);
    }
    readOnly_ = ReadOnly;
    lastWasWrite_ = false;
}

void TTypedFile::Reset() {
    if (Blocked()) return;
    // Falls back to read-only only when access reports EACCES. Any other refusal, such as a
    // missing file, lets "r+b" fail and report its own error.
    if (!name_.empty() && ::access(name_.c_str(), W_OK) != 0 && errno == EACCES)
        Open("rb", true);
    else
        Open("r+b", false);
}

void TTypedFile::Rewrite() {
    Open("w+b", false);
}

void TTypedFile::Close() {
    // Closes even while an error is pending; the pending code is kept.
    if (!file_) return Fail(ioFileNotOpen, name_);
    // A failed close is reported only when the file was writable.
    bool bad = std::fclose(file_) != 0;
    file_ = nullptr;
    if (bad && !readOnly_) Fail(ioDiskWriteError, name_);
}

bool TTypedFile::CheckOpen() {
    if (Blocked()) return false;
    if (file_) return true;
    Fail(ioFileNotOpen, name_);
    return false;
}

std::int64_t TTypedFile::FileSize() {
    if (!CheckOpen()) return 0;
    // Measures by seeking to the end and back. A partial last record is not counted: 25 bytes with
    // 8-byte records gives 3.
    std::int64_t pos = ::ftello(file_);
    std::fseek(file_, 0, SEEK_END);
    std::int64_t end = ::ftello(file_);
    ::fseeko(file_, pos, SEEK_SET);
    lastWasWrite_ = false;
    return end / static_cast<std::int64_t>(recSize_);
}

std::int64_t TTypedFile::FilePos() {
    if (!CheckOpen()) return 0;
    return ::ftello(file_) / static_cast<std::int64_t>(recSize_);
}

void TTypedFile::Seek(std::int64_t Index) {
    if (!CheckOpen()) return;
    // Index may equal FileSize, the place to append a new record. Any value outside 0..FileSize
    // fails and leaves the position unchanged.
    if (Index < 0 || Index > FileSize()) return Fail(ioReadBeyondEnd, name_);
    ::fseeko(file_, Index * static_cast<std::int64_t>(recSize_), SEEK_SET);
    lastWasWrite_ = false;
}

bool TTypedFile::Eof() {
    if (!CheckOpen()) return true;
    return FilePos() >= FileSize();
}

void TTypedFile::Truncate() {
    if (!CheckOpen()) return;
    if (readOnly_) return Fail(ioAccessDenied, name_);
    // Buffered data is flushed first. The file is then cut at the current byte position, dropping
    // every record from there on.
    std::fflush(file_);
    if (::ftruncate(::fileno(file_), ::ftello(file_)) != 0) Fail(IOErrorFromErrno(errno), name_);
}

void TTypedFile::Read(std::span<std::uint8_t> Record) {
    if (Record.size() != recSize_)
        throw std::invalid_argument("TTypedFile: buffer size differs from the record size");
    if (!CheckOpen()) return;
    if (lastWasWrite_) {
        ::fseeko(file_, 0, SEEK_CUR);
        lastWasWrite_ = false;
    }
    std::int64_t start = ::ftello(file_);
    if (std::fread(Record.data(), 1, recSize_, file_) != recSize_) {
        // A partial tail is not a record: leave the position where it was.
        ::fseeko(file_, start, SEEK_SET);
        Fail(ioReadBeyondEnd, name_);
    }
}

void TTypedFile::Write(std::span<const std::uint8_t> Record) {
    if (Record.size() != recSize_)
        throw std::invalid_argument("TTypedFile: buffer size differs from the record size");
    if (!CheckOpen()) return;
    if (readOnly_) return Fail(ioAccessDenied, name_);
    // The same zero seek is needed before a write that follows a read.
    if (!lastWasWrite_) ::fseeko(file_, 0, SEEK_CUR);
    lastWasWrite_ = true;
    if (std::fwrite(Record.data(), 1, recSize_, file_) != recSize_) Fail(ioDiskWriteError, name_);
}

// Positions the file and then moves one record, leaving the stream just past that record.
void TTypedFile::ReadRecord(std::int64_t Index, std::span<std::uint8_t> Record) {
    Seek(Index);
    Read(Record);
}

void TTypedFile::WriteRecord(std::int64_t Index, std::span<const std::uint8_t> Record) {
    Seek(Index);
    Write(Record);
}

}  // namespace kro::platform
