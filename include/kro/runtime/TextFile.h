// Text files read token by token and written with field widths.
//
// Reading accepts CR LF, LF and a lone CR as line ends, so files written on
// any system read the same. Numbers are read as tokens: blanks (every
// character up to and including the space, line ends too) are skipped, the
// token runs to the next blank, and the blank that ends it is left in the
// file - so "read three numbers, then exactly three characters" works on
// fixed-layout lines. Writing ends lines with CR LF unless LineBreak is
// changed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "kro/runtime/FileError.h"

namespace kro::platform {

// Classic number-to-text layouts, used by TTextFile::Write and available on
// their own.
//
// Integers: right-aligned in Width characters, wider when needed.
std::string Str(std::int64_t Value, int Width = 0);
// Reals: with Decimals >= 0, fixed notation with that many decimals; with
// Decimals < 0, exponent notation " d.ddddE+xxxx" (sign slot, one digit, the
// point, Width - 9 decimals (1 to 17), "E", exponent sign and four digits).
// Width < 0 asks for the default width of 23. The result is right-aligned in
// Width characters and never cut. NaN and infinities give "Nan", "+Inf",
// "-Inf".
std::string Str(long double Value, int Width = -1, int Decimals = -1);

// How the last ReadLn ended its line.
enum TLineBreak : std::uint8_t { lbNone, lbCRLF, lbLF, lbCR };

// A text file bound to a name. Errors raise EInOutError unless I/O checks are
// switched off (see TIOErrorState). A closed file on destruction is closed
// silently. Not copyable: the file position is its state.
class TTextFile : public TIOErrorState {
public:
    enum TMode : std::uint8_t { fmClosed, fmInput, fmOutput };

    TTextFile() = default;
    explicit TTextFile(std::string FileName) : name_(std::move(FileName)) {}
    ~TTextFile();
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    // Binds the object to a file name; the file must be closed.
    void Assign(const std::string& FileName);
    const std::string& FileName() const { return name_; }
    TMode Mode() const { return mode_; }
    bool IsOpen() const { return mode_ != fmClosed; }

    void Reset();    // open an existing file for reading, at its start
    void Rewrite();  // create or truncate, for writing
    void Append();   // open for writing at the end (creating when missing)
    void Close();

    // --- reading ---
    bool Eof();
    // True at a line end (CR or LF next) or at the end of the file.
    bool Eoln();
    // Skip blanks and line ends, then Eof().
    bool SeekEof();
    // Skip spaces and tabs (not line ends), then Eoln().
    bool SeekEoln();

    // Reads any mix of variables; see ReadItem for each kind.
    template <typename... T>
    void Read(T&... Items) {
        (ReadItem(Items), ...);
    }
    // Reads the items, then skips to the start of the next line.
    template <typename... T>
    void ReadLn(T&... Items) {
        (ReadItem(Items), ...);
        SkipLine();
    }
    TLineBreak LastLineBreak() const { return lastBreak_; }
    // Look-ahead: the next line (from the current position to its line end,
    // without the line end) without consuming it, so the next read starts
    // where it would have started. A reader of line-based records uses it to
    // see whether the next line still belongs to its record. False, with Line
    // empty, at the end of the file.
    bool PeekLine(std::string& Line);

    // One character, line-end characters included; at the end of the file
    // the character is #26 (Ctrl-Z) and no error is raised.
    void ReadItem(char& Ch);
    // The rest of the current line, without its line end (which stays).
    void ReadItem(std::string& S);
    // A decimal integer token (optional sign; "$1F" and "0x1F" are hex).
    // A malformed or out-of-range token is ioInvalidNumber; no token before
    // the end of the file is ioReadBeyondEnd. On error the variable is 0.
    void ReadItem(std::int32_t& V);
    void ReadItem(std::int64_t& V);
    // A decimal real token: [sign] digits [. digits] [E [sign] digits] or
    // [sign] . digits ...; errors as for integers.
    void ReadItem(double& V);
    void ReadItem(long double& V);

    // --- writing ---
    std::string LineBreak = "\r\n";

    void Write(const std::string& S, int Width = 0);
    void Write(const char* S, int Width = 0) { Write(std::string(S), Width); }
    void Write(char Ch, int Width = 0) { Write(std::string(1, Ch), Width); }
    void Write(std::int32_t V, int Width = 0) { Write(Str(std::int64_t{V}, Width)); }
    void Write(std::int64_t V, int Width = 0) { Write(Str(V, Width)); }
    void Write(double V, int Width = -1, int Decimals = -1) {
        Write(Str(static_cast<long double>(V), Width, Decimals));
    }
    void Write(long double V, int Width = -1, int Decimals = -1) { Write(Str(V, Width, Decimals)); }
    void Write(bool V, int Width = 0) { Write(std::string(V ? "TRUE" : "FALSE"), Width); }
    // Any other integer type (sizes, counts ...).
    template <typename I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char> &&
             !std::is_same_v<I, std::int32_t> &&
             !std::is_same_v<I, std::int64_t>) void Write(I V, int Width = 0) {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(std::int64_t))
            Write(std::to_string(V), Width);
        else
            Write(Str(static_cast<std::int64_t>(V), Width));
    }
    void WriteLn() { Write(LineBreak); }
    void WriteLn(const std::string& S, int Width = 0) {
        Write(S, Width);
        WriteLn();
    }
    // Pushes buffered output to the operating system.
    void Flush();

private:
    bool CheckInput();
    bool CheckOutput();
    bool Fill();  // refills the read buffer; false at the end of the file
    // Keeps the unread bytes and reads more behind them (the buffer grows
    // when it is full); false when nothing more could be read.
    bool FillMore();
    int Peek();  // next byte or EOF, not consumed
    int Get();   // next byte or EOF
    void SkipLine();
    // Collects the next blank-delimited token; false (with the error set)
    // when the file ends first.
    bool ReadToken(std::string& Token);
    void Open(TMode Mode, const char* How);

    std::string name_;
    std::FILE* file_ = nullptr;
    std::vector<char> buf_;  // read buffer: the reader peeks at every byte
    std::size_t bufPos_ = 0, bufLen_ = 0;
    TMode mode_ = fmClosed;
    TLineBreak lastBreak_ = lbNone;
};

}  // namespace kro::platform
