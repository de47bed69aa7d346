// One axis from its settings: which rule applies, which ticks carry which
// label, and which values the axis records for the grid.
#include <algorithm>
#include <cmath>

#include "kro/chart_model/DUrezaScales.h"

namespace kro::DUreza {

namespace {

class Planner {
public:
    explicit Planner(const TScaleInput& in) : in_(in) {}

    TScalePlan Run() {
        // The setters keep MinTick in 2..10; a value streamed from elsewhere
        // is held to 2..20 here so that no rule divides by zero.
        minTick_ = std::clamp(in_.Axis.MinTick, 2, 20);
        if (in_.Kind == skDateTime)
            DateTime();
        else if (!(in_.Kind == skTime && TimeOfDay()) && !(in_.Log && Logarithmic()))
            Linear();
        return std::move(plan_);
    }

private:
    // A numeric label as the axis shows it: user text, or the number with
    // the inscription around it.
    TTickText Numeric(const std::string& number) {
        if (!in_.Figures) return {};
        ++labelIndex_;
        if (in_.UserText) return {ExtractUserText(in_.Axis.UserTickText, labelIndex_), {}};
        return {AddScaleInscription(number, in_.Axis.Inscript), {}};
    }

    // Time and calendar labels take the inscription like numbers do ("12:00
    // h", "01-Mar-2024 (UTC)"); a date written on its own line under a time
    // label is not the tick's value and is left as it is.
    TTickText Inscribed(TTickText t) const {
        t.Main = AddScaleInscription(t.Main, in_.Axis.Inscript);
        return t;
    }

    void Record(const std::vector<long double>& values) {
        for (long double v : values) {
            if (plan_.Table.size() >= static_cast<std::size_t>(kTickTableSize)) break;
            plan_.Table.push_back(static_cast<double>(v));
        }
    }

    // Linear and time-of-day scales share the layout: short ticks, labelled
    // ticks, and the x axis records its short ticks when it draws them.
    template <class LabelFn>
    void Run(const TTickRun& run, LabelFn label) {
        std::vector<long double> shortTicks;
        if (in_.Axis.ShortTicks) shortTicks = ShortTickValues(run, in_.Lo, in_.Hi);
        for (long double v : shortTicks) plan_.Ticks.push_back({v, false, {}});
        std::vector<long double> labelled;
        for (std::int32_t k = 0; k < run.Count; ++k) {
            const long double v = run.Value(k);
            labelled.push_back(v);
            plan_.Ticks.push_back({v, true, label(v)});
        }
        // A window of zero width has no short ticks, only its one labelled
        // tick: that is what the grid gets then.
        Record(in_.IsX && in_.Axis.ShortTicks && !shortTicks.empty() ? shortTicks : labelled);
    }

    void Linear() {
        const std::int32_t d = LinearDecPlaces(in_.Axis.DecPlace, in_.Lo, in_.Hi);
        Run(LinearTickRun(in_.Lo, in_.Hi, minTick_), [&](long double v) {
            return Numeric(in_.Figures ? NumericTickLabel(v, in_.Lo, in_.Hi, d) : std::string());
        });
    }

    bool TimeOfDay() {
        TTickRun run;
        if (!TimeTickRun(in_.Lo, in_.Hi, minTick_, run)) return false;
        const bool subSecond = std::fabs(run.Step) < 1;
        Run(run, [&](long double v) -> TTickText {
            if (!in_.Figures) return {};
            return Inscribed(
                {TimeTickLabel(v, in_.Lo, in_.Hi, subSecond, in_.DT.TimeSeparator), {}});
        });
        return true;
    }

    bool Logarithmic() {
        std::vector<TLogTick> ticks;
        if (!LogTicks(in_.Lo, in_.Hi, minTick_, in_.Axis.ShortTicks, ticks)) return false;
        if (in_.Lo > in_.Hi) std::reverse(ticks.begin(), ticks.end());  // axis order
        const std::int32_t d = LogDecPlaces(in_.Axis.DecPlace, in_.Lo, in_.Hi);
        const long double l = std::min(in_.Lo, in_.Hi), h = std::max(in_.Lo, in_.Hi);
        std::vector<long double> all, labelled;
        for (const TLogTick& t : ticks)
            if (!t.Labelled) plan_.Ticks.push_back({t.Value, false, {}});
        for (const TLogTick& t : ticks) {
            all.push_back(t.Value);
            if (!t.Labelled) continue;
            labelled.push_back(t.Value);
            plan_.Ticks.push_back(
                {t.Value, true, Numeric(in_.Figures ? LogTickLabel(t.Value, l, h, d) : "")});
        }
        Record(in_.IsX && in_.Axis.ShortTicks ? all : labelled);
        return true;
    }

    // Calendar scales carry labelled ticks only: weeks, months and years
    // have no even subdivision to put short ticks on.
    void DateTime() {
        const TDateTicks ticks = DateTimeTicks(in_.Lo, in_.Hi, minTick_);
        if (ticks.Status == dsInvalid) {
            plan_.Message = in_.IsX ? std::vector<std::string>{"invalid DateTime scale"}
                                    : std::vector<std::string>{"invalid", "DateTime", "scale"};
            return;
        }
        if (ticks.Status == dsBelowSecond) {
            plan_.Message =
                in_.IsX ? std::vector<std::string>{"DateTime range is below 1 second"}
                        : std::vector<std::string>{"DateTime", "range is", "below 1", "second"};
            return;
        }
        std::vector<TTickText> texts;
        if (in_.Figures) texts = DateTimeTickLabels(in_.DT, ticks);
        std::vector<long double> values;
        for (std::size_t i = 0; i < ticks.Values.size(); ++i) {
            values.push_back(ticks.Values[i]);
            plan_.Ticks.push_back(
                {ticks.Values[i], true, in_.Figures ? Inscribed(texts[i]) : TTickText{}});
        }
        Record(values);
    }

    const TScaleInput& in_;
    TScalePlan plan_;
    std::int32_t minTick_ = 3;
    std::int32_t labelIndex_ = 0;
};

}  // namespace

TScalePlan PlanScale(const TScaleInput& in) {
    return Planner(in).Run();
}

}  // namespace kro::DUreza
