// DStruct: small general-purpose data structures.
//
//   - errors            EKRODStructError
//   - bit field         TBitFld, TLogicOp
//   - byte FIFO         TFifo
//   - combinations      NextCombination
//   - checksums         CRC-16 (XMODEM / CCITT-FALSE) and CRC-32 (zip)
//   - run-length coding TRLEncoder
//   - string array      TStringArray, in kro/datastruct/DStructStringArray.h
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "kro/runtime/Exception.h"
#include "kro/runtime/System.h"

namespace kro::DStruct {

// ---------------------------------------------------------------------------
// Errors

// Raised by the constructors of this unit and by allocation failures; what()
// is the English message, e.g. "DSTRUCT: bit field size is negative or zero".
class EKRODStructError : public kro::Exception {
public:
    using kro::Exception::Exception;
};

// ---------------------------------------------------------------------------
// Bit field

enum TLogicOp : std::uint8_t { loAND, loOR, loXOR, loANDNot, loORNot, loXORNot };

// A resizable field of Size bits with 0-based indices, stored least
// significant bit first in Size div 8 + 1 bytes. The accessors accept the
// indices 0..Size: the store always has room for bit Size, a spare slot that
// callers may use but that CountTrueBits does not count.
class TBitFld : public kro::platform::TObject {
public:
    // Raises EKRODStructError for Size < 1. All bits start cleared.
    explicit TBitFld(std::int32_t Size);
    // Not copyable or movable: a moved-from field would keep its size with
    // no store behind it.
    TBitFld(const TBitFld&) = delete;
    TBitFld& operator=(const TBitFld&) = delete;
    TBitFld(TBitFld&&) = delete;
    TBitFld& operator=(TBitFld&&) = delete;

    std::int32_t GetSize() const { return size_; }
    // Ignored for NewSize < 1. Bits below min(old, new) size keep their
    // value; every bit from the old size up (the old spare bit included) is
    // cleared, so a grown field never shows stale bits.
    void SetSize(std::int32_t NewSize);

    // Outside 0..Size: GetBit is false, SetBit and ToggleBit do nothing.
    bool GetBit(std::int32_t Index) const;
    void SetBit(std::int32_t Index, bool Value);
    void ToggleBit(std::int32_t Index);

    void Clear();
    // Inverts every byte of the store, the unused high bits of the last byte
    // included (CountTrueBits ignores those).
    void Invert();
    // Set bits among 0..Size-1.
    std::int32_t CountTrueBits() const;
    // Combines byte by byte with Other (this op Other); does nothing unless
    // both fields have the same size.
    void CombineWith(const TBitFld& Other, TLogicOp Op);

    // Sets exactly round(Percent% of Size) distinct bits among 0..Size-1 at
    // random positions (Percent clamped to 0..100) and clears the others,
    // drawing from the runtime's uniform random generator.
    void RandomFill(double Percent);

    // Read-only view of the store (Size div 8 + 1 bytes).
    std::span<const std::uint8_t> Bytes() const { return {store_.get(), byteCount()}; }

private:
    std::size_t byteCount() const { return static_cast<std::size_t>(size_) / 8 + 1; }
    bool inRange(std::int32_t i) const { return i >= 0 && i <= size_; }

    std::int32_t size_ = 0;
    std::unique_ptr<std::uint8_t[]> store_;
};

// ---------------------------------------------------------------------------
// Byte FIFO

// A circular byte queue of Size bytes that holds at most Size - 1 bytes (one
// slot tells full from empty).
class TFifo : public kro::platform::TObject {
public:
    // Raises EKRODStructError for Size < 2 or when the store cannot be had.
    explicit TFifo(std::int32_t Size);
    // Not copyable or movable, for the same reason as TBitFld.
    TFifo(const TFifo&) = delete;
    TFifo& operator=(const TFifo&) = delete;
    TFifo(TFifo&&) = delete;
    TFifo& operator=(TFifo&&) = delete;

    std::int32_t GetSize() const { return size_; }
    // False when full.
    bool PutByte(std::uint8_t B);
    // Stores B even when full by dropping the oldest byte first; true when a
    // byte was dropped.
    bool ForceByte(std::uint8_t B);
    // Puts B back at the read end so that it is the next byte read; false
    // when full.
    bool LoadBack(std::uint8_t B);
    // False when empty.
    bool GetByte(std::uint8_t& B);
    // The Index-th waiting byte (0 = the next one GetByte returns) without
    // removing it; false when fewer than Index + 1 bytes are held or Index
    // is negative.
    bool SenseByte(std::int32_t Index, std::uint8_t& B) const;
    void Clear();
    std::int32_t CountBytes() const;

private:
    std::int32_t next(std::int32_t pos) const { return pos + 1 == size_ ? 0 : pos + 1; }

