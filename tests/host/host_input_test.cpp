// Under a real (virtual) X server: input that reaches the host window goes
// through Qt's own event delivery to the control's entry points - buttons
// held during moves, double clicks, keys with their characters in the
// library's 8-bit code page, and focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "kro/host/WindowHost.h"
#include "kro/platform/Controls.h"
#include "kro/platform/Events.h"

using namespace kro::platform;

namespace {

class Recorder : public TCustomControl {
public:
    Recorder() {
        SetBounds(0, 0, 120, 80);
        OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, std::int32_t x,
                             std::int32_t y) {
            Log("down " + std::to_string(b) + (s.Contains(ssLeft) ? " L" : "") + " " +
                std::to_string(x) + "," + std::to_string(y));
        };
        OnMouseMove = [this](TObject*, TShiftState s, std::int32_t x, std::int32_t y) {
            Log(std::string("move") + (s.Contains(ssLeft) ? " L" : "") + " " + std::to_string(x) +
                "," + std::to_string(y));
        };
        OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, std::int32_t x, std::int32_t y) {
            Log("up " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
        };
        OnClick = [this](TObject*) { Log("click"); };
        OnDblClick = [this](TObject*) { Log("dblclick"); };
        OnKeyDown = [this](TObject*, std::uint16_t& k, TShiftState s) {
            Log("keydown " + std::to_string(k) + (s.Contains(ssShift) ? " shift" : ""));
        };
        OnKeyPress = [this](TObject*, char& c) {
            Log("keypress " + std::to_string(static_cast<unsigned char>(c)));
        };
    }
    std::vector<std::string> log;

private:
    void Log(const std::string& s) { log.push_back(s); }
};

QWidget* HostOf(const TControl& c) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->parentWidget() && w->width() == c.GetWidth() && w->height() == c.GetHeight())
            return w;
    return nullptr;
}

}  // namespace

TEST(WindowHost, ForwardsQtInputToTheControl) {
    if (!kro::host::HasDisplay()) GTEST_SKIP() << "no display";
    kro::host::EnsureApplication();
    Recorder r;
    bool ran = false, focused = false;
    QTimer::singleShot(300, [&] {
        QWidget* w = HostOf(r);
        ASSERT_NE(w, nullptr);
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(10, 12));
        QTest::mouseMove(w, QPoint(30, 20));
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(30, 20));
        QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(5, 6));
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(5, 6));
        // Focus given to the host widget reaches the control.
        QApplication::setActiveWindow(w->window());
        w->setFocus(Qt::OtherFocusReason);
        focused = r.Focused();
        QTest::keyClick(w, 'A', Qt::ShiftModifier);
        // The euro sign is 0x80 in the library's code page; a character the
        // code page lacks produces its key but no character.
        QTest::keyClick(w, Qt::Key_E);
        QKeyEvent euroDown(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x20AC)));
        QApplication::sendEvent(w, &euroDown);
        QKeyEvent macronDown(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x0101)));
        QApplication::sendEvent(w, &macronDown);
        ran = true;
        w->window()->close();
    });
    kro::host::ShowControls({&r}, "input", 10000);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(focused);
    // A click comes before its button-up and a double click before its
    // button-down, as the control base orders them.
    const std::vector<std::string> expected{
        "down 0 L 10,12",   "move L 30,20", "click",      "up 0 30,20",
        "dblclick",         "down 0 L 5,6", "up 0 5,6",   "keydown 16 shift",
        "keydown 65 shift", "keypress 65",  "keydown 69", "keypress 101",
        "keypress 128"};
    // Qt may add hover moves of its own; the rest must come in this order.
    std::vector<std::string> got;
    for (const auto& s : r.log)
        if (s.rfind("move", 0) != 0 || s.find(" L ") != std::string::npos) got.push_back(s);
    EXPECT_EQ(got, expected);
}

namespace {
// A plain windowed control, and one whose mouse-down takes the focus (as a
// grid's does).
struct FocusPair {
    TCustomControl plain, asking;
    FocusPair() {
        plain.SetBounds(0, 0, 100, 60);
        asking.SetBounds(0, 0, 110, 70);
        asking.OnMouseDown = [this](TObject*, TMouseButton, TShiftState, std::int32_t,
                                    std::int32_t) { asking.SetFocus(); };
    }
};
}  // namespace

// A click in a window moves the focus exactly when a scripted click does:
// only when the control's own mouse-down asks for it.
TEST(WindowHost, ClickFocusesAsAScriptedClickDoes) {
    if (!kro::host::HasDisplay()) GTEST_SKIP() << "no display";
    kro::host::EnsureApplication();
    FocusPair p;
    TEventScript(p.plain).Click(5, 5).Run();
    EXPECT_FALSE(p.plain.Focused());
    TEventScript(p.asking).Click(5, 5).Run();
    EXPECT_TRUE(p.asking.Focused());
    TEventScript(p.plain).Click(5, 5).Run();
    EXPECT_TRUE(p.asking.Focused());

    FocusPair q;
    bool ran = false, askingFocused = false, stillFocused = false, widgetFocused = false;
    int keys = 0;
    q.asking.OnKeyDown = [&](TObject*, std::uint16_t&, TShiftState) { ++keys; };
    QTimer::singleShot(300, [&] {
        QWidget* plain = HostOf(q.plain);
        QWidget* asking = HostOf(q.asking);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(asking, nullptr);
        QApplication::setActiveWindow(asking->window());
        QTest::mouseClick(asking, Qt::LeftButton, {}, QPoint(5, 5));
        askingFocused = q.asking.Focused();
        widgetFocused = QApplication::focusWidget() == asking;
        QTest::mouseClick(plain, Qt::LeftButton, {}, QPoint(5, 5));
        stillFocused = q.asking.Focused() && !q.plain.Focused();
        if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_X);
        ran = true;
        asking->window()->close();
    });
    kro::host::ShowControls({&q.plain, &q.asking}, "focus", 10000);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(askingFocused);
    EXPECT_TRUE(widgetFocused);  // so that keys reach it
    EXPECT_TRUE(stillFocused);
    EXPECT_EQ(keys, 1);
}

// Resizing goes both ways between the host widget and the control, and the
// pointer leaving the widget reaches the control.
TEST(WindowHost, ForwardsResizeAndLeave) {
    if (!kro::host::HasDisplay()) GTEST_SKIP() << "no display";
    kro::host::EnsureApplication();
    TCustomControl c;
    c.SetBounds(0, 0, 100, 60);
    int leaves = 0, resizes = 0;
    c.OnMouseLeave = [&](TObject*) { ++leaves; };
    c.OnResize = [&](TObject*) { ++resizes; };
    bool ran = false;
    TRect fromWidget, fromControl;
    QTimer::singleShot(300, [&] {
        QWidget* w = HostOf(c);
        ASSERT_NE(w, nullptr);
        resizes = 0;
        w->setFixedSize(150, 90);  // as the window sizes it
        fromWidget = Rect(0, 0, c.GetWidth(), c.GetHeight());
        c.SetBounds(c.GetLeft(), c.GetTop(), 80, 50);
        fromControl = Rect(0, 0, w->width(), w->height());
        QTest::mouseMove(w, QPoint(10, 10));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w, &leave);
        ran = true;
        w->window()->close();
    });
    kro::host::ShowControls({&c}, "resize", 10000);
    ASSERT_TRUE(ran);
    EXPECT_EQ(fromWidget, Rect(0, 0, 150, 90));
    EXPECT_EQ(fromControl, Rect(0, 0, 80, 50));
    EXPECT_GE(resizes, 2);
    EXPECT_EQ(leaves, 1);
}
