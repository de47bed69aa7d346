// A chart that counts its paints, for tests of when a chart repaints (a
// setter must repaint only when the chart says so, a partner is told).
#pragma once

#include "kro/chart/DUreza.h"

namespace kro::test {

// Chart: TDUreza or a test chart derived from it.
template <class Chart = DUreza::TDUreza>
class TCounting : public Chart {
public:
    using Chart::Chart;
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        Chart::Paint();
    }
};

}  // namespace kro::test
