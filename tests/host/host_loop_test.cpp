// Under a real (virtual) X server: the nested loops of modal operations
// sleep while they wait and end when the hosting window closes; the screen
// cursor and the keys a window sends reach every hosted control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "kro/host/WindowHost.h"
#include "kro/platform/Controls.h"
#include "kro/platform/Forms.h"

using namespace kro::platform;

namespace {

class Keys : public TCustomControl {
public:
    Keys() {
        SetBounds(0, 0, 60, 40);
        OnKeyDown = [this](TObject*, std::uint16_t& k, TShiftState) { keys.push_back(k); };
    }
    std::vector<std::uint16_t> keys;
};

// The host widget of the only control in the window titled title.
QWidget* HostIn(const QString& title) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowTitle() == title && top->isVisible()) {
            const auto kids = top->findChildren<QWidget*>();
            return kids.isEmpty() ? nullptr : kids.front();
        }
    return nullptr;
}

}  // namespace

TEST(WindowHostLoop, NestedWaitSleepsInsteadOfSpinning) {
    if (!kro::host::HasDisplay()) GTEST_SKIP() << "no display";
    kro::host::EnsureApplication();
    QElapsedTimer t;
    t.start();
    int checks = 0;
    EXPECT_TRUE(Application().WaitUntil([&] {
        ++checks;
        return t.elapsed() >= 500;
    }));
    // About one check per 50 ms wake-up, plus what the window system sends;
    // a spinning loop checks many thousands of times.
    EXPECT_LT(checks, 100);
}

TEST(WindowHostLoop, ModalWaitEndsWhenTheHostingWindowCloses) {
    if (!kro::host::HasDisplay()) GTEST_SKIP() << "no display";
    Keys c;
    bool result = true;
    qint64 waited = -1;
    QTimer::singleShot(200, [&] {
        QWidget* host = HostIn("modal");
        ASSERT_NE(host, nullptr);
        QTimer::singleShot(200, host->window(), &QWidget::close);
        QElapsedTimer t;
        t.start();
        // Nothing ever makes this true: only the closing window ends it
        // (the time limit keeps a failing test from hanging).
        result = Application().WaitUntil([&] { return t.elapsed() > 8000; }, &c);
        waited = t.elapsed();
    });
    kro::host::ShowControls({&c}, "modal", 20000);
    EXPECT_FALSE(result);
    EXPECT_GE(waited, 0);
    EXPECT_LT(waited, 6000);
    EXPECT_FALSE(Application().Terminated());  // later windows and loops run normally
}

TEST(WindowHostLoop, ScreenCursorReachesEveryHostedControl) {
    if (!kro::host::HasDisplay()) GTEST_SKIP() << "no display";
    Keys a, b;
    a.SetCursor(crCross);
    std::vector<Qt::CursorShape> shapes;
    QTimer::singleShot(200, [&] {
        QWidget* top = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == "cursor" && w->isVisible()) top = w;
        ASSERT_NE(top, nullptr);
        const auto hosts = top->findChildren<QWidget*>();
        ASSERT_EQ(hosts.size(), 2);
        const auto record = [&] {
            for (QWidget* h : hosts) shapes.push_back(h->cursor().shape());
        };
        record();
        Screen().SetCursor(crHourGlass);
        record();
        Screen().SetCursor(crDefault);
        record();
        top->close();
    });
    kro::host::ShowControls({&a, &b}, "cursor", 20000);
    const std::vector<Qt::CursorShape> expected{Qt::CrossCursor, Qt::ArrowCursor, Qt::WaitCursor,
                                                Qt::WaitCursor,  Qt::CrossCursor, Qt::ArrowCursor};
    EXPECT_EQ(shapes, expected);
}

TEST(WindowHostLoop, KeysReachTheFocusedControlWithTheirVirtualCodes) {
    if (!kro::host::HasDisplay()) GTEST_SKIP() << "no display";
    Keys c;
    bool ran = false;
    QTimer::singleShot(200, [&] {
        QWidget* w = HostIn("keys");
        ASSERT_NE(w, nullptr);
        QApplication::setActiveWindow(w->window());
        w->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w, Qt::Key_Tab);
        QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(w, Qt::Key_Plus);
        QTest::keyClick(w, Qt::Key_Minus);
        QTest::keyClick(w, Qt::Key_Period);
        QTest::keyClick(w, Qt::Key_Comma);
        QTest::keyClick(w, Qt::Key_Plus, Qt::KeypadModifier);
        QTest::keyClick(w, Qt::Key_Minus, Qt::KeypadModifier);
        QTest::keyClick(w, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClick(w, Qt::Key_7, Qt::KeypadModifier);
        ran = true;
        w->window()->close();
    });
    kro::host::ShowControls({&c}, "keys", 20000);
    ASSERT_TRUE(ran);
    std::vector<std::uint16_t> got;
    for (std::uint16_t k : c.keys)
        if (k != VK_SHIFT) got.push_back(k);
    const std::vector<std::uint16_t> expected{
        VK_TAB,       VK_TAB, VK_OEM_PLUS, VK_OEM_MINUS, VK_OEM_PERIOD,
        VK_OEM_COMMA, VK_ADD, VK_SUBTRACT, VK_DECIMAL,   VK_NUMPAD7};
    EXPECT_EQ(got, expected);
}
