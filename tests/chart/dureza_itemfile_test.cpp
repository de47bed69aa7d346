// Item files and the dump: records checked before they become items, a load
// that changes the chart only after a readable file, saving through a
// temporary file, and the dump's layout per kind.
#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>

#include <gtest/gtest.h>

#include "kro/chart/DUreza.h"
#include "kro/chart_model/DUrezaItemFile.h"
#include "support/TempDir.h"

namespace kro::DUreza {
namespace {

using Record = std::array<std::uint8_t, kItemRecordSize>;

// Serialises an item into the record layout that the item file uses.
Record ToBytes(const TDrawCan& item) {
    Record r;
    item.ToRecord(r);
    return r;
}

// Writes the double's bits little-endian from off. For example, 1.0 has the bits
// 0x3FF0000000000000, so 0xF0 goes to off + 6 and 0x3F to off + 7.
void PutDouble(Record& r, std::size_t off, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) r[off + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Joins whole records and then appends extra bytes of 0x01. Fewer than a record's worth of extra
// bytes makes a partial tail.
std::string Bytes(const std::vector<Record>& recs, std::size_t extra = 0) {
    std::string s;
    for (const Record& r : recs) s.append(reinterpret_cast<const char*>(r.data()), r.size());
    s.append(extra, '\x01');
    return s;
}

// One good record of each kind that has fields to check.
struct Samples {
    TItemList l;
    TItemAttrs a;
    // Members are initialised in declaration order, so l and a exist before each adder appends to
    // l.
    PDrawCan mark = AddMarkAt(l, a, 1, 2, 3);
    PDrawCan line = AddLine(l, a, 1, 2, 3, 4);
    PDrawCan ellipse = AddEllipse(l, a, 1, 2, 3, 4);
    // The text is exactly 15 characters, the longest the text field accepts.
    PDrawCan text = AddText(l, a, 1, 2, 10, "fifteen chars!!");
    PDrawCan rel = AddMoveToRelPix(l, a, -5, 7);
};

TEST(DUrezaItemFile, EachBadFieldSkipsItsRecordAndIsReported) {
    Samples s;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        PDrawCan base;
        std::function<void(Record&)> spoil;
        const char* reason;  // nullptr: the record is good
    };
    // Offsets spoiled: byte 40 is the kind, 41 the text length, 8 and 16 are X and Y, and 48 and
    // 56 the second pair. Pixel offsets must be whole and within int32: -2^31 passes, while 2^31
    // is one too many.
    const std::vector<Case> cases = {
        {"kind tkNone", s.mark, [](Record& r) { r[40] = 0; }, "unknown item kind"},
        {"kind 10", s.mark, [](Record& r) { r[40] = 10; }, "unknown item kind"},
        {"kind 11", s.mark, [](Record& r) { r[40] = 11; }, "unknown item kind"},
        {"kind 14", s.mark, [](Record& r) { r[40] = 14; }, "unknown item kind"},
        {"kind 255", s.mark, [](Record& r) { r[40] = 255; }, "unknown item kind"},
        {"text length 16", s.text, [](Record& r) { r[41] = 16; }, "text longer than 15 characters"},
        {"text length 15", s.text, [](Record& r) { r[41] = 15; }, nullptr},
        {"X NaN", s.mark, [&](Record& r) { PutDouble(r, 8, nan); }, "coordinate not finite"},
        {"Y infinite", s.line, [&](Record& r) { PutDouble(r, 16, -inf); }, "coordinate not finite"},
        {"line X2 NaN", s.line, [&](Record& r) { PutDouble(r, 48, nan); },
         "second coordinate not finite"},
        {"ellipse Y2 infinite", s.ellipse, [&](Record& r) { PutDouble(r, 56, inf); },
         "second coordinate not finite"},
        // A mark does not use the second pair: whatever it holds is fine.
        {"mark X2 NaN", s.mark, [&](Record& r) { PutDouble(r, 48, nan); }, nullptr},
        {"offset not whole", s.rel, [&](Record& r) { PutDouble(r, 8, 0.5); },
         "pixel offset out of range"},
        {"offset 2^31", s.rel, [&](Record& r) { PutDouble(r, 16, 2147483648.0); },
         "pixel offset out of range"},
        {"offset -2^31", s.rel, [&](Record& r) { PutDouble(r, 16, -2147483648.0); }, nullptr},
        {"offset NaN", s.rel, [&](Record& r) { PutDouble(r, 8, nan); },
         "pixel offset out of range"},
    };
    // Each case reads good, bad, good, bad. A rejected record is skipped, and FirstSkipped counts
    // from 1, so the first bad record is reported as 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record bad = ToBytes(*c.base);
        c.spoil(bad);
        const std::string bytes = Bytes({ToBytes(*s.mark), bad, ToBytes(*s.line), bad});
        TItemList out;
        TItemFileReport rep;
        ReadItemRecords(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), out, rep);
        // Cases marked good must load all four records with a clean report.
        if (c.reason == nullptr) {
            EXPECT_EQ(rep.ItemsRead, 4);
            EXPECT_TRUE(rep.Clean());
            continue;
        }
        EXPECT_EQ(rep.ItemsRead, 2);
        EXPECT_EQ(out.Size(), 2u);
        EXPECT_EQ(rep.Skipped, 2);
        EXPECT_EQ(rep.FirstSkipped, 2);
        EXPECT_EQ(rep.FirstReason, c.reason);
        EXPECT_EQ(out.Count(tkMarkAt), 1);
        EXPECT_EQ(out.Count(tkLine), 1);
        // The single tkNone is the tail record every list ends with, not a loaded record.
        EXPECT_EQ(out.Count(tkNone), 1);
    }
}

