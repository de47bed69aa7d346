// TCustomEdit: keys, selection and caret; every change through Change;
// MaxLength and ReadOnly; the clipboard; the mouse; painting and scrolling.
#include <gtest/gtest.h>

#include <sstream>

#include "kro/platform/Clipbrd.h"
#include "kro/platform/Events.h"
#include "kro/platform/StdCtrls.h"
#include "support/Pixels.h"

using namespace kro::platform;

namespace {

// Runs steps separated by '|': L R HOME END BS DEL, "S-" for Shift, "C-"
// for Ctrl (C-A, C-C, C-X, C-V); anything else starting with ' is typed.
void Keys(TCustomEdit& e, const std::string& steps) {
    TEventScript s(e);
    std::stringstream in(steps);
    std::string step;
    while (std::getline(in, step, '|')) {
        if (step.empty()) continue;
        if (step[0] == '\'') {
            s.Type(step.substr(1));
            continue;
        }
        TShiftState shift;
        while (step.size() > 2 && step[1] == '-') {
            shift.Include(step[0] == 'S' ? ssShift : ssCtrl);
            step = step.substr(2);
        }
        std::uint16_t key = static_cast<std::uint16_t>(step[0]);
        if (step == "L") key = VK_LEFT;
        if (step == "R") key = VK_RIGHT;
        if (step == "HOME") key = VK_HOME;
        if (step == "END") key = VK_END;
        if (step == "BS") key = VK_BACK;
        if (step == "DEL") key = VK_DELETE;
        s.Key(key, shift);
    }
    s.Run();
}

// The selection as text with the caret: "ab[cd>" selects cd with the caret
// at its end, "a<bc]" with the caret at its start, "ab|c" no selection.
std::string Show(const TCustomEdit& e) {
    std::string t = e.GetText();
    const auto s = static_cast<std::size_t>(e.GetSelStart());
    const auto n = static_cast<std::size_t>(e.GetSelLength());
    if (n == 0) return t.insert(s, "|");
    const bool caretAtEnd = e.GetCaretPos() == e.GetSelStart() + e.GetSelLength();
    t.insert(s + n, caretAtEnd ? ">" : "]");
    return t.insert(s, caretAtEnd ? "[" : "<");
}

}  // namespace

TEST(Edit, KeysEditTextSelectionAndCaret) {
    struct Case {
        const char* steps;
        const char* shown;
    } cases[] = {
        {"'hello", "hello|"},
        {"'hello|L|L|BS", "he|lo"},
        {"'hello|HOME|DEL|R", "e|llo"},
        {"'hello|L|S-L|S-L", "he<ll]o"},
        {"'hello|S-HOME", "<hello]"},
        {"'hello|S-HOME|'x", "x|"},
        // Without Shift a selection collapses to the side the arrow points.
        {"'hello|S-L|S-L|L", "hel|lo"},
        {"'hello|S-L|S-L|R", "hello|"},
        {"'hello|HOME|S-R|S-R|DEL", "|llo"},
        {"'hello|C-A", "[hello>"},
        {"'hello|C-A|BS", "|"},
        // Keys at the ends stay there.
        {"'ab|R|DEL|HOME|L|BS", "|ab"},
        // Control characters are not text.
        {"'a\r\x1b\tb", "ab|"},
    };
    for (const auto& c : cases) {
        TCustomEdit e;
        e.SetFocus();
        Keys(e, c.steps);
        EXPECT_EQ(Show(e), c.shown) << c.steps;
    }
}

TEST(Edit, EveryChangeGoesThroughChange) {
    TCustomEdit e;
    std::vector<std::string> seen;
    e.OnChange = [&](TObject*) { seen.push_back(e.GetText()); };
    e.SetText("12");
    EXPECT_FALSE(e.GetModified());
    e.SetText("12");  // no change, no call
    e.SetFocus();
    Keys(e, "END|'3|BS|L|DEL|C-A|'x");
    e.SetSelStart(1);
    e.SetSelText("yz");
    EXPECT_EQ(seen, (std::vector<std::string>{"12", "123", "12", "1", "x", "xyz"}));
    EXPECT_TRUE(e.GetModified());
    e.SetText("");
    EXPECT_FALSE(e.GetModified());
    // Moving the caret or selecting changes nothing.
    seen.clear();
    e.SetText("ab");
    Keys(e, "L|S-R|C-A|HOME");
    EXPECT_EQ(seen.size(), 1u);
}

TEST(Edit, MaxLengthAndReadOnly) {
    TCustomEdit e;
    e.SetFocus();
    e.SetMaxLength(4);
    Keys(e, "'abcdef");
    EXPECT_EQ(Show(e), "abcd|");
    // Replacing a selection frees its room.
    Keys(e, "S-L|S-L|'xyz");
    EXPECT_EQ(Show(e), "abxy|");
    // A setter is not limited.
    e.SetText("longer text");
    EXPECT_EQ(e.GetText(), "longer text");

    int changes = 0;
    e.OnChange = [&](TObject*) { ++changes; };
    e.SetReadOnly(true);
    Clipboard().SetAsText("pasted");
    Keys(e, "END|'x|BS|HOME|DEL|C-A|C-X|C-V");
    EXPECT_EQ(e.GetText(), "longer text");
    EXPECT_EQ(changes, 0);
    // Copying still works.
    Keys(e, "C-C");
    EXPECT_EQ(Clipboard().GetAsText(), "longer text");
}

