// The text file and the binary stream written once for both element types:
// M is TMatrix or a dense TIntMatrix, T its element type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kro/runtime/Streams.h"
#include "numerics/Matrix_files.h"

namespace kro::Matrix::files_detail {

// format(T, out) appends the text of one value.
template <class M, class Format>
bool StoreText(const M& m, std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
               std::int32_t highRow, const std::string& fileName, Format format) {
    // The bounds are clamped and ordered before the header is written. For example, columns 5..2
    // of a 3-column matrix become 2..3.
    NormaliseBounds(lowColumn, lowRow, highColumn, highRow, m.GetNrOfColumns(), m.GetNrOfRows());
    std::string out;
    // Twelve bytes per element is only a capacity hint. The string still grows when the numbers
    // are wider.
    out.reserve(static_cast<std::size_t>(highRow - lowRow + 1) *
                static_cast<std::size_t>(highColumn - lowColumn + 1) * 12);
    // Rows come first, then columns, each pair as low and high on its own CRLF line. This is the
    // order in which LoadText fills lowRow, highRow, lowColumn and highColumn.
    out += std::to_string(lowRow) + ' ' + std::to_string(highRow) + "\r\n";
    out += std::to_string(lowColumn) + ' ' + std::to_string(highColumn) + "\r\n";
    for (std::int32_t r = lowRow; r <= highRow; ++r) {
        for (std::int32_t c = lowColumn; c <= highColumn; ++c) {
            format(m.GetVal(c, r), out);
            // Every value, the last of a row included, is followed by a space. Tokens splits on
            // white space, so the trailing space before CRLF reads back harmlessly.
            out += ' ';
        }
        out += "\r\n";
    }
    // The whole text is built in memory and handed over in one call, so a failed create, write,
    // flush or close yields false.
    return WriteFile(fileName, out);
}

// parse(word, T&) reads one value.
template <class T, class M, class Parse>
bool LoadText(M& m, const std::string& fileName, bool adjustSize, Parse parse) {
    std::string bytes;
    if (!ReadFile(fileName, bytes)) return false;
    Tokens words(bytes);
    std::string_view w;
    std::int32_t v[4];
    for (std::int32_t& x : v)
        if (!words.Next(w) || !ParseInt32(w, x)) return false;
    const Bounds b{v[0], v[1], v[2], v[3]};
    // Valid refuses a low bound below 1 or a reversed pair before Resize can allocate anything.
    if (!b.Valid()) return false;
    // A number and a separator take at least two characters (the last needs
    // no separator): no gigabytes for a few bytes of header.
    if (adjustSize && (b.Count() > static_cast<std::int64_t>((words.Remaining() + 1) / 2) ||
                       !m.Resize(b.highColumn, b.highRow)))
        return false;
    // Without adjustSize the matrix must already reach highRow and highColumn. The block is
    // written into its place, and elements outside it keep their values.
    bool ok = b.highRow <= m.GetNrOfRows() && b.highColumn <= m.GetNrOfColumns();
    if (ok) {
        T* data = m.Data();
        const auto cols = static_cast<std::size_t>(m.GetNrOfColumns());
        bool more = true;
        for (std::int32_t r = b.lowRow; r <= b.highRow && more; ++r) {
            // Data is row-major with GetNrOfColumns elements per row. Row r (1-based) starts at
            // (r-1)*cols, so row 3 of a 5-column matrix starts at element 10.
            T* out = data + static_cast<std::size_t>(r - 1) * cols;
            for (std::int32_t c = b.lowColumn; c <= b.highColumn; ++c) {
                if (!words.Next(w)) {
                    // Elements not yet reached keep their old values, and the outer loop stops
                    // too.
                    more = false;  // truncated
                    break;
                }
                T x{};
                // A word that fails to parse does not stop loading. Later words still go to their
                // own places, but the result is false.
                if (parse(w, x))
                    out[c - 1] = x;
                else
                    ok = false;  // the element keeps its value
            }
        }
        ok = ok && more;
    }
    // Changed runs on every path that passes the size check, failures included, because elements
    // may already be overwritten or the matrix resized.
    m.Changed();
    return ok;
}

// encodeBound(int32, bytes) and encode(T, bytes) write Width bytes.
template <std::size_t Width, class M, class EncodeBound, class Encode>
bool SaveStream(const M& m, kro::platform::TStream* stream, std::int32_t lowColumn,
                std::int32_t lowRow, std::int32_t highColumn, std::int32_t highRow,
                EncodeBound encodeBound, Encode encode) {
    if (stream == nullptr) return false;
    NormaliseBounds(lowColumn, lowRow, highColumn, highRow, m.GetNrOfColumns(), m.GetNrOfRows());
    // The header is four bounds of Width bytes each, 40 bytes for TMatrix, sent in one Write.
    std::uint8_t head[4 * Width];
    encodeBound(lowRow, head);
    encodeBound(highRow, head + Width);
    encodeBound(lowColumn, head + 2 * Width);
    encodeBound(highColumn, head + 3 * Width);
    // A short write returns false at once. The stream may then already hold the header or some
    // rows.
    if (stream->Write(head, sizeof head) != static_cast<std::int64_t>(sizeof head)) return false;
    const auto width = static_cast<std::size_t>(highColumn - lowColumn + 1);
    // One row buffer is reused for all rows, so each row is encoded and then sent in a single
    // Write.
    std::vector<std::uint8_t> row(width * Width);
    for (std::int32_t r = lowRow; r <= highRow; ++r) {
        for (std::size_t c = 0; c < width; ++c)
            encode(m.GetVal(lowColumn + static_cast<std::int32_t>(c), r), row.data() + c * Width);
        if (stream->Write(row.data(), static_cast<std::int64_t>(row.size())) !=
            static_cast<std::int64_t>(row.size()))
            return false;
    }
    return true;
}

// decodeBound(bytes, int32&) is false for a bound that is no integer in
// range; decode(bytes) gives an element.
template <std::size_t Width, class T, class M, class DecodeBound, class Decode>
bool LoadStream(M& m, kro::platform::TStream* stream, bool adjustSize, DecodeBound decodeBound,
                Decode decode) {
    if (stream == nullptr) return false;
    std::int32_t v[4];
    // Each bound is read and checked on its own. A short read or a non-integer bound returns
    // before the matrix is touched.
    for (std::int32_t& x : v) {
        std::uint8_t bytes[Width];
        if (stream->Read(bytes, Width) != static_cast<std::int64_t>(Width) ||
            !decodeBound(bytes, x))
            return false;
    }
    const Bounds b{v[0], v[1], v[2], v[3]};
    if (!b.Valid()) return false;
    if (adjustSize) {
        // The bytes left after the header cap the element count. For example, a 3x4 block with
        // Width 10 needs 120 bytes, so with 100 left, 12 > 10 is refused before Resize.
        const std::int64_t rest = stream->Size() - stream->Position();
        if (b.Count() > rest / static_cast<std::int64_t>(Width) ||
            !m.Resize(b.highColumn, b.highRow))
            return false;
    }
    // Unlike the earlier refusals, this one still calls Changed before returning false.
    if (b.highRow > m.GetNrOfRows() || b.highColumn > m.GetNrOfColumns()) {
        m.Changed();
        return false;
    }
    T* data = m.Data();
    const auto cols = static_cast<std::size_t>(m.GetNrOfColumns());
    const auto width = static_cast<std::size_t>(b.highColumn - b.lowColumn + 1);
    std::vector<std::uint8_t> row(width * Width);
    bool ok = true;
    for (std::int32_t r = b.lowRow; r <= b.highRow && ok; ++r) {
        const std::int64_t got = stream->Read(row.data(), static_cast<std::int64_t>(row.size()));
        // A negative Read result counts as zero bytes, and a trailing partial element is dropped.
        // For example, 35 bytes with Width 10 decode 3 elements.
        const auto whole = static_cast<std::size_t>(got < 0 ? 0 : got) / Width;
        // out points at column lowColumn of row r, so decoded elements land from there onwards.
        T* out = data + static_cast<std::size_t>(r - 1) * cols +
                 static_cast<std::size_t>(b.lowColumn - 1);
        for (std::size_t c = 0; c < whole; ++c) out[c] = decode(row.data() + c * Width);
        // A short row stores its whole elements and then ends the loop. Later rows keep their old
        // values.
        ok = whole == width;
    }
    m.Changed();
    return ok;
}

}  // namespace kro::Matrix::files_detail