class ChartFiles : public ::testing::Test {
protected:
    test::TempDir dir;
    TDUreza chart;
    // Adds four items, so a saved file holds 4 × kItemRecordSize bytes.
    void Fill(TDUreza& c) {
        c.MoveTo(1, 2);
        c.DrawTo(3, 4);
        c.Text(5, 6, 12, "label");
        c.Bar3D(1, 2, 3, 4, 5, 60);
    }
};

TEST_F(ChartFiles, PartialTailIsSkippedAndReported) {
    Samples s;
    // The 17 extra bytes are less than a record. The load still succeeds with both records, but
    // the report is not clean.
    const std::string f = dir.Write("t.items", Bytes({ToBytes(*s.mark), ToBytes(*s.line)}, 17));
    TItemFileReport rep;
    ASSERT_TRUE(chart.LoadLinkedList(f, false, &rep));
    EXPECT_EQ(rep.ItemsRead, 2);
    EXPECT_EQ(rep.PartialTailBytes, 17);
    EXPECT_EQ(rep.Skipped, 0);
    EXPECT_FALSE(rep.Clean());
    EXPECT_EQ(chart.GetItemCount(tkMarkAt), 1);
    EXPECT_EQ(chart.GetItemCount(tkLine), 1);
}

TEST_F(ChartFiles, SaveLoadSaveIsByteIdenticalAndAppendDoubles) {
    Fill(chart);
    const std::string a = dir.File("a.items"), b = dir.File("b.items");
    ASSERT_TRUE(chart.SaveLinkedList(a));
    EXPECT_EQ(std::filesystem::file_size(a), 4 * kItemRecordSize);

    TDUreza other;
    other.MarkAt(9, 9, 1);  // replaced by the load
    // Passing false replaces the list; passing true appends to it.
    ASSERT_TRUE(other.LoadLinkedList(a, false));
    ASSERT_TRUE(other.SaveLinkedList(b));
    // Saving a loaded list must reproduce the original file byte for byte.
    EXPECT_EQ(dir.Read("a.items"), dir.Read("b.items"));
    EXPECT_EQ(other.GetItemCount(tkMarkAt), 0);

    // The four loaded records are appended after the four already there: each kind appears twice,
    // one tail remains, and the bar from the second copy is last.
    ASSERT_TRUE(other.LoadLinkedList(a, true));
    EXPECT_EQ(other.List().Size(), 8u);
    for (ItemType k : {tkMoveTo, tkLineto, tkText, tk3DBar}) EXPECT_EQ(other.GetItemCount(k), 2);
    EXPECT_EQ(other.GetItemCount(tkNone), 1);
    EXPECT_EQ(other.GetTypeOfLastItem(), tk3DBar);
}

