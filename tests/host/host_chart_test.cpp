// Under a real (virtual) X server: a zoom window dragged and a wheel notch
// turned through Qt give the chart the ranges scripted input gives it, and
// closing the window ends a MouseBox that waits for clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include "kro/chart/DUreza.h"
#include "kro/host/WindowHost.h"
#include "kro/platform/Events.h"

using namespace kro::platform;
using namespace kro::DUreza;

namespace {

// Both charts get identical bounds, range and mouse settings, so a difference in the final ranges
// can only come from how the input was delivered.
void PrepareChart(TDUreza& c) {
    c.SetBounds(0, 0, 240, 160);
    c.SetXLabType(ftNoScales);
    c.SetYLabType(ftNoScales);
    c.SetRange(0, 0, 180, 112);
    c.SetMouseAction(maZoomWindPos);
    c.SetWheelZoom(true);
}

// Picks the first parented widget whose size equals the control's, so it finds the host only while
// no other child widget has that size.
QWidget* HostOf(const TControl& c) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->parentWidget() && w->width() == c.GetWidth() && w->height() == c.GetHeight())
            return w;
    return nullptr;
}

}  // namespace

TEST(WindowHostChart, ZoomWindowAndWheelGiveTheHeadlessRanges) {
    if (!kro::host::HasDisplay()) GTEST_SKIP() << "no display";
    kro::host::EnsureApplication();
    TDUreza headless;
    PrepareChart(headless);
    TEventScript(headless)
        .MouseDown(mbLeft, 60, 28)
        .MouseMove(110, 78)
        .MouseUp(mbLeft, 110, 78)
        .Wheel(90, 50, 120)
        .Run();

    TDUreza hosted;
    PrepareChart(hosted);
    bool ran = false;
    // The timer fires inside the loop ShowControls runs, once the window exists; ran proves it
    // fired before the window closed.
    QTimer::singleShot(300, [&] {
        QWidget* w = HostOf(hosted);
        ASSERT_NE(w, nullptr);
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(60, 28));
        QTest::mouseMove(w, QPoint(110, 78));
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(110, 78));
        // An angle delta of 120 is one wheel notch, matching the scripted Wheel(90, 50, 120).
        QWheelEvent wheel(QPointF(90, 50), w->mapToGlobal(QPointF(90, 50)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
        ran = true;
        w->window()->close();
    });
    kro::host::ShowControls({&hosted}, "chart", 10000);
    ASSERT_TRUE(ran);
    EXPECT_EQ(hosted.Scaling().Range(), headless.Scaling().Range());
    // Guards against both charts simply keeping their start range.
    EXPECT_NE(hosted.Scaling().Range(), (TRange{0, 0, 180, 112}));
}

TEST(WindowHostChart, ClosingTheWindowEndsMouseBox) {
    if (!kro::host::HasDisplay()) GTEST_SKIP() << "no display";
    kro::host::EnsureApplication();
    TDUreza chart;
    PrepareChart(chart);
    bool ran = false, result = true;
    QTimer::singleShot(300, [&] {
        // MouseBox blocks in its own loop, so this inner timer closes the window while it waits;
        // MouseBox must then return false and reset the state.
        QTimer::singleShot(300, [&] { HostOf(chart)->window()->close(); });
        double x1, y1, x2, y2;
        result = chart.MouseBox(x1, y1, x2, y2);
        ran = true;
    });
    kro::host::ShowControls({&chart}, "mouse box", 10000);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(result);
    EXPECT_EQ(chart.GetMouseBoxState(), msNormal);
}
