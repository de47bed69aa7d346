// kro mol search: the records of a structure file that hold a query
// structure, with the query atom to molecule atom mapping on request.
#include <iostream>
#include <sstream>

#include "Command.h"
#include "MolStream.h"
#include "kro/chemistry/CStruct.h"

namespace kro_tool {
namespace {

using kro::CStruct::TCTab;

// Options of mol search: files gets the positional arguments, QUERY first and FILE second, and
// maxSteps bounds each substructure search.
struct SearchOptions {
    std::vector<std::string> files;
    std::string from;
    // bonds is passed to SearchSubStrucLimited. rings makes both query and molecule carry ring and
    // chain attributes. map adds the atom mapping column.
    bool bonds = false, rings = false, map = false;
    int jobs = 0;
    std::int64_t maxSteps = kro::CStruct::DefaultSubStrucSteps;
};

// Walks the arguments once; value() consumes the next argument as the option's value, so "--from
// sdf" moves i past "sdf". A lone "-" is kept as a file name, not treated as an option.
SearchOptions parseSearch(const Args& args) {
    SearchOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--bonds") {
            o.bonds = true;
        } else if (a == "--rings") {
            o.rings = true;
        } else if (a == "--map") {
            o.map = true;
        } else if (a == "--from") {
            o.from = value();
        } else if (a == "--jobs") {
            const long long n = parseInteger(value(), "--jobs");
            // 0 is allowed here and is replaced by DefaultJobs() at the end.
            if (n < 0 || n > 1024) throw UsageError("--jobs must lie in 0..1024 (0: every core)");
            o.jobs = static_cast<int>(n);
        } else if (a == "--max-steps") {
            const long long n = parseInteger(value(), "--max-steps");
            if (n < 1) throw UsageError("--max-steps must be at least 1");
            o.maxSteps = n;
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            throw UsageError("unknown argument '" + a + "'");
        } else {
            o.files.push_back(a);
        }
    }
    // Exactly two names are needed; more or fewer is a usage error.
    if (o.files.size() != 2) throw UsageError("mol search needs QUERY and FILE");
    if (o.jobs == 0) o.jobs = DefaultJobs();
    return o;
}

// The query: the first record of its file, in the format its name tells
// (a molfile when it tells none). Any fault is a usage error.
TCTab readQuery(const std::string& path) {
    MolFormat format = MolFormat::Mol;
    if (!MolFormatOfFile(path, format)) format = MolFormat::Mol;
    if (format == MolFormat::MolConnX) throw UsageError("QUERY: molconnx files are only written");
    MolInput in;
    try {
        OpenMolInput(in, path);
    } catch (const std::exception& e) {
        throw UsageError(std::string("QUERY ") + e.what());
    }
    // Only the first record is read; any further records of the query file are ignored.
    MolRecordReader reader(*in.stream, format);
    MolRecord record;
    if (!reader.Next(record)) throw UsageError("QUERY " + in.name + ": no structure in it");
    TCTab query;
    MolResult report;
    if (!ReadOrReport(record, format, in.name, query, report)) {
        // Turns the report into a usage message by dropping the five-character prefix named beside
        // it and the trailing "; skipped\n", so the text reads as "QUERY file: reason".
        std::string why = report.err.substr(5);  // without "kro: "
        why.resize(why.size() - std::string("; skipped\n").size());
        throw UsageError("QUERY " + why);
    }
    // An atomless query is refused here rather than searched for.
    if (query.GetNAtoms() == 0) throw UsageError("QUERY " + in.name + ": no atoms");
    return query;
}