TEST_F(ChartFiles, EmptyListSavesAnEmptyFileThatLoadsEmpty) {
    const std::string f = dir.File("empty.items");
    // An empty list writes a zero-byte file. Loading it in replace mode drops the four items Fill
    // added, leaving only the tail.
    ASSERT_TRUE(chart.SaveLinkedList(f));
    EXPECT_EQ(std::filesystem::file_size(f), 0u);
    Fill(chart);
    ASSERT_TRUE(chart.LoadLinkedList(f, false));
    EXPECT_TRUE(chart.List().Empty());
    EXPECT_EQ(chart.GetItemCount(tkNone), 1);
}

TEST_F(ChartFiles, UnreadableFileKeepsTheList) {
    Fill(chart);
    // Neither a missing file nor a directory can be read, and either way the chart keeps the four
    // items Fill added.
    for (const std::string& name : {dir.File("missing.items"), dir.Path().string()}) {
        SCOPED_TRACE(name);
        TItemFileReport rep;
        EXPECT_FALSE(chart.LoadLinkedList(name, false, &rep));
        EXPECT_EQ(chart.List().Size(), 4u);
        EXPECT_EQ(chart.GetItemCount(tkText), 1);
    }
}

TEST_F(ChartFiles, FailedSaveKeepsTheOldFileAndLeavesNoTemporary) {
    Fill(chart);
    const std::string f = dir.File("keep.items");
    ASSERT_TRUE(chart.SaveLinkedList(f));
    const std::string before = dir.Read("keep.items");
    TDUreza empty;
    // Saving into a missing folder, or onto a folder itself, fails. The earlier file stays
    // unchanged.
    EXPECT_FALSE(empty.SaveLinkedList(dir.File("no/such/folder.items")));
    EXPECT_FALSE(empty.SaveLinkedList(dir.Path().string()));  // a folder is no file
    EXPECT_EQ(dir.Read("keep.items"), before);
    // The directory holds only keep.items, so no temporary file from the failed saves remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(ChartFiles, SaveWritesThroughASymbolicLink) {
    Fill(chart);
    const std::string real = dir.File("real.items"), link = dir.File("link.items");
    std::filesystem::create_symlink(real, link);
    // The save must write the link's target and leave the link itself a link rather than a regular
    // file.
    ASSERT_TRUE(chart.SaveLinkedList(link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::file_size(real), 4 * kItemRecordSize);
}

// The dump with every address replaced by XXXXXXXX (they differ per run).
std::string MaskedDump(const TItemList& l, const test::TempDir& dir) {
    // Each key is six characters, so the eight hex digits start at at + 6. Searching again from at
    // + 1 finds the next occurrence.
    const std::string f = dir.File("dump.txt");
    EXPECT_TRUE(WriteItemDump(l, f));
    std::string d = dir.Read("dump.txt");
    for (const char* key : {"self: ", "prev: ", "next: "})
        for (std::size_t at = d.find(key); at != std::string::npos; at = d.find(key, at + 1))
            d.replace(at + 6, 8, "XXXXXXXX");
    return d;
}

TEST(DUrezaItemDump, EveryKindHasItsLines) {
    test::TempDir dir;
    TItemList l;
    TItemAttrs a;
    a.DataColor = 0x0000FF;
    a.PenStyle = 2;
    a.LineWidth = 3;
    a.ClassDefault = 4;
    a.FillColor = -2147483643;  // a system colour: the top bit is kept
    AddMarkAt(l, a, 1.5, -2, 7);
    AddLine(l, a, 0, 0, 1e6, -0.5);
    AddRectangle(l, a, 1, 2, 3, 4);
    AddRectFrame(l, a, 1, 2, 3, 4, rbEngraved, 0x808080, 0xFFFFFF);
    AddBar3D(l, a, 1, 2, 3, 4, 8, 45);
    AddText(l, a, 1, 2, 14, "it's");
    a.FillTransparent = true;
    AddEllipse(l, a, 1, 2, 0.25, 3);
    AddDrawTo(l, a, 1, 2);
    AddMoveToRelPix(l, a, -3, 4);
    // This block follows the start point in most kinds: colour as eight hex digits, pen style as
    // two digits, line width and class.
    const std::string common = "    color: 000000FF\n penstyle: 02\nlinewidth: 3\n classnum: 4\n";
    const std::string addr = "self: XXXXXXXX\nprev: XXXXXXXX\nnext: XXXXXXXX\n";
    // Builds an item header. Items are numbered from 1, and number 10 below is the list's tail.
    auto head = [&](int n, const char* kind) {
        return "\n------ item " + std::to_string(n) + " ------\n" + addr + " elemtype: " + kind +
               "\n";
    };
    // The fill colour -2147483643 is 0x80000005 in 32 bits, printed as 80000005. The frame shows
    // line width 1 whatever the attributes say, and only the ellipse is transparent, since
    // FillTransparent is set just before it.
    const std::string expected =
        head(1, "tkMarkAt") + " startpnt: [1.5000/-2.0000]\n" + common + " marktype: 7\n" +
        head(2, "tkLine") + " startpnt: [0.0000/0.0000]\n" + common +
        " endpoint: [1000000.0000/-0.5000]\n" +  //
        head(3, "tkRect") + " startpnt: [1.0000/2.0000]\n" + common +
        "   corner: [3.0000/4.0000]\nfillcolor: 80000005\n  transp.: FALSE\n" +
        head(4, "tkRectFrame") + " startpnt: [1.0000/2.0000]\n" +
        "    color: 000000FF\n penstyle: 02\nlinewidth: 1\n classnum: 4\n" +
        "   corner: [3.0000/4.0000]\nfillcolor: 80000005\nframetype: rbEngraved\n"
        "shadowcol: 00808080\nhilitecol: 00FFFFFF\n" +
        head(5, "tk3DBar") + " startpnt: [1.0000/2.0000]\n" + common +
        " endpoint: [3.0000/4.0000]\nfillcolor: 80000005\n    depth: 8\n    angle: 45\n" +
        head(6, "tkText") + " startpnt: [1.0000/2.0000]\n" + common +
        "     text: 'it's'\n     size: 14\n" +  //
        head(7, "tkEllipse") + " startpnt: [1.0000/2.0000]\n" + common +
        " halfaxes: 0.2500 3.0000\nfillcolor: 80000005\n  transp.: TRUE\n" + head(8, "tkLineTo") +
        " startpnt: [1.0000/2.0000]\n" + common + head(9, "tkMoveRelPix") +
        " startpnt: [-3.0000/4.0000]\n" + common + head(10, "tkNone");
    EXPECT_EQ(MaskedDump(l, dir), expected);
}

TEST(DUrezaItemDump, AddressesAreTheLinks) {
    test::TempDir dir;
    TDUreza c;
    c.MoveTo(1, 1);
    ASSERT_TRUE(c.SaveLinkedListASC(dir.File("d.txt")));
    const std::string d = dir.Read("d.txt");
    char buf[9];
    // The first item's address, cut to its low 32 bits and written as eight uppercase hex digits,
    // must appear after "self: ". The first item has no predecessor, so prev prints as zeros.
    std::snprintf(buf, sizeof buf, "%08X",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(c.GetFirstItemLL())));
    EXPECT_NE(d.find(std::string("self: ") + buf), std::string::npos);
    EXPECT_NE(d.find("prev: 00000000"), std::string::npos);
    // A missing folder makes the text dump fail and return false.
    EXPECT_FALSE(c.SaveLinkedListASC(dir.File("no/dir/d.txt")));
}

}  // namespace
}  // namespace kro::DUreza