TEST(Edit, Clipboard) {
    TCustomEdit e;
    e.SetFocus();
    Keys(e, "'one two|S-L|S-L|S-L|C-X");
    EXPECT_EQ(Clipboard().GetAsText(), "two");
    EXPECT_EQ(Show(e), "one |");
    Keys(e, "HOME|C-V");
    EXPECT_EQ(Show(e), "two|one ");
    // A paste ends at the first line break.
    Clipboard().SetAsText("3\r\n4");
    Keys(e, "END|C-V");
    EXPECT_EQ(Show(e), "twoone 3|");
    Keys(e, "S-L|C-C|END|S-V");  // Shift+V is a capital V
    EXPECT_EQ(Clipboard().GetAsText(), "3");
    EXPECT_EQ(Show(e), "twoone 3V|");
}

TEST(Edit, MouseFocusesPlacesTheCaretAndSelects) {
    TCustomEdit e, other;
    e.SetText("alpha beta");
    other.SetFocus();
    TCanvas& measure = other.FrontBuffer().Canvas();
    measure.Font().Assign(e.Font());
    auto xAt = [&](int n) { return 3 + measure.TextWidth(e.GetText().substr(0, n)); };

    // A click focuses (AutoSelect selects all first) and places the caret at
    // the nearest boundary.
    TEventScript(e).Click(xAt(2) + 1, 5).Run();
    EXPECT_TRUE(e.Focused());
    EXPECT_EQ(Show(e), "al|pha beta");
    TEventScript(e).Click(xAt(4), 5, mbLeft, {ssShift}).Run();
    EXPECT_EQ(Show(e), "al[ph>a beta");
    TEventScript(e).Drag(mbLeft, xAt(8), 5, xAt(6), 5).Run();
    EXPECT_EQ(Show(e), "alpha <be]ta");
    TEventScript(e).DblClick(xAt(1), 5).Run();
    EXPECT_EQ(Show(e), "[alpha> beta");
    // Far right: the end.
    TEventScript(e).Click(e.GetWidth() - 3, 5).Run();
    EXPECT_EQ(Show(e), "alpha beta|");
}

TEST(Edit, PaintsSelectionCaretAndScrollsToTheCaret) {
    TCustomEdit e, other;
    e.SetText("12345");
    const TColor hi = ColorToRGB(clHighlight);
    const TColor ink = ColorToRGB(clWindowText);
    e.SelectAll();
    e.Repaint();
    // HideSelection: no selection and no caret without the focus.
    EXPECT_EQ(kro::test::Count(e.FrontBuffer(), hi), 0);
    e.SetHideSelection(false);
    e.Repaint();
    EXPECT_GT(kro::test::Count(e.FrontBuffer(), hi), 0);
    e.SetFocus();
    e.SetSelStart(5);
    e.Repaint();
    EXPECT_EQ(kro::test::Count(e.FrontBuffer(), hi), 0);
    // The caret: a column of ink behind the text.
    const TRect behind{3 + e.FrontBuffer().Canvas().TextWidth("12345"), 2, e.GetWidth() - 2,
                       e.GetHeight() - 2};
    EXPECT_GT(kro::test::Count(e.FrontBuffer(), ink, behind), 5);
    // Blinking (a window's timer calls Blink) hides it; a key shows it again.
    e.Blink();
    EXPECT_EQ(kro::test::Count(e.FrontBuffer(), ink, behind), 0);
    TEventScript(e).Key(VK_END).Run();
    e.Repaint();
    EXPECT_GT(kro::test::Count(e.FrontBuffer(), ink, behind), 5);
    other.SetFocus();
    e.Repaint();
    EXPECT_EQ(kro::test::Count(e.FrontBuffer(), ink, behind), 0);

    // A text wider than the field scrolls so that the caret stays visible:
    // at the end the last characters show, and a click at the right edge
    // lands at the end.
    e.SetFocus();
    e.SetText(std::string(60, 'w') + "END");
    e.Repaint();
    TBitmap start;
    start.Assign(e.FrontBuffer());
    TEventScript(e).Key(VK_END).Run();
    e.Repaint();
    EXPECT_FALSE(kro::test::SamePixels(start, e.FrontBuffer()));
    EXPECT_GT(kro::test::Count(e.FrontBuffer(), ink,
                               {e.GetWidth() - 8, 0, e.GetWidth() - 2, e.GetHeight()}),
              0);
    TEventScript(e).Click(e.GetWidth() - 4, 5).Run();
    EXPECT_EQ(e.GetSelStart(), 63);
    TEventScript(e).Key(VK_HOME).Run();
    e.Repaint();
    EXPECT_TRUE(kro::test::SamePixels(start, e.FrontBuffer()));
}

TEST(Edit, AutoSizeFollowsFontAndBorder) {
    TCustomEdit e;
    const std::int32_t h = e.GetHeight();
    EXPECT_EQ(h, e.PreferredHeight());
    e.SetHeight(80);
    EXPECT_EQ(e.GetHeight(), h);
    e.Font().SetSize(e.Font().GetSize() * 2);
    EXPECT_GT(e.GetHeight(), h);
    e.SetBorderStyle(bsNone);
    EXPECT_EQ(e.GetHeight(), e.PreferredHeight());
    e.SetAutoSize(false);
    e.SetHeight(80);
    EXPECT_EQ(e.GetHeight(), 80);
}
