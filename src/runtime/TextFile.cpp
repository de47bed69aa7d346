/*
 * Reads and writes text files through a C FILE. Errors go through Fail instead of exceptions, and
 * Open and the Check helpers return early while Blocked() is true. Reset, Rewrite and Append open
 * the file in a mode. Reading goes through a 64 KiB buffer (buf_, bufPos_, bufLen_): Fill refills
 * it once it is empty, and FillMore grows it when a whole line must be held. Number readers take
 * one blank-separated token, parse it and store 0 on failure. Str lays numbers out right-aligned
 * in a width, either fixed with a set number of decimals or in a scientific layout with a
 * four-digit exponent.
 */
#include "kro/runtime/TextFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/NumberText.h"

namespace kro::platform {

namespace {

constexpr int kCtrlZ = 26;

// Control bytes and the space count as blank. EOF does not, so skip loops stop at end of file.
bool IsBlank(int c) {
    return c != EOF && static_cast<unsigned char>(c) <= ' ';
}

// Pads only on the left. A longer string, or a width of zero or less, is returned unchanged.
std::string PadLeft(std::string s, int width) {
    if (width > 0 && s.size() < static_cast<std::size_t>(width))
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

}  // namespace

// --- number layouts -------------------------------------------------------

std::string Str(std::int64_t Value, int Width) {
    return PadLeft(std::to_string(Value), Width);
}

std::string Str(long double Value, int Width, int Decimals) {
    if (std::isnan(Value)) return PadLeft("Nan", Width);
    if (std::isinf(Value)) return PadLeft(Value > 0 ? "+Inf" : "-Inf", Width);
    char buf[128];
    if (Decimals >= 0) {
        // Beyond ~4900 digits the number cannot be represented anyway.
        int d = std::min(Decimals, 60);
        std::string s;
        auto r = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::fixed, d);
        if (r.ec == std::errc()) {
            s.assign(buf, r.ptr);
        } else {  // a huge value in fixed notation: let a string grow
            // The largest long double has under 5000 integer digits, so 6000 bytes hold it with 60
            // decimals. The string is then cut to what to_chars wrote.
            std::string big(6000, '\0');
            auto rb = std::to_chars(big.data(), big.data() + big.size(), Value,
                                    std::chars_format::fixed, d);
            big.resize(static_cast<std::size_t>(rb.ptr - big.data()));
            s = std::move(big);
        }
        return PadLeft(std::move(s), Width);
    }
    // With no width the default is 23, and the digits after the point are width minus 9, kept in
    // 1..17. Width 23 gives 14 digits, and the result is sign slot, digit, point, 14 digits, "E",
    // exponent sign and 4 exponent digits, which is exactly 23 characters.
    int width = Width < 0 ? 23 : Width;
    int d = std::clamp(width - 9, 1, 17);
    auto r = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::scientific, d);
    std::string s(buf, r.ptr);
    // to_chars writes "d.ddde+xx"; the classic layout wants "E+xxxx" and a
    // sign slot that holds a blank for positive numbers.
    std::size_t e = s.find('e');
    std::string mant = s.substr(0, e);
    char esign = s[e + 1];
    std::string edigits = s.substr(e + 2);
    // The exponent is widened to four digits: "e+05" becomes "E+0005".
    if (edigits.size() < 4) edigits.insert(0, 4 - edigits.size(), '0');
    if (mant[0] != '-') mant.insert(0, 1, ' ');
    return PadLeft(mant + "E" + esign + edigits, width);
}

// --- opening and closing --------------------------------------------------

TTextFile::~TTextFile() {
    if (file_) std::fclose(file_);
}

// Assigning a new name closes any file that is open under the old one.
void TTextFile::Assign(const std::string& FileName) {
    if (IsOpen()) Close();
    name_ = FileName;
}

void TTextFile::Open(TMode Mode, const char* How) {
    if (Blocked()) return;
    // A file already open is closed first, even when the new open then fails.
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
        mode_ = fmClosed;
    }
    if (name_.empty()) return Fail(ioFileNotAssigned, name_);
    // errno is zeroed so that a failed fopen is mapped from its own code.
    errno = 0;
    file_ = std::fopen(name_.c_str(), How);
    if (!file_) return Fail(IOErrorFromErrno(errno), name_);
    // A directory opens for reading on this system but is no text file.
    struct stat st {};
    if (::fstat(::fileno(file_), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(file_);
        file_ = nullptr;
        return Fail(ioAccessDenied, name_);
    }
    // A fresh open drops any buffered bytes and the line-break kind left from the previous file.
    bufPos_ = bufLen_ = 0;
    mode_ = Mode;
    lastBreak_ = lbNone;
}

