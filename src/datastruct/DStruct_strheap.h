// The string heap of TStringArray: blocks of 32768 bytes holding texts as a
// length byte followed by the characters. A text is named by a 32-bit
// reference, the 1-based block number in the upper 16 bits and the 1-based
// offset inside the block in the lower 16; 0 names no text.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace kro::DStruct::detail {

class StringHeap {
public:
    static constexpr std::int32_t kBlockSize = 32768;
    // The block number has 16 bits.
    static constexpr std::int32_t kMaxBlocks = 65535;
    static constexpr std::size_t kMaxLength = 255;

    // One empty block. MaxBlocks (at most kMaxBlocks) bounds the heap, so
    // tests can reach the bound without gigabytes. Raises std::bad_alloc.
    explicit StringHeap(std::int32_t MaxBlocks = kMaxBlocks);

    // Stores S (at most kMaxLength bytes) and returns its reference. New
    // texts go to the last block, or to a new one when it has no room; a
    // heap at its bound raises std::bad_alloc, as does a failed allocation,
    // with the heap unchanged.
    std::uint32_t Store(std::string_view S);
    // The text of a reference that Store gave (not 0).
    std::string_view Get(std::uint32_t Ref) const {
        const std::uint8_t* p = bytes(Ref);
        return {reinterpret_cast<const char*>(p + 1), p[0]};
    }
    // Writes S over the text of Ref when that is at least as long; false
    // (nothing written) otherwise.
    bool Overwrite(std::uint32_t Ref, std::string_view S);

    // Back to one empty block.
    void Reset();
    // Packs the texts of Refs (0 entries skipped) into as few fresh blocks
    // as they need, in the order given, and rewrites Refs. Raises
    // std::bad_alloc with heap and Refs unchanged.
    void Compact(std::span<std::uint32_t> Refs);

    std::int32_t Blocks() const { return static_cast<std::int32_t>(blocks_.size()); }
    std::int64_t BytesUsed() const;

private:
    struct Block {
        std::unique_ptr<std::uint8_t[]> data;  // kBlockSize bytes, offset 1 at data[0]
        std::int32_t free = 1;                 // 1-based offset of the first free byte
    };
    static bool fits(std::int32_t free, std::size_t n) {
        return kBlockSize - free > static_cast<std::int32_t>(n);
    }
    static Block newBlock();
    const std::uint8_t* bytes(std::uint32_t ref) const {
        return blocks_[(ref >> 16) - 1].data.get() + (ref & 0xFFFF) - 1;
    }
    std::uint8_t* bytes(std::uint32_t ref) {
        return blocks_[(ref >> 16) - 1].data.get() + (ref & 0xFFFF) - 1;
    }
    static std::uint32_t put(Block& b, std::uint32_t number, std::string_view s);

    std::int32_t maxBlocks_;
    std::vector<Block> blocks_;
};

}  // namespace kro::DStruct::detail
