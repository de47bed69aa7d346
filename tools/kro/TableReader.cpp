/*
 * Turns text into a table of finite numbers or into a flat list of them. ReadTableFile opens a
 * file or standard input, and ReadTable or ReadNumberList read the whole stream under a size limit
 * through ReadAll, then walk it line by line. Each line has its '#' comment cut off and is split
 * by SplitFields. ParseNumber judges every field, and Quote shapes a bad field for the message. In
 * a table, the first line with fields fixes the column count and decides whether that line holds
 * names.
 */
#include "TableReader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

namespace kro_tool {
namespace {

// CR counts as a separator, so CR LF line ends leave no stray field at the end of a line.
bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\v' || c == '\f';
}

// A run of separators counts as one, and leading or trailing separators make no empty field: "1,,2
// " gives "1" and "2".
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsSeparator(line[i])) ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// A finite number in plain decimal notation; from_chars alone would also
// take "inf", "nan" and hexadecimal digits after "0x" in some forms.
bool ParseNumber(std::string_view field, double& value) {
    std::string_view s = field;
    // from_chars takes no leading '+', so it is dropped here; a lone "+" then fails as empty.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    // Only digits, points, signs and exponent letters pass, which keeps "inf", "nan" and
    // hexadecimal forms away from from_chars.
    for (char c : s) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == 'e' ||
              c == 'E' || c == '+'))
            return false;
    }
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole field must be consumed and the value must be finite: "1e" stops short and "1e999"
    // reports out of range, so both fail.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(value);
}

std::string Quote(std::string_view field) {
    // Shows at most 40 characters, with control and non-ASCII bytes as '?' and "..." added when
    // the field was longer.
    std::string text(field.substr(0, 40));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return "'" + text + (field.size() > 40 ? "...'" : "'");
}

}  // namespace

Table ParseTable(std::string_view text) {
    Table table;
    bool first = true;
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    // The '<=' lets the text after the last LF count as a line; after a final LF that line is
    // empty, gives no fields and is skipped.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // lineNo counts every line, blank and comment lines too, so the numbers in messages match
        // the file.
        ++lineNo;
        const std::size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        const auto fields = SplitFields(line);
        if (fields.empty()) continue;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        // Only when every field is a number is the first line data, with the names "1", "2", and
        // so on; a single other field makes the whole line a names line.
        if (first) {
            first = false;
            table.columns = fields.size();
            std::vector<double> values(fields.size());
            bool numbers = true;
            for (std::size_t i = 0; i < fields.size() && numbers; ++i)
                numbers = ParseNumber(fields[i], values[i]);
            if (!numbers) {
                for (auto f : fields) table.names.emplace_back(f);
                continue;
            }
            for (std::size_t i = 0; i < fields.size(); ++i)
                table.names.push_back(std::to_string(i + 1));
            table.values.insert(table.values.end(), values.begin(), values.end());
            table.rows = 1;
            continue;
        }
        if (fields.size() != table.columns)
            throw DataError(where + std::to_string(fields.size()) + " fields, expected " +
                            std::to_string(table.columns));
        for (auto f : fields) {
            double v = 0;
            if (!ParseNumber(f, v)) throw DataError(where + Quote(f) + " is not a finite number");
            table.values.push_back(v);
        }
        ++table.rows;
    }
    // A names line alone, or a text with only blank and comment lines, counts as no data.
    if (table.rows == 0) throw DataError("no data");
    return table;
}

namespace {

std::string ReadAll(std::istream& in, const std::string& source, std::size_t maxBytes) {
    std::string text;
    char buf[65536];
    // On the last, short chunk, read fails but gcount still holds its bytes, so the loop keeps
    // them before it stops.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        // The check follows each append, so reading stops at most one chunk past maxBytes.
        if (text.size() > maxBytes) throw DataError(source + ": larger than the tool reads");
    }
    // bad() marks a read error; reaching the end of the file alone sets only eof and fail.
    if (in.bad()) throw DataError("cannot read " + source);
    return text;
}

}  // namespace

std::vector<double> ReadNumberList(std::istream& in, const std::string& source) {
    const std::string text = ReadAll(in, source, 1u << 30);
    std::vector<double> values;
    std::size_t lineNo = 0, pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line = std::string_view(text).substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        const std::size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        for (auto f : SplitFields(line)) {
            double v = 0;
            if (!ParseNumber(f, v))
                throw DataError(source + ": line " + std::to_string(lineNo) + ": " + Quote(f) +
                                " is not a finite number");
            values.push_back(v);
        }
    }
    return values;
}

Table ReadTable(std::istream& in, const std::string& source, std::size_t maxBytes) {
    const std::string text = ReadAll(in, source, maxBytes);
    try {
        return ParseTable(text);
    } catch (const DataError& e) {
        // Puts the source name in front of the parser's "line N:" message.
        throw DataError(source + ": " + e.what());
    }
}

Table ReadTableFile(const std::string& path) {
    if (path == "-") return ReadTable(std::cin, "standard input");
    // Binary mode keeps CR bytes, which SplitFields treats as separators.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError("cannot read " + path);
    return ReadTable(in, path);
}

}  // namespace kro_tool
