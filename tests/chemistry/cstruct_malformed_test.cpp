// Malformed records: what each reader answers, why, on which line of the
// record, and what the table holds afterwards.
#include <gtest/gtest.h>

#include <functional>

#include "CTabFixtures.h"

using namespace kro::CStruct;
using ctab_test::Mol;
using kro::platform::TStringLineSource;

namespace {

// Selects the read method a case is fed to. SD also receives a property record; Block has no
// header lines before the counts line; ClearText and Compact read the /CONTAB and /CTABG forms.
enum Reader { SD, MolFile, Block, ClearText, Compact };

const std::string kHead = "name\nprogram\ncomment\n";
// Holds one carbon at the origin in the fixed ten-character coordinate columns.
const std::string kAtom = "    0.0000    0.0000    0.0000 C   0  0\n";
// Holds a complete one-nitrogen record named "good" with no data items. Cases append it to show
// that the reader resumes at the next record after refusing one.
const std::string kGood =
    "good\n\n\n  1  0\n    1.0000    0.0000    0.0000 N   0  0\nM  END\n$$$$\n";

// A table that a refused record must leave as it is.
TCTab Before() {
    // CompareWith on a fresh copy returns 0 only if the table still holds this oxygen together
    // with its name and CAS number.
    TCTab t = Mol("O");
    t.SetMolName("before");
    t.SetCASNr("7732-18-5");
    return t;
}

// Each case gives the expected return value, the Reason text and the Line where reading stopped (0
// on success), plus a check of what the table holds and whether the following record reads.
TEST(CTabMalformed, EveryReader) {
    struct Case {
        const char* what;
        Reader reader;
        std::string text;
        bool result;
        std::string reason;
        int line;
        std::function<void(const TCTab&)> check;
        bool nextIsGood = false;  // the record after it reads
    };
    auto unchanged = [](const TCTab& t) { EXPECT_EQ(t.CompareWith(Before()), 0); };
    // atoms(n) checks how many atom lines were entered before a refusal, which shows that a reader
    // keeps the atoms it had already read.
    auto atoms = [](int n) { return [n](const TCTab& t) { EXPECT_EQ(t.GetNAtoms(), n); }; };
    const Case cases[] = {
        {"run-together columns", SD,
         kHead + "  2  1\n-1234.5678-1234.5678    0.0000 C   0  0\n" + kAtom + "  1  2  1\n$$$$\n",
         true, "", 0,
         [](const TCTab& t) {
             // The columns are split by width rather than by spaces, so "-1234.5678-1234.5678"
             // yields two ten-character numbers.
             EXPECT_EQ(t.GetCoords(1, 1), -1234.5678f);
             EXPECT_EQ(t.GetCoords(1, 2), -1234.5678f);
             EXPECT_EQ(t.CheckConnect(2, 1), 1);
         }},
        {"a number wider than its columns", SD,
         kHead + "  1  0\n    0.0000 1234567890.5000    0.0000 C   0  3  0\n$$$$\n", true, "", 0,
         [](const TCTab& t) {
             // A number that overflows its column is still read whole, and the fields after it
             // stay readable: charge code 3 in the atom block becomes +1.
             EXPECT_EQ(t.GetCoords(1, 2), 1234567890.5f);
             EXPECT_EQ(t.GetCharge(1), 1);
         }},
        {"loose columns", SD, "loose\n\n\n2 1\n0 0 0 C\n1.5 0 0 O 0 5\n1 2 2\n$$$$\n", true, "", 0,
         [](const TCTab& t) {
             // Space-separated fields are also accepted. Code 5 in the atom block becomes charge
             // -1.
             EXPECT_EQ(t.GetCharge(2), -1);
             EXPECT_EQ(t.CheckConnect(1, 2), 2);
         }},
        {"overstated atom count", SD,
         kHead + "  3  0\n" + kAtom + kAtom + "M  END\n> <CAS_RN>\n50-00-0\n\n$$$$\n" + kGood,
         false, "the record ends after 2 of 3 atom lines", 7,
         [](const TCTab& t) {
             EXPECT_EQ(t.GetNAtoms(), 2);
             EXPECT_EQ(t.GetCASNumber(), 0);  // its items are not read
         },
         true},
        {"overstated bond count", SD,
         kHead + "  2  3\n" + kAtom + kAtom + "  1  2  2\nM  END\n$$$$\n" + kGood, false,
         "the record ends after 1 of 3 bond lines", 8,
         [](const TCTab& t) { EXPECT_EQ(t.CheckConnect(2, 1), 2); }, true},
        {"atom 99", SD, kHead + "  2  2\n" + kAtom + kAtom + "  1 99  1\n  1  2  1\n$$$$\n", false,
         "bond line 1: atom 99 outside 1..2", 7,
         [](const TCTab& t) {
             EXPECT_EQ(t.GetNBonds(1), 1);
             EXPECT_EQ(t.GetConnTo(1, 1), 2);
         }},
        {"self bond", MolFile, kHead + "  2  1\n" + kAtom + kAtom + "  2  2  1\n", false,
         "bond line 1: atom 2 bonded to itself", 7,
         [](const TCTab& t) { EXPECT_EQ(t.GetNBonds(2), 0); }},
        {"bond type 8", Block, "  2  1\n" + kAtom + kAtom + "  1  2  8\n", false,
         "bond line 1: bond type 8 outside 1..4; entered as single", 4,
         [](const TCTab& t) { EXPECT_EQ(t.CheckConnect(1, 2), 1); }},
        {"bond type 0", Block, "  2  1\n" + kAtom + kAtom + "  1  2  0\n", false,
         "bond line 1: bond type 0 outside 1..4", 4,
         [](const TCTab& t) { EXPECT_EQ(t.GetNBonds(1), 0); }},
        {"an 11th bond", Block,
         [] {
             std::string s = " 12 11\n";
             for (int i = 0; i < 12; ++i) s += kAtom;
             for (int j = 2; j <= 12; ++j)
                 s += "  1" + kro::platform::Str(std::int64_t{j}, 3) + "  1\n";
             return s;
         }(),
         false, "bond line 11: atom 1 has more than 10 bonds", 24,
         [](const TCTab& t) {
             EXPECT_EQ(t.GetNBonds(1), 10);
             // The refused bond reaches neither end, so atom 1 keeps exactly ten bonds.
             EXPECT_EQ(t.GetNBonds(12), 0);  // neither end holds the refused bond
         }},
        {"truncated atoms", SD, kHead + "  2  0\n" + kAtom, false,
         "the record ends after 1 of 2 atom lines", 6, atoms(1)},
        {"truncated header", MolFile, "name\nprogram\n", false, "the record ends in its header", 3,
         unchanged},
        {"not an atom line", SD,
         kHead + "  1  0\n    abc       0.0000    0.0000 C   0  0\n$$$$\n" + kGood, false,
         "atom line 1: not an atom line", 5, atoms(0), true},
        {"charge code 9", SD, kHead + "  1  0\n    0.0000    0.0000    0.0000 C   0  9\n$$$$\n",
         false, "atom line 1: charge code 9 outside 0..7", 5,
         [](const TCTab& t) { EXPECT_EQ(t.GetCharge(1), 0); }},
        {"huge coordinate", SD, kHead + "  1  0\n1e39 0 0 C\n$$$$\n", false,
         "atom line 1: a coordinate beyond single precision", 5, atoms(1)},
        {"64 atoms", SD,
         [] {
             std::string s = kHead + " 64  0\n";
             for (int i = 0; i < 64; ++i) s += kAtom;
             return s + "M  END\n> <CAS_RN>\n50-00-0\n\n$$$$\n" + kGood;
         }(),
         false, "counts line: atom count 64 outside 1..63", 4, unchanged, true},
        {"V3000", SD,
         kHead + "  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\nM  END\n$$$$\n" +
             kGood,
         false, "counts line: V3000 records are not read", 4, unchanged, true},
        {"no counts", MolFile, kHead + "xx yy\n", false, "counts line: no atom and bond count", 4,
         unchanged},
        {"empty record", SD, "$$$$\n" + kGood, false, "the record ends in its header", 1, unchanged,
         true},
        {"M  CHG and M  ISO", SD,
         kHead + "  2  1\n    0.0000    0.0000    0.0000 C   0  3\n" + kAtom +
             "  1  2  1\nM  CHG  1   2  -1\nM  ISO  1   1  13\nM  END\n$$$$\n",
         true, "", 0,
         [](const TCTab& t) {
             // Atom 1's code 3 from the atom block is dropped once an M  CHG line is present. M
             // ISO sets atom 1 to mass 13, while atom 2 keeps carbon's 12.
             EXPECT_EQ(t.GetCharge(1), 0);  // the charge lines replace the atom block's
             EXPECT_EQ(t.GetCharge(2), -1);
             EXPECT_EQ(t.GetAtWeight(1), 13);
             EXPECT_EQ(t.GetAtWeight(2), 12);
         }},
        {"M  CHG for atom 5", Block, "  1  0\n" + kAtom + "M  CHG  1   5   1\nM  END\n", false,
         "M  CHG: atom 5 outside 1..1", 3, atoms(1)},
        {"D and T", Block,
         "  2  0\n    0.0000    0.0000    0.0000 D   0  0\n    0.0000    0.0000    0.0000 T   0  "
         "0\n",
         true, "", 0,
         [](const TCTab& t) {
             // D and T are entered as hydrogen with masses 2 and 3.
             EXPECT_EQ(t.GetAtNum(1), 1);
             EXPECT_EQ(t.GetAtWeight(1), 2);
             EXPECT_EQ(t.GetAtWeight(2), 3);
         }},
        {"clear text: 64 atoms", ClearText, "/CONTAB 128 64\n", false,
         "header: atom count 64 outside 0..63", 1, unchanged},
        {"clear text: line count 0", ClearText, "/CONTAB 0 0\n", false,
         "header: line count 0 below 1", 1, unchanged},
        {"clear text: 12 bonds", ClearText,
         "/CONTAB 2 1\n 1 6 0 0 0 0 0 0\n 12 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n",
         false, "atom 1: bond count 12 outside 0..10", 3, atoms(1)},
        {"clear text: neighbour 200", ClearText,
         "/CONTAB 4 2\n 1 6 0 0 0 0 0 0\n 1 200 1\n 2 8 0 0 0 0 0 0\n 0\n", false,
         "atom 1: neighbour 200 outside 1..2", 3,
         [](const TCTab& t) { EXPECT_EQ(t.GetNBonds(1), 0); }},
        {"clear text: atomic number 300", ClearText, "/CONTAB 2 1\n 1 300 0 0 0 0 0 0\n 0\n", false,
         "atom 1: atomic number 300 outside 0..255", 2,
         [](const TCTab& t) { EXPECT_EQ(t.GetAtNum(1), 0); }},
        {"clear text: unreadable number", ClearText, "/CONTAB 2 1\n 1 6 x 0 0 0 0 0\n 0\n", false,
         "atom 1: a number is missing or unreadable", 2, atoms(0)},
        {"clear text: truncated", ClearText, "/CONTAB 4 2\n 1 6 0 0 0 0 0 0\n 0\n", false,
         "atom 2: a number is missing or unreadable", 4, atoms(1)},
        {"no clear text", ClearText, "text without a block\n", false, "no /CONTAB block", 1,
         unchanged},
        {"compact: neighbour 9", Compact,
         "/CTABG 2 2\n 6 0 0 0 0 0 9 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n 8 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
         "0 0 0 0 0 0 0\n",
         false, "atom 1: neighbour 9 outside 1..2", 2, atoms(2)},
    };
    // Every case starts from the same table. KeepFileCoords keeps coordinates as read, which the
    // exact comparisons above depend on. Slot 1 of the property record is marked so that any write
    // to it can be detected.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TCTab t = Before();
        t.SetKeepFileCoords(true);
        TPropRec props;
        props.Props[1].Name = "KEPT";
        // The line source is shared with the follow-up read below, so that read starts where the
        // refused one stopped.
        TStringLineSource in(c.text);
        bool ok = false;
        switch (c.reader) {
            case SD:
                ok = t.ReadFromMDLSDFile(in, &props);
                break;
            case MolFile:
                ok = t.ReadFromMDLMolFile(in);
                break;
            case Block:
                ok = t.ReadFromMDLCTabFile(in);
                break;
            case ClearText:
                ok = t.ReadFromClearTextFile(in);
                break;
            case Compact:
                ok = t.ReadFromClearTextFileCTABG(in);
                break;
        }
        EXPECT_EQ(ok, c.result);
        EXPECT_EQ(t.ReadError().Reason, c.reason);
        EXPECT_EQ(t.ReadError().Line, c.line);
        c.check(t);
        // Only counts-line refusals are checked here, because those happen before any data item
        // could be filled.
        if (c.reader == SD && c.reason.find("counts line") == 0) {
            EXPECT_EQ(props.Props[1].Name, "KEPT");  // a refused record fills nothing
        }
        if (c.nextIsGood) {
            ASSERT_TRUE(t.ReadFromMDLSDFile(in, &props)) << t.ReadError().Reason;
            EXPECT_EQ(t.GetMolName(), "good");
            // kGood carries no CAS item, so the 0 shows that the skipped record's 50-00-0 was not
            // carried into it.
            EXPECT_EQ(t.GetCASNumber(), 0);
        }
    }
}

}  // namespace
