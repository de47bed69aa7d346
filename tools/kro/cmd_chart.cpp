// kro chart render|dump|info|from-csv: item files and CSV tables to pictures,
// dumps and summaries. A thin shell over the chart: it reads, checks the
// arguments and hands over. Outputs go through a temporary file, so a run
// that fails leaves an existing output as it was.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "ChartCsv.h"
#include "Command.h"
#include "TableReader.h"
#include "TempOutput.h"
#include "kro/chart/DUreza.h"
#include "kro/chart_model/DUrezaItemFile.h"
#include "kro/runtime/CaseFold.h"

namespace {

using kro_tool::Args;
using kro_tool::DataError;
using kro_tool::UsageError;
namespace DU = kro::DUreza;

const char* const kUsage =
    "  kro chart render ITEMS -o OUT.png|.bmp|.svg|.pdf [--size WxH] [--range X1,X2,Y1,Y2]\n"
    "                   [--log x|y|xy] [--margin PCT] [--title T] [--xname T] [--yname T]\n"
    "                   [--grid] [--bw] [--skip-bad]\n"
    "      draws an item file (or a .csv table, read as from-csv reads it); 800x600 and\n"
    "      the items' extent widened by 5 % unless given\n"
    "  kro chart dump ITEMS [--skip-bad]      every item as text\n"
    "  kro chart info ITEMS [--skip-bad]      items per kind and the extent\n"
    "  kro chart from-csv DATA.csv|- -o ITEMS [--x COL] [--y COL,...] [--sep ,|;|tab]\n"
    "                   [--mark N] [--no-lines]\n"
    "      one line strip per y column (default: the numeric columns other than x;\n"
    "      x defaults to the row number), class k and colour k of the palette\n"
    "      blue, orange, green, red, purple, brown, pink, grey for the k-th column;\n"
    "      empty or non-numeric cells break a strip\n"
    "      exit 1 for bad data (nothing is written), 2 for bad arguments\n";

// Returns the whole input as bytes; "-" reads standard input to its end, and a file is read in
// binary mode.
std::string ReadAll(const std::string& path) {
    if (path == "-") {
        std::ostringstream ss;
        ss << std::cin.rdbuf();
        return ss.str();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Standard input is always taken as CSV; otherwise the extension decides, in any letter case.
bool IsCsv(const std::string& path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    return path == "-" || kro::platform::AsciiLowerCase(ext) == ".csv";
}

// Options of the form --name VALUE and flags; the rest are positional.
struct Parsed {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> flags;
    const std::string* Get(const std::string& name) const {
        for (const auto& [n, v] : options)
            if (n == name) return &v;
        return nullptr;
    }
    bool Has(const std::string& flag) const {
        return std::find(flags.begin(), flags.end(), flag) != flags.end();
    }
};

// Parsing starts at from, and 1 skips the subcommand. A valued option needs a following argument
// and may appear only once, while flags may repeat. A lone "-" is positional, so standard input
// can be named.
Parsed Parse(const Args& args, std::size_t from, const std::vector<std::string>& valued,
             const std::vector<std::string>& flags, const std::string& cmd) {
    Parsed p;
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (std::find(valued.begin(), valued.end(), a) != valued.end()) {
            if (i + 1 >= args.size()) throw UsageError(cmd + ": " + a + " needs a value");
            if (p.Get(a) != nullptr) throw UsageError(cmd + ": " + a + " given twice");
            p.options.emplace_back(a, args[++i]);
        } else if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
            p.flags.push_back(a);
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError(cmd + ": unknown option " + a);
        } else {
            p.positional.push_back(a);
        }
    }
    return p;
}

// Keeps empty parts: "a,,b" gives "a", "", "b", and "" gives one empty part.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

kro_tool::CsvChartOptions CsvOptions(const Parsed& p, const std::string& cmd) {
    kro_tool::CsvChartOptions o;
    if (const std::string* s = p.Get("--sep")) {
        // Accepts ",", ";", the word "tab" or an actual tab character.
        if (*s == "," || *s == ";")
            o.sep = (*s)[0];
        else if (*s == "tab" || *s == "\t")
            o.sep = '\t';
        else
            throw UsageError(cmd + ": --sep takes , ; or tab");
    }
    if (const std::string* s = p.Get("--x")) o.x = *s;
    if (const std::string* s = p.Get("--y")) o.y = Split(*s, ',');
    if (const std::string* s = p.Get("--mark")) {
        const long long m = kro_tool::parseInteger(*s, "--mark");
        if (m < 0 || m > 255) throw UsageError(cmd + ": --mark takes 0..255");
        o.mark = static_cast<int>(m);
    }
    o.lines = !p.Has("--no-lines");
    // Turning lines off is refused unless --mark is given; the check reads a negative mark as none
    // given.
    if (!o.lines && o.mark < 0) throw UsageError(cmd + ": --no-lines needs --mark");
    return o;
}

// Reads ITEMS (an item file, or a CSV table) into list.
void LoadItems(const std::string& path, bool skipBad, const kro_tool::CsvChartOptions& csv,
               const std::string& cmd, DU::TItemList& list) {
    // A CSV input is converted in memory and has no skip report, so --skip-bad affects only item
    // files.
    if (IsCsv(path)) {
        kro_tool::CsvToItems(ReadAll(path), csv, path, list);
        return;
    }
    DU::TItemFileReport rep;
    if (!DU::ReadItemFile(path, list, rep)) throw DataError(cmd + ": cannot read " + path);
    // Without --skip-bad, any skipped record or trailing partial record fails the run, naming the
    // first skipped record and its reason.
    if (skipBad) return;
    if (rep.Skipped > 0)
        throw DataError(cmd + ": " + path + ": record " + std::to_string(rep.FirstSkipped) + ": " +
                        rep.FirstReason + " (--skip-bad reads the rest)");
    if (rep.PartialTailBytes > 0)
        throw DataError(cmd + ": " + path + ": partial last record of " +
                        std::to_string(rep.PartialTailBytes) +
                        " bytes (--skip-bad reads the rest)");
}

// Writes a file that a library call makes into out through a temporary
// file: the call writes a scratch file beside out, which then goes through
// TempOutput's checks and rename.
template <typename Make>
void WriteVia(const std::string& out, const std::string& cmd, Make make) {
    // The extension is repeated after the random part, and mkstemps leaves that many trailing
    // characters alone. "plot.png" gives "plot.png.kro-XXXXXX.png" with suffix 4, so the scratch
    // name ends in out's extension.
    std::string scratch = out + ".kro-XXXXXX" + std::filesystem::path(out).extension().string();
    const int suffix = static_cast<int>(std::filesystem::path(out).extension().string().size());
    const int fd = ::mkstemps(scratch.data(), suffix);
    if (fd < 0) throw DataError(cmd + ": cannot create a file beside " + out);
    ::close(fd);
    // Deletes the scratch file on every way out, including when make, the read-back or TempOutput
    // throws.
    struct Remove {
        std::string path;
        ~Remove() { std::remove(path.c_str()); }
    } cleanup{scratch};
    make(scratch);
    // The bytes the library wrote are copied through TempOutput, which checks that the target may
    // be written and renames over out only in Commit.
    const std::string bytes = ReadAll(scratch);
    kro_tool::TempOutput output(out, cmd);
    output.Write(bytes);
    output.Commit();
}

int RunRender(const Args& args) {
    const std::string cmd = "chart render";
    // The CSV options are accepted here too, for an ITEMS input that is a .csv table.
    const Parsed p = Parse(args, 1,
                           {"-o", "--size", "--range", "--log", "--margin", "--title", "--xname",
                            "--yname", "--x", "--y", "--sep", "--mark"},
                           {"--grid", "--bw", "--skip-bad", "--no-lines"}, cmd);
    if (p.positional.size() != 1) throw UsageError(cmd + ": one ITEMS file expected");
    const std::string* out = p.Get("-o");
    if (out == nullptr) throw UsageError(cmd + ": -o OUT is missing");
    // The extension is compared case-insensitively; WriteVia also keeps it as the scratch file's
    // suffix.
    const std::string ext =
        kro::platform::AsciiLowerCase(std::filesystem::path(*out).extension().string());
    if (ext != ".png" && ext != ".bmp" && ext != ".svg" && ext != ".pdf")
        throw UsageError(cmd + ": OUT must end in .png, .bmp, .svg or .pdf");
    long long w = 800, h = 600;
    if (const std::string* s = p.Get("--size")) {
        // Splits at the first 'x': "1024x768" gives 1024 by 768.
        const auto x = s->find('x');
        if (x == std::string::npos) throw UsageError(cmd + ": --size takes WxH");
        w = kro_tool::parseInteger(s->substr(0, x), "--size width");
        h = kro_tool::parseInteger(s->substr(x + 1), "--size height");
        if (w < 1 || h < 1 || w > 16384 || h > 16384)
            throw UsageError(cmd + ": --size takes 1..16384 pixels per side");
    }
    bool logX = false, logY = false;
    if (const std::string* s = p.Get("--log")) {
        // Only "x", "y" and "xy" pass; each axis is then set by whether its letter is present.
        if (*s != "x" && *s != "y" && *s != "xy")
            throw UsageError(cmd + ": --log takes x, y or xy");
        logX = s->find('x') != std::string::npos;
        logY = s->find('y') != std::string::npos;
    }
    double margin = 5;
    if (const std::string* s = p.Get("--margin")) {
        margin = kro_tool::parseDouble(*s, "--margin");
        // The negated test refuses NaN as well as values outside 0..1000.
        if (!(margin >= 0 && margin <= 1000)) throw UsageError(cmd + ": --margin takes 0..1000");
    }
    std::vector<double> range;
    if (const std::string* s = p.Get("--range")) {
        for (const std::string& part : Split(*s, ','))
            range.push_back(kro_tool::parseDouble(part, "--range"));
        // Needs exactly four finite values, with the two ends of each axis distinct; either end
        // may be the smaller.
        if (range.size() != 4 || range[0] == range[1] || range[2] == range[3] ||
            !std::all_of(range.begin(), range.end(), [](double v) { return std::isfinite(v); }))
            throw UsageError(cmd + ": --range takes X1,X2,Y1,Y2 with X1 != X2 and Y1 != Y2");
    }
    const kro_tool::CsvChartOptions csv = CsvOptions(p, cmd);

    DU::TDUreza chart;
    chart.SetAutoRedraw(false);
    chart.SetBounds(0, 0, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
    DU::TItemList items;
    LoadItems(p.positional[0], p.Has("--skip-bad"), csv, cmd, items);
    // The items go into the chart first, because the logarithmic check below asks the chart for
    // their extent.
    chart.List().Swap(items);

    if (logX || logY) {
        const double big = 1.7e308;
        double x0, y0, x1, y1;
        // Takes the extent over the whole plane; x0 and y0 are the smallest coordinates the items
        // reach.
        chart.FindMinMax(-big, -big, big, big, x0, y0, x1, y1);
        // When both axes fail, the message names x.
        if ((logX && x0 <= 0) || (logY && y0 <= 0))
            throw DataError(cmd + ": " + p.positional[0] + ": a logarithmic " +
                            (logX && x0 <= 0 ? "x" : "y") + " axis over values <= 0");
        if (!range.empty() && ((logX && std::min(range[0], range[1]) <= 0) ||
                               (logY && std::min(range[2], range[3]) <= 0)))
            throw UsageError(cmd + ": a logarithmic axis needs a range above 0");
        chart.SetRcXLog(logX);
        chart.SetRcYLog(logY);
    }
    if (const std::string* s = p.Get("--title")) chart.SetCaption(*s);
    if (const std::string* s = p.Get("--xname")) chart.SetXUnits(*s);
    if (const std::string* s = p.Get("--yname")) chart.SetYUnits(*s);
    if (p.Has("--grid")) chart.SetGridStyle(DU::gsDotLines);
    if (!range.empty())
        chart.SetRange(range[0], range[2], range[1], range[3]);
    else
        chart.AutoRange(margin);
    WriteVia(*out, cmd, [&](const std::string& f) { chart.CopyToFile(f, p.Has("--bw")); });
    return 0;
}

int RunDump(const Args& args, bool info) {
    const std::string cmd = info ? "chart info" : "chart dump";
    const Parsed p =
        Parse(args, 1, {"--x", "--y", "--sep", "--mark"}, {"--skip-bad", "--no-lines"}, cmd);
    if (p.positional.size() != 1) throw UsageError(cmd + ": one ITEMS file expected");
    DU::TItemList items;
    LoadItems(p.positional[0], p.Has("--skip-bad"), CsvOptions(p, cmd), cmd, items);
    if (!info) {
        if (!DU::WriteItemDump(items, stdout)) throw DataError(cmd + ": cannot write the dump");
        return 0;
    }
    std::cout << "items: " << items.Size() << "\n";
    // Kinds are counted from 1 up to kItemTypeCount - 1, so kind 0 is not listed, and kinds with
    // no items are left out.
    for (int k = 1; k < DU::kItemTypeCount; ++k)
        if (items.Count(k) > 0) std::cout << DU::ItemKindName(k) << ": " << items.Count(k) << "\n";
    const double big = 1.7e308;
    double x0, y0, x1, y1;
    DU::FindMinMax(items, -big, -big, big, big, x0, y0, x1, y1);
    // A minimum above the maximum is read as no extent.
    if (x0 > x1) {
        std::cout << "extent: none\n";
    } else {
        std::cout << "x: " << kro_tool::shortest(x0) << " .. " << kro_tool::shortest(x1) << "\n"
                  << "y: " << kro_tool::shortest(y0) << " .. " << kro_tool::shortest(y1) << "\n";
    }
    return 0;
}

int RunFromCsv(const Args& args) {
    const std::string cmd = "chart from-csv";
    const Parsed p = Parse(args, 1, {"-o", "--x", "--y", "--sep", "--mark"}, {"--no-lines"}, cmd);
    if (p.positional.size() != 1) throw UsageError(cmd + ": one DATA.csv (or -) expected");
    const std::string* out = p.Get("-o");
    if (out == nullptr) throw UsageError(cmd + ": -o ITEMS is missing");
    const kro_tool::CsvChartOptions opt = CsvOptions(p, cmd);
    const std::string& in = p.positional[0];
    DU::TItemList items;
    // Bad CSV throws here, before TempOutput creates any temporary file, so an existing output
    // stays as it was.
    kro_tool::CsvToItems(ReadAll(in), opt, in == "-" ? "standard input" : in, items);
    kro_tool::TempOutput output(*out, cmd);
    std::vector<std::uint8_t> buf;
    // Records are gathered in a buffer and written out each time its size reaches the capacity,
    // which is at least 4096 records.
    buf.reserve(4096 * DU::kItemRecordSize);
    items.ForEach([&](const DU::TDrawCan& item) {
        const std::size_t at = buf.size();
        buf.resize(at + DU::kItemRecordSize);
        // Each item serialises into its own fixed slot of kItemRecordSize bytes at the end of the
        // buffer.
        item.ToRecord(
            std::span<std::uint8_t, DU::kItemRecordSize>(buf.data() + at, DU::kItemRecordSize));
        if (buf.size() == buf.capacity()) {
            output.Write(buf.data(), buf.size());
            buf.clear();
        }
    });
    // Writes whatever is left, possibly nothing, since Write passes over zero bytes.
    output.Write(buf.data(), buf.size());
    output.Commit();
    return 0;
}

// The full argument list is passed on, subcommand first, so each Parse starts at index 1.
int RunChart(const Args& args) {
    if (args.empty()) throw UsageError("chart: render, dump, info or from-csv expected");
    if (args[0] == "render") return RunRender(args);
    if (args[0] == "dump") return RunDump(args, false);
    if (args[0] == "info") return RunDump(args, true);
    if (args[0] == "from-csv") return RunFromCsv(args);
    throw UsageError("chart: unknown subcommand " + args[0]);
}

// Registers chart with its usage text and its dispatcher.
const kro_tool::Registrar reg{{"chart", kUsage, RunChart}};

}  // namespace
