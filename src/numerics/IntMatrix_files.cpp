// The text file, the binary stream and the sparse text file of TIntMatrix.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "kro/numerics/IntMatrix.h"
#include "numerics/Matrix_files_impl.h"

namespace kro::Matrix {

using namespace files_detail;

namespace {

constexpr std::size_t kInt = 4;

void EncodeInt(std::int32_t v, std::uint8_t* out) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t DecodeInt(const std::uint8_t* in) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | in[i];
    return static_cast<std::int32_t>(u);
}

bool DecodeIntBound(const std::uint8_t* in, std::int32_t& v) {
    v = DecodeInt(in);
    return true;
}

// A right-justified field of six characters (wider numbers take more).
std::string Field6(std::int32_t v) {
    std::string s = std::to_string(v);
    if (s.size() < 6) s.insert(0, 6 - s.size(), ' ');
    return s;
}

// An optional sign and digits from pos as a 32-bit integer; pos moves past
// them. False when there are no digits or the number needs more bits.
bool ScanInt(std::string_view line, std::size_t& pos, std::int32_t& v) {
    std::size_t end = pos;
    if (end < line.size() && (line[end] == '-' || line[end] == '+')) ++end;
    while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
    if (!ParseInt32(line.substr(pos, end - pos), v)) return false;
    pos = end;
    return true;
}

}  // namespace

bool TIntMatrix::StoreOnFile(std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                             std::int32_t highRow, const std::string& fileName) const {
    return StoreText(*this, lowColumn, lowRow, highColumn, highRow, fileName,
                     [](std::int32_t x, std::string& out) {
                         char buf[12];
                         out.append(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
                     });
}

bool TIntMatrix::LoadFromFile(const std::string& fileName, bool adjustSize) {
    if (sparse_) return false;
    return LoadText<std::int32_t>(*this, fileName, adjustSize, ParseInt32);
}

bool TIntMatrix::SaveToStream(std::unique_ptr<kro::platform::TStream>& stream,
                              std::int32_t lowColumn, std::int32_t lowRow, std::int32_t highColumn,
                              std::int32_t highRow) const {
    if (!stream) stream = std::make_unique<kro::platform::TMemoryStream>();
    return SaveToStream(stream.get(), lowColumn, lowRow, highColumn, highRow);
}

bool TIntMatrix::SaveToStream(kro::platform::TStream* stream, std::int32_t lowColumn,
                              std::int32_t lowRow, std::int32_t highColumn,
                              std::int32_t highRow) const {
    return files_detail::SaveStream<kInt>(*this, stream, lowColumn, lowRow, highColumn, highRow,
                                          EncodeInt, EncodeInt);
}

bool TIntMatrix::LoadFromStream(kro::platform::TStream* stream, bool adjustSize) {
    if (sparse_) return false;
    return files_detail::LoadStream<kInt, std::int32_t>(*this, stream, adjustSize, DecodeIntBound,
                                                        DecodeInt);
}

bool TIntMatrix::StoreSparseMat(const std::string& fileName) const {
    if (!sparse_) {
        WriteFile(fileName, "this matrix is not a sparse matrix\r\n");
        return false;
    }
    std::string out = "KRO_sparse_matrix\r\n";
    out += Field6(GetNrOfTriplets()) + "     // number of elements in sparse matrix\r\n";
    out += Field6(lowCol_) + ' ' + Field6(highCol_) + "   // lowest and highest column\r\n";
    out += Field6(lowRow_) + ' ' + Field6(highRow_) + "   // lowest and highest row\r\n";
    // Numbers straight into the text: no string per number.
    char line[48];
    for (const Triplet& t : triplets_) {
        char* p = line;
        *p++ = '[';
        p = std::to_chars(p, line + sizeof line, t.column).ptr;
        *p++ = ',';
        p = std::to_chars(p, line + sizeof line, t.row).ptr;
        *p++ = ']';
        *p++ = '=';
        p = std::to_chars(p, line + sizeof line, t.value).ptr;
        *p++ = '\r';
        *p++ = '\n';
        out.append(line, p);
    }
    return WriteFile(fileName, out);
}

bool TIntMatrix::LoadSparseMat(const std::string& fileName) {
    std::string bytes;
    if (!ReadFile(fileName, bytes)) return false;
    std::string_view rest(bytes);
    // The next line without its CR LF; false at the end of the text.
    auto nextLine = [&rest](std::string_view& line) {
        if (rest.empty()) return false;
        const std::size_t lf = rest.find('\n');
        line = rest.substr(0, lf);
        rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    };
    std::string_view line;
    if (!nextLine(line)) return false;
    std::string lower(line);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("kro_sparse_matrix") == std::string::npos) return false;
    if (!nextLine(line)) return false;
    std::size_t pos = line.find_first_not_of(' ');
    std::int32_t expected = 0;
    if (pos == std::string_view::npos || !ScanInt(line, pos, expected)) return false;
    std::int64_t left = expected;
    bool bad = false;
    if (left > 0) {
        // The bounds lines: SetVal finds the bounds again.
        nextLine(line);
        nextLine(line);
        while (nextLine(line)) {
            --left;
            const std::size_t eq = line.find('=');
            std::int32_t column = 0, row = 0, value = 0;
            std::size_t p = 1;
            // The column from the second character, the row after the
            // character that ends it, the value after "="; a position below
            // 1, a missing number or one beyond 32 bits makes the line bad.
            bool good = eq != std::string_view::npos && ScanInt(line, p, column) &&
                        p < line.size() && (++p, ScanInt(line, p, row)) && column >= 1 && row >= 1;
            if (good) {
                std::string_view v = line.substr(eq + 1);
                const std::size_t a = v.find_first_not_of(" \t");
                const std::size_t b = v.find_last_not_of(" \t");
                good = a != std::string_view::npos && ParseInt32(v.substr(a, b - a + 1), value);
            }
            // A dense matrix drops what lies outside it: the file is bad then.
            if (good && !sparse_ && (column > cols_ || row > rows_)) good = false;
            if (!good) {
                bad = true;
                continue;
            }
            try {
                SetVal(column, row, value);
            } catch (const EKROMatrixError&) {
                return false;
            }
        }
    }
    return left == 0 && !bad;
}

}  // namespace kro::Matrix
