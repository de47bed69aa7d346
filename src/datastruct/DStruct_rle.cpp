#include <algorithm>
#include <cstring>
#include <new>

#include "kro/datastruct/DStruct.h"

namespace kro::DStruct {

namespace {

constexpr std::size_t kMinCapacity = 4096;

}  // namespace

TRLEncoder::TRLEncoder(kro::platform::TComponent* AOwner) : TComponent(AOwner) {}

void TRLEncoder::SetBufLeng(std::int32_t Value) {
    if (Value < 1) throw EKRODStructError("DSTRUCT: RLEncoder - block length must be at least 1");
    bufLeng_ = Value;
}

void TRLEncoder::Reset() {
    head_ = tail_ = 0;
    state_ = rlData;
    count_ = 0;
    last_ = 0;
}

// Makes room for `extra` more bytes at the tail. The store grows instead of
// overflowing, however much a caller feeds before taking blocks out, and
// taken bytes are reclaimed by moving the held ones to the front, which costs
// amortised constant time per byte.
void TRLEncoder::reserve(std::size_t extra) {
    if (capacity_ - tail_ >= extra) return;
    const std::size_t held = tail_ - head_;
    if (head_ > 0 && capacity_ - held >= extra && head_ >= held) {
        std::memmove(data_.get(), data_.get() + head_, held);
        head_ = 0;
        tail_ = held;
        return;
    }
    std::size_t wanted = std::max({kMinCapacity, 2 * capacity_, held + extra});
    std::unique_ptr<std::uint8_t[]> bigger;
    try {
        bigger.reset(new std::uint8_t[wanted]);
    } catch (const std::bad_alloc&) {
        throw EKRODStructError("DSTRUCT: RLEncoder - not enough memory on heap");
    }
    if (held > 0) std::memcpy(bigger.get(), data_.get() + head_, held);
    data_ = std::move(bigger);
    capacity_ = wanted;
    head_ = 0;
    tail_ = held;
}

void TRLEncoder::emitTriple(std::uint8_t count, std::uint8_t value) {
    std::uint8_t* p = data_.get() + tail_;
    p[0] = LeadIn;
    p[1] = count;
    p[2] = value;
    tail_ += 3;
}

// Writes the pending run (count_ >= 1) that a different byte has ended.
// Space for 3 bytes must be reserved.
void TRLEncoder::emitPending() {
    if (count_ <= 2 && last_ != LeadIn) {
        std::uint8_t* p = data_.get() + tail_;
        p[0] = last_;
        if (count_ == 2) p[1] = last_;
        tail_ += static_cast<std::size_t>(count_);
    } else {
        emitTriple(static_cast<std::uint8_t>(count_), last_);
    }
}

bool TRLEncoder::Encode(const std::uint8_t* Data, std::int32_t N) {
    if (Data != nullptr && N > 0) {
        const std::uint8_t* p = Data;
        const std::uint8_t* end = Data + N;
        while (p < end) {
            // Take the whole run of equal bytes at once; feeding it byte by
            // byte gives the same code.
            const std::uint8_t b = *p;
            const std::uint8_t* q = p + 1;
            while (q < end && *q == b) ++q;
            std::size_t run = static_cast<std::size_t>(q - p);
            p = q;
            // Output bound: the ended run (3) plus one triple per 255 bytes.
            reserve(3 + 3 * (run / 255 + 1));
            if (count_ > 0 && b != last_) {
                emitPending();
                count_ = 0;
            }
            last_ = b;
            // A run stays pending until it reaches 255, which is written at
            // once; the remainder stays pending.
            run += static_cast<std::size_t>(count_);
            while (run >= 255) {
                emitTriple(255, b);
                run -= 255;
            }
            count_ = static_cast<std::int32_t>(run);
        }
    }
    return BytesHeld() >= static_cast<std::size_t>(bufLeng_);
}

bool TRLEncoder::Encode(std::span<const std::uint8_t> Data) {
    // Pieces longer than the 32-bit count go in several calls.
    constexpr std::size_t kChunk = 1u << 30;
    bool ready = BytesHeld() >= static_cast<std::size_t>(bufLeng_);
    for (std::size_t i = 0; i < Data.size(); i += kChunk)
        ready =
            Encode(Data.data() + i, static_cast<std::int32_t>(std::min(kChunk, Data.size() - i)));
    return ready;
}

bool TRLEncoder::Decode(std::uint8_t B) {
    switch (state_) {
        case rlData:
            if (B == LeadIn) {
                state_ = rlLeadin;
            } else {
                reserve(1);
                data_[tail_++] = B;
            }
            break;
        case rlLeadin:
            count_ = B;
            state_ = rlCnt;
            break;
        case rlCnt:
            if (count_ > 0) {
                reserve(static_cast<std::size_t>(count_));
                std::memset(data_.get() + tail_, B, static_cast<std::size_t>(count_));
                tail_ += static_cast<std::size_t>(count_);
            }
            count_ = 0;
            state_ = rlData;
            break;
    }
    return BytesHeld() > static_cast<std::size_t>(bufLeng_);
}

bool TRLEncoder::Decode(std::span<const std::uint8_t> Data) {
    for (std::size_t i = 0; i < Data.size();) {
        if (state_ == rlData) {
            // Copy a stretch of plain bytes in one go.
            std::size_t j = i;
            while (j < Data.size() && Data[j] != LeadIn) ++j;
            if (j > i) {
                reserve(j - i);
                std::memcpy(data_.get() + tail_, Data.data() + i, j - i);
                tail_ += j - i;
                i = j;
                continue;
            }
        }
        Decode(Data[i++]);
    }
    return BytesHeld() >= static_cast<std::size_t>(bufLeng_);
}

std::int32_t TRLEncoder::deliver(std::uint8_t* buffer, std::size_t count) {
    if (count > 0) std::memcpy(buffer, data_.get() + head_, count);
    head_ += count;
    if (head_ == tail_) head_ = tail_ = 0;
    return static_cast<std::int32_t>(count);
}

bool TRLEncoder::GetResult(std::uint8_t* Buffer) {
    const auto block = static_cast<std::size_t>(bufLeng_);
    if (Buffer == nullptr || BytesHeld() < block) return false;
    deliver(Buffer, block);
    return true;
}

std::int32_t TRLEncoder::Finish(std::uint8_t* Buffer) {
    // The pending run always ends as a triple, even a count of 0 or 1: it
    // decodes correctly and marks the end of the stream.
    reserve(3);
    emitTriple(static_cast<std::uint8_t>(count_), last_);
    count_ = 0;
    return Flush(Buffer);
}

std::int32_t TRLEncoder::Flush(std::uint8_t* Buffer) {
    if (Buffer == nullptr) return 0;
    return deliver(Buffer, std::min(BytesHeld(), static_cast<std::size_t>(bufLeng_)));
}

}  // namespace kro::DStruct
