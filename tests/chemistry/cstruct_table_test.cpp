/*
 * Tests the accessors, comparison, CAS number and clear/copy behaviour of TCTab. Reads outside the
 * table give zero. Writes of out-of-range indices or values are ignored and fire no change event.
 * CompareWith reports each differing field as its own bit. The OnChange handler is fired by
 * accepted setters, Clear and CopyFrom, but CopyFrom does not copy it.
 */
#include <gtest/gtest.h>

#include "CTabFixtures.h"

using namespace kro::CStruct;
using ctab_test::Mol;

namespace {

TEST(CTabAccessors, OutsideTheTableReadZeroAndWritesAreIgnored) {
    TCTab t = Mol("C O", "1-2");
    const CTElem before1 = t.GetAtomEntries(1), before2 = t.GetAtomEntries(2);
    int changes = 0;
    t.OnChange = [&changes](kro::platform::TObject*) { ++changes; };
    struct Write {
        const char* what;
        std::function<void()> write;
    };
    // The limits these writes cross: atoms 1 to 2, elements 1 to 103, a weight within a byte, a
    // charge within a signed byte, slots 1 to 10, neighbours 0 to 63, and coordinates 1 to 3.
    const Write writes[] = {
        {"atom 0", [&] { t.SetAtNum(0, 6); }},
        {"atom 3", [&] { t.SetCharge(3, 1); }},
        {"element 0", [&] { t.SetAtNum(1, 0); }},
        {"element 104", [&] { t.SetAtNum(1, 104); }},
        {"weight 256", [&] { t.SetAtWeight(1, 256); }},
        {"charge 128", [&] { t.SetCharge(1, 128); }},
        {"charge -129", [&] { t.SetCharge(1, -129); }},
        {"slot 11", [&] { t.SetConnTo(1, 11, 2); }},
        {"slot 0", [&] { t.SetTypConn(1, 0, 2); }},
        {"neighbour 64", [&] { t.SetConnTo(1, 1, 64); }},
        {"neighbour 200", [&] { t.SetConnTo(1, 2, 200); }},
        {"neighbour -1", [&] { t.SetConnTo(1, 2, -1); }},
        {"coordinate 4", [&] { t.SetCoords(1, 4, 1.0f); }},
        {"record of atom 3", [&] { t.SetAtomEntries(3, CTElem{}); }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        w.write();
        EXPECT_EQ(t.GetAtomEntries(1), before1);
        EXPECT_EQ(t.GetAtomEntries(2), before2);
        EXPECT_EQ(t.GetNAtoms(), 2);
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(t.GetAtNum(3), 0);
    EXPECT_EQ(t.GetConnTo(1, 11), 0);
    EXPECT_EQ(t.GetCoords(1, 0), 0.0f);
    EXPECT_EQ(t.GetNBonds(0), 0);
    EXPECT_EQ(t.GetAtomEntries(3), CTElem{});
    EXPECT_EQ(t.GetAtomEntries(3).DisplayWord, 0x80000000u);  // a cleared record
    // 63 is the largest accepted neighbour. The write goes through and fires exactly one change.
    t.SetConnTo(1, 1, 63);                                    // the last index is a value
    EXPECT_EQ(t.GetConnTo(1, 1), 63);
    EXPECT_EQ(changes, 1);
}

TEST(CTabAccessors, CountsAndCoordinates) {
    TCTab t = Mol("C C C O Cl", "1-2 2-3 2=4");
    std::int32_t atom = 0;
    // MaxNBonds returns the largest bond count and stores the atom with that count through its
    // argument. Atom 2 has three bonds, and an empty table gives 0 with atom 0.
    EXPECT_EQ(t.MaxNBonds(atom), 3);
    EXPECT_EQ(atom, 2);
    EXPECT_EQ(t.AtomCount(6), 3);
    EXPECT_TRUE(t.ContainsUnconnectedAtom());  // the chlorine
    EXPECT_FALSE(t.GetCoordsPresent());
    t.SetCoords(5, 3, -0.5f);
    EXPECT_TRUE(t.GetCoordsPresent());
    t.SetCoordsPresent(true);  // does nothing
    EXPECT_EQ(t.GetCoords(5, 3), -0.5f);
    // Passing false clears the stored coordinates, so they read as absent.
    t.SetCoordsPresent(false);
    EXPECT_FALSE(t.GetCoordsPresent());
    TCTab empty;
    EXPECT_EQ(empty.MaxNBonds(atom), 0);
    EXPECT_EQ(atom, 0);
}

TEST(CTabCompare, EachFieldHasItsBit) {
    TCTab base = Mol("C C O", "1-2 2=3");
    base.SetMolName("Ethenol");
    struct Case {
        const char* what;
        std::function<void(TCTab&)> change;
        std::uint16_t bits;
    };
    // Each change must set exactly its listed bits. Adding bond 1-3 sets both cdConn and
    // cdBondType, and a name that differs only in case sets none.
    const Case cases[] = {
        {"nothing", [](TCTab&) {}, 0},
        {"name case only", [](TCTab& t) { t.SetMolName("ETHENOL"); }, 0},
        {"name", [](TCTab& t) { t.SetMolName("x"); }, cdName},
        {"unit", [](TCTab& t) { t.SetCoordUnit(cuAngstrom); }, cdCoordUnit},
        {"CAS", [](TCTab& t) { t.SetCASNr("7732-18-5"); }, cdCASNr},
        {"charge", [](TCTab& t) { t.SetCharge(3, -1); }, cdCharge},
        {"element", [](TCTab& t) { t.SetAtNum(3, 16); }, cdAtNum},
        {"weight", [](TCTab& t) { t.SetAtWeight(1, 13); }, cdWeight},
        {"flag", [](TCTab& t) { t.SetAtFlag(1, 1); }, cdFlag},
        {"attributes", [](TCTab& t) { t.SetAttrib(1, 1); }, cdAttrib},
        {"x and z",
         [](TCTab& t) {
             t.SetCoords(1, 1, 1);
             t.SetCoords(2, 3, 1);
         },
         cdX | cdZ},
        {"y", [](TCTab& t) { t.SetCoords(2, 2, 1); }, cdY},
        {"bond type", [](TCTab& t) { t.SetTypConn(2, 2, 1); }, cdBondType},
        {"bond", [](TCTab& t) { t.MakeConnection(1, 3, 1); }, cdConn | cdBondType},
        {"atom", [](TCTab& t) { t.AddAtom(CTElem{}); }, cdAtomCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TCTab t;
        t.CopyFrom(base);
        c.change(t);
        EXPECT_EQ(t.CompareWith(base), c.bits);
        // Both directions must give the same bits.
        EXPECT_EQ(base.CompareWith(t), c.bits);
    }
    TCTab upper = base, lower = base;
    upper.SetMolName("\xC4THANOL");  // Windows-1252: A and a with diaeresis
    lower.SetMolName("\xE4thanol");
    // Names compare without case, accented letters too.
    EXPECT_EQ(upper.CompareWith(lower), 0);
}

TEST(CTabCAS, OnlyValidNumbersAreStored) {
    TCTab t;
    int changes = 0;
    t.OnChange = [&changes](kro::platform::TObject*) { ++changes; };
    EXPECT_EQ(t.GetCASNr(), "0-00-0");
    // Surrounding blanks are trimmed. The number is kept as the integer 7732185 and printed back
    // with hyphens, while an unset number prints "0-00-0".
    t.SetCASNr("  7732-18-5 ");
    EXPECT_EQ(t.GetCASNumber(), 7732185);
    EXPECT_EQ(t.GetCASNr(), "7732-18-5");
    t.SetCASNr("7732-18-6");  // wrong check digit
    t.SetCASNr("7732185");    // not in CAS form
    EXPECT_EQ(t.GetCASNumber(), 7732185);
    EXPECT_EQ(changes, 3);  // the change event fires either way
    EXPECT_TRUE(t.CheckCASNr(50000));
    // 7732186 differs from the stored number only in its last digit and fails the check.
    EXPECT_FALSE(t.CheckCASNr(7732186));
}

TEST(CTabState, ClearAndCopyKeepTheHandler) {
    TCTab t = Mol("C N", "1#2");
    t.SetMolName("hydrogen cyanide");
    t.SetCASNr("74-90-8");
    t.SetCoordUnit(cuPicoM);
    int changes = 0;
    t.OnChange = [&changes](kro::platform::TObject*) { ++changes; };
    TCTab copy;
    // The copy compares equal on every field but carries no handler. Only the original's handler
    // counts the Clear and the CopyFrom below, one change each.
    copy.CopyFrom(t);
    EXPECT_EQ(copy.CompareWith(t), 0);
    EXPECT_FALSE(copy.OnChange);
    t.Clear();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(t.GetNAtoms(), 0);
    EXPECT_EQ(t.GetMolName(), "");
    EXPECT_EQ(t.GetCASNumber(), 0);
    EXPECT_EQ(t.GetCoordUnit(), cuUnknown);
    EXPECT_EQ(t.CompareWith(TCTab{}), 0);
    t.CopyFrom(copy);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(t.CompareWith(copy), 0);
}

}  // namespace
