/*
 * Exercises the reading and writing of connection tables as MDL molfiles, CTab blocks and SD
 * files, two clear-text layouts and MolConnX. Most tests write a table into a string through
 * TStringLineSink, check chosen output lines, then read the text back through TStringLineSource
 * and compare with the original. Reading rescales coordinates onto the drawing unless
 * SetKeepFileCoords is set, so comparisons leave coordinates out. Failures are reported through
 * ReadError, whose Reason and Line are checked. The last test uses TTextFile to show that each
 * read stops right after one record.
 */
#include <gtest/gtest.h>

#include "CTabFixtures.h"
#include "support/TempDir.h"

using namespace kro::CStruct;
using ctab_test::Mol;
using kro::platform::TStringLineSink;
using kro::platform::TStringLineSource;

namespace {

// A table of every kind of atom and bond the files carry.
TCTab Sample() {
    // Eight atoms and seven bonds, as the molfile's counts line later shows.
    TCTab t = Mol("C C O N+ O- 13C Cl 2H", "1-2 2=3 2-4 4=5 4-6 6#7 1-8");
    t.SetMolName("sample");
    for (int i = 1; i <= t.GetNAtoms(); ++i) {
        // x = 1.25·i and y = -i²/4, so atom 4 sits at (5, -4) and atom 8 at (10, -16); the molfile
        // writes these divided by 1000.
        t.SetCoords(i, 1, static_cast<float>(i) * 1.25f);
        t.SetCoords(i, 2, -static_cast<float>(i * i) / 4);
    }
    // Beyond the molfile's charge codes: only in M  CHG, also the charges
    // beyond the -15..15 other programs write there.
    t.SetCharge(7, -4);
    t.SetCharge(2, 100);
    return t;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    TStringLineSource in(text);
    std::string line;
    while (in.ReadLine(line)) lines.push_back(line);
    return lines;
}

// Fields the MDL files carry: everything but flags, attributes and the
// coordinates (rescaled on reading), with an unspecified weight as the
// principal isotope's.
void ExpectSameMolecule(const TCTab& a, const TCTab& b) {
    // Bonds are looked up in b with CheckConnect, so the two neighbour lists may be in different
    // orders, but their lengths must match.
    ASSERT_EQ(a.GetNAtoms(), b.GetNAtoms());
    for (int i = 1; i <= a.GetNAtoms(); ++i) {
        SCOPED_TRACE("atom " + std::to_string(i));
        EXPECT_EQ(a.GetAtNum(i), b.GetAtNum(i));
        // A zero weight is replaced by IntAtWeight, so a table that leaves the weight unset and
        // one that holds the principal isotope's weight compare equal.
        auto weight = [](const TCTab& t, int i) {
            return t.GetAtWeight(i) != 0 ? t.GetAtWeight(i)
                                         : kro::CData::IntAtWeight(t.GetAtNum(i));
        };
        EXPECT_EQ(weight(a, i), weight(b, i));
        EXPECT_EQ(a.GetCharge(i), b.GetCharge(i));
        EXPECT_EQ(a.GetNBonds(i), b.GetNBonds(i));
        for (int s = 1; s <= a.GetNBonds(i); ++s)
            EXPECT_EQ(b.CheckConnect(i, a.GetConnTo(i, s)), a.GetTypConn(i, s));
    }
}

TEST(CTabFiles, MolfileRoundTrip) {
    const TCTab t = Sample();
    std::string text;
    TStringLineSink out(text);
    t.WriteToMDLMolFile(out, "J", "kro", 42, "a comment");
    const auto lines = Lines(text);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "sample");
    EXPECT_EQ(lines[1].substr(0, 10), "J kro     ");
    // The registry number 42 ends the program line.
    EXPECT_EQ(lines[1].substr(20), "2D 1   1.00000     0.00000    42");
    // The comment is padded to 80 columns: 9 characters plus 71 blanks.
    EXPECT_EQ(lines[2], "a comment" + std::string(71, ' '));
    EXPECT_EQ(lines[3], "  8  7  0  0  0  0  0  0  0  0  0 V2000");
    // x / 1000 in 10.4, symbol, mass difference, charge code.
    EXPECT_EQ(lines[4 + 3], "    0.0050   -0.0040    0.0000 N   0  3  0");
    EXPECT_EQ(lines[4 + 5], "    0.0075   -0.0090    0.0000 C   1  0  0");
    EXPECT_EQ(lines[4 + 7], "    0.0100   -0.0160    0.0000 H   1  0  0");
    // Four header lines plus eight atom lines put the first bond line at index 12, and seven bond
    // lines put the property lines at 19.
    EXPECT_EQ(lines[12], "  1  2  1");
    EXPECT_EQ(lines[19], "M  CHG  4   2 100   4   1   5  -1   7  -4");
    EXPECT_EQ(lines[20], "M  ISO  2   6  13   8   2");
    EXPECT_EQ(lines[21], "M  END");

