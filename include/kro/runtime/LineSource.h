// Lines to read one at a time with a look-ahead of one line, and lines to
// write, from and to a text file or memory.
//
// Record readers (molfiles, SD files, clear-text tables) take their input
// through a TLineSource, so the same reader parses a file being read or a
// record that a worker thread holds in memory; writers put their lines into a
// TLineSink in the same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kro/runtime/TextFile.h"

namespace kro::platform {

class TLineSource {
public:
    virtual ~TLineSource() = default;
    // The current line without its line end; it stays current (and the view
    // valid) until Next. False, with Line empty, at the end of the input.
    virtual bool Peek(std::string_view& Line) = 0;
    // Moves past the current line (nothing at the end of the input).
    virtual void Next() = 0;

    // Peek and Next in one, into a string of the caller's.
    bool ReadLine(std::string& Line);
    // Lines moved past so far: the current line is line LinesRead() + 1.
    std::int64_t LinesRead() const { return linesRead_; }

protected:
    std::int64_t linesRead_ = 0;
};

// The lines of an open text file from its current position: the first line
// is the rest of the line the file stands in. Errors of the file raise as
// its I/O-check setting says. The file must outlive the source; reading the
// file directly between calls is allowed once Next has been called.
class TTextFileLineSource final : public TLineSource {
public:
    explicit TTextFileLineSource(TTextFile& File) : file_(File) {}
    bool Peek(std::string_view& Line) override;
    void Next() override;

private:
    TTextFile& file_;
    std::string line_;
    bool peeked_ = false;
    bool atEnd_ = false;
};

// The lines of a text in memory (CR LF, LF or a lone CR end a line; a last
// line without a line end counts). The text is borrowed and must outlive the
// source.
class TStringLineSource final : public TLineSource {
public:
    explicit TStringLineSource(std::string_view Text) : text_(Text) {}
    bool Peek(std::string_view& Line) override;
    void Next() override;
    // Bytes of the text consumed so far.
    std::size_t Position() const { return pos_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
    std::size_t end_ = kUnknown;  // where the current line ends, once looked for
};

class TLineSink {
public:
    virtual ~TLineSink() = default;
    // Writes one line and its line end.
    virtual void WriteLine(std::string_view Line) = 0;
};

// Lines into a text file open for writing, ended by the file's LineBreak.
class TTextFileLineSink final : public TLineSink {
public:
    explicit TTextFileLineSink(TTextFile& File) : file_(File) {}
    void WriteLine(std::string_view Line) override;

private:
    TTextFile& file_;
};

// Lines appended to a string of the caller's, each ended by LineBreak.
class TStringLineSink final : public TLineSink {
public:
    explicit TStringLineSink(std::string& Out, std::string LineBreak = "\n")
        : out_(Out), lineBreak_(std::move(LineBreak)) {}
    void WriteLine(std::string_view Line) override;

private:
    std::string& out_;
    std::string lineBreak_;
};

}  // namespace kro::platform
