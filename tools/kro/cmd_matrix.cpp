// kro matrix show and convert: the matrix text files, binary streams and
// sparse files of the library as number tables, and from one form to another.
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "Command.h"
#include "StatArgs.h"
#include "TableReader.h"
#include "kro/numerics/Matrix.h"
#include "kro/runtime/Streams.h"

namespace kro_tool {
namespace {

using kro::Matrix::TIntMatrix;
using kro::Matrix::TMatrix;
using kro::platform::TMemoryStream;

// One matrix of either kind, loaded from a file.
struct Loaded {
    // Load sets exactly one of these two and leaves the other null; Show and Convert test real to
    // choose which one to use.
    std::unique_ptr<TMatrix> real;
    std::unique_ptr<TIntMatrix> integers;
};

// Reads only the first line and looks for the marker anywhere in it, ignoring case. A file that
// cannot be opened gives an empty line and false, and the following load then reports the failure.
bool IsSparseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    for (char& ch : line) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return line.find("kro_sparse_matrix") != std::string::npos;
}

Loaded Load(const std::string& path, bool integers, bool stream) {
    Loaded l;
    bool ok = false;
    // The sparse check runs only for integer, non-stream loads, so a real matrix is never read as
    // a sparse file.
    if (integers && !stream && IsSparseFile(path)) {
        l.integers = std::make_unique<TIntMatrix>(64);
        ok = l.integers->LoadSparseMat(path);
    } else if (stream) {
        TMemoryStream s;
        // A stream file that cannot be loaded surfaces as an exception; it is turned into a
        // DataError that names the path.
        try {
            s.LoadFromFile(path);
        } catch (const std::exception&) {
            throw DataError("cannot read " + path);
        }
        if (integers) {
            l.integers = std::make_unique<TIntMatrix>(1, 1);
            ok = l.integers->LoadFromStream(&s, true);
        } else {
            l.real = std::make_unique<TMatrix>(1, 1);
            ok = l.real->LoadFromStream(&s, true);
        }
    } else if (integers) {
        l.integers = std::make_unique<TIntMatrix>(1, 1);
        ok = l.integers->LoadFromFile(path, true);
    } else {
        l.real = std::make_unique<TMatrix>(1, 1);
        ok = l.real->LoadFromFile(path, true);
    }
    // Every loader reports an incomplete or malformed file by returning false, and all of those
    // cases end in one DataError.
    if (!ok) throw DataError("not a complete matrix file: " + path);
    return l;
}

int Show(const Args& args) {
    const stat::Parsed p = stat::ParseArgs(args, {{"--int", 0}, {"--stream", 0}}, "matrix show");
    if (p.positional.size() != 1) throw UsageError("matrix show takes one FILE");
    const Loaded l = Load(p.positional[0], p.has("--int"), p.has("--stream"));
    std::string out;
    // The sizes come from whichever matrix is set. Rows and columns count from 1, and GetVal takes
    // the column first.
    const std::int32_t cols = l.real ? l.real->GetNrOfColumns() : l.integers->GetNrOfColumns();
    const std::int32_t rows = l.real ? l.real->GetNrOfRows() : l.integers->GetNrOfRows();
    for (std::int32_t r = 1; r <= rows; ++r) {
        for (std::int32_t c = 1; c <= cols; ++c) {
            if (c > 1) out += ' ';
            out +=
                l.real ? shortest(l.real->GetVal(c, r)) : std::to_string(l.integers->GetVal(c, r));
        }
        out += '\n';
    }
    // The whole table is built in one string and written in a single output call.
    std::cout << out;
    return 0;
}

int Convert(const Args& args) {
    const stat::Parsed p =
        stat::ParseArgs(args, {{"--int", 0}, {"--stream", 0}, {"--to", 1}}, "matrix convert");
    if (p.positional.size() != 2) throw UsageError("matrix convert takes IN and OUT");
    if (!p.has("--to")) throw UsageError("matrix convert needs --to text|stream|sparse");
    const std::string to = p.value("--to");
    if (to != "text" && to != "stream" && to != "sparse")
        throw UsageError("--to must be text, stream or sparse: " + to);
    // Checked before Load so a wrong usage fails without reading IN; it also ensures that
    // l.integers is set when the sparse branch dereferences it.
    if (to == "sparse" && !p.has("--int")) throw UsageError("--to sparse needs --int");
    const Loaded l = Load(p.positional[0], p.has("--int"), p.has("--stream"));
    const std::string& out = p.positional[1];
    bool ok = false;
    if (to == "sparse") {
        l.integers->ArrayToSparse(64);
        ok = l.integers->StoreSparseMat(out);
    } else if (to == "text") {
        if (l.real) {
            l.real->SetFPrecis(1, 25);  // every digit: the file reads back exactly
            ok = l.real->StoreOnFile(1, 1, l.real->GetNrOfColumns(), l.real->GetNrOfRows(), out);
        } else {
            ok = l.integers->StoreOnFile(1, 1, l.integers->GetNrOfColumns(),
                                         l.integers->GetNrOfRows(), out);
        }
    } else {
        TMemoryStream s;
        ok = l.real
                 ? l.real->SaveToStream(&s, 1, 1, l.real->GetNrOfColumns(), l.real->GetNrOfRows())
                 : l.integers->SaveToStream(&s, 1, 1, l.integers->GetNrOfColumns(),
                                            l.integers->GetNrOfRows());
        // The file is written only if SaveToStream succeeded; an exception while saving counts as
        // a failed write.
        try {
            if (ok) s.SaveToFile(out);
        } catch (const std::exception&) {
            ok = false;
        }
    }
    if (!ok) throw DataError("cannot write " + out);
    return 0;
}

int Run(const Args& args) {
    if (args.empty()) throw UsageError("matrix needs show or convert");
    // The subcommand is dropped, so Show and Convert parse only their own arguments.
    const Args rest(args.begin() + 1, args.end());
    if (args[0] == "show") return Show(rest);
    if (args[0] == "convert") return Convert(rest);
    throw UsageError("matrix needs show or convert: " + args[0]);
}

const Registrar reg(
    {"matrix",
     "  kro matrix show FILE [--int] [--stream]\n"
     "      a matrix text file (--stream: binary stream; --int: integer matrix, whose\n"
     "      sparse files are recognised) as a table\n"
     "  kro matrix convert IN OUT --to text|stream|sparse [--int] [--stream]\n"
     "      rewrites the matrix IN in another form (sparse: integer matrices)\n",
     Run});

}  // namespace
}  // namespace kro_tool
