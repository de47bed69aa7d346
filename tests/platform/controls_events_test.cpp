// Controls driven through the event script: the order of mouse and keyboard
// calls, capture, clicks, focus, painting through the pump, nested loops.
#include <gtest/gtest.h>

#include "kro/platform/Controls.h"
#include "kro/platform/Events.h"
#include "kro/platform/Forms.h"
#include "support/Pixels.h"
#include "support/ThrowMsg.h"

using namespace kro::platform;

namespace {

// Records every call it gets and paints a cross in its colour.
class Probe : public TCustomControl {
public:
    // Each Probe starts 40x30 at the origin. The click handlers write to the same log as the
    // overrides, so the log shows where OnClick and OnDblClick fall among the virtual calls.
    explicit Probe(TComponent* owner = nullptr) : TCustomControl(owner) {
        SetBounds(0, 0, 40, 30);
        OnClick = [this](TObject*) { log += "click;"; };
        OnDblClick = [this](TObject*) { log += "dbl;"; };
    }
    std::string log;
    int paints = 0;

protected:
    // The diagonal runs from (0,0) to the far corner, so (0,0) is pen black. At x=5 the line is
    // near y=3.75, which leaves (5,1) in the fill colour; the Painting test reads both pixels.
    void Paint() override {
        ++paints;
        Canvas().Brush().SetColor(GetColor());
        Canvas().FillRect(ClientRect());
        Canvas().MoveTo(0, 0);
        Canvas().LineTo(GetWidth(), GetHeight());
    }
    // The mouse-down, mouse-up and key-down overrides log first and then call the base, so the
    // base handling and the events the tests rely on still run.
    void MouseDown(TMouseButton b, TShiftState s, std::int32_t x, std::int32_t y) override {
        log += "down" + std::to_string(b) + Flags(s) + "@" + std::to_string(x) + "," +
               std::to_string(y) + ";";
        TCustomControl::MouseDown(b, s, x, y);
    }
    void MouseMove(TShiftState s, std::int32_t x, std::int32_t y) override {
        log += "move" + Flags(s) + "@" + std::to_string(x) + "," + std::to_string(y) + ";";
    }
    void MouseUp(TMouseButton b, TShiftState s, std::int32_t x, std::int32_t y) override {
        // The expected logs never contain "C", so capture is already released by the time this
        // override runs.
        log += "up" + std::to_string(b) + Flags(s) + (GetMouseCapture() ? "C" : "") + ";";
        TCustomControl::MouseUp(b, s, x, y);
    }
    void CMMouseLeave() override { log += "leave;"; }
    void KeyDown(std::uint16_t& key, TShiftState s) override {
        log += "kd" + std::to_string(key) + Flags(s) + ";";
        TCustomControl::KeyDown(key, s);
    }
    void KeyPress(char& ch) override { log += std::string("kp") + ch + ";"; }
    void KeyUp(std::uint16_t& key, TShiftState) override {
        log += "ku" + std::to_string(key) + ";";
    }
    void DoEnter() override { log += "enter;"; }
    void DoExit() override { log += "exit;"; }

private:
    // Builds a compact suffix: Shift with the left button gives "[SL]", and no flags give an empty
    // string.
    static std::string Flags(TShiftState s) {
        std::string f;
        if (s.Contains(ssShift)) f += "S";
        if (s.Contains(ssCtrl)) f += "C";
        if (s.Contains(ssLeft)) f += "L";
        if (s.Contains(ssRight)) f += "R";
        if (s.Contains(ssDouble)) f += "D";
        return f.empty() ? "" : "[" + f + "]";
    }
};

}  // namespace

