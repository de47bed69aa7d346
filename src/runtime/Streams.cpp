/*
 * Implements the stream classes. TStream's shared helpers use only Read, Write and Seek, which
 * TMemoryStream implements over a byte buffer and TFileStream over a POSIX file descriptor.
 * ReadBuffer and WriteBuffer turn a short transfer into EReadError or EWriteError, so callers
 * either move the full count or get an exception. Seeking before the start throws through BadSeek
 * in both stream kinds, while seeking past the end is allowed. The memory stream loads and saves
 * files by opening a TFileStream and copying through the stream methods. TStringStream writes its
 * initial string through WriteBuffer and then rewinds.
 */
#include "kro/runtime/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace kro::platform {

namespace {

std::string Reason(int err) {
    return std::strerror(err);
}

[[noreturn]] void BadSeek() {
    throw EStreamError("Seek before the start of the stream");
}

}  // namespace

// --- TStream --------------------------------------------------------------

void TStream::ReadBuffer(void* Buffer, std::int64_t Count) {
    // A count of 0 succeeds without calling Read; a negative count always throws.
    if (Count < 0 || (Count > 0 && Read(Buffer, Count) != Count))
        throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count) {
    if (Count < 0 || (Count > 0 && Write(Buffer, Count) != Count))
        throw EWriteError("Stream write error");
}

std::int64_t TStream::Size() {
    // Measures by seeking to the end and back, so the position is unchanged afterwards.
    std::int64_t pos = Seek(0, soCurrent);
    std::int64_t size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

std::int64_t TStream::CopyFrom(TStream& Source, std::int64_t Count) {
    // Count 0 means the whole source from its start, not nothing.
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    // The buffer is capped at 64 KiB, so large copies go in chunks; an empty source gets an empty
    // buffer and the loop never runs.
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(std::min<std::int64_t>(Count, 1 << 16)));
    std::int64_t left = Count;
    while (left > 0) {
        std::int64_t n = std::min<std::int64_t>(left, static_cast<std::int64_t>(buf.size()));
        Source.ReadBuffer(buf.data(), n);
        WriteBuffer(buf.data(), n);
        left -= n;
    }
    return Count;
}

// --- TMemoryStream --------------------------------------------------------

std::int64_t TMemoryStream::Read(void* Buffer, std::int64_t Count) {
    // After a Seek past the end avail is negative, and the read returns 0.
    std::int64_t avail = Size() - pos_;
    if (Count <= 0 || avail <= 0) return 0;
    std::int64_t n = std::min(Count, avail);
    std::memcpy(Buffer, data_.data() + pos_, static_cast<std::size_t>(n));
    pos_ += n;
    return n;
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
    if (Count <= 0) return 0;
    std::int64_t end = pos_ + Count;
    // Writing past the end, including after a seek beyond it, first grows the buffer to pos_ +
    // Count, so any gap becomes part of the data.
    if (end > Size()) SetSize(end);
    std::memcpy(data_.data() + pos_, Buffer, static_cast<std::size_t>(Count));
    pos_ = end;
    return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
    std::int64_t base = Origin == soBeginning ? 0 : Origin == soCurrent ? pos_ : Size();
    // Only a negative result is refused; a position past the end is accepted as is.
    if (base + Offset < 0) BadSeek();
    pos_ = base + Offset;
    return pos_;
}

void TMemoryStream::SetSize(std::int64_t NewSize) {
    if (NewSize < 0) throw EStreamError("Negative stream size");
    // Allocation failures from resize are turned into EStreamError, so callers see one exception
    // type.
    try {
        data_.resize(static_cast<std::size_t>(NewSize));
    } catch (const std::bad_alloc&) {
        throw EStreamError("Out of memory while expanding memory stream");
    } catch (const std::length_error&) {
        throw EStreamError("Out of memory while expanding memory stream");
    }
    // Shrinking below the position pulls the position back to the new end.
    pos_ = std::min(pos_, NewSize);
}

void TMemoryStream::Clear() {
    data_.clear();
    data_.shrink_to_fit();
    pos_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& Stream) {
    // Always reads the whole source from its start, whatever its position was.
    Stream.SetPosition(0);
    std::int64_t n = Stream.Size();
    SetSize(n);
    pos_ = 0;
    if (n > 0) Stream.ReadBuffer(data_.data(), n);
}

