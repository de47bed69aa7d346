// kro mol: a line of formula, weights, rings and hydrogens per record of a
// structure file, and conversion between the structure file formats.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "Command.h"
#include "MolStream.h"
#include "TempOutput.h"
#include "kro/chemistry/CStruct.h"
#include "kro/chemistry/cform.h"

namespace {

using kro::CStruct::TCTab;
using kro_tool::MolFormat;
using kro_tool::MolRecord;
using kro_tool::MolResult;

struct Options {
    // Positional arguments, in order; "-" is kept as a file name for standard input.
    std::vector<std::string> files;
    // Format names from --from and --to, empty when not given, in which case MolFormatOf works
    // from the file name.
    std::string from, to;
    int jobs = 0;
};

Options parseOptions(const kro_tool::Args& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw kro_tool::UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--from") {
            o.from = value();
        } else if (a == "--to") {
            o.to = value();
        } else if (a == "--jobs") {
            const long long n = kro_tool::parseInteger(value(), "--jobs");
            // 0 is accepted and replaced by DefaultJobs below; values above 1024 and negative ones
            // are refused.
            if (n < 0 || n > 1024)
                throw kro_tool::UsageError("--jobs must lie in 0..1024 (0: every core)");
            o.jobs = static_cast<int>(n);
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            throw kro_tool::UsageError("unknown argument '" + a + "'");
        } else {
            o.files.push_back(a);
        }
    }
    if (o.jobs == 0) o.jobs = kro_tool::DefaultJobs();
    return o;
}

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Builds one record's line in r.out without printing, so ForEachMolRecord may run it on worker
// threads while the second callback does all output in order.
MolResult infoLine(const MolRecord& record, MolFormat format, const std::string& file) {
    MolResult r;
    TCTab t;
    // When the record cannot be read, ReadOrReport fills r with the report and written stays
    // false, so no line is produced.
    if (!kro_tool::ReadOrReport(record, format, file, t, r)) return r;
    std::string name = t.GetMolName();
    // Tabs and line breaks in the name become spaces, so every record stays one line of ten
    // columns.
    for (char& c : name)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    kro::cform::TFormulaRec rec;
    std::string formula = "-", nominal = "-", chemical = "-", exact = "-";
    // When no formula can be made, the formula and the three weight columns keep "-".
    if (t.CalcMolecularFormula(rec)) {
        formula = kro::cform::FormulaText(rec);
        nominal = std::to_string(kro::cform::NominalMolWgt(rec));
        chemical = fixed(kro::cform::ChemMolWgt(rec), 3);
        const double e = kro::cform::ExactMolWgt(rec);
        exact = std::isnan(e) ? "unknown" : fixed(e, 5);
    }
    kro::CStruct::RingListType rings;
    // A negative ring count means the ring search gave up, printed as "incomplete".
    const int n = t.FindSSSR(rings);
    // The columns follow the header that info prints.
    r.out = std::to_string(record.number) + "\t" + name + "\t" + formula + "\t" + nominal + "\t" +
            chemical + "\t" + exact + "\t" +
            (n < 0 ? std::string("incomplete") : std::to_string(n)) + "\t" +
            std::to_string(t.CalcMissingH()) + "\t" + std::to_string(t.FragmentsInMolecule()) +
            "\t" + std::to_string(t.NetCharge()) + "\n";
    r.written = true;
    return r;
}

int info(const kro_tool::Args& args) {
    const Options o = parseOptions(args);
    if (o.files.size() != 1)
        throw kro_tool::UsageError("mol info needs one FILE (- for standard input)");
    if (!o.to.empty()) throw kro_tool::UsageError("--to belongs to mol convert");
    const MolFormat format = kro_tool::MolFormatOf(o.from, o.files[0], "--from");
    if (format == MolFormat::MolConnX)
        throw kro_tool::UsageError("molconnx files are only written");
    kro_tool::MolInput in;
    kro_tool::OpenMolInput(in, o.files[0]);
    kro_tool::MolRecordReader reader(*in.stream, format);
    // The header is printed once, before any record.
    std::cout
        << "record\tname\tformula\tnominal\tchemical\texact\trings\thydrogens\tfragments\tcharge\n";
    bool bad = false;
    kro_tool::ForEachMolRecord(
        reader, o.jobs, [&](const MolRecord& r) { return infoLine(r, format, in.name); },
        [&](const MolResult& r) {
            std::cout << r.out;
            std::cerr << r.err;
            bad = bad || r.bad;
        });
    std::cout.flush();
    // bad() tells a read error apart from a normal end of input; it is raised as an exception
    // instead of exit 1.
    if (in.stream->bad()) throw std::runtime_error(in.name + ": read error");
    return bad ? 1 : 0;
}

MolResult converted(const MolRecord& record, MolFormat from, MolFormat to,
                    const std::string& file) {
    MolResult r;
    TCTab t;
    if (!kro_tool::ReadOrReport(record, from, file, t, r)) return r;
    // The sink appends the written lines to r.out, so conversion happens in memory per record.
    kro::platform::TStringLineSink out(r.out);
    switch (to) {
        case MolFormat::Mol:
            t.WriteToMDLMolFile(out, "", "kro", 0, "");
            break;
        case MolFormat::Sdf:
            t.WriteToMDLSDFile(out, nullptr, "", "kro", 0, "");
            break;
        case MolFormat::Ctab:
            t.WriteToClearTextFile(out);
            break;
        case MolFormat::MolConnX:
            t.WriteToMolConnXFile(static_cast<std::int32_t>(record.number), out);
            break;
        // convert refuses ctabg as a target before any record is read, so this case writes
        // nothing.
        case MolFormat::Ctabg:
            break;
    }
    r.written = true;
    return r;
}