TEST(EventScript, MouseSequencesReachTheControlInOrder) {
    Probe p;
    TEventScript(p).Drag(mbLeft, 2, 3, 10, 7, 2).Run();
    // Two steps from (2,3) to (10,7) move to the midpoint (6,5) and then the end. "click" comes
    // before "up0" even though the override logs before calling its base, so OnClick fires ahead
    // of the MouseUp virtual; the release also no longer carries the left-button flag.
    EXPECT_EQ(p.log, "down0[L]@2,3;move[L]@6,5;move[L]@10,7;click;up0;");
    p.log.clear();

    // Releasing outside is no click; the right button neither captures nor clicks.
    TEventScript(p).MouseDown(mbLeft, 5, 5).MouseUp(mbLeft, 100, 5).Click(4, 4, mbRight).Run();
    // (100,5) lies outside the 40x30 bounds, so the release makes no click; the right button makes
    // none either.
    EXPECT_EQ(p.log, "down0[L]@5,5;up0;down1[R]@4,4;up1;");
    p.log.clear();

    TEventScript(p).DblClick(3, 3, {ssShift}).Leave().Run();
    // The first press and release click. OnDblClick then comes before the second press, which
    // carries ssDouble, and the second release does not click.
    EXPECT_EQ(p.log, "down0[SL]@3,3;click;up0[S];dbl;down0[SLD]@3,3;up0[S];leave;");
    EXPECT_FALSE(p.MouseInside());
}

TEST(EventScript, CaptureHoldsWhileTheLeftButtonIsDown) {
    Probe p;
    bool capturedDuringMove = false;
    p.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        // The handler runs inside MouseDown, so this shows capture is already held at that point.
        capturedDuringMove = p.GetMouseCapture();
    };
    TEventScript(p).MouseDown(mbLeft, 1, 1).Run();
    EXPECT_TRUE(capturedDuringMove);
    EXPECT_TRUE(p.GetMouseCapture());
    TEventScript(p).MouseUp(mbLeft, 1, 1).Run();
    EXPECT_FALSE(p.GetMouseCapture());
}

TEST(EventScript, DisabledControlsGetNoInput) {
    Probe p;
    p.SetEnabled(false);
    // Disabled, the control logs nothing at all, neither mouse nor key calls.
    TEventScript(p).Click(1, 1).Key('A').Run();
    EXPECT_EQ(p.log, "");
}

TEST(EventScript, KeysAndFocus) {
    Probe a, b;
    EXPECT_TRUE(a.SetFocus());
    EXPECT_TRUE(a.Focused());
    EXPECT_EQ(FocusedControl(), &a);
    EXPECT_TRUE(b.SetFocus());
    EXPECT_EQ(a.log, "enter;exit;");
    EXPECT_EQ(b.log, "enter;");
    b.log.clear();
    TEventScript(b).Key('A', {ssShift}).Key('7', {ssCtrl}).Type("hi").Run();
    // Codes 65 and 55 are the ASCII values of 'A' and '7'. Shift+A yields KeyPress 'A', Ctrl+7
    // yields no KeyPress, and Type sends only KeyPress calls.
    EXPECT_EQ(b.log, "kd65[S];kpA;ku65;kd55[C];ku55;kph;kpi;");

    // A key handler may swallow the key for later handlers.
    std::uint16_t seen = 1;
    b.OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
        seen = key;
        key = 0;
    };
    std::uint16_t key = 40;
    // HandleKeyDown passes the caller's variable by reference to OnKeyDown, so the zeroed key is
    // visible here.
    b.HandleKeyDown(key, {});
    EXPECT_EQ(seen, 40);
    EXPECT_EQ(key, 0);

    b.SetVisible(false);
    EXPECT_FALSE(b.CanFocus());
    EXPECT_FALSE(b.SetFocus());
    EXPECT_TRUE(b.Focused());  // the focus stays where it was
}

TEST(EventScript, EventsForADestroyedControlAreDropped) {
    auto p = std::make_unique<Probe>();
    // The script is queued but not run. Once the control is destroyed, pumping must drop its
    // events and leave the queue empty.
    TEventScript(*p).Click(1, 1);
    p.reset();
    EXPECT_NO_FATAL_FAILURE(Application().ProcessMessages());
    EXPECT_EQ(Application().PendingEvents(), 0u);
}