void TTextFile::Reset() {
    Open(fmInput, "rb");
}
void TTextFile::Rewrite() {
    Open(fmOutput, "wb");
}
void TTextFile::Append() {
    Open(fmOutput, "ab");
}

void TTextFile::Close() {
    // Closing works even while an error is pending, so that an unchecked
    // failure never keeps the file open; the pending code is kept.
    if (!file_) return Fail(ioFileNotOpen, name_);
    // An error seen by ferror or by fclose is reported only for an output file. Once an input file
    // is open, closing it never fails.
    bool bad = std::ferror(file_) != 0;
    if (std::fclose(file_) != 0) bad = true;
    file_ = nullptr;
    TMode was = mode_;
    mode_ = fmClosed;
    if (bad && was == fmOutput) Fail(ioDiskWriteError, name_);
}

void TTextFile::Flush() {
    if (!CheckOutput()) return;
    if (std::fflush(file_) != 0) Fail(ioDiskWriteError, name_);
}

// --- reading --------------------------------------------------------------

bool TTextFile::CheckInput() {
    if (Blocked()) return false;
    if (mode_ == fmInput) return true;
    Fail(mode_ == fmClosed ? ioFileNotOpen : ioNotOpenForInput, name_);
    return false;
}

bool TTextFile::CheckOutput() {
    if (Blocked()) return false;
    if (mode_ == fmOutput) return true;
    Fail(mode_ == fmClosed ? ioFileNotOpen : ioNotOpenForOutput, name_);
    return false;
}

// Refills only after every buffered byte has been consumed; the buffer is allocated on first use.
// A read error clears the stream's error flag and reports ioReadBeyondEnd. Plain end of file
// returns false without failing.
bool TTextFile::Fill() {
    if (bufPos_ < bufLen_) return true;
    if (buf_.empty()) buf_.resize(1 << 16);
    bufPos_ = 0;
    bufLen_ = std::fread(buf_.data(), 1, buf_.size(), file_);
    if (bufLen_ == 0 && std::ferror(file_)) {
        std::clearerr(file_);
        Fail(ioReadBeyondEnd, name_);
    }
    return bufLen_ > 0;
}

// Unlike Fill, keeps the unread bytes: they are moved to the front, and if they fill the buffer it
// doubles. This lets a line longer than 64 KiB fit. Returns false when no new bytes arrive.
bool TTextFile::FillMore() {
    if (buf_.empty()) buf_.resize(1 << 16);
    if (bufPos_ > 0) {
        std::copy(buf_.begin() + static_cast<std::ptrdiff_t>(bufPos_),
                  buf_.begin() + static_cast<std::ptrdiff_t>(bufLen_), buf_.begin());
        bufLen_ -= bufPos_;
        bufPos_ = 0;
    }
    if (bufLen_ == buf_.size()) buf_.resize(buf_.size() * 2);
    const std::size_t got = std::fread(buf_.data() + bufLen_, 1, buf_.size() - bufLen_, file_);
    if (got == 0 && std::ferror(file_)) {
        std::clearerr(file_);
        Fail(ioReadBeyondEnd, name_);
    }
    bufLen_ += got;
    return got > 0;
}

int TTextFile::Peek() {
    if (bufPos_ == bufLen_ && !Fill()) return EOF;
    // Bytes come back as 0..255, so no byte can equal EOF.
    return static_cast<unsigned char>(buf_[bufPos_]);
}

int TTextFile::Get() {
    if (bufPos_ == bufLen_ && !Fill()) return EOF;
    return static_cast<unsigned char>(buf_[bufPos_++]);
}

bool TTextFile::Eof() {
    if (!CheckInput()) return true;
    return Peek() == EOF;
}

bool TTextFile::Eoln() {
    if (!CheckInput()) return true;
    int c = Peek();
    return c == EOF || c == '\r' || c == '\n';
}

bool TTextFile::SeekEof() {
    if (!CheckInput()) return true;
    while (IsBlank(Peek())) Get();
    return Peek() == EOF;
}

bool TTextFile::SeekEoln() {
    if (!CheckInput()) return true;
    // Skips only spaces and tabs, so it stops at a line break.
    for (int c = Peek(); c == ' ' || c == '\t'; c = Peek()) Get();
    return Eoln();
}

// Consumes through the next line break. CR LF counts as one break, and a lone CR or LF as one
// each. The kind that ended the line goes into lastBreak_, which is lbNone at end of file.
void TTextFile::SkipLine() {
    if (!CheckInput()) return;
    for (;;) {
        int c = Get();
        if (c == EOF) {
            lastBreak_ = lbNone;
            return;
        }
        if (c == '\n') {
            lastBreak_ = lbLF;
            return;
        }
        if (c == '\r') {
            if (Peek() == '\n') {
                Get();
                lastBreak_ = lbCRLF;
            } else {
                lastBreak_ = lbCR;
            }
            return;
        }
    }
}