// Inverts the marks: marks[m] is the query atom that molecule atom m matched, or 0 for none.
// Example: marks[3]=1, marks[7]=2 and queryAtoms 2 give "1:3 2:7". A query atom that no molecule
// atom carries prints as "s:0".
std::string mapping(const kro::CStruct::TSubStrucMarks& marks, std::int32_t queryAtoms) {
    std::vector<std::int32_t> image(static_cast<std::size_t>(queryAtoms) + 1, 0);
    for (std::int32_t m = 1; m <= kro::CStruct::MaxAtoms; ++m)
        if (marks[m] != 0 && marks[m] <= queryAtoms) image[marks[m]] = m;
    std::string text;
    for (std::int32_t s = 1; s <= queryAtoms; ++s) {
        if (s > 1) text += ' ';
        text += std::to_string(s) + ":" + std::to_string(image[static_cast<std::size_t>(s)]);
    }
    return text;
}

MolResult searchRecord(const MolRecord& record, MolFormat format, const std::string& file,
                       const TCTab& query, const SearchOptions& o) {
    MolResult r;
    TCTab t;
    // An unreadable record returns the report that ReadOrReport filled in.
    if (!ReadOrReport(record, format, file, t, r)) return r;
    // With --rings, this gives the molecule the ring and chain bits that the query's masked
    // attributes are compared with.
    if (o.rings) t.CalcAttributes();
    kro::CStruct::TSubStrucMarks marks;
    switch (t.SearchSubStrucLimited(query, marks, o.bonds, o.maxSteps)) {
        case kro::CStruct::ssNotFound:
            break;
        // The step limit ran out: nothing goes to standard output, a message goes to standard
        // error, and bad makes the command exit 1.
        case kro::CStruct::ssStopped:
            r.bad = true;
            r.err = "kro: " + file + ": record " + std::to_string(record.number) + " (line " +
                    std::to_string(record.firstLine) + "): search stopped after " +
                    std::to_string(o.maxSteps) + " steps; no answer\n";
            break;
        case kro::CStruct::ssFound: {
            std::string name = t.GetMolName();
            // Tabs and line breaks in the name would split the one-line, tab-separated record, so
            // they become blanks.
            for (char& c : name)
                if (c == '\t' || c == '\r' || c == '\n') c = ' ';
            // The output line holds the record number and the name, plus the mapping with --map,
            // all separated by tabs.
            r.out = std::to_string(record.number) + "\t" + name;
            if (o.map) r.out += "\t" + mapping(marks, query.GetNAtoms());
            r.out += "\n";
            r.written = true;
            break;
        }
    }
    return r;
}

}  // namespace

int MolSearch(const Args& args) {
    const SearchOptions o = parseSearch(args);
    // The query is read and checked before FILE is opened, so a bad query fails as a usage error
    // first.
    TCTab query = readQuery(o.files[0]);
    if (o.rings) {
        // Ring atoms of the query need ring atoms, its chain atoms chain
        // atoms; the other attribute bits (ring size, branch, terminal) of a
        // fragment say nothing about the molecule around it.
        query.CalcAttributes();
        // Masks each query atom's attributes down to atChain and atRing.
        for (std::int32_t i = 1; i <= query.GetNAtoms(); ++i)
            query.SetAttrib(i, query.GetAttrib(i) & (kro::CStruct::atChain | kro::CStruct::atRing));
    }
    const MolFormat format = MolFormatOf(o.from, o.files[1], "--from");
    if (format == MolFormat::MolConnX) throw UsageError("molconnx files are only written");
    MolInput in;
    OpenMolInput(in, o.files[1]);
    MolRecordReader reader(*in.stream, format);
    bool bad = false;
    // The first callback turns a record into a MolResult, reading query and o through references
    // shared by every call. The second callback writes that result and collects bad.
    ForEachMolRecord(
        reader, o.jobs,
        [&](const MolRecord& r) { return searchRecord(r, format, in.name, query, o); },
        [&](const MolResult& r) {
            std::cout << r.out;
            std::cerr << r.err;
            bad = bad || r.bad;
        });
    std::cout.flush();
    // A read error on FILE is reported after the results that were already written.
    if (in.stream->bad()) throw std::runtime_error(in.name + ": read error");
    // Exit 1 when any record's result was marked bad, such as a stopped search.
    return bad ? 1 : 0;
}

}  // namespace kro_tool
