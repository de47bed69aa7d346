// The run-length decoder on arbitrary coded bytes, with arbitrary block
// lengths and piece sizes, and the encode-then-decode property on the same
// bytes taken as plain data.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kro/datastruct/DStruct.h"

using kro::DStruct::TRLEncoder;

namespace {

// Pulls every block the coder has ready. Each true GetResult fills all bufLeng bytes of block, so
// the whole block is appended.
void drain(TRLEncoder& rle, std::vector<std::uint8_t>& block, std::vector<std::uint8_t>& out) {
    while (rle.GetResult(block.data())) out.insert(out.end(), block.begin(), block.end());
}

// n is the size of the partial block that Flush or Finish produced first. Its bytes are appended,
// then Flush is asked again until it gives 0.
void flushAll(TRLEncoder& rle, std::vector<std::uint8_t>& block, std::vector<std::uint8_t>& out,
              std::int32_t n) {
    for (; n > 0; n = rle.Flush(block.data()))
        out.insert(out.end(), block.begin(), block.begin() + n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The low byte plus the low two bits of data[1] give 1..1024. For example, 0xFF and 0x03 give
    // 1 + 1023 = 1024, and 0 and 0 give 1.
    const std::int32_t bufLeng = 1 + (data[0] | (data[1] & 0x03) << 8);  // 1..1024
    // data[1] also sets the piece size, 1..97, so the two sizes are not chosen independently.
    const std::size_t piece = 1 + data[1] % 97;
    data += 2;
    size -= 2;
    std::vector<std::uint8_t> block(static_cast<std::size_t>(bufLeng));

    // Arbitrary coded bytes, alternately byte by byte and in pieces.
    {
        TRLEncoder rle;
        rle.SetBufLeng(bufLeng);
        std::vector<std::uint8_t> out;
        for (std::size_t i = 0; i < size; i += piece) {
            const std::size_t n = std::min(piece, size - i);
            // Odd-numbered pieces go through the span overload in one call. Even ones go byte by
            // byte, draining whenever Decode reports a full block.
            if ((i / piece) % 2)
                rle.Decode(std::span(data + i, n));
            else
                for (std::size_t k = 0; k < n; ++k)
                    if (rle.Decode(data[i + k])) drain(rle, block, out);
            drain(rle, block, out);
        }
        flushAll(rle, block, out, rle.Flush(block.data()));
        // After the final flush the decoder must hold no bytes of arbitrary input.
        if (rle.BytesHeld() != 0) std::abort();
    }

    // Encode then decode restores the input exactly.
    TRLEncoder enc;
    enc.SetBufLeng(bufLeng);
    std::vector<std::uint8_t> coded, plain;
    for (std::size_t i = 0; i < size; i += piece) {
        enc.Encode(data + i, static_cast<std::int32_t>(std::min(piece, size - i)));
        drain(enc, block, coded);
    }
    flushAll(enc, block, coded, enc.Finish(block.data()));
    TRLEncoder dec;
    dec.SetBufLeng(bufLeng);
    for (const std::uint8_t b : coded)
        if (dec.Decode(b)) drain(dec, block, plain);
    flushAll(dec, block, plain, dec.Flush(block.data()));
    // A stream the encoder finished must leave the decoder in its data state, not inside a run.
    if (dec.DecoderState() != kro::DStruct::rlData) std::abort();
    if (plain.size() != size || !std::equal(plain.begin(), plain.end(), data)) std::abort();
    return 0;
}