void TTextFile::ReadItem(char& Ch) {
    if (!CheckInput()) return;
    int c = Get();
    // At end of file Ch gets kCtrlZ instead of an error.
    Ch = static_cast<char>(c == EOF ? kCtrlZ : c);
}

// Reads up to the next CR or LF but leaves the break itself for SkipLine. An empty S at end of
// file is not an error.
void TTextFile::ReadItem(std::string& S) {
    S.clear();
    if (!CheckInput()) return;
    // Whole stretches of the buffer at a time: record readers take every
    // line through here.
    while (bufPos_ < bufLen_ || Fill()) {
        const char* begin = buf_.data() + bufPos_;
        const char* end = buf_.data() + bufLen_;
        const char* p = begin;
        while (p != end && *p != '\r' && *p != '\n') ++p;
        S.append(begin, p);
        bufPos_ += static_cast<std::size_t>(p - begin);
        // A break inside the buffer ends the line. Otherwise the stretch is appended and the loop
        // refills.
        if (p != end) return;
    }
}

// Returns the next line without consuming it: bufPos_ never moves, and FillMore only appends or
// shifts the unread bytes to the front. A last line with no break is returned whole once FillMore
// finds no more data. Returns false only at end of file or when the file is not open for input.
bool TTextFile::PeekLine(std::string& Line) {
    Line.clear();
    if (!CheckInput() || Peek() == EOF) return false;
    // Grow the unread part of the buffer until it holds the whole line.
    std::size_t scanned = 0;  // bytes after bufPos_ known to hold no line end
    for (;;) {
        const char* begin = buf_.data() + bufPos_;
        const char* end = buf_.data() + bufLen_;
        const char* p = begin + scanned;
        while (p != end && *p != '\r' && *p != '\n') ++p;
        if (p != end) {
            Line.assign(begin, p);
            return true;
        }
        // Records how much has been checked, so the next pass does not rescan bytes known to hold
        // no break.
        scanned = static_cast<std::size_t>(end - begin);
        if (!FillMore()) {
            Line.assign(buf_.data() + bufPos_, buf_.data() + bufLen_);
            return true;
        }
    }
}

// Skips blanks, line breaks included, so numbers may be spread over several lines. Reaching end of
// file before any token reports ioReadBeyondEnd.
bool TTextFile::ReadToken(std::string& Token) {
    Token.clear();
    if (!CheckInput()) return false;
    while (IsBlank(Peek())) Get();
    if (Peek() == EOF) {
        Fail(ioReadBeyondEnd, name_);
        return false;
    }
    for (int c = Peek(); c != EOF && !IsBlank(c); c = Peek())
        Token.push_back(static_cast<char>(Get()));
    return true;
}

void TTextFile::ReadItem(std::int64_t& V) {
    V = 0;
    std::string t;
    if (!ReadToken(t)) return;
    if (!runtime::ParseInteger(t, V)) {
        V = 0;
        Fail(ioInvalidNumber, name_);
    }
}

void TTextFile::ReadItem(std::int32_t& V) {
    V = 0;
    std::int64_t w = 0;
    std::string t;
    if (!ReadToken(t)) return;
    // The text is parsed as a 64-bit value and then range-checked, so "3000000000" fails with
    // ioInvalidNumber and V stays 0.
    if (!runtime::ParseInteger(t, w) || w < std::numeric_limits<std::int32_t>::min() ||
        w > std::numeric_limits<std::int32_t>::max()) {
        Fail(ioInvalidNumber, name_);
        return;
    }
    V = static_cast<std::int32_t>(w);
}

void TTextFile::ReadItem(long double& V) {
    V = 0;
    std::string t;
    if (!ReadToken(t)) return;
    if (!runtime::ParseReal(t, V)) {
        V = 0;
        Fail(ioInvalidNumber, name_);
    }
}

void TTextFile::ReadItem(double& V) {
    V = 0;
    std::string t;
    if (!ReadToken(t)) return;
    if (!runtime::ParseReal(t, V)) {
        V = 0;
        Fail(ioInvalidNumber, name_);
    }
}

// --- writing --------------------------------------------------------------

void TTextFile::Write(const std::string& S, int Width) {
    // Width pads on the left. An empty result writes nothing, so it cannot raise a write error.
    if (!CheckOutput()) return;
    std::string s = PadLeft(S, Width);
    if (!s.empty() && std::fwrite(s.data(), 1, s.size(), file_) != s.size())
        Fail(ioDiskWriteError, name_);
}

}  // namespace kro::platform
