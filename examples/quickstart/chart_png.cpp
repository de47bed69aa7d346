// Quick start: a chart of a damped sine, saved as a PNG picture.
#include <cmath>

#include "kro/chart/DUreza.h"

int main() {
    kro::DUreza::TDUreza chart;  // a control; headless here, no window needed
    chart.SetBounds(0, 0, 640, 400);
    chart.SetCaption("damped sine");
    chart.MoveTo(0, 1);
    for (int i = 1; i <= 500; ++i) {
        const double t = i / 50.0;
        chart.DrawTo(t, std::exp(-t / 4) * std::cos(3 * t));
    }
    chart.AutoRange(0.05);  // fit the window to the items, 5% margin
    chart.Repaint();
    chart.FrontBuffer().SaveToFile("chart.png");
}
