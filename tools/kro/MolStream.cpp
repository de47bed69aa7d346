/*
 * Splits a molecule input stream into records and processes them, optionally on worker threads.
 * MolRecordReader reads bounded lines through its own buffer and groups them by format: SD files
 * end a record at record-end lines, Mol takes the whole input, and clear-text tables let the
 * library's reader parse through a CapturingSource that collects the lines it consumes.
 * ReadMolRecord parses a record's text again into a TCTab, and ReadOrReport turns a failure into
 * one error line. ForEachMolRecord reads batches on the calling thread, hands them to workers and
 * emits the results in input order.
 */
#include "MolStream.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include "Command.h"
#include "kro/runtime/CaseFold.h"
#include "kro/runtime/LineSource.h"

namespace kro_tool {

// Names match exactly and are case-sensitive, unlike file extensions in MolFormatOfFile, whose
// case is folded.
MolFormat ParseMolFormat(const std::string& name) {
    if (name == "mol") return MolFormat::Mol;
    if (name == "sdf") return MolFormat::Sdf;
    if (name == "ctab") return MolFormat::Ctab;
    if (name == "ctabg") return MolFormat::Ctabg;
    if (name == "molconnx") return MolFormat::MolConnX;
    throw UsageError("unknown format '" + name + "' (mol, sdf, ctab, ctabg, molconnx)");
}

std::string MolFormatName(MolFormat f) {
    switch (f) {
        case MolFormat::Mol:
            return "mol";
        case MolFormat::Sdf:
            return "sdf";
        case MolFormat::Ctab:
            return "ctab";
        case MolFormat::Ctabg:
            return "ctabg";
        case MolFormat::MolConnX:
            return "molconnx";
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

// Takes the text after the last dot, but only when that dot is in the last '/'-separated
// component, so "dir.v2/file" has no extension. Example: "A/B.SD" gives Sdf.
bool MolFormatOfFile(const std::string& path, MolFormat& f) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    const std::string ext = kro::platform::AsciiLowerCase(path.substr(dot + 1));
    if (ext == "mol")
        f = MolFormat::Mol;
    else if (ext == "sdf" || ext == "sd")
        f = MolFormat::Sdf;
    else if (ext == "ctab")
        f = MolFormat::Ctab;
    else if (ext == "ctabg")
        f = MolFormat::Ctabg;
    else if (ext == "mcx")
        f = MolFormat::MolConnX;
    else
        return false;
    return true;
}

// Returns one line without its end; LF, CR and CRLF each end a line. It returns false only when
// the input is over and nothing was read. line_ counts the lines completed so far.
bool MolRecordReader::readLine(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (pos_ == len_) {
            in_.read(buf_.data(), static_cast<std::streamsize>(buf_.size()));
            len_ = static_cast<std::size_t>(in_.gcount());
            pos_ = 0;
            if (len_ == 0) {
                if (any) ++line_;  // a last line without a line end
                return any;
            }
        }
        // A CR at the end of one buffer fill leaves pendingCR_ set, so an LF at the start of the
        // next fill is skipped as part of the same line end.
        if (pendingCR_) {
            pendingCR_ = false;
            if (buf_[pos_] == '\n') ++pos_;
            continue;
        }
        const char* begin = buf_.data() + pos_;
        const char* end = buf_.data() + len_;
        const char* p = begin;
        while (p != end && *p != '\n' && *p != '\r') ++p;
        // A line longer than a record may be is cut, and the input ends
        // there: where the next record starts can no longer be told.
        const std::size_t room = kMaxRecordBytes - std::min(line.size(), kMaxRecordBytes);
        const auto n = static_cast<std::size_t>(p - begin);
        line.append(begin, std::min(n, room));
        if (n > room && cutLine_ == 0) cutLine_ = line_ + 1;
        any = true;
        // pos_ moves past the whole scanned piece, including the bytes dropped beyond room, so a
        // cut line is still consumed up to its end.
        pos_ += static_cast<std::size_t>(p - begin);
        if (p != end) {
            pendingCR_ = *p == '\r';
            ++pos_;
            ++line_;
            return true;
        }
    }
}

namespace {

// The input as the readers see it, for finding where a clear-text record
// ends: the library's own reader runs over it, and the lines it moves past
// make the record. A line it only looked at belongs to the next record.
class CapturingSource final : public kro::platform::TLineSource {
public:
    // Refers to the reader's held_ line and haveHeld_ flag, so a line the parser only peeked at
    // stays held after this source is gone and begins the next record.
    CapturingSource(const std::function<bool(std::string&)>& read, std::string& held,
                    bool& haveHeld, std::string_view word,
                    const std::function<void(const std::string&)>& take)
        : read_(read), held_(held), haveHeld_(haveHeld), word_(word), take_(take) {}
    // Reads ahead at most one line; repeated peeks return the same held line.
    bool Peek(std::string_view& line) override {
        if (!haveHeld_) haveHeld_ = read_(held_);
        line = haveHeld_ ? std::string_view(held_) : std::string_view();
        return haveHeld_;
    }
    void Next() override {
        std::string_view line;
        if (!Peek(line)) return;
        // Once any taken line holds the keyword, the flag stays set.
        keyword_ =
            keyword_ || kro::CStruct::ClearTextKeywordEnd(line, 0, word_) != std::string_view::npos;
        take_(held_);
        haveHeld_ = false;
        ++linesRead_;
    }
    // A line moved past held the keyword: the lines make a record.
    bool SawKeyword() const { return keyword_; }

private:
    const std::function<bool(std::string&)>& read_;
    std::string& held_;
    bool& haveHeld_;
    std::string_view word_;
    const std::function<void(const std::string&)>& take_;
    bool keyword_ = false;
};

}  // namespace

// Resets the record, then fills it according to the format; false means no further record.
// record.number counts only the records returned.
bool MolRecordReader::Next(MolRecord& record) {
    record = MolRecord{};
    if (done_) return false;
    std::string line;
    bool blank = true;
    // When the text would grow past kMaxRecordBytes, the record is marked tooLong and its text
    // dropped, but lines are still read so the record end is found. `blank` stays true only while
    // every line is spaces and tabs.
    auto add = [&](const std::string& l) {
        if (record.text.size() + l.size() + 1 > kMaxRecordBytes) {
            record.tooLong = true;
            record.text.clear();
        }
        if (!record.tooLong) {
            record.text += l;
            record.text += '\n';
        }
        blank = blank && l.find_first_not_of(" \t") == std::string::npos;
    };
    // The last file line of the record: every line read so far, but for
    // clear text, where this splitter looks one line ahead.
    std::int64_t lastLine = std::numeric_limits<std::int64_t>::max();
    switch (format_) {
        case MolFormat::Sdf:
            for (;;) {
                if (!readLine(line)) {
                    done_ = true;
                    break;
                }
                // line_ has just been incremented for this line, so firstLine is its 1-based
                // number.
                if (record.firstLine == 0) record.firstLine = line_;
                add(line);
                if (kro::CStruct::IsSDRecordEnd(line)) break;
            }
            // Trailing blank lines make no record (unless one was cut).
            if (blank && done_ && cutLine_ == 0) return false;
            break;
        case MolFormat::Ctab:
        case MolFormat::Ctabg:
        case MolFormat::MolConnX: {
            // Where a clear-text record ends depends on its counts and on
            // free-format atom fields: only the reader knows, so it reads
            // the record here once (the worker reads the lines again).
            // Lines it moved past without finding a keyword make no record.
            const bool compact = format_ == MolFormat::Ctabg;
            // Named std::function objects are needed because CapturingSource keeps references to
            // them and so must not bind temporaries.
            const std::function<bool(std::string&)> read = [this](std::string& l) {
                return readLine(l);
            };
            const std::function<void(const std::string&)> take = [&](const std::string& l) {
                add(l);
            };
            // A line held from the previous record's look-ahead is already counted in line_, so it
            // is subtracted to make it this record's first line. Example: line_ 40 with a held
            // line gives before 39 and firstLine 40.
            const std::int64_t before = line_ - (haveHeld_ ? 1 : 0);
            CapturingSource source(read, held_, haveHeld_, compact ? "CTABG" : "CONTAB", take);
            // The table is parsed only to find where the record ends; its content is thrown away.
            kro::CStruct::TCTab scratch;
            if (compact)
                scratch.ReadFromClearTextFileCTABG(source);
            else
                scratch.ReadFromClearTextFile(source);
            // When the parser left no line held, one more peek tells whether any input remains.
            if (!haveHeld_) {
                std::string_view rest;
                if (!source.Peek(rest)) done_ = true;
            }
            // The line this splitter looked ahead at, to tell the end of the
            // input, belongs to the next record, also if it was cut.
            lastLine = before + source.LinesRead();
            record.firstLine = before + 1;
            if (!source.SawKeyword()) {
                done_ = true;  // the reader found no keyword before the end
                // Lines without a keyword give no record, unless a cut line falls among them; then
                // the cut is still reported as a record.
                if (cutLine_ == 0 || cutLine_ > lastLine) return false;
            }
            break;
        }
        case MolFormat::Mol:
            // One record: the whole input.
            while (readLine(line)) {
                if (record.firstLine == 0) record.firstLine = line_;
                add(line);
            }
            done_ = true;
            // An input of only blank lines gives no record, unless a line was cut.
            if (blank && cutLine_ == 0) return false;
            break;
    }
    // A cut line within this record makes it tooLong with its cutLine and stops all further
    // reading. A cut only in the look-ahead line, past lastLine, is left for the next call. For SD
    // and Mol, lastLine has no limit.
    if (cutLine_ != 0 && cutLine_ <= lastLine) {
        record.tooLong = true;
        record.text.clear();
        record.cutLine = cutLine_;
        done_ = true;
    }
    record.number = ++records_;
    return true;
}

// Parses the record's own text again through a string line source. MolConnX has no reader here, so
// it always returns false.
bool ReadMolRecord(const MolRecord& record, MolFormat format, kro::CStruct::TCTab& table) {
    kro::platform::TStringLineSource in(record.text);
    table.SetKeepFileCoords(true);
    bool ok = false;
    switch (format) {
        case MolFormat::Mol:
            ok = table.ReadFromMDLMolFile(in);
            break;
        case MolFormat::Sdf:
            ok = table.ReadFromMDLSDFile(in, nullptr);
            break;
        case MolFormat::Ctab:
            ok = table.ReadFromClearTextFile(in);
            break;
        case MolFormat::Ctabg:
            ok = table.ReadFromClearTextFileCTABG(in);
            break;
        case MolFormat::MolConnX:
            break;
    }
    // Clear text carries no unit: its coordinates are taken as they stand.
    if (ok) table.SetCoordUnit(kro::CStruct::cuAngstrom);
    return ok;
}

MolFormat MolFormatOf(const std::string& given, const std::string& path, const char* option) {
    if (!given.empty()) return ParseMolFormat(given);
    MolFormat f;
    // Standard input defaults to SDF when no format is given.
    if (path == "-") return MolFormat::Sdf;
    if (!MolFormatOfFile(path, f))
        throw UsageError("cannot tell the format of '" + path + "' from its name; give " + option +
                         " (mol, sdf, ctab, ctabg, molconnx)");
    return f;
}

void OpenMolInput(MolInput& in, const std::string& path) {
    in.name = path;
    if (path == "-") {
        in.stream = &std::cin;
        in.name = "standard input";
        return;
    }
    std::error_code ec;
    // The error_code overload keeps is_directory from throwing, and a directory is refused with
    // the EISDIR text before any open is tried.
    if (std::filesystem::is_directory(path, ec))
        throw std::runtime_error(path + ": cannot open (" + std::strerror(EISDIR) + ")");
    in.file.open(path, std::ios::binary);
    if (!in.file) throw std::runtime_error(path + ": cannot open (" + std::strerror(errno) + ")");
    in.stream = &in.file;
}

bool ReadOrReport(const MolRecord& record, MolFormat format, const std::string& file,
                  kro::CStruct::TCTab& t, MolResult& result) {
    std::string reason;
    std::int64_t line = record.firstLine;
    std::string outcome = "skipped";
    if (record.cutLine != 0) {
        line = record.cutLine;
        reason = "a line longer than 16 MiB";
        outcome = "the rest of the input is not read";
    } else if (record.tooLong) {
        reason = "longer than 16 MiB";
    } else if (!ReadMolRecord(record, format, t)) {
        reason = t.ReadError().Reason;
        line += std::max<std::int64_t>(t.ReadError().Line, 1) - 1;
    } else {
        return true;
    }
    result.bad = true;
    result.err = "kro: " + file + ": record " + std::to_string(record.number) + " (line " +
                 std::to_string(line) + "): " + reason + "; " + outcome + "\n";
    return false;
}

int DefaultJobs() {
    const unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when unknown, and then one job is used.
    return n == 0 ? 1 : static_cast<int>(n);
}

namespace {

// Records travel in batches so the threads meet once per batch, not per record.
constexpr std::size_t kBatchRecords = 256;

struct Batch {
    std::vector<MolRecord> records;
    std::vector<MolResult> results;
    bool done = false;
};

// Fills up to kBatchRecords records; false only when the reader gave none.
bool readBatch(MolRecordReader& reader, Batch& batch) {
    MolRecord r;
    while (batch.records.size() < kBatchRecords && reader.Next(r))
        batch.records.push_back(std::move(r));
    return !batch.records.empty();
}

// Dropping the records once their results exist frees the record texts of batches still waiting to
// be emitted.
void runBatch(Batch& batch, const std::function<MolResult(const MolRecord&)>& work) {
    batch.results.reserve(batch.records.size());
    for (const MolRecord& r : batch.records) batch.results.push_back(work(r));
    batch.records.clear();
    batch.records.shrink_to_fit();
}

}  // namespace

// emit runs only on the calling thread and in input order; with jobs above 1, work runs on the
// worker threads.
void ForEachMolRecord(MolRecordReader& reader, int jobs,
                      const std::function<MolResult(const MolRecord&)>& work,
                      const std::function<void(const MolResult&)>& emit) {
    // With one job or fewer, every batch is read, worked and emitted on the calling thread, with
    // no locking.
    if (jobs <= 1) {
        for (;;) {
            Batch batch;
            if (!readBatch(reader, batch)) return;
            runBatch(batch, work);
            for (const MolResult& r : batch.results) emit(r);
        }
    }
    // The reading thread hands batches to the workers and emits finished
    // batches in order; at most 2 * jobs batches are in flight.
    std::mutex m;
    std::condition_variable wake;
    // `waiting` holds batches no worker has taken yet; `inFlight` holds all batches not yet
    // emitted, in the order read.
    std::deque<std::shared_ptr<Batch>> waiting, inFlight;
    bool finished = false;
    std::vector<std::thread> workers;
    for (int k = 0; k < jobs; ++k)
        workers.emplace_back([&] {
            for (;;) {
                std::shared_ptr<Batch> b;
                {
                    std::unique_lock<std::mutex> lock(m);
                    wake.wait(lock, [&] { return finished || !waiting.empty(); });
                    // A worker returns only once finished is set and no batch is waiting.
                    if (waiting.empty()) return;
                    b = waiting.front();
                    waiting.pop_front();
                }
                runBatch(*b, work);
                {
                    std::lock_guard<std::mutex> lock(m);
                    // `done` is set under the lock so that the wait in emitFront sees it.
                    b->done = true;
                }
                wake.notify_all();
            }
        });
    auto emitFront = [&] {
        std::shared_ptr<Batch> front;
        {
            std::unique_lock<std::mutex> lock(m);
            // Waits for the oldest batch even when later ones are done, which keeps the output in
            // input order.
            wake.wait(lock, [&] { return inFlight.front()->done; });
            front = inFlight.front();
            inFlight.pop_front();
        }
        for (const MolResult& r : front->results) emit(r);
    };
    try {
        for (;;) {
            auto b = std::make_shared<Batch>();
            if (!readBatch(reader, *b)) break;
            {
                std::lock_guard<std::mutex> lock(m);
                waiting.push_back(b);
                inFlight.push_back(b);
            }
            wake.notify_all();
            // Reading pauses to emit once 2 * jobs batches are unemitted, which bounds memory.
            if (inFlight.size() >= static_cast<std::size_t>(2 * jobs)) emitFront();
        }
        while (!inFlight.empty()) emitFront();
    } catch (...) {
        {
            // When reading or emit throws, waiting batches are dropped and each worker stops after
            // its current batch. The workers are joined before the exception is rethrown, while
            // the shared_ptr keeps their batches alive.
            std::lock_guard<std::mutex> lock(m);
            finished = true;
            waiting.clear();
        }
        wake.notify_all();
        for (auto& w : workers) w.join();
        throw;
    }
    {
        std::lock_guard<std::mutex> lock(m);
        // `finished` is set only after every batch has been emitted, so the workers find the queue
        // empty and return.
        finished = true;
    }
    wake.notify_all();
    for (auto& w : workers) w.join();
}

}  // namespace kro_tool
