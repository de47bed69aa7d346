#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

#include "kro/datastruct/DStruct.h"
#include "kro/runtime/Random.h"

namespace kro::DStruct {

namespace {

std::unique_ptr<std::uint8_t[]> allocateBits(std::size_t bytes) {
    try {
        return std::make_unique<std::uint8_t[]>(bytes);  // zeroed
    } catch (const std::bad_alloc&) {
        throw EKRODStructError("DSTRUCT: TBitFld - not enough memory on heap");
    }
}

}  // namespace

TBitFld::TBitFld(std::int32_t Size) {
    if (Size < 1) throw EKRODStructError("DSTRUCT: bit field size is negative or zero");
    size_ = Size;
    store_ = allocateBits(byteCount());
}

void TBitFld::SetSize(std::int32_t NewSize) {
    if (NewSize < 1 || NewSize == size_) return;
    const std::int32_t oldSize = size_;
    auto fresh = allocateBits(static_cast<std::size_t>(NewSize) / 8 + 1);
    if (NewSize < oldSize) {
        // Shrinking keeps the bytes as they are, bits above the new size too.
        std::memcpy(fresh.get(), store_.get(), static_cast<std::size_t>(NewSize) / 8 + 1);
    } else {
        // Growing: the byte holding the old size keeps only the bits below
        // it, so the old spare bit and whatever Invert or RandomFill left above
        // the old size never reappear as field bits.
        const std::size_t wholeBytes = static_cast<std::size_t>(oldSize) / 8;
        std::memcpy(fresh.get(), store_.get(), wholeBytes);
        const unsigned partial = static_cast<unsigned>(oldSize % 8);
        fresh[wholeBytes] = static_cast<std::uint8_t>(store_[wholeBytes] & ((1u << partial) - 1));
    }
    store_ = std::move(fresh);
    size_ = NewSize;
}

bool TBitFld::GetBit(std::int32_t Index) const {
    if (!inRange(Index)) return false;
    return (store_[static_cast<std::size_t>(Index) / 8] >> (Index % 8)) & 1u;
}

void TBitFld::SetBit(std::int32_t Index, bool Value) {
    if (!inRange(Index)) return;
    std::uint8_t& byte = store_[static_cast<std::size_t>(Index) / 8];
    const auto mask = static_cast<std::uint8_t>(1u << (Index % 8));
    byte = static_cast<std::uint8_t>(Value ? byte | mask : byte & ~mask);
}

void TBitFld::ToggleBit(std::int32_t Index) {
    if (!inRange(Index)) return;
    store_[static_cast<std::size_t>(Index) / 8] ^= static_cast<std::uint8_t>(1u << (Index % 8));
}

void TBitFld::Clear() {
    std::fill_n(store_.get(), byteCount(), std::uint8_t{0});
}

void TBitFld::Invert() {
    for (std::size_t i = 0; i < byteCount(); ++i) store_[i] = static_cast<std::uint8_t>(~store_[i]);
}

std::int32_t TBitFld::CountTrueBits() const {
    const std::size_t whole = static_cast<std::size_t>(size_) / 8;
    std::int32_t count = 0;
    for (std::size_t i = 0; i < whole; ++i) count += std::popcount(store_[i]);
    const unsigned rest = static_cast<unsigned>(size_ % 8);
    if (rest != 0)
        count += std::popcount(static_cast<std::uint8_t>(store_[whole] & ((1u << rest) - 1)));
    return count;
}

void TBitFld::CombineWith(const TBitFld& Other, TLogicOp Op) {
    if (Other.size_ != size_) return;
    std::uint8_t* a = store_.get();
    const std::uint8_t* b = Other.store_.get();
    const std::size_t n = byteCount();
    for (std::size_t i = 0; i < n; ++i) {
        switch (Op) {
            case loAND:
                a[i] &= b[i];
                break;
            case loOR:
                a[i] |= b[i];
                break;
            case loXOR:
                a[i] ^= b[i];
                break;
            case loANDNot:
                a[i] = static_cast<std::uint8_t>(a[i] & ~b[i]);
                break;
            case loORNot:
                a[i] = static_cast<std::uint8_t>(a[i] | ~b[i]);
                break;
            case loXORNot:
                a[i] = static_cast<std::uint8_t>(a[i] ^ ~b[i]);
                break;
            default:
                return;
        }
    }
}

void TBitFld::RandomFill(double Percent) {
    if (!(Percent >= 0)) Percent = 0;  // also NaN
    if (Percent > 100) Percent = 100;
    const auto k = static_cast<std::int32_t>(std::nearbyint(0.01 * Percent * size_));
    // Indices are drawn from 0..Size-1 only: a draw of the spare slot would
    // be set (or cleared) without counting toward the field.
    if (k <= size_ / 2) {
        Clear();
        for (std::int32_t set = 0; set < k;) {
            const std::int32_t i = kro::platform::Random(size_);
            if (!GetBit(i)) SetBit(i, true), ++set;
        }
    } else {
        std::fill_n(store_.get(), byteCount(), std::uint8_t{0xFF});
        for (std::int32_t cleared = 0; cleared < size_ - k;) {
            const std::int32_t i = kro::platform::Random(size_);
            if (GetBit(i)) SetBit(i, false), ++cleared;
        }
    }
    // Nothing at or above Size stays set, so every bit GetBit can see is
    // one of the k.
    const unsigned partial = static_cast<unsigned>(size_ % 8);
    store_[byteCount() - 1] &= static_cast<std::uint8_t>((1u << partial) - 1);
}

}  // namespace kro::DStruct
