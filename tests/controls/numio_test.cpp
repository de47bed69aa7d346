// TNumIO: conversion per notation and separator, the check of every edit
// (typed, pasted, set), the value in every notation, the range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kro/controls/NumIO.h"
#include "kro/platform/Clipbrd.h"
#include "kro/platform/Dialogs.h"
#include "kro/platform/Events.h"

using namespace kro::NumIO;
using namespace kro::platform;

namespace {

int Beeps() {
    int n = 0;
    for (const auto& r : ScriptedDialogs().Shown()) n += r.kind == TDialogRecord::Beep;
    return n;
}

// A field open to every value.
struct Field : TNumIO {
    explicit Field(TInFormat f, TDecPSep s = dsDot) {
        SetRangeHigh(1e300);
        SetRangeLow(-1e300);
        SetInputFormat(f);
        SetDecPSep(s);
    }
};

}  // namespace

TEST(NumIO, ConvertNumStringPerNotationAndSeparator) {
    constexpr double bad = -999;  // marks an invalid text
    struct Case {
        TInFormat format;
        TDecPSep sep;
        const char* text;
        double value;
    } cases[] = {
        {itDynamic, dsDot, "$1F", 31},
        {itDynamic, dsDot, "%101", 5},
        {itDynamic, dsDot, "&17", 15},
        {itDynamic, dsDot, "1.5e3", 1500},
        {itDynamic, dsDot, "  -2", -2},
        {itDynamic, dsDot, "", 0},
        {itDynamic, dsDot, "$", 0},
        {itDynamic, dsDot, "$1G", bad},
        {itDynamic, dsDot, "1 2", bad},
        // An exponent or a sign still being typed.
        {itExp, dsDot, "1.5e", 1.5},
        {itExp, dsDot, "1.5E-", 1.5},
        {itExp, dsDot, "-", 0},
        {itExp, dsDot, "1.5e-3", 0.0015},
        {itExp, dsDot, "1.5x", bad},
        {itExp, dsDot, "1e5e", bad},
        {itExp, dsComma, "1,5", 1.5},
        {itExp, dsComma, "1.5", bad},
        {itExp, dsBoth, "1.5", 1.5},
        {itExp, dsBoth, "1,5", 1.5},
        {itFloat, dsDot, "2.25", 2.25},
        {itFloat, dsDot, "2e1", bad},
        {itInt, dsDot, "-42", -42},
        {itInt, dsDot, "4.2", bad},
        {itInt, dsDot, "12a", bad},
        {itInt, dsDot, "9223372036854775807", 9223372036854775807.0},
        {itInt, dsDot, "99999999999999999999", bad},
        {itHex, dsDot, "$ff", 255},
        {itHex, dsDot, "FFFFFFFFFFFFFFFF", 18446744073709551615.0},
        {itHex, dsDot, "10000000000000000", bad},  // 65 bits
        {itHex, dsDot, "-1", bad},
        {itOct, dsDot, "&777", 511},
        {itOct, dsDot, "8", bad},
        {itBin, dsDot, "%1101", 13},
        {itBin, dsDot, "102", bad},
        {itExp, dsDot, "inf", bad},
        {itExp, dsDot, "nan", bad},
    };
    for (const auto& c : cases) {
        Field f(c.format, c.sep);
        double v = 7;
        const bool ok = f.ConvertNumString(c.text, v);
        EXPECT_EQ(ok, c.value != bad) << c.text;
        if (ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

TEST(NumIO, TypingUndoesWhatIsNoNumberWithTheCaretRuleAndABeep) {
    Field f(itInt);
    f.SetBeep(true);
    std::vector<std::string> changes;
    f.OnChange = [&](TObject*) { changes.push_back(f.GetText()); };
    f.SetFocus();
    ScriptedDialogs().Clear();
    TEventScript(f).Type("12").Run();
    EXPECT_EQ(Beeps(), 0);
    TEventScript(f).Type("a").Run();
    EXPECT_EQ(f.GetText(), "12");
    EXPECT_EQ(f.GetSelStart(), 2);  // one before the caret after the "a"
    EXPECT_EQ(Beeps(), 1);
    // In the middle: the caret goes back to where the letter went in.
    TEventScript(f).Key(VK_LEFT).Type("x").Run();
    EXPECT_EQ(f.GetText(), "12");
    EXPECT_EQ(f.GetSelStart(), 1);
    // A paste is checked as a whole; at the start the caret stays at 0.
    Clipboard().SetAsText("12a");
    TEventScript(f).Key('A', {ssCtrl}).Key('V', {ssCtrl}).Run();
    EXPECT_EQ(f.GetText(), "12");
    EXPECT_EQ(f.GetSelStart(), 2);
    EXPECT_EQ(Beeps(), 3);
    // OnChange saw the valid texts and the restorations only.
    for (const auto& t : changes) EXPECT_TRUE(t == "1" || t == "12") << t;

    // Without Beep the undo is silent; an exponent on the way stands.
    Field e(itExp);
    e.SetFocus();
    TEventScript(e).Type("1.5e-").Run();
    EXPECT_EQ(e.GetText(), "1.5e-");
    TEventScript(e).Type("3").Run();
    EXPECT_DOUBLE_EQ(e.GetLabValue(), 0.0015);
    TEventScript(e).Type("e").Run();
    EXPECT_EQ(e.GetText(), "1.5e-3");  // a second exponent is no number
    EXPECT_EQ(Beeps(), 3);
}

TEST(NumIO, LabValueInEveryNotation) {
    struct Case {
        TInFormat format;
        TDecPSep sep;
        double value;
        const char* text;  // nullptr: only the value is checked
        double back;
    } cases[] = {
        {itHex, dsDot, 255, "000000FF", 255},
        {itHex, dsDot, 4294967296.0, "100000000", 4294967296.0},
        {itOct, dsDot, 16777216, "100000000", 16777216},
        {itBin, dsDot, 256, "100000000", 256},
        {itBin, dsDot, 5.4, "00000101", 5},
        {itInt, dsDot, -41.6, "-42", -42},
        {itFloat, dsDot, 1.5, "1.50000000", 1.5},
        // The comma field writes and reads its own separator.
        {itFloat, dsComma, 1.5, "1,50000000", 1.5},
        {itExp, dsComma, -1500, nullptr, -1500},
        {itExp, dsDot, 1.25e-7, nullptr, 1.25e-7},
        {itDynamic, dsBoth, 3e200, nullptr, 3e200},
    };
    for (const auto& c : cases) {
        Field f(c.format, c.sep);
        f.SetLabValue(c.value);
        if (c.text) {
            EXPECT_EQ(f.GetText(), c.text) << c.value;
        }
        EXPECT_DOUBLE_EQ(f.GetLabValue(), c.back) << c.value << " " << f.GetText();
    }

    // What a notation cannot show is refused like an invalid edit.
    ScriptedDialogs().Clear();
    Field h(itHex);
    h.SetBeep(true);
    h.SetLabValue(255);
    for (double v : {-1.0, 1.9e19, std::numeric_limits<double>::quiet_NaN()}) h.SetLabValue(v);
    EXPECT_EQ(h.GetText(), "000000FF");
    Field x(itExp);
    x.SetBeep(true);
    x.SetLabValue(std::numeric_limits<double>::infinity());
    EXPECT_EQ(x.GetText(), "");
    EXPECT_EQ(Beeps(), 4);
}

TEST(NumIO, RangeIsOrderedAndChecked) {
    TNumIO f;
    EXPECT_EQ(f.GetInputFormat(), itDynamic);
    EXPECT_EQ(f.GetDecPlaceSep(), dsDot);
    EXPECT_EQ(f.GetRangeLow(), 0);
    EXPECT_EQ(f.GetRangeHigh(), 0);
    f.SetRangeHigh(10);
    f.SetRangeLow(20);  // above the high bound: swapped
    EXPECT_EQ(f.GetRangeLow(), 10);
    EXPECT_EQ(f.GetRangeHigh(), 20);
    f.SetRangeHigh(5);  // below the low bound: swapped
    EXPECT_EQ(f.GetRangeLow(), 5);
    EXPECT_EQ(f.GetRangeHigh(), 10);
    f.SetRangeLow(std::nan(""));
    f.SetRangeHigh(std::nan(""));
    EXPECT_EQ(f.GetRangeLow(), 5);
    EXPECT_EQ(f.GetRangeHigh(), 10);

    f.SetText("7");
    EXPECT_EQ(f.GetText(), "7");
    f.SetText("11");  // outside: refused
    EXPECT_EQ(f.GetText(), "7");
    // A new range forgets the last valid text: a text now outside empties
    // the field.
    f.SetRangeLow(8);
    EXPECT_EQ(f.GetText(), "");

    TNumIO copy;
    f.SetInputFormat(itHex);
    f.SetBeep(true);
    copy.Assign(f);
    EXPECT_EQ(copy.GetInputFormat(), itHex);
    EXPECT_TRUE(copy.GetBeep());
    EXPECT_EQ(copy.GetRangeLow(), 8);
    EXPECT_EQ(copy.GetRangeHigh(), 10);
    EXPECT_EQ(TNumIO::PublishedProperties().size(), 44u);
}
