// Under a real (virtual) X server: keys typed with Qt into a hosted integer
// field reach TNumIO through the edit control, and a letter is undone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "kro/controls/NumIO.h"
#include "kro/host/WindowHost.h"
#include "kro/platform/Dialogs.h"

using namespace kro::platform;
using namespace kro::NumIO;

TEST(WindowHost, TypedKeysReachANumericField) {
    if (!kro::host::HasDisplay()) GTEST_SKIP() << "no display";
    kro::host::EnsureApplication();
    TNumIO field;
    // Height 0 is passed, and the search below matches the height the field actually reports.
    field.SetBounds(0, 0, 90, 0);
    field.SetRangeHigh(1000);
    field.SetInputFormat(itInt);
    field.SetBeep(true);
    ScriptedDialogs().Clear();
    bool ran = false;
    std::string typed, afterLetter;
    QTimer::singleShot(300, [&] {
        QWidget* w = nullptr;
        // The host is the child widget 90 wide with the field's height; the last match wins.
        for (QWidget* c : QApplication::allWidgets())
            if (c->parentWidget() && c->width() == 90 && c->height() == field.GetHeight()) w = c;
        ASSERT_NE(w, nullptr);
        QApplication::setActiveWindow(w->window());
        // The click gives the edit focus so that the typed keys reach it.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(10, 5));
        QTest::keyClicks(w, "42");
        typed = field.GetText();
        // An integer field rejects a letter, so the text stays 42.
        QTest::keyClick(w, Qt::Key_X);
        afterLetter = field.GetText();
        // Backspace removes the last digit, and the field's value follows its text to 4.
        QTest::keyClick(w, Qt::Key_Backspace);
        ran = true;
        w->window()->close();
    });
    kro::host::ShowControls({&field}, "numio", 10000);
    ASSERT_TRUE(ran);
    EXPECT_EQ(typed, "42");
    EXPECT_EQ(afterLetter, "42");
    EXPECT_EQ(field.GetText(), "4");
    EXPECT_DOUBLE_EQ(field.GetLabValue(), 4);
}
