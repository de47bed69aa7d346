// TDUreza: the axis scales of the control face, their tick tables and the
// scale settings. The rules live in DUrezaScales.h; here a plan becomes
// tick marks and texts on the canvas of the control face (control pixels).
#include <algorithm>
#include <cmath>

#include "kro/chart/DUreza.h"
#include "kro/platform/Canvas.h"

namespace kro::DUreza {

namespace {

// Ticks are recorded in drawing order, which runs from the axis's Lo to its
// Hi; a table drawn on a reversed axis (Lo > Hi) is therefore read backwards
// so that callers always count from the low end.
double TickAt(const std::array<double, 50>& values, std::int32_t count, bool reversed,
              std::int32_t index) {
    if (index < 1 || index > count) return 0.0;
    return reversed ? values[static_cast<std::size_t>(count - index)]
                    : values[static_cast<std::size_t>(index - 1)];
}

// What reaches the canvas stays well inside its coordinate range.
constexpr std::int32_t kCanvasLimit = 30000;
std::int32_t ToCanvas(std::int32_t v) {
    return std::clamp(v, -kCanvasLimit, kCanvasLimit);
}

// A tick value to its pixel, in extended precision: tick values of a narrow
// window far from zero differ only beyond a double's digits.
std::int32_t TickPixel(const TMapping& m, bool x, long double v) {
    const bool lg = x ? m.LogX : m.LogY;
    if (lg && v <= kLogFloor) {
        std::int32_t px = 0, py = 0;
        R2M(m, static_cast<double>(v), static_cast<double>(v), px, py);
        return ToCanvas(x ? px : py);
    }
    const long double w = lg ? std::log(v) : v;
    return ToCanvas(PixelFromReal(x ? m.KX * w + m.OX : m.KY * w + m.OY));
}

std::string Limit(const std::string& s, std::size_t n) {
    return s.size() > n ? s.substr(0, n) : s;
}

TScaleKind KindOf(FigType t) {
    if (t == ftDateTime) return skDateTime;
    if (t == ftTime) return skTime;
    return skNumeric;
}

}  // namespace

double TDUreza::GetTickPosX(std::int32_t Index) const {
    return TickAt(tickX_.Value, tickX_.Count, tickX_.Reversed, Index);
}

double TDUreza::GetTickPosY(std::int32_t Index) const {
    return TickAt(tickY_.Value, tickY_.Count, tickY_.Reversed, Index);
}

TScaleInput TDUreza::ScaleInputX() const {
    TScaleInput in;
    in.Lo = GetRangeLoX();
    in.Hi = GetRangeHiX();
    in.Log = GetLogScaleX();
    in.Kind = KindOf(xLabelType_);
    in.Figures = xLabelType_ != ftNoFigs;
    in.UserText = xLabelType_ == ftUserText;
    in.IsX = true;
    in.Axis = scaleX_;
    in.DT = dtXFormat_.Settings();
    return in;
}

TScaleInput TDUreza::ScaleInputY() const {
    TScaleInput in;
    in.Lo = GetRangeLoY();
    in.Hi = GetRangeHiY();
    in.Log = GetLogScaleY();
    in.Kind = KindOf(yLabelType_);
    in.Figures = yLabelType_ != ftNoFigs;
    in.UserText = yLabelType_ == ftUserText;
    in.IsX = false;
    in.Axis = scaleY_;
    in.DT = dtYFormat_.Settings();
    return in;
}

void TDUreza::DrawScales(platform::TCanvas& Canvas) {
    tickX_ = TTickTable{};
    tickY_ = TTickTable{};
    std::int32_t xLabelLines = 1;
    if (xLabelType_ != ftNoScales) xLabelLines = DrawXScale(Canvas);
    if (yLabelType_ != ftNoScales) DrawYScale(Canvas);
    // An axis without a scale has no name either.
    DrawAxisNames(Canvas, xLabelLines, xLabelType_ != ftNoScales, yLabelType_ != ftNoScales);
}

namespace {

template <class Table>
void RecordTicks(Table& table, const std::vector<double>& values, const TScaleInput& in) {
    table.Reversed = in.Lo > in.Hi;
    table.Count = static_cast<std::int32_t>(std::min(values.size(), table.Value.size()));
    std::copy_n(values.begin(), table.Count, table.Value.begin());
}

}  // namespace

// Tick marks point down from the bottom edge of the data area (labelled 7
// pixels, short 4); labels are centred under their ticks 7 pixels below the
// edge and kept from reaching past the shadow; a date goes one line lower.
std::int32_t TDUreza::DrawXScale(platform::TCanvas& Canvas) {
    const TChartFrame& f = scaling_.Frame();
    const TMapping& m = scaling_.Mapping();
    const std::int32_t edge = f.Height - f.BRim - f.ShadowWidth;
    const std::int32_t right = f.Width - f.ShadowWidth;
    const TScaleInput in = ScaleInputX();
    const TScalePlan plan = PlanScale(in);
    RecordTicks(tickX_, plan.Table, in);
    const std::int32_t th = Canvas.TextHeight("0");
    auto centred = [&](const std::string& s, std::int32_t px, std::int32_t y) {
        if (s.empty()) return;
        const std::int32_t tw = Canvas.TextWidth(s);
        std::int32_t x = px - tw / 2;
        if (x + tw > right) x = right - tw;
        Canvas.TextOut(x, y, s);
    };
    std::int32_t lines = 1;
    for (const TScaleTick& t : plan.Ticks) {
        const std::int32_t px = TickPixel(m, true, t.Value);
        Canvas.MoveTo(px, edge);
        Canvas.LineTo(px, edge + (t.Labelled ? 7 : 4));
        if (!t.Labelled) continue;
        centred(t.Text.Main, px, edge + 7);
        centred(t.Text.Date, px, edge + 7 + th);
        if (!t.Text.Date.empty()) lines = 2;
    }
    if (!plan.Message.empty()) {
        const long double mid = (GetRangeLoX() + GetRangeHiX()) / 2;
        const std::int32_t px = TickPixel(m, true, mid);
        const std::string& s = plan.Message.front();
        Canvas.TextOut(px - Canvas.TextWidth(s) / 2, edge + 7, s);
    }
    return lines;
}

// Tick marks point left from the left edge of the data area (labelled 6
// pixels, short 4); labels end 2 pixels before the labelled tick's end and
// are centred on the tick's height; a date goes one line lower. The
// messages of an unusable date/time window stand in short lines, right-
// aligned the same way, centred on the middle of the axis.
void TDUreza::DrawYScale(platform::TCanvas& Canvas) {
    const TChartFrame& f = scaling_.Frame();
    const TMapping& m = scaling_.Mapping();
    const std::int32_t axis = f.LRim;
    const TScaleInput in = ScaleInputY();
    const TScalePlan plan = PlanScale(in);
    RecordTicks(tickY_, plan.Table, in);
    const std::int32_t th = Canvas.TextHeight("0");
    auto rightAligned = [&](const std::string& s, std::int32_t y) {
        if (!s.empty()) Canvas.TextOut(axis - 6 - Canvas.TextWidth(s) - 2, y, s);
    };
    for (const TScaleTick& t : plan.Ticks) {
        const std::int32_t py = TickPixel(m, false, t.Value);
        Canvas.MoveTo(axis, py);
        Canvas.LineTo(axis - (t.Labelled ? 6 : 4), py);
        if (!t.Labelled) continue;
        rightAligned(t.Text.Main, py - th / 2);
        rightAligned(t.Text.Date, py - th / 2 + th);
    }
    if (!plan.Message.empty()) {
        const long double mid = (GetRangeLoY() + GetRangeHiY()) / 2;
        const auto n = static_cast<std::int32_t>(plan.Message.size());
        std::int32_t y = TickPixel(m, false, mid) - n * th / 2;
        for (const std::string& s : plan.Message) {
            rightAligned(s, y);
            y += th;
        }
    }
}

// The abscissa's name is centred under the data area one text line below
// the tick labels - below the dates too where time labels carry them, which
// would otherwise be written over it; the ordinate's name stands above the y
// axis, left-aligned with it.
void TDUreza::DrawAxisNames(platform::TCanvas& Canvas, std::int32_t xLabelLines, bool xName,
                            bool yName) {
    const TChartFrame& f = scaling_.Frame();
    if (xName && !idAbscissa_.empty()) {
        const std::int32_t tw = Canvas.TextWidth(idAbscissa_);
        const std::int32_t th = Canvas.TextHeight(idAbscissa_);
        Canvas.TextOut((f.LRim + f.Width - f.RRim - f.ShadowWidth - tw) / 2,
                       f.Height - f.BRim - f.ShadowWidth + 7 + xLabelLines * th, idAbscissa_);
    }
    if (yName && !idOrdinate_.empty())
        Canvas.TextOut(f.LRim, f.TRim - Canvas.TextHeight(idOrdinate_), idOrdinate_);
}

// ---- settings

void TDUreza::SetXNTick(std::int32_t V) {
    scaleX_.MinTick = std::clamp(V, 2, 10);
    RepaintIfAuto();
}
void TDUreza::SetYNTick(std::int32_t V) {
    scaleY_.MinTick = std::clamp(V, 2, 10);
    RepaintIfAuto();
}
void TDUreza::SetDecPlcX(std::int32_t V) {
    scaleX_.DecPlace = std::clamp(V, -3, 12);
    RepaintIfAuto();
}
void TDUreza::SetDecPlcY(std::int32_t V) {
    scaleY_.DecPlace = std::clamp(V, -3, 12);
    RepaintIfAuto();
}
void TDUreza::SetShortTicksX(bool V) {
    scaleX_.ShortTicks = V;
    RepaintIfAuto();
}
void TDUreza::SetShortTicksY(bool V) {
    scaleY_.ShortTicks = V;
    RepaintIfAuto();
}
void TDUreza::SetScaleInscrX(const InscriptStr& V) {
    scaleX_.Inscript = Limit(V, kInscriptStrLen);
    RepaintIfAuto();
}
void TDUreza::SetScaleInscrY(const InscriptStr& V) {
    scaleY_.Inscript = Limit(V, kInscriptStrLen);
    RepaintIfAuto();
}
void TDUreza::SetUserTickTextX(const std::string& V) {
    scaleX_.UserTickText = V;
    RepaintIfAuto();
}
void TDUreza::SetUserTickTextY(const std::string& V) {
    scaleY_.UserTickText = V;
    RepaintIfAuto();
}
void TDUreza::SetXUnits(const LabelStr& V) {
    idAbscissa_ = Limit(V, kLabelStrLen);
    RepaintIfAuto();
}
void TDUreza::SetYUnits(const LabelStr& V) {
    idOrdinate_ = Limit(V, kLabelStrLen);
    RepaintIfAuto();
}

}  // namespace kro::DUreza
