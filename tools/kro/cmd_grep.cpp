// kro grep [-c] [-n] [-v] [-i] PATTERN [FILE...]
// kro grep [-i] --tokens PATTERN
// Searches lines with the library's small regular expression language (see
// StringLGrep.h). A line runs up to LF; a CR before the LF is not part of
// what is matched but is printed with the line. Several files prefix every
// output line with "FILE:"; no FILE, or "-", reads standard input. Exit 0
// when a line was selected, 1 when none was, 2 for a malformed pattern or a
// file that cannot be read (the other files are still searched).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "Command.h"
#include "kro/datastruct/StringLGrep.h"

namespace {

using kro_tool::Args;
using kro_tool::UsageError;

struct Options {
    bool count = false, numbers = false, invert = false, ignoreCase = false, tokens = false;
    std::string pattern;
    Args files;
};

Options parse(const Args& args) {
    Options o;
    bool havePattern = false, optionsDone = false;
    for (const auto& a : args) {
        if (!optionsDone && !havePattern && a == "--") {
            optionsDone = true;
        } else if (!optionsDone && !havePattern && a == "--tokens") {
            o.tokens = true;
        } else if (!optionsDone && !havePattern && a.size() > 1 && a[0] == '-') {
            // Single-letter flags, also run together as in -in.
            for (std::size_t i = 1; i < a.size(); ++i) {
                switch (a[i]) {
                    case 'c':
                        o.count = true;
                        break;
                    case 'n':
                        o.numbers = true;
                        break;
                    case 'v':
                        o.invert = true;
                        break;
                    case 'i':
                        o.ignoreCase = true;
                        break;
                    default:
                        throw UsageError("grep: unknown option " + a);
                }
            }
        } else if (!havePattern) {
            o.pattern = a;
            havePattern = true;
        } else {
            o.files.push_back(a);
        }
    }
    if (!havePattern)
        throw UsageError("grep: usage: kro grep [-c] [-n] [-v] [-i] PATTERN [FILE...]");
    if (o.tokens && !o.files.empty()) throw UsageError("grep: --tokens takes a PATTERN only");
    return o;
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr && f != stdin) std::fclose(f);
    }
};

struct LineBuffer {
    char* data = nullptr;
    std::size_t capacity = 0;
    ~LineBuffer() { std::free(data); }
};

void put(std::string_view s) {
    std::fwrite(s.data(), 1, s.size(), stdout);
}

// Searches one file; returns the number of selected lines, or -1 when it
// could not be read (reported here).
long long search(kro::StringL::TGrep& grep, const Options& o, const std::string& name,
                 const std::string& prefix) {
    std::unique_ptr<std::FILE, FileCloser> f(name == "-" ? stdin : std::fopen(name.c_str(), "rb"));
    if (!f) {
        std::cerr << "kro: grep: cannot read " << name << ": " << std::strerror(errno) << "\n";
        return -1;
    }
    LineBuffer buf;
    long long selected = 0, number = 0;
    for (;;) {
        errno = 0;
        const ssize_t got = ::getline(&buf.data, &buf.capacity, f.get());
        if (got < 0) break;
        ++number;
        std::string_view line(buf.data, static_cast<std::size_t>(got));
        const bool hadLf = !line.empty() && line.back() == '\n';
        if (hadLf) line.remove_suffix(1);
        std::string_view text = line;
        if (hadLf && !text.empty() && text.back() == '\r') text.remove_suffix(1);
        std::int32_t pos = 0;
        if (grep.MatchString(text, pos) == o.invert) continue;
        ++selected;
        if (o.count) continue;
        put(prefix);
        if (o.numbers) put(std::to_string(number) + ":");
        put(line);
        put("\n");
    }
    if (std::ferror(f.get())) {
        std::fflush(stdout);
        std::cerr << "kro: grep: cannot read " << name << ": " << std::strerror(errno) << "\n";
        return -1;
    }
    return selected;
}

int runGrep(const Args& args) {
    const Options o = parse(args);
    kro::StringL::TGrep grep;
    grep.SetRaiseErrors(false);
    grep.SetIgnoreCase(o.ignoreCase);
    const std::int32_t code = grep.CompileRegExp(o.pattern);
    if (o.tokens) {
        put(grep.RegExpListing());
        return code == 0 ? 0 : 2;
    }
    if (code != 0) {
        std::cerr << "kro: grep: STRINGL: error in regular expression - "
                  << kro::StringL::GrepErrorText(code) << " (code " << code << ")\n";
        return 2;
    }
    Args files = o.files;
    if (files.empty()) files.push_back("-");
    bool any = false, failed = false;
    for (const auto& name : files) {
        const std::string prefix = files.size() > 1 ? name + ":" : std::string();
        const long long n = search(grep, o, name, prefix);
        if (n < 0) {
            failed = true;
            continue;
        }
        any = any || n > 0;
        if (o.count) put(prefix + std::to_string(n) + "\n");
    }
    std::fflush(stdout);
    return failed ? 2 : any ? 0 : 1;
}

const kro_tool::Registrar grepCommand(
    {"grep",
     "  kro grep [-c] [-n] [-v] [-i] PATTERN [FILE...]\n"
     "                               lines matching a regular expression (-c count,\n"
     "                               -n numbers, -v not matching, -i any case)\n"
     "  kro grep [-i] --tokens PATTERN\n"
     "                               the compiled tokens of a pattern\n",
     runGrep});

}  // namespace
