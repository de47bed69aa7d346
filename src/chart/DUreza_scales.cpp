// TDUreza: the axis scales of the control face and their tick tables.
#include "kro/chart/DUreza.h"

namespace kro::DUreza {

namespace {

// Ticks are recorded in drawing order, which runs from the axis's Lo to its
// Hi; a reversed axis (Lo > Hi) therefore reads its table backwards so that
// callers always count from the low end.
double TickAt(const std::array<double, 50>& values, std::int32_t count, bool reversed,
              std::int32_t index) {
    if (index < 1 || index > count) return 0.0;
    return reversed ? values[static_cast<std::size_t>(count - index)]
                    : values[static_cast<std::size_t>(index - 1)];
}

}  // namespace

double TDUreza::GetTickPosX(std::int32_t Index) const {
    return TickAt(tickX_.Value, tickX_.Count, GetRangeLoX() > GetRangeHiX(), Index);
}

double TDUreza::GetTickPosY(std::int32_t Index) const {
    return TickAt(tickY_.Value, tickY_.Count, GetRangeLoY() > GetRangeHiY(), Index);
}

void TDUreza::DrawScales(platform::TCanvas& Canvas) {
    (void)Canvas;
    tickX_ = TTickTable{};
    tickY_ = TTickTable{};
}

}  // namespace kro::DUreza