TEST(Painting, InvalidateWaitsForThePumpRepaintPaintsNow) {
    Probe p;
    p.SetColor(clYellow);
    // Pumping first settles any pending paint, so the count in `before` is stable.
    Application().ProcessMessages();
    const int before = p.paints;
    EXPECT_FALSE(p.IsInvalid());
    p.Invalidate();
    // Two invalidations before one pump cost a single paint, while Repaint paints at once.
    p.Invalidate();
    EXPECT_EQ(p.paints, before);
    Application().ProcessMessages();
    EXPECT_EQ(p.paints, before + 1);
    p.Repaint();
    EXPECT_EQ(p.paints, before + 2);
    EXPECT_EQ(p.FrontBuffer().GetPixel(5, 1), clYellow);
    EXPECT_EQ(p.FrontBuffer().GetPixel(0, 0), clBlack);

    // A resize keeps the front buffer the control's size.
    p.SetBounds(3, 4, 70, 50);
    EXPECT_EQ(p.FrontBuffer().GetWidth(), 70);
    EXPECT_EQ(p.FrontBuffer().GetHeight(), 50);
    EXPECT_EQ(p.BoundsRect(), Rect(3, 4, 73, 54));
    // A negative width is clamped to 0.
    p.SetWidth(-5);
    EXPECT_EQ(p.GetWidth(), 0);
    // A size the buffer refuses leaves the control as it was.
    p.SetBounds(3, 4, 70, 50);
    EXPECT_THROW_MSG(p.SetBounds(1, 1, 100000, 10), EOutOfResources,
                     "Bitmap too large: 100000 x 10 pixels");
    EXPECT_EQ(p.BoundsRect(), Rect(3, 4, 73, 54));
    EXPECT_EQ(p.FrontBuffer().GetWidth(), 70);

    // Invisible controls (outside design mode) and loading ones do not paint.
    p.SetBounds(0, 0, 10, 10);
    p.SetVisible(false);
    const int hidden = p.paints;
    p.Repaint();
    EXPECT_EQ(p.paints, hidden);
    // A hidden control still paints in design mode.
    p.SetDesigning(true);
    p.Repaint();
    EXPECT_EQ(p.paints, hidden + 1);
    p.SetDesigning(false);
    p.SetVisible(true);
    // Between BeginLoading and EndLoading, Repaint paints nothing.
    p.BeginLoading();
    p.Repaint();
    EXPECT_EQ(p.paints, hidden + 1);
    p.EndLoading();
}

TEST(Painting, ParentFontAndColourFollowTheParent) {
    Probe parent, child;
    parent.Font().SetName("Courier New");
    parent.SetColor(clRed);
    child.SetParentColor(true);
    child.SetParent(&parent);
    EXPECT_EQ(child.Font().GetName(), "Courier New");
    EXPECT_EQ(child.GetColor(), clRed);
    EXPECT_EQ(parent.ControlCount(), 1);
    parent.Font().SetSize(14);
    EXPECT_EQ(child.Font().GetSize(), 14);
    // Setting the child's own font size clears its ParentFont, so later parent changes no longer
    // reach it.
    child.Font().SetSize(9);  // an own font detaches the child
    EXPECT_FALSE(child.GetParentFont());
    parent.Font().SetSize(20);
    EXPECT_EQ(child.Font().GetSize(), 9);

    // A colour change after parenting reaches the children (and theirs)
    // that take the parent's colour; an own colour detaches.
    Probe grandchild, own;
    grandchild.SetParentColor(true);
    grandchild.SetParent(&child);
    // own takes no parent colour, and its own lime setting keeps it apart from the parent.
    own.SetParent(&parent);
    own.SetColor(clLime);
    parent.SetColor(clBlue);
    EXPECT_EQ(child.GetColor(), clBlue);
    EXPECT_EQ(grandchild.GetColor(), clBlue);
    EXPECT_EQ(own.GetColor(), clLime);
    // Once the child has its own colour, the grandchild still follows the child and not the
    // parent.
    child.SetColor(clYellow);
    parent.SetColor(clRed);
    EXPECT_EQ(child.GetColor(), clYellow);
    EXPECT_EQ(grandchild.GetColor(), clYellow);
}

