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

std::string Limit(const std::string& s, std::size_t n) {
    return s.size() > n ? s.substr(0, n) : s;
}

TScaleKind KindOf(FigType t) {
    if (t == ftDateTime) return skDateTime;
    if (t == ftTime) return skTime;
    return skNumeric;
}

}  // namespace

double TDUreza::GetTickPos(TAxis a, std::int32_t Index) const {
    return TickAt(tick_[a].Value, tick_[a].Count, tick_[a].Reversed, Index);
}

TScaleInput TDUreza::ScaleInput(TAxis a) const {
    TScaleInput in;
    const TAxisRange& r = scaling_.Axis(a);
    in.Lo = r.Lo;
    in.Hi = r.Hi;
    in.Log = r.Log;
    in.Kind = KindOf(labelType_[a]);
    in.Figures = labelType_[a] != ftNoFigs;
    in.UserText = labelType_[a] == ftUserText;
    in.IsX = a == axX;
    in.Axis = scale_[a];
    in.DT = dtFormat_[a].Settings();
    return in;
}

void TDUreza::DrawScales(platform::TCanvas& Canvas) {
    tick_ = {};
    std::int32_t xLabelLines = 1;
    const bool xScale = labelType_[axX] != ftNoScales, yScale = labelType_[axY] != ftNoScales;
    if (xScale) xLabelLines = DrawScale(Canvas, axX);
    if (yScale) DrawScale(Canvas, axY);
    // An axis without a scale has no name either.
    DrawAxisNames(Canvas, xLabelLines, xScale, yScale);
}

namespace {

template <class Table>
void RecordTicks(Table& table, const std::vector<double>& values, const TScaleInput& in) {
    table.Reversed = in.Lo > in.Hi;
    table.Count = static_cast<std::int32_t>(std::min(values.size(), table.Value.size()));
    std::copy_n(values.begin(), table.Count, table.Value.begin());
}

}  // namespace

// The x scale hangs below the bottom edge of the data area: tick marks
// point down (labelled 7 pixels, short 4), labels are centred under their
// ticks 7 pixels below the edge and kept from reaching past the shadow. The
// y scale stands left of the left edge: tick marks point left (labelled 6
// pixels, short 4), labels end 2 pixels before the labelled tick's end and
// are centred on the tick's height. A date goes one line below its label.
// The messages of an unusable date/time window stand where labels would,
// centred on the middle of the axis (the y axis's several short lines as
// one block).
std::int32_t TDUreza::DrawScale(platform::TCanvas& Canvas, TAxis a) {
    const TChartFrame& f = scaling_.Frame();
    const TAxisMap& m = scaling_.Mapping()[a];
    const bool x = a == axX;
    // The data area's edge the ticks stand on, and the pixel the x labels
    // keep from passing.
    const std::int32_t edge = x ? f.Height - f.BRim - f.ShadowWidth : f.LRim;
    const std::int32_t right = f.Width - f.ShadowWidth;
    const std::int32_t longTick = x ? 7 : 6;
    const TScaleInput in = ScaleInput(a);
    const TScalePlan plan = PlanScale(in);
    RecordTicks(tick_[a], plan.Table, in);
    const std::int32_t th = Canvas.TextHeight("0");
    const auto pixel = [&](long double v) { return ToCanvas(m.Pixel(v)); };
    // A tick mark of length len at pixel p along the axis.
    const auto tick = [&](std::int32_t p, std::int32_t len) {
        if (x) {
            Canvas.MoveTo(p, edge);
            Canvas.LineTo(p, edge + len);
        } else {
            Canvas.MoveTo(edge, p);
            Canvas.LineTo(edge - len, p);
        }
    };
    // The top of a block of n text lines that belongs to pixel p.
    const auto top = [&](std::int32_t p, std::int32_t n) {
        return x ? edge + longTick : p - n * th / 2;
    };
    // One line of text at pixel p; keepIn holds an x label inside the shadow.
    const auto write = [&](const std::string& s, std::int32_t p, std::int32_t y, bool keepIn) {
        if (s.empty()) return;
        const std::int32_t tw = Canvas.TextWidth(s);
        std::int32_t left = x ? p - tw / 2 : edge - longTick - tw - 2;
        if (x && keepIn && left + tw > right) left = right - tw;
        Canvas.TextOut(left, y, s);
    };
    std::int32_t lines = 1;
    for (const TScaleTick& t : plan.Ticks) {
        const std::int32_t p = pixel(t.Value);
        tick(p, t.Labelled ? longTick : 4);
        if (!t.Labelled) continue;
        const std::int32_t y = top(p, 1);
        write(t.Text.Main, p, y, true);
        write(t.Text.Date, p, y + th, true);
        if (!t.Text.Date.empty()) lines = 2;
    }
    if (!plan.Message.empty()) {
        const std::int32_t p = pixel((in.Lo + in.Hi) / 2);
        std::int32_t y = top(p, static_cast<std::int32_t>(plan.Message.size()));
        for (const std::string& s : plan.Message) {
            write(s, p, y, false);
            y += th;
        }
    }
    return lines;
}

// The abscissa's name is centred under the data area one text line below
// the tick labels - below the dates too where time labels carry them, which
// would otherwise be written over it; the ordinate's name stands above the y
// axis, left-aligned with it.
void TDUreza::DrawAxisNames(platform::TCanvas& Canvas, std::int32_t xLabelLines, bool xName,
                            bool yName) {
    const TChartFrame& f = scaling_.Frame();
    const LabelStr &abscissa = axisName_[axX], &ordinate = axisName_[axY];
    if (xName && !abscissa.empty()) {
        const std::int32_t tw = Canvas.TextWidth(abscissa);
        const std::int32_t th = Canvas.TextHeight(abscissa);
        Canvas.TextOut((f.LRim + f.Width - f.RRim - f.ShadowWidth - tw) / 2,
                       f.Height - f.BRim - f.ShadowWidth + 7 + xLabelLines * th, abscissa);
    }
    if (yName && !ordinate.empty())
        Canvas.TextOut(f.LRim, f.TRim - Canvas.TextHeight(ordinate), ordinate);
}

// ---- settings

void TDUreza::SetNTick(TAxis a, std::int32_t V) {
    scale_[a].MinTick = std::clamp(V, 2, 10);
    RepaintIfAuto();
}
void TDUreza::SetDecPlc(TAxis a, std::int32_t V) {
    scale_[a].DecPlace = std::clamp(V, -3, 12);
    RepaintIfAuto();
}
void TDUreza::SetShortTicks(TAxis a, bool V) {
    scale_[a].ShortTicks = V;
    RepaintIfAuto();
}
void TDUreza::SetScaleInscr(TAxis a, const InscriptStr& V) {
    scale_[a].Inscript = Limit(V, kInscriptStrLen);
    RepaintIfAuto();
}
void TDUreza::SetUserTickText(TAxis a, const std::string& V) {
    scale_[a].UserTickText = V;
    RepaintIfAuto();
}
void TDUreza::SetAxisName(TAxis a, const LabelStr& V) {
    axisName_[a] = Limit(V, kLabelStrLen);
    RepaintIfAuto();
}

}  // namespace kro::DUreza
