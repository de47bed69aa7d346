/*
 * A byte queue in a ring of size_ slots: bytes enter at write_ and leave at read_, and LoadBack
 * pushes one back in front of read_. Equal indices mean empty, and a put that would make them
 * equal is refused, so one slot always stays free and Size slots hold Size - 1 bytes.
 */
#include <new>

#include "kro/datastruct/DStruct.h"

namespace kro::DStruct {

TFifo::TFifo(std::int32_t Size) {
    // Size 2 is the smallest ring that can hold a byte, since one slot always stays unused.
    if (Size < 2) throw EKRODStructError("DSTRUCT: FIFO size is negative or too small");
    try {
        store_ = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(Size));
    } catch (const std::bad_alloc&) {
        throw EKRODStructError("DSTRUCT: FIFO structure too large");
    }
    size_ = Size;
}

bool TFifo::PutByte(std::uint8_t B) {
    const std::int32_t after = next(write_);
    if (after == read_) return false;  // full
    store_[static_cast<std::size_t>(write_)] = B;
    write_ = after;
    return true;
}

bool TFifo::ForceByte(std::uint8_t B) {
    const bool dropped = next(write_) == read_;
    // When full, the oldest byte is dropped first, so the PutByte that follows always finds room.
    if (dropped) read_ = next(read_);
    PutByte(B);
    return dropped;
}

bool TFifo::LoadBack(std::uint8_t B) {
    if (next(write_) == read_) return false;
    read_ = read_ == 0 ? size_ - 1 : read_ - 1;
    store_[static_cast<std::size_t>(read_)] = B;
    return true;
}

bool TFifo::GetByte(std::uint8_t& B) {
    if (read_ == write_) return false;
    B = store_[static_cast<std::size_t>(read_)];
    read_ = next(read_);
    return true;
}

bool TFifo::SenseByte(std::int32_t Index, std::uint8_t& B) const {
    if (Index < 0 || Index >= CountBytes()) return false;
    // Index < CountBytes() < size_, so one wrap at most; 64-bit sum because
    // read_ + Index can pass the 32-bit range for a huge queue.
    std::int64_t pos = static_cast<std::int64_t>(read_) + Index;
    if (pos >= size_) pos -= size_;
    B = store_[static_cast<std::size_t>(pos)];
    return true;
}

void TFifo::Clear() {
    read_ = write_ = 0;
}

std::int32_t TFifo::CountBytes() const {
    const std::int32_t held = write_ - read_;
    // A negative difference means the held bytes wrap past the end: size_ 8, read_ 6, write_ 2
    // gives -4 + 8 = 4 bytes.
    return held < 0 ? held + size_ : held;
}

}  // namespace kro::DStruct