    TCTab back;
    TStringLineSource in(text);
    ASSERT_TRUE(back.ReadFromMDLMolFile(in)) << back.ReadError().Reason;
    EXPECT_EQ(back.GetMolName(), "sample");
    ExpectSameMolecule(t, back);
    // Rescaled onto the drawing: x over 0..800 here (the wider range).
    EXPECT_EQ(back.GetCoords(1, 1), 0.0f);
    // In the file x spans 0.00875 and y 0.01575; 800 / 0.00875 is larger than 600 / 0.01575, so
    // that scale wins and atom 8 lands at 800.
    EXPECT_EQ(back.GetCoords(8, 1), 800.0f);
    EXPECT_EQ(back.GetCoordUnit(), cuUnknown);
}

TEST(CTabFiles, TheCountsLineSaysHowManyBondLinesFollow) {
    TCTab t = Mol("C C O", "2-3");
    // Three neighbour entries now describe two bonds: 1 -> 2 alone, and 2 -> 3 with its partner.
    t.EnterConn(1, 2, 1);  // entered on one side, as AddAtom does
    std::string text;
    TStringLineSink out(text);
    t.WriteToMDLCTabFile(out);
    const auto lines = Lines(text);
    EXPECT_EQ(lines[0].substr(0, 6), "  3  2");  // half the three entries would say 1
    EXPECT_EQ(lines[4], "  1  2  1");
    EXPECT_EQ(lines[5], "  2  3  1");
    TCTab back;
    TStringLineSource in(text);
    ASSERT_TRUE(back.ReadFromMDLCTabFile(in));
    // Reading enters each bond line on both atoms, so atom 2 ends up with both neighbours.
    EXPECT_EQ(back.GetNBonds(2), 2);
}

TEST(CTabFiles, KeptCoordinatesAreWrittenUnscaled) {
    TCTab t = Sample();
    t.SetCoordUnit(cuAngstrom);
    std::string text;
    TStringLineSink out(text);
    t.WriteToMDLCTabFile(out);
    // Atom 1 at (1.25, -0.25) is written as is, not divided by 1000.
    EXPECT_EQ(Lines(text)[1], "    1.2500   -0.2500    0.0000 C   0  0  0");
    TCTab back;
    back.SetKeepFileCoords(true);
    TStringLineSource in(text);
    ASSERT_TRUE(back.ReadFromMDLCTabFile(in));
    EXPECT_EQ(back.GetCoordUnit(), cuAngstrom);
    for (int i = 1; i <= t.GetNAtoms(); ++i)
        for (int k = 1; k <= 2; ++k) EXPECT_NEAR(back.GetCoords(i, k), t.GetCoords(i, k), 5e-5);
    EXPECT_EQ(back.GetMolName(), "");  // a block has no name

    // A coordinate too wide for its ten columns still reads back.
    t.SetCoords(2, 1, -123456789.0f);
    // out still writes into text, so clearing the string starts a fresh block.
    text.clear();
    t.WriteToMDLCTabFile(out);
    TStringLineSource wide(text);
    ASSERT_TRUE(back.ReadFromMDLCTabFile(wide)) << back.ReadError().Reason;
    EXPECT_EQ(back.GetCoords(2, 1), -123456789.0f);
    EXPECT_EQ(back.GetCoords(2, 2), t.GetCoords(2, 2));
    // So do numbers that fill their ten columns before or after such a one.
    const float rows[][3] = {{820000.0f, 20000.0f, 0}, {1.5f, 77707.0f, 7.7e23f}};
    for (const auto& r : rows) {
        for (int k = 1; k <= 3; ++k) t.SetCoords(2, k, r[k - 1]);
        text.clear();
        t.WriteToMDLCTabFile(out);
        TStringLineSource full(text);
        ASSERT_TRUE(back.ReadFromMDLCTabFile(full)) << back.ReadError().Reason;
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(back.GetCoords(2, k), r[k - 1]) << k;
    }
}

