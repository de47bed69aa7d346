// kro extract SCRIPT [FILE...] [--max-steps N] [-o OUT]
// Runs an extraction script (see StringLExtract.h) over each FILE with a
// fresh state and writes what the runs produce, one after another, to
// standard output or OUT. No FILE, or "-", reads standard input. OUT is
// replaced only when all of it could be written. Exit 1 when a run was
// stopped by its step budget (the message names the script line) or an input
// could not be read (the other files are still run); exit 2 for bad
// arguments or a script that cannot be read.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "Command.h"
#include "TempOutput.h"
#include "kro/datastruct/StringLExtract.h"

namespace {

using kro_tool::Args;
using kro_tool::UsageError;

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr && f != stdin) std::fclose(f);
    }
};

// Reads all of a file (or standard input for "-"); false when it cannot.
bool readAll(const std::string& name, std::string& bytes) {
    std::unique_ptr<std::FILE, FileCloser> f(name == "-" ? stdin : std::fopen(name.c_str(), "rb"));
    if (!f) return false;
    bytes.clear();
    char buf[1 << 16];
    for (;;) {
        const std::size_t n = std::fread(buf, 1, sizeof buf, f.get());
        bytes.append(buf, n);
        if (n < sizeof buf) return !std::ferror(f.get());
    }
}

int runExtract(const Args& args) {
    std::string script, out;
    bool haveScript = false, haveOut = false;
    Args files;
    kro::StringL::TExtractOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--max-steps") {
            if (i + 1 >= args.size()) throw UsageError("extract: --max-steps needs a number");
            const long long n = kro_tool::parseInteger(args[++i], "extract: --max-steps");
            if (n < 1) throw UsageError("extract: --max-steps must be at least 1");
            options.MaxSteps = n;
        } else if (a == "-o") {
            if (i + 1 >= args.size() || haveOut) throw UsageError("extract: -o needs one OUT");
            out = args[++i];
            haveOut = true;
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError("extract: unknown option " + a);
        } else if (!haveScript) {
            script = a;
            haveScript = true;
        } else {
            files.push_back(a);
        }
    }
    if (!haveScript)
        throw UsageError("extract: usage: kro extract SCRIPT [FILE...] [--max-steps N] [-o OUT]");
    std::string scriptText;
    if (!readAll(script, scriptText))
        throw UsageError("extract: cannot read the script " + script + ": " + std::strerror(errno));
    if (files.empty()) files.push_back("-");

    std::optional<kro_tool::TempOutput> output;
    if (haveOut) output.emplace(out, "extract");
    int rc = 0;
    std::string input;
    for (const auto& name : files) {
        if (!readAll(name, input)) {
            std::cerr << "kro: extract: cannot read " << name << ": " << std::strerror(errno)
                      << "\n";
            rc = 1;
            continue;
        }
        kro::platform::TStringList lines;
        lines.SetText(scriptText);
        kro::platform::TMemoryStream in, result;
        in.Write(input.data(), static_cast<std::int64_t>(input.size()));
        const auto r = kro::StringL::ExtractFromStream(in, result, lines, options);
        const auto& bytes = result.Bytes();
        if (output)
            output->Write(bytes.data(), bytes.size());
        else if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        if (!r.Completed()) {
            std::fflush(stdout);
            std::cerr << "kro: extract: " << name << ": " << r.Message() << "\n";
            rc = 1;
        }
    }
    if (output) output->Commit();
    std::fflush(stdout);
    return rc;
}

const kro_tool::Registrar extractCommand(
    {"extract",
     "  kro extract SCRIPT [FILE...] [--max-steps N] [-o OUT]\n"
     "                               run an extraction script over each file\n",
     runExtract});

}  // namespace
