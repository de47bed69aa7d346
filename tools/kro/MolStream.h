// Structure files as streams of records for kro mol: the formats and their
// extensions, splitting an input into records without holding more than a
// few of them, and running a piece of work over the records on several
// threads with the results in file order.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "kro/chemistry/CStruct.h"

namespace kro_tool {

enum class MolFormat { Mol, Sdf, Ctab, Ctabg, MolConnX };

// "mol", "sdf", "ctab", "ctabg", "molconnx"; UsageError for another name.
MolFormat ParseMolFormat(const std::string& name);
std::string MolFormatName(MolFormat f);
// The format a file name's extension says (.mol .sdf .sd .ctab .ctabg .mcx);
// false when it says none.
bool MolFormatOfFile(const std::string& path, MolFormat& f);

// One record of an input: its text (lines ended by LF), its number in the
// file (1-based) and the file line it starts on.
struct MolRecord {
    std::int64_t number = 0;
    std::int64_t firstLine = 0;
    std::string text;
    bool tooLong = false;  // passed over: longer than the record limit
    // The file line longer than the record limit that ended the input
    // (0: none); it lies in this record, which is passed over.
    std::int64_t cutLine = 0;
};

// Splits an input into records as the library's readers read them in
// sequence: SD records end with a "$$$$" line, a clear-text record is what
// the reader moves past while reading one (it is read here once to find its
// end), a molfile is one record. Lines may end in CR LF, LF or CR. Only
// blank lines (or, for clear text, lines without a keyword before the end)
// make no record, unless one of them was cut for its length (reported).
class MolRecordReader {
public:
    MolRecordReader(std::istream& in, MolFormat format) : in_(in), format_(format) {}
    // The next record; false at the end of the input.
    bool Next(MolRecord& record);

    // A record longer than this is passed over (and reported), so a file
    // without record ends cannot fill the memory; a line longer than this
    // ends the input (reported with its record).
    static constexpr std::size_t kMaxRecordBytes = std::size_t{16} << 20;

private:
    bool readLine(std::string& line);

    std::istream& in_;
    MolFormat format_;
    std::vector<char> buf_ = std::vector<char>(std::size_t{1} << 16);
    std::size_t pos_ = 0, len_ = 0;
    bool pendingCR_ = false;  // the last line ended in CR; skip an LF that follows
    std::int64_t line_ = 0, records_ = 0;
    std::string held_;  // a line the clear-text reader looked at but left to the next record
    bool haveHeld_ = false;
    bool done_ = false;
    std::int64_t cutLine_ = 0;
};

// Reads one record in its format into a table (coordinates as in the file,
// unit cuAngstrom); the table's ReadError says why when false.
bool ReadMolRecord(const MolRecord& record, MolFormat format, kro::CStruct::TCTab& table);

// Runs `work` over every record of `reader` on `jobs` threads and hands each
// result to `emit` in record order, holding a bounded number of records.
// With jobs 1 everything runs on the calling thread.
struct MolResult {
    std::string out;  // text for the output
    std::string err;  // text for standard error
    bool bad = false;
    bool written = false;  // the record gave output
};
void ForEachMolRecord(MolRecordReader& reader, int jobs,
                      const std::function<MolResult(const MolRecord&)>& work,
                      const std::function<void(const MolResult&)>& emit);

// The format of an input: `given` (a --from value) when not empty, sdf for
// standard input ("-"), else the file's extension; UsageError naming
// `option` when none tells.
MolFormat MolFormatOf(const std::string& given, const std::string& path, const char* option);

// An open input: a file or standard input ("-").
struct MolInput {
    std::ifstream file;
    std::istream* stream = nullptr;
    std::string name;  // for messages: the path or "standard input"
};
// Opens a file or standard input; std::runtime_error when it cannot.
void OpenMolInput(MolInput& in, const std::string& path);

// Reads a record into `t`; when it cannot, `result` reports the record's
// number, line and reason on standard error and the record is skipped.
bool ReadOrReport(const MolRecord& record, MolFormat format, const std::string& file,
                  kro::CStruct::TCTab& t, MolResult& result);

// kro mol search (cmd_mol_search.cpp).
int MolSearch(const std::vector<std::string>& args);

// The jobs a --jobs value asks for: 0 or no value means every core.
int DefaultJobs();

}  // namespace kro_tool
