// Item files: checked reading, writing through a temporary file, the dump.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "kro/chart_model/DUrezaItemFile.h"
#include "kro/runtime/TextFile.h"

namespace kro::DUreza {

namespace {

// Closes the stream on every early return; the writers below instead release the pointer and call
// fclose themselves, so that a failing close makes them return false.
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Builds the 64 bits from the eight bytes at off with byte off+7 as the most significant, so the
// value does not depend on the host's byte order; for example, bytes 00 00 00 00 00 00 F0 3F give
// 1.0.
double DoubleAt(std::span<const std::uint8_t, kItemRecordSize> r, std::size_t off) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | r[off + i];
    return std::bit_cast<double>(bits);
}

// Relative items keep integer pixel offsets in their doubles.
bool IsPixelOffset(double v) {
    // NaN fails both comparisons and infinities fail the range, so only whole numbers that fit an
    // int32 pass.
    return v >= -2147483648.0 && v <= 2147483647.0 && v == std::floor(v);
}

// Records are copied through this many at a time: large enough that the
// per-call cost of reading vanishes, small enough to stay in the cache.
constexpr std::size_t kChunkRecords = 4096;

}  // namespace

// Returns nullptr for a record that may be read, otherwise a fixed message naming the first
// problem. Byte 40 holds the kind, byte 41 the text length, offsets 8 and 16 the first point and
// offsets 48 and 56 the second.
const char* CheckItemRecord(std::span<const std::uint8_t, kItemRecordSize> r) {
    const int kind = r[40];
    // tkNone is refused here even where IsStorableKind accepts it.
    if (!IsStorableKind(kind) || kind == tkNone) return "unknown item kind";
    if (kind == tkText && r[41] > kMaxItemText) return "text longer than 15 characters";
    const double x = DoubleAt(r, 8), y = DoubleAt(r, 16);
    const ItemType k = static_cast<ItemType>(kind);
    // For relative items the range check already rules out non-finite values, so the finite checks
    // below do not apply to them.
    if (IsRelPix(k)) {
        if (!IsPixelOffset(x) || !IsPixelOffset(y)) return "pixel offset out of range";
        return nullptr;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) return "coordinate not finite";
    // An ellipse also has its second pair checked, as do the kinds for which HasSecondPoint holds.
    if ((HasSecondPoint(k) || k == tkEllipse) &&
        (!std::isfinite(DoubleAt(r, 48)) || !std::isfinite(DoubleAt(r, 56))))
        return "second coordinate not finite";
    return nullptr;
}

// Record numbers count from firstNumber and include skipped records, so FirstSkipped is the bad
// record's position in the input.
void ReadItemRecords(std::span<const std::uint8_t> bytes, TItemList& out, TItemFileReport& report,
                     std::int64_t firstNumber) {
    const std::size_t n = bytes.size() / kItemRecordSize;
    TDrawCan rec;
    for (std::size_t i = 0; i < n; ++i) {
        std::span<const std::uint8_t, kItemRecordSize> r(bytes.data() + i * kItemRecordSize,
                                                         kItemRecordSize);
        if (const char* why = CheckItemRecord(r)) {
            // The post-increment means only the first bad record sets FirstSkipped and
            // FirstReason; later ones are only counted.
            if (report.Skipped++ == 0) {
                report.FirstSkipped = firstNumber + static_cast<std::int64_t>(i);
                report.FirstReason = why;
            }
            continue;
        }
        rec.FromRecord(r);
        out.AppendRecord(rec);
        ++report.ItemsRead;
    }
    // When called from ReadItemFile the span holds whole records only, so this is 0 there, and
    // ReadItemFile sets the real value once the file ends.
    report.PartialTailBytes = static_cast<std::int32_t>(bytes.size() % kItemRecordSize);
}

// Returns false only when the file cannot be opened or a read fails; records appended before a
// read error stay in out.
bool ReadItemFile(const std::string& fileName, TItemList& out, TItemFileReport& report) {
    report = TItemFileReport{};
    FilePtr f(std::fopen(fileName.c_str(), "rb"));
    if (!f) return false;
    std::vector<std::uint8_t> buf(kChunkRecords * kItemRecordSize);
    std::size_t have = 0;  // bytes in buf not yet read as records
    std::int64_t number = 1;
    for (;;) {
        // New bytes land after the carried-over partial record, which is always shorter than one
        // record, so the space asked for is never zero.
        const std::size_t got = std::fread(buf.data() + have, 1, buf.size() - have, f.get());
        have += got;
        // A short read that is not zero just goes round again; only a zero read ends the loop, as
        // end of file or, if ferror says so, as failure.
        if (got == 0) {
            if (std::ferror(f.get())) return false;
            break;
        }
        // With two and a half records in buf, whole covers two records, and the half record is
        // moved to the front to be completed by the next read.
        const std::size_t whole = have / kItemRecordSize * kItemRecordSize;
        ReadItemRecords(std::span<const std::uint8_t>(buf.data(), whole), out, report, number);
        number += static_cast<std::int64_t>(whole / kItemRecordSize);
        std::memmove(buf.data(), buf.data() + whole, have - whole);
        have -= whole;
    }
    // The bytes at the end of the file that do not make a whole record.
    report.PartialTailBytes = static_cast<std::int32_t>(have);
    return true;
}