TEST(CTabFiles, EthanolComesBackRescaledToWholeNumbers) {
    TCTab ethanol = Mol("C C O", "1-2 2-3");
    ethanol.SetCoords(2, 1, 1299.0f);
    ethanol.SetCoords(2, 2, 750.0f);
    ethanol.SetCoords(3, 1, 2598.0f);
    std::string text;
    TStringLineSink out(text);
    ethanol.WriteToMDLMolFile(out, "", "", 0, "");
    TCTab back;
    TStringLineSource in(text);
    ASSERT_TRUE(back.ReadFromMDLMolFile(in));
    ExpectSameMolecule(ethanol, back);
    // The larger of the two scales (600 / 0.75 against 800 / 2.598) maps
    // both axes.
    EXPECT_EQ(back.GetCoords(2, 1), 1039.0f);
    EXPECT_EQ(back.GetCoords(3, 1), 2078.0f);
    EXPECT_EQ(back.GetCoords(2, 2), 600.0f);
    EXPECT_EQ(back.GetCoords(3, 2), 0.0f);
}

TEST(CTabFiles, SDRecordsWithDataItems) {
    TCTab t = Sample();
    t.SetCASNr("64-17-5");
    TPropRec props;
    props.Props[1].Name = "MELTP";
    props.Props[1].Value = 125.5;
    t.DataItems().push_back({"NOTE", "two\nlines"});
    t.DataItems().push_back({"MELTP", "1"});  // written from the properties instead
    std::string text;
    TStringLineSink out(text);
    t.WriteToMDLSDFile(out, &props, "", "kro", 0, "");
    Sample().WriteToMDLSDFile(out, nullptr, "", "kro", 0, "");
    // Skips the first record's "M  END\n", seven characters, so only its data items are compared.
    const std::string tail = text.substr(text.find("M  END\n") + 7);
    // CAS_RN comes first, then the property, then the remaining data items; the "+ 5" keeps "$$$$"
    // and its newline.
    EXPECT_EQ(tail.substr(0, tail.find("$$$$") + 5),
              "> <CAS_RN>\n64-17-5\n\n> <MELTP>\n125.5\n\n> <NOTE>\ntwo\nlines\n\n$$$$\n");

    TStringLineSource in(text);
    TCTab back;
    TPropRec read;
    read.Props[20].Name = "OLD";
    ASSERT_TRUE(back.ReadFromMDLSDFile(in, &read)) << back.ReadError().Reason;
    ExpectSameMolecule(t, back);
    // The CAS number is kept as the integer of its digits: 64-17-5 becomes 64175.
    EXPECT_EQ(back.GetCASNumber(), 64175);
    EXPECT_EQ(read.Props[1].Name, "MELTP");
    EXPECT_EQ(read.Props[1].Value, 125.5);
    EXPECT_EQ(read.Props[20].Name, "");  // emptied before the record's items
    EXPECT_EQ(ctab_test::Item(back, "NOTE"), "two\nlines");
    // The second record was written without properties, so its read clears both the CAS number and
    // the property names.
    ASSERT_TRUE(back.ReadFromMDLSDFile(in, &read));  // the second record
    EXPECT_EQ(back.GetCASNumber(), 0);
    EXPECT_EQ(read.Props[1].Name, "");
    EXPECT_FALSE(back.ReadFromMDLSDFile(in, &read));
    EXPECT_EQ(back.ReadError().Reason, "no record");
}

TEST(CTabFiles, SDItemHeadersOfOtherToolkits) {
    const std::string record =
        "water\n\n\n  1  0\n    0.0000    0.0000    0.0000 O   0  0\n"
        ">  <CAS_RN>  (1)\n7732-18-5\n\n"
        "> <BOILP>\nnot a number\n\n"
        "> <DENSI>\n 0.997 g/ml\n"
        "> <CASREGNR>\n12-34\n\n"
        "a line outside any item\n$$$$\n";
    TStringLineSource in(record);
    TCTab t;
    TPropRec props;
    ASSERT_TRUE(t.ReadFromMDLSDFile(in, &props)) << t.ReadError().Reason;
    // The header with extra blanks and a "(1)" suffix is still read as CAS_RN.
    EXPECT_EQ(t.GetCASNumber(), 7732185);  // the invalid second number is passed over
    EXPECT_EQ(props.Props[1].Name, "DENSI");
    // Only the leading number of " 0.997 g/ml" becomes the value; BOILP, which is not a number,
    // becomes no property and stays only as a data item.
    EXPECT_EQ(props.Props[1].Value, 0.997);
    EXPECT_EQ(props.Props[2].Name, "");
    // The four items are kept, although DENSI's value has no blank line before the next header;
    // the stray line outside any item adds none.
    EXPECT_EQ(t.DataItems().size(), 4u);
    EXPECT_EQ(ctab_test::Item(t, "BOILP"), "not a number");
    // The read consumed the whole record, through "$$$$".
    EXPECT_EQ(in.Position(), record.size());
}