    std::int32_t size_ = 0;
    std::int32_t write_ = 0;  // 0-based here; the public face has no positions
    std::int32_t read_ = 0;
    std::unique_ptr<std::uint8_t[]> store_;
};

// ---------------------------------------------------------------------------
// Combinations

// Steps Comb to the next k-out-of-N combination in lexicographic order.
// Comb[0] holds k, Comb[1..k] the current combination (strictly increasing,
// in 1..N); start with 1, 2, ..., k. Returns false, leaving Comb unchanged,
// after the last combination, and also for k = 0, N < 1 or N > 255 (the
// values are bytes).
bool NextCombination(std::uint8_t* Comb, std::int32_t N);
// The same on a bounded array: false as well when Comb is empty or shorter
// than Comb[0] + 1.
bool NextCombination(std::span<std::uint8_t> Comb, std::int32_t N);

// ---------------------------------------------------------------------------
// Checksums

enum TCRC16Mode : std::uint8_t {
    crcZModem,  // polynomial 1021, start 0 (CRC-16/XMODEM)
    crcCCITT    // polynomial 1021, start FFFF (CRC-16/CCITT-FALSE)
};

// One step of the CRC-16 register (MSB first, no reflection, no final XOR).
std::uint16_t CalcNextCRC16(std::uint8_t B, std::uint16_t Crc);
// The register after Length more bytes: a chained form of CalcNextCRC16 for
// data that arrives in pieces.
std::uint16_t CalcNextCRC16(const void* Buffer, std::size_t Length, std::uint16_t Crc);
// CRC-16 of the first Length bytes; Length < 1 gives the mode's start value.
std::uint16_t CRC16ofBuffer(const void* Buffer, std::int32_t Length, TCRC16Mode Mode);

// One step of the reflected CRC-32 register, without the start value and the
// final complement: chain it from FFFFFFFF and complement the end result.
std::uint32_t CalcNextCRC32(std::uint8_t B, std::uint32_t Crc);
// The register after Length more bytes (same convention).
std::uint32_t CalcNextCRC32(const void* Buffer, std::size_t Length, std::uint32_t Crc);
// CRC-32 of the first Length bytes (start FFFFFFFF, final complement);
// Length < 1 gives 0.
std::uint32_t CRC32ofBuffer(const void* Buffer, std::int32_t Length);

// ---------------------------------------------------------------------------
// Run-length encoder

enum TDecodeSt : std::uint8_t { rlData, rlLeadin, rlCnt };

// Compresses or expands byte streams with a simple run-length code: a byte
// other than the lead-in A5 stands for itself; the triple (A5, count, value)
// stands for count repetitions of value (count 0..255, 0 standing for
// nothing).
//
// Data is fed in pieces (Encode, or Decode byte by byte); the output collects
// in an internal store that grows as needed, and the caller takes it out in
// blocks of BufLeng bytes:
//
//   encoding: while feeding, `while (GetResult(block))` takes full blocks;
//             at the end, Finish emits the pending run and delivers the
//             rest (repeat Flush for whatever Finish leaves).
//   decoding: the same with Decode, and at the end `Flush` until it returns
//             0. DecoderState() != rlData at that point means the coded
//             stream was cut off inside a triple.
class TRLEncoder : public kro::platform::TComponent {
public:
    static constexpr std::uint8_t LeadIn = 0xA5;

    explicit TRLEncoder(kro::platform::TComponent* AOwner = nullptr);

    std::int32_t GetBufLeng() const { return bufLeng_; }
    // Raises EKRODStructError for a length below 1. Bytes already held are
    // kept; change the length between streams, as blocks already taken had
    // the old length.
    void SetBufLeng(std::int32_t Value);

    // Back to the start of a stream: the store emptied, the decoder in
    // rlData, no pending run.
    void Reset();

    // Encodes the first N bytes of Data; true when a full block is ready.
    bool Encode(const std::uint8_t* Data, std::int32_t N);
    bool Encode(std::span<const std::uint8_t> Data);
    // Decodes one coded byte; true when more than BufLeng bytes are held.
    bool Decode(std::uint8_t B);
    // Decodes a piece of a coded stream; true when a full block is ready.
    bool Decode(std::span<const std::uint8_t> Data);

    // When at least BufLeng bytes are held, copies the first BufLeng into
    // Buffer (which must hold BufLeng bytes) and returns true; otherwise
    // does nothing and returns false.
    bool GetResult(std::uint8_t* Buffer);
    // Ends an encoded stream: emits the pending run as a triple (even an
    // empty one), then delivers up to BufLeng bytes into Buffer and returns
    // their number.
    std::int32_t Finish(std::uint8_t* Buffer);
    // Delivers up to BufLeng held bytes into Buffer without adding anything
    // and returns their number (0 when the store is empty). This is how a
    // decoder takes its last bytes.
    std::int32_t Flush(std::uint8_t* Buffer);

    // Bytes waiting in the store.
    std::size_t BytesHeld() const { return tail_ - head_; }
    TDecodeSt DecoderState() const { return state_; }

private:
    void reserve(std::size_t extra);
    void emitPending();
    void emitTriple(std::uint8_t count, std::uint8_t value);
    std::int32_t deliver(std::uint8_t* buffer, std::size_t count);

    std::int32_t bufLeng_ = 256;
    // The store: bytes head_..tail_-1 of data_ are held.
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t capacity_ = 0;
    std::size_t head_ = 0;
    std::size_t tail_ = 0;
    TDecodeSt state_ = rlData;
    std::int32_t count_ = 0;  // encoder: pending run length; decoder: triple count
    std::uint8_t last_ = 0;   // encoder: value of the pending run
};

}  // namespace kro::DStruct