// Writes to a temporary file next to the target and renames it over the target, so a failed write
// leaves the old file in place and removes the temporary one.
bool WriteItemFile(const TItemList& list, const std::string& fileName) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Through a symbolic link to the file it names, so the link stays.
    fs::path target = fileName;
    // Follows at most 40 links; a relative link target is taken relative to the link's own
    // directory.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) return false;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    // Checked after following links, so a link that names a directory is refused too.
    if (fileName.empty() || fs::is_directory(target, ec)) return false;
    // mkstemp replaces the six X characters and creates the file with owner-only permissions;
    // keeping it in the target's directory lets the rename stay within one file system.
    std::string tmp = target.string() + ".kro-XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    FilePtr f(::fdopen(fd, "wb"));
    // fdopen failed, so the descriptor is still ours to close.
    if (!f) {
        ::close(fd);
        std::remove(tmp.c_str());
        return false;
    }
    std::vector<std::uint8_t> buf;
    buf.reserve(kChunkRecords * kItemRecordSize);
    bool ok = true;
    // After the first failed write nothing more is written, but the buffer is still cleared so it
    // does not grow.
    auto flush = [&] {
        if (ok && !buf.empty() && std::fwrite(buf.data(), 1, buf.size(), f.get()) != buf.size())
            ok = false;
        buf.clear();
    };
    list.ForEach([&](const TDrawCan& item) {
        const std::size_t at = buf.size();
        buf.resize(at + kItemRecordSize);
        item.ToRecord(std::span<std::uint8_t, kItemRecordSize>(buf.data() + at, kItemRecordSize));
        // Flushes whenever the buffer reaches the capacity reserved above, one chunk of records.
        if (buf.size() == buf.capacity()) flush();
    });
    flush();
    ok = ok && std::fflush(f.get()) == 0;
    // fclose is called first so the stream is closed even when ok is already false.
    ok = std::fclose(f.release()) == 0 && ok;
    if (ok) {
        // The permissions of the file replaced, or those of a file created
        // directly, not the owner-only ones of the temporary file.
        const auto perms = fs::status(target, ec).permissions();
        if (!ec && perms != fs::perms::unknown) {
            fs::permissions(tmp, perms, ec);
        } else {
            // umask can only be read by setting it, so it is set to 0 and restored at once; the
            // temporary file then gets the permissions a newly created file would.
            const ::mode_t mask = ::umask(0);
            ::umask(mask);
            ::chmod(tmp.c_str(), 0666 & ~mask);
        }
        // rename replaces the target in one step.
        ok = std::rename(tmp.c_str(), target.c_str()) == 0;
    }
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

// ---- the dump

const char* ItemKindName(int kind) {
    // Unknown kinds give an empty string, which Header replaces with the number.
    switch (kind) {
        case tkNone:
            return "tkNone";
        case tkMarkAt:
            return "tkMarkAt";
        case tkLine:
            return "tkLine";
        case tkLineto:
            return "tkLineTo";
        case tkRect:
            return "tkRect";
        case tkRectFrame:
            return "tkRectFrame";
        case tk3DBar:
            return "tk3DBar";
        case tkText:
            return "tkText";
        case tkMoveTo:
            return "tkMoveTo";
        case tkEllipse:
            return "tkEllipse";
        case tkMoveRelPix:
            return "tkMoveRelPix";
        case tkLineRelPix:
            return "tkLineRelPix";
        default:
            return "";
    }
}