void TMemoryStream::SaveToStream(TStream& Stream) const {
    // Writes the whole buffer, regardless of pos_.
    if (!data_.empty()) Stream.WriteBuffer(data_.data(), static_cast<std::int64_t>(data_.size()));
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
    TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(f);
}

void TMemoryStream::SaveToFile(const std::string& FileName) const {
    // fmCreate creates the file or truncates an existing one.
    TFileStream f(FileName, fmCreate);
    SaveToStream(f);
}

// --- TFileStream ----------------------------------------------------------

TFileStream::TFileStream(const std::string& FileName, std::uint16_t Mode) : name_(FileName) {
    // fmCreate is matched exactly; it creates or truncates with mode 0666, subject to the umask.
    if (Mode == fmCreate) {
        fd_ = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0)
            throw EFCreateError("Cannot create file \"" + FileName + "\". " + Reason(errno));
        return;
    }
    // Only the low two bits choose the access mode; higher bits such as the sharing flags do not
    // reach open.
    int access = Mode & 0x3;
    int flags = access == fmOpenWrite ? O_WRONLY : access == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    fd_ = ::open(FileName.c_str(), flags | O_CLOEXEC);
    if (fd_ < 0) throw EFOpenError("Cannot open file \"" + FileName + "\". " + Reason(errno));
    struct stat st {};
    // Opening a directory read-only succeeds, so fstat turns that case into an open error. The
    // descriptor is closed first because a throwing constructor never runs the destructor.
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw EFOpenError("Cannot open file \"" + FileName + "\". " + Reason(EISDIR));
    }
}

TFileStream::~TFileStream() {
    if (fd_ >= 0) ::close(fd_);
}

std::int64_t TFileStream::Read(void* Buffer, std::int64_t Count) {
    std::int64_t done = 0;
    auto* p = static_cast<char*>(Buffer);
    // read may return fewer bytes than asked, so this loops; it retries on EINTR and stops at end
    // of file or on error. It returns what it got, and ReadBuffer treats any shortfall as a
    // failure.
    while (done < Count) {
        ssize_t n = ::read(fd_, p + done, static_cast<std::size_t>(Count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

std::int64_t TFileStream::Write(const void* Buffer, std::int64_t Count) {
    std::int64_t done = 0;
    const auto* p = static_cast<const char*>(Buffer);
    // Same loop as Read: partial writes continue, EINTR retries, and an error or a zero-byte write
    // ends it with a short count.
    while (done < Count) {
        ssize_t n = ::write(fd_, p + done, static_cast<std::size_t>(Count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    return done;
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
    int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(fd_, static_cast<off_t>(Offset), whence);
    if (r < 0) {
        // lseek reports a negative resulting offset as EINVAL, which maps to the same error the
        // memory stream raises. Other failures, such as a descriptor that cannot seek, carry the
        // system message.
        if (errno == EINVAL) BadSeek();
        throw EStreamError("Seek failed on \"" + name_ + "\". " + Reason(errno));
    }
    return r;
}

void TFileStream::SetSize(std::int64_t NewSize) {
    if (NewSize < 0) throw EStreamError("Negative stream size");
    std::int64_t pos = Position();
    if (::ftruncate(fd_, static_cast<off_t>(NewSize)) != 0)
        throw EStreamError("Cannot set the size of \"" + name_ + "\". " + Reason(errno));
    // ftruncate leaves the file offset alone, so a position past the new end is moved back;
    // growing the file fills with zero bytes.
    if (pos > NewSize) SetPosition(NewSize);
}

// --- TStringStream --------------------------------------------------------

TStringStream::TStringStream(const std::string& Data) {
    if (!Data.empty()) WriteBuffer(Data.data(), static_cast<std::int64_t>(Data.size()));
    // Writing the data leaves the position at its end, so it is reset for reading.
    SetPosition(0);
}

std::string TStringStream::DataString() const {
    // Returns the whole content, independent of the current position.
    return std::string(Bytes().begin(), Bytes().end());
}

}  // namespace kro::platform
