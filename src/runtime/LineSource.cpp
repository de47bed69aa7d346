/*
 * Yields lines one at a time from a text file or an in-memory string, and writes lines to a text
 * file or a string. Each source offers Peek, which shows the current line without consuming it,
 * and Next, which consumes it; ReadLine combines the two. Repeated peeks return the same line
 * until Next is called.
 */
#include "kro/runtime/LineSource.h"

namespace kro::platform {

bool TLineSource::ReadLine(std::string& Line) {
    std::string_view view;
    if (!Peek(view)) {
        Line.clear();
        return false;
    }
    // Copied before Next, since the view may point into a buffer the source reuses for later
    // lines.
    Line.assign(view);
    Next();
    return true;
}

bool TTextFileLineSource::Peek(std::string_view& Line) {
    // PeekLine runs once per line; peeked_ is cleared only when Next consumes that line.
    if (!peeked_) {
        atEnd_ = !file_.PeekLine(line_);
        peeked_ = true;
    }
    Line = atEnd_ ? std::string_view() : std::string_view(line_);
    return !atEnd_;
}

void TTextFileLineSource::Next() {
    std::string_view unused;
    if (!Peek(unused)) return;
    file_.ReadLn();  // skips the line the peek showed
    peeked_ = false;
    ++linesRead_;
}

bool TStringLineSource::Peek(std::string_view& Line) {
    if (pos_ >= text_.size()) {
        Line = {};
        return false;
    }
    // end_ caches where the current line stops, so the search for a break runs once per line.
    if (end_ == kUnknown) {
        end_ = text_.find_first_of("\r\n", pos_);
        if (end_ == std::string_view::npos) end_ = text_.size();
    }
    Line = text_.substr(pos_, end_ - pos_);
    return true;
}

void TStringLineSource::Next() {
    std::string_view line;
    if (!Peek(line)) return;
    pos_ = end_;
    if (pos_ < text_.size()) {
        // Exactly one break is skipped: "\r", "\n" or "\r\n". In "a\r\nb", "a" ends at 1 and the
        // next line starts at 3. A final break yields no extra empty line, but "\n\n" yields two
        // empty lines.
        ++pos_;
        if (text_[end_] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    }
    end_ = kUnknown;
    ++linesRead_;
}

void TTextFileLineSink::WriteLine(std::string_view Line) {
    file_.Write(std::string(Line));
    file_.WriteLn();
}

void TStringLineSink::WriteLine(std::string_view Line) {
    out_.append(Line);
    out_.append(lineBreak_);
}

}  // namespace kro::platform