int convert(const kro_tool::Args& args) {
    const Options o = parseOptions(args);
    if (o.files.size() != 2) throw kro_tool::UsageError("mol convert needs IN and OUT");
    const std::string& inPath = o.files[0];
    const std::string& outPath = o.files[1];
    const MolFormat from = kro_tool::MolFormatOf(o.from, inPath, "--from");
    const MolFormat to = kro_tool::MolFormatOf(o.to, outPath, "--to");
    if (from == MolFormat::MolConnX) throw kro_tool::UsageError("molconnx files are only written");
    if (to == MolFormat::Ctabg) throw kro_tool::UsageError("ctabg files are only read");
    // OUT cannot be standard output; it goes through TempOutput.
    if (outPath == "-") throw kro_tool::UsageError("OUT must be a file");
    kro_tool::MolInput in;
    kro_tool::OpenMolInput(in, inPath);
    kro_tool::MolRecordReader reader(*in.stream, from);
    // Records go into TempOutput and become OUT only at Commit below; the help text promises that
    // OUT appears only when the run ends.
    kro_tool::TempOutput out(outPath, "mol convert");
    bool bad = false;
    int written = 0;
    kro_tool::ForEachMolRecord(
        reader, o.jobs, [&](const MolRecord& r) { return converted(r, from, to, in.name); },
        [&](const MolResult& r) {
            std::cerr << r.err;
            bad = bad || r.bad;
            if (!r.written) return;
            // Counts the records actually written; a second one for a molfile target throws, so
            // Commit is never reached.
            if (to == MolFormat::Mol && ++written > 1)
                throw std::runtime_error(outPath + ": a molfile holds one record, but " + in.name +
                                         " has more (convert to sdf)");
            out.Write(r.out);
        });
    // The read error is raised before Commit, so a broken input stops the run before OUT is
    // committed.
    if (in.stream->bad()) throw std::runtime_error(in.name + ": read error");
    out.Commit();
    // Bad records only change the exit status; the good ones are still committed to OUT.
    return bad ? 1 : 0;
}

int run(const kro_tool::Args& args) {
    if (args.empty()) throw kro_tool::UsageError("mol needs info, convert or search");
    const kro_tool::Args rest(args.begin() + 1, args.end());
    if (args[0] == "info") return info(rest);
    if (args[0] == "convert") return convert(rest);
    // Record search is handled by MolSearch, which gets the arguments after "search".
    if (args[0] == "search") return kro_tool::MolSearch(rest);
    throw kro_tool::UsageError("unknown mol command '" + args[0] + "' (info, convert, search)");
}

const kro_tool::Registrar reg(
    {"mol",
     "  kro mol info FILE [--from FMT] [--jobs N]\n"
     "      one tab-separated line per record of a structure file: record number,\n"
     "      name, formula, nominal, chemical (3 decimals) and exact mass (5\n"
     "      decimals, \"unknown\" for an isotope of unknown mass), smallest set of\n"
     "      smallest rings (\"incomplete\" when the ring search gave up), hydrogens,\n"
     "      unconnected fragments and net charge; \"-\" where the formula cannot be\n"
     "      made. FILE - reads standard input (as sdf unless --from says).\n"
     "  kro mol convert IN OUT [--from FMT] [--to FMT] [--jobs N]\n"
     "      writes the records of IN into OUT in another format, coordinates as\n"
     "      in IN. OUT appears only when the run ends. A molfile holds one record.\n"
     "  kro mol search QUERY FILE [--bonds] [--rings] [--map] [--from FMT]\n"
     "                 [--jobs N] [--max-steps N]\n"
     "      prints RECORD<TAB>NAME for every record of FILE that holds the\n"
     "      structure of QUERY (its first record; a molfile unless its extension\n"
     "      says otherwise): every query atom on its own atom of the same element\n"
     "      with every query bond. --bonds compares bond types as written\n"
     "      (Kekule forms differ), --rings puts ring atoms of the query on ring\n"
     "      atoms only and chain atoms on chain atoms, --map adds a column\n"
     "      \"1:5 2:6 ...\" (query atom:molecule atom). A search that passes N\n"
     "      candidate atoms (default 1000000) is reported like a bad record.\n"
     "      Exit 0 after a complete run, hits or not; 2 for a bad QUERY.\n"
     "      Formats: mol, sdf, ctab (clear text), ctabg (read only), molconnx\n"
     "      (written only); by the extensions .mol .sdf .sd .ctab .ctabg .mcx.\n"
     "      All three read files of any size record by record, on N threads (default:\n"
     "      every core) with the output of one thread. A record that cannot be\n"
     "      read is reported on stderr with its number, line and reason and\n"
     "      skipped; the run goes on and exits 1 at its end.\n",
     run});

}  // namespace