TEST(CTabFiles, ClearTextRoundTrip) {
    TCTab t = Sample();
    t.SetMolName(std::string(150, 'n'));
    t.SetAtFlag(2, 3);
    t.CalcAttributes();
    std::string text;
    TStringLineSink out(text);
    t.WriteToClearTextFile(out);
    const auto lines = Lines(text);
    // A 150-character name takes three lines of at most 70 (70, 70, 10), and each atom two lines,
    // so 2·8 + 3 = 19.
    EXPECT_EQ(lines[0], "/CONTAB   19    8");  // 2N + 3 name lines
    EXPECT_EQ(lines[1], " " + std::string(70, 'n'));
    EXPECT_EQ(lines[3], " " + std::string(10, 'n'));
    EXPECT_EQ(lines[4], "   1   6   0   1  0  0.12500E+01 -0.25000E+00  0.00000E+00");
    EXPECT_EQ(lines[5], "  2  2  8 1 1");
    // Atom 4 begins at index 10 because each atom before it takes an atom line and a connection
    // line.
    EXPECT_EQ(lines[10], "   4   7   0  17  1  0.50000E+01 -0.40000E+01  0.00000E+00");

    TCTab back;
    // substr(8) drops the written "/CONTAB ", so the reader must find the marker after other text
    // and another slash.
    const std::string found = "some text / other /CONTAB " + text.substr(8);
    TStringLineSource in(found);
    ASSERT_TRUE(back.ReadFromClearTextFile(in)) << back.ReadError().Reason;
    t.SetAtFlag(2, 0);  // flags are not written
    EXPECT_EQ(back.CompareWith(t), 0);
    TStringLineSource empty("no block here\n");
    EXPECT_FALSE(back.ReadFromClearTextFile(empty));
    EXPECT_EQ(back.ReadError().Reason, "no /CONTAB block");

    std::string none;
    TStringLineSink nothing(none);
    // A table with no atoms writes nothing at all, not even a header.
    TCTab{}.WriteToClearTextFile(nothing);
    EXPECT_EQ(none, "");
}

TEST(CTabFiles, CompactClearText) {
    const std::string text =
        "/CTABG 5 3\n"
        " methyl\n"
        " amine\n"
        " 6 0 0 0 10.5 2 2 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n"
        " 7 15 0 1 12 2.5\n 1 3 0 0 0 0 0 0 1 1 0 0 0 0 0 0\n"
        " 1 0 0 0 0 0 2 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n";
    TStringLineSource in(text);
    TCTab t;
    ASSERT_TRUE(t.ReadFromClearTextFileCTABG(in)) << t.ReadError().Reason;
    // The two name lines are joined without their leading blanks.
    EXPECT_EQ(t.GetMolName(), "methylamine");
    ASSERT_EQ(t.GetNAtoms(), 3);
    EXPECT_EQ(t.GetAtWeight(2), 15);
    EXPECT_EQ(t.GetCharge(2), 1);
    // Atom 2's fields continue on the following line, so the reader takes its numbers across line
    // breaks.
    EXPECT_EQ(t.GetCoords(1, 1), 10.5f);
    EXPECT_EQ(t.GetCoords(2, 2), 2.5f);
    EXPECT_EQ(t.CheckConnect(2, 1), 1);
    EXPECT_EQ(t.CheckConnect(2, 3), 1);
    EXPECT_EQ(t.GetNBonds(2), 2);
}

TEST(CTabFiles, MolConnX) {
    TCTab methanol = Mol("C O", "1-2");
    std::string text;
    TStringLineSink out(text);
    methanol.WriteToMolConnXFile(7, out);
    // An unnamed table is written as NoName; the list ends with -1.
    EXPECT_EQ(text, "7,NoName\n1,3,C,2\n2,1,O,1\n-1\n");
    methanol.SetMolName("methanol");
    text.clear();
    methanol.WriteToMolConnXFile(8, out);
    // The name is padded to 60 characters: "methanol" plus 52 blanks.
    EXPECT_EQ(Lines(text)[0], "8,methanol" + std::string(52, ' '));
}