namespace {

// digits hexadecimal digits of the low end of v, most significant first.
std::string Hex(std::uint64_t v, int digits) {
    // Fixed width: higher digits are dropped, so Hex(0x1FF, 2) gives "FF".
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = kDigits[v & 15];
    return s;
}
std::string Addr(const void* p) {
    // Eight digits, so only the low 32 bits of a wider address are shown.
    return Hex(reinterpret_cast<std::uintptr_t>(p), 8);
}
std::string Num(double v) {
    return platform::Str(static_cast<long double>(v), 1, 4);
}
std::string Pair(double a, double b) {
    return "[" + Num(a) + "/" + Num(b) + "]";
}
std::string Color(TColor c) {
    return Hex(static_cast<std::uint32_t>(c), 8);
}
std::string FrameName(int t) {
    static const char* const kNames[] = {"rbLowered", "rbRaised", "rbEmbossed", "rbEngraved"};
    // Frame types 0 to 3 are named; larger values are printed as numbers.
    return t < 4 ? kNames[t] : std::to_string(t);
}

void Header(std::string& s, std::int64_t number, const TDrawCan& it) {
    s += "\n------ item " + std::to_string(number) + " ------\n";
    s += "self: " + Addr(&it) + "\nprev: " + Addr(it.prev()) + "\nnext: " + Addr(it.next()) + "\n";
    const char* name = ItemKindName(it.ElemType);
    s += std::string(" elemtype: ") + (*name ? name : std::to_string(it.ElemType).c_str()) + "\n";
}

void Block(std::string& s, std::int64_t number, const TDrawCan& it) {
    Header(s, number, it);
    s += " startpnt: " + Pair(it.X, it.Y) + "\n";
    s += "    color: " + Color(it.Color) + "\n";
    s += " penstyle: " + Hex(it.PenStyle, 2) + "\n";
    s += "linewidth: " + std::to_string(it.LineWidth) + "\n";
    s += " classnum: " + std::to_string(it.ClassNum) + "\n";
    // Built once and appended only for the kinds that show a fill colour or transparency.
    const std::string fill = "fillcolor: " + Color(it.FillColor()) + "\n";
    const std::string transp =
        std::string("  transp.: ") + (it.Transparent() ? "TRUE" : "FALSE") + "\n";
    switch (it.ElemType) {
        case tkMarkAt:
            s += " marktype: " + std::to_string(it.MarkType()) + "\n";
            break;
        case tkLine:
            s += " endpoint: " + Pair(it.X2(), it.Y2()) + "\n";
            break;
        case tkRect:
            s += "   corner: " + Pair(it.X2(), it.Y2()) + "\n" + fill + transp;
            break;
        case tkRectFrame:
            s += "   corner: " + Pair(it.X2(), it.Y2()) + "\n" + fill;
            s += "frametype: " + FrameName(it.FrameType()) + "\n";
            s += "shadowcol: " + Color(it.ShadowColor()) + "\n";
            s += "hilitecol: " + Color(it.HiliteColor()) + "\n";
            break;
        case tk3DBar:
            s += " endpoint: " + Pair(it.X2(), it.Y2()) + "\n" + fill;
            s += "    depth: " + std::to_string(it.Depth()) + "\n";
            s += "    angle: " + std::to_string(it.Angle()) + "\n";
            break;
        case tkText:
            s += "     text: '" + it.Text() + "'\n";
            s += "     size: " + std::to_string(it.Size()) + "\n";
            break;
        case tkEllipse:
            s += " halfaxes: " + Num(it.X2()) + " " + Num(it.Y2()) + "\n" + fill + transp;
            break;
        default:
            break;
    }
}

}  // namespace

// Items are numbered from 1 and written out in pieces of just over 64 KiB; once a write fails no
// more are tried. The stream is flushed but left open.
bool WriteItemDump(const TItemList& list, std::FILE* out) {
    std::string s;
    std::int64_t number = 0;
    bool ok = true;
    // Walk the links, not the blocks: the dump shows them.
    for (const TDrawCan* p = list.First(); p != list.Last(); p = p->next()) {
        Block(s, ++number, *p);
        if (s.size() > (1u << 16)) {
            ok = ok && std::fwrite(s.data(), 1, s.size(), out) == s.size();
            s.clear();
        }
    }
    // The tail record gets only its header, that is its address, its links and its kind.
    Header(s, ++number, *list.Last());
    ok = ok && std::fwrite(s.data(), 1, s.size(), out) == s.size();
    return ok && std::fflush(out) == 0;
}

bool WriteItemDump(const TItemList& list, const std::string& fileName) {
    FilePtr f(std::fopen(fileName.c_str(), "wb"));
    if (!f) return false;
    const bool ok = WriteItemDump(list, f.get());
    // A failing close makes the result false even when the dump itself was written.
    return std::fclose(f.release()) == 0 && ok;
}

}  // namespace kro::DUreza
