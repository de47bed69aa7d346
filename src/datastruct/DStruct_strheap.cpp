#include "DStruct_strheap.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kro::DStruct::detail {

StringHeap::StringHeap(std::int32_t MaxBlocks) : maxBlocks_(std::clamp(MaxBlocks, 1, kMaxBlocks)) {
    blocks_.push_back(newBlock());
}

StringHeap::Block StringHeap::newBlock() {
    // Not zeroed: only bytes below a block's free offset are ever read.
    return Block{std::make_unique_for_overwrite<std::uint8_t[]>(kBlockSize), 1};
}

// Appends S to block Number (1-based), which must have room.
std::uint32_t StringHeap::put(Block& b, std::uint32_t number, std::string_view s) {
    std::uint8_t* p = b.data.get() + b.free - 1;
    p[0] = static_cast<std::uint8_t>(s.size());
    if (!s.empty()) std::memmove(p + 1, s.data(), s.size());
    const std::uint32_t ref = (number << 16) | static_cast<std::uint32_t>(b.free);
    b.free += static_cast<std::int32_t>(s.size()) + 1;
    return ref;
}

std::uint32_t StringHeap::Store(std::string_view S) {
    S = S.substr(0, kMaxLength);
    // Only the last block is tried: earlier blocks have at most 255 bytes
    // left, and looking through all of them would make every store as slow
    // as the heap is large. GarbageCollection gives their space back.
    if (!fits(blocks_.back().free, S.size())) {
        if (Blocks() >= maxBlocks_) throw std::bad_alloc();
        blocks_.reserve(blocks_.size() + 1);  // may throw: nothing changed yet
        blocks_.push_back(newBlock());
    }
    return put(blocks_.back(), static_cast<std::uint32_t>(blocks_.size()), S);
}

bool StringHeap::Overwrite(std::uint32_t Ref, std::string_view S) {
    std::uint8_t* p = bytes(Ref);
    if (p[0] < S.size()) return false;
    p[0] = static_cast<std::uint8_t>(S.size());
    if (!S.empty()) std::memmove(p + 1, S.data(), S.size());
    return true;
}

void StringHeap::Reset() {
    blocks_.resize(1);
    blocks_[0].free = 1;
}

void StringHeap::Compact(std::span<std::uint32_t> Refs) {
    // First count the blocks the packed texts need and get them all, so a
    // failure leaves everything as it was; then copy, which cannot fail.
    std::size_t needed = 1;
    std::int32_t free = 1;
    for (const std::uint32_t ref : Refs) {
        if (ref == 0) continue;
        const std::size_t n = bytes(ref)[0];
        if (!fits(free, n)) {
            ++needed;
            free = 1;
        }
        free += static_cast<std::int32_t>(n) + 1;
    }
    std::vector<Block> fresh;
    fresh.reserve(needed);
    for (std::size_t i = 0; i < needed; ++i) fresh.push_back(newBlock());
    std::size_t current = 0;
    for (std::uint32_t& ref : Refs) {
        if (ref == 0) continue;
        const std::string_view s = Get(ref);
        if (!fits(fresh[current].free, s.size())) ++current;
        ref = put(fresh[current], static_cast<std::uint32_t>(current + 1), s);
    }
    blocks_ = std::move(fresh);
}

std::int64_t StringHeap::BytesUsed() const {
    std::int64_t used = 0;
    for (const Block& b : blocks_) used += b.free - 1;
    return used;
}

}  // namespace kro::DStruct::detail