// Whatever line ends a record ends it everywhere in the record: also the
// line after an atom alias, which is otherwise its text.
TEST(CTabFiles, AnIndentedRecordEndAfterAnAliasEndsTheRecord) {
    const std::string atom = "  1  0\n    0.0000    0.0000    0.0000 C   0  0\n";
    // The alias "A    1" is followed by an indented "$$$$", which must end record a rather than
    // become the alias text.
    const std::string text = "a\n\n\n" + atom + "A    1\n $$$$\nb\n\n\n" + atom + "$$$$\n";
    TStringLineSource in(text);
    TCTab t;
    EXPECT_TRUE(t.ReadFromMDLSDFile(in, nullptr)) << t.ReadError().Reason;
    EXPECT_EQ(t.GetMolName(), "a");
    EXPECT_TRUE(t.ReadFromMDLSDFile(in, nullptr)) << t.ReadError().Reason;
    EXPECT_EQ(t.GetMolName(), "b");
}

// A huge line count makes a name of every line that follows; the name stops
// growing at its limit (also for a shorter line after the cut), and the
// lines are still read past.
TEST(CTabFiles, AClearTextNameStopsGrowingAtItsLimit) {
    const std::string nameLine = " " + std::string(999, 'x') + "\n";
    // With no atoms, the count 16801 covers the 16800 long lines and " y", so " y" is a shorter
    // line coming after the cut.
    std::string text = "/CONTAB 16801 0\n";
    for (int k = 0; k < 16800; ++k) text += nameLine;
    text += " y\n/CONTAB 1 0\n next\n";
    TStringLineSource in(text);
    TCTab t;
    EXPECT_FALSE(t.ReadFromClearTextFile(in));
    EXPECT_EQ(t.ReadError().Reason, "the name is longer than 16 MiB");
    EXPECT_EQ(t.ReadError().Line, 16796);  // 16,794 lines of 999 fit in 16 MiB
    EXPECT_EQ(t.GetMolName().size(), 16794u * 999u);
    // The failed read still passed over every counted line, so the next call finds the second
    // block.
    EXPECT_TRUE(t.ReadFromClearTextFile(in));
    EXPECT_EQ(t.GetMolName(), "next");
}

TEST(CTabFiles, TextFilesReadOneRecordAndStopAfterIt) {
    kro::test::TempDir dir;
    {
        kro::platform::TTextFile f(dir.File("two.sdf"));
        f.Rewrite();
        Sample().WriteToMDLSDFile(f, nullptr, "", "", 0, "");
        TCTab w = Mol("O");
        w.SetMolName("water");
        w.WriteToMDLSDFile(f, nullptr, "", "", 0, "");
        // Closing within the block finishes the file before it is opened again for reading.
        f.Close();
    }
    kro::platform::TTextFile f(dir.File("two.sdf"));
    f.Reset();
    TCTab t;
    ASSERT_TRUE(t.ReadFromMDLSDFile(f, nullptr));
    EXPECT_EQ(t.GetMolName(), "sample");
    std::string line;
    // The next line is the second record's name, so the first read stopped right after its "$$$$".
    ASSERT_TRUE(f.PeekLine(line));
    EXPECT_EQ(line, "water");
    ASSERT_TRUE(t.ReadFromMDLSDFile(f, nullptr));
    EXPECT_EQ(t.GetNAtoms(), 1);
    EXPECT_TRUE(f.Eof());

    // A clear-text body read from where a caller stands in the file.
    kro::platform::TTextFile c(dir.File("c.txt"));
    c.Rewrite();
    Sample().WriteToClearTextFile(c);
    c.Close();
    c.Reset();
    char ch = 0;
    // The eight characters skipped are "/CONTAB ", so ReadConnTabBody starts at the line's counts.
    for (int k = 0; k < 8; ++k) c.Read(ch);  // past "/CONTAB "
    ASSERT_TRUE(t.ReadConnTabBody(c)) << t.ReadError().Reason;
    EXPECT_EQ(t.GetNAtoms(), 8);
    EXPECT_TRUE(c.Eof());
}

}  // namespace