TEST(Painting, ShowHintFollowsTheParentUntilSetOwn) {
    Probe parent, child, grandchild;
    // ParentShowHint is on by default.
    EXPECT_TRUE(child.GetParentShowHint());
    parent.SetShowHint(true);
    child.SetParent(&parent);
    grandchild.SetParent(&child);
    EXPECT_TRUE(child.GetShowHint());
    EXPECT_TRUE(grandchild.GetShowHint());
    parent.SetShowHint(false);
    EXPECT_FALSE(child.GetShowHint());
    EXPECT_FALSE(grandchild.GetShowHint());
    child.SetShowHint(true);  // an own setting detaches
    EXPECT_FALSE(child.GetParentShowHint());
    parent.SetShowHint(false);
    EXPECT_TRUE(child.GetShowHint());
    EXPECT_TRUE(grandchild.GetShowHint());
    // Reattaching picks up the parent's current setting, which is false.
    child.SetParentShowHint(true);
    EXPECT_FALSE(child.GetShowHint());
}

TEST(NestedLoop, WaitUntilConsumesScriptedEvents) {
    Probe p;
    bool released = false;
    p.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { released = true; };
    // The loop that a modal mouse pick runs: inside a mouse-down handler it
    // waits for the release, which the script delivers.
    bool loopResult = false;
    p.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        // WaitUntil pumps events until the predicate holds and then returns true. The scripted
        // move and release are delivered inside this nested loop, while OnMouseDown is still
        // running.
        loopResult = Application().WaitUntil([&] { return released; }, &p);
    };
    TEventScript(p).MouseDown(mbLeft, 1, 1).MouseMove(5, 5).MouseUp(mbLeft, 5, 5).Run();
    EXPECT_TRUE(loopResult);
    EXPECT_EQ(p.log, "down0[L]@1,1;move[L]@5,5;click;up0;");

    // Headless with nothing left to deliver, the loop gives up instead of
    // hanging; it also ends when the application terminates.
    EXPECT_FALSE(Application().WaitUntil([] { return false; }));
    Application().Terminate();
    TEventScript(p).MouseMove(1, 1);
    EXPECT_FALSE(Application().WaitUntil([] { return false; }));
    // Application is shared across tests, so the terminated flag and the queued move are cleared
    // here.
    Application().ResetTerminated();
    Application().ClearEvents();
}

TEST(NestedLoop, EndsWhenTheWatchedControlIsDestroyed) {
    auto p = std::make_unique<Probe>();
    Probe other;
    // The queued call destroys p while the loop is running. WaitUntil then sees that the watched
    // control is gone and returns false, even though a move is still queued.
    TEventScript(other).Call([&] { p.reset(); }).MouseMove(1, 1);
    const Probe* watched = p.get();
    EXPECT_FALSE(Application().WaitUntil([] { return false; }, watched));
    Application().ClearEvents();
}

TEST(ScreenCursors, LibraryCursorsAndTheScreenCursor) {
    // Names match regardless of case ("curzoomw"). Each cursor is 16x16, so 256 pixels, with more
    // than ten opaque black ones.
    for (const char* name : {"CURHAND", "curzoomw", "CURZOOMD", "CURZOOMP"}) {
        SCOPED_TRACE(name);
        HCURSOR c = LoadCursor(name);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Width, 16);
        EXPECT_EQ(c->Pixels.size(), 256u);
        EXPECT_GT(std::count(c->Pixels.begin(), c->Pixels.end(), 0xFF000000u), 10);
    }
    EXPECT_FALSE(LoadCursor("NOSUCH"));
    Screen().SetCursors(1, LoadCursor("CURHAND"));
    EXPECT_EQ(Screen().GetCursors(1)->Name, "CURHAND");
    EXPECT_FALSE(Screen().GetCursors(2));
    int changes = 0;
    Screen().OnCursorChange = [&] { ++changes; };
    // OnCursorChange fires only on a real change: hourglass, the same hourglass again, then
    // default makes 2.
    Screen().SetCursor(crHourGlass);
    Screen().SetCursor(crHourGlass);
    Screen().SetCursor(crDefault);
    EXPECT_EQ(changes, 2);
    Screen().OnCursorChange = nullptr;
    // Screen state is shared, so the handler and the cursor slot are reset before other tests run.
    Screen().SetCursors(1, nullptr);
    EXPECT_EQ(Screen().GetPixelsPerInch(), 96);
}
