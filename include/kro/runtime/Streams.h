// Byte streams: the abstract TStream, an in-memory stream and a file stream.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kro/runtime/System.h"

namespace kro::platform {

enum TSeekOrigin : std::uint8_t { soBeginning, soCurrent, soEnd };

// A sequence of bytes with a current position. Read and Write move as many
// bytes as they can and return the count; ReadBuffer and WriteBuffer insist
// on the whole count and raise EReadError ("Stream read error") or
// EWriteError ("Stream write error") otherwise, so a fixed-size record is
// never half read without notice.
class TStream : public TObject {
public:
    virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
    virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
    // Returns the new position. Raises EStreamError for a position before
    // the start.
    virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;

    void ReadBuffer(void* Buffer, std::int64_t Count);
    void WriteBuffer(const void* Buffer, std::int64_t Count);

    std::int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(std::int64_t Pos) { Seek(Pos, soBeginning); }
    virtual std::int64_t Size();
    // Grows (with zero bytes) or cuts the stream; the position is kept but
    // limited to the new size.
    virtual void SetSize(std::int64_t NewSize) = 0;

    // Copies Count bytes from Source's position (Count 0: all of Source from
    // its start). Raises EReadError when Source has fewer bytes. Returns the
    // count copied.
    std::int64_t CopyFrom(TStream& Source, std::int64_t Count);
};

// A stream held in memory. Positions may be set past the end; writing there
// fills the gap with zero bytes. Copyable by value: the bytes are owned.
class TMemoryStream : public TStream {
public:
    std::int64_t Read(void* Buffer, std::int64_t Count) override;
    std::int64_t Write(const void* Buffer, std::int64_t Count) override;
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(data_.size()); }
    void SetSize(std::int64_t NewSize) override;

    // The bytes; valid until the next change of size.
    std::uint8_t* Memory() { return data_.data(); }
    const std::uint8_t* Memory() const { return data_.data(); }
    const std::vector<std::uint8_t>& Bytes() const { return data_; }

    void Clear();
    // Replaces the contents by all of Stream (from its start); position 0.
    void LoadFromStream(TStream& Stream);
    // Writes all the contents at Stream's position.
    void SaveToStream(TStream& Stream) const;
    // Raise EFOpenError / EFCreateError when the file cannot be used.
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName) const;

private:
    std::vector<std::uint8_t> data_;
    std::int64_t pos_ = 0;
};

// Modes for TFileStream, combined with |. fmCreate creates or truncates
// (read-write); otherwise an existing file is opened read-only, write-only
// or read-write. The share flags are accepted for compatibility and ignored.
enum TFileMode : std::uint16_t {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareCompat = 0x0000,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyRead = 0x0030,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFF00,
};

// A stream on a file, unbuffered: every Read and Write goes to the system.
// The file is closed by the destructor.
class TFileStream : public TStream {
public:
    // Raises EFCreateError ("Cannot create file "name". reason") or
    // EFOpenError ("Cannot open file "name". reason").
    TFileStream(const std::string& FileName, std::uint16_t Mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::int64_t Read(void* Buffer, std::int64_t Count) override;
    std::int64_t Write(const void* Buffer, std::int64_t Count) override;
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
    void SetSize(std::int64_t NewSize) override;
    const std::string& FileName() const { return name_; }

private:
    std::string name_;
    int fd_ = -1;
};

// A memory stream over a string, handy for texts.
class TStringStream : public TMemoryStream {
public:
    explicit TStringStream(const std::string& Data = "");
    std::string DataString() const;
};

}  // namespace kro::platform
