// The chart's axis scales as values: tick rules (linear, logarithmic, time of
// day, calendar), label texts and the date/time label settings. Everything
// here is free of canvases, so the rules are tested on their own; the
// control (DUreza.h) turns a TScalePlan into tick marks and texts.
//
// Every tick loop computes tick k as first + k * step with a capped count:
// stepping a running value stalls once the step drops below the precision
// of the values (a narrow window far from zero), and would never end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kro/runtime/System.h"

namespace kro::DUreza {

// ---- short strings ---------------------------------------------------------

// Texts wrapped around every tick label (at most 15 characters) and axis
// names (at most 50); longer values are cut where they are stored.
using InscriptStr = std::string;
using LabelStr = std::string;
inline constexpr std::size_t kInscriptStrLen = 15;
inline constexpr std::size_t kLabelStrLen = 50;

// ---- date/time label settings ----------------------------------------------

enum TimeFormatType : std::uint8_t { tfHHMMSS, tfHHhMM, tfAMPM };
enum YearLengthType : std::uint8_t { ylNone, ylYY, ylYYYY };
enum DateOrderType : std::uint8_t { doMMDDYY, doDDMMYY, doYYMMDD };
// Which ticks of a time-of-day scale also carry the date: none, the first
// tick of the chart, the first tick of every day, or all ticks.
enum DateForTimeType : std::uint8_t { dtNone, dtOnePedUreza, dtOnePerDay, dtAllTicks };

// The plain values of a TDTLabel.
struct TDTSettings {
    TimeFormatType TimeFormat = tfHHMMSS;
    char DateSeparator = '-';
    char TimeSeparator = ':';
    YearLengthType YearLength = ylYYYY;
    bool MonthName = true;
    DateOrderType DateOrder = doDDMMYY;
    DateForTimeType DateForTime = dtOnePerDay;
    friend bool operator==(const TDTSettings&, const TDTSettings&) = default;
};

// Date/time label settings of one chart axis. A setter that changes a value
// fires OnChange (the chart repaints from it); Assign copies every setting of
// another TDTLabel and fires OnChange once.
class TDTLabel : public platform::TPersistent {
public:
    TDTLabel() = default;
    explicit TDTLabel(platform::TNotifyEvent onChange) : OnChange(std::move(onChange)) {}
    TDTLabel(const TDTLabel&) = delete;
    TDTLabel& operator=(const TDTLabel&) = delete;

    void Assign(const platform::TPersistent& Source) override;

    TimeFormatType GetTimeFormat() const { return s_.TimeFormat; }
    void SetTimeFormat(TimeFormatType v) { Set(s_.TimeFormat, v); }
    char GetDateSeparator() const { return s_.DateSeparator; }
    void SetDateSeparator(char v) { Set(s_.DateSeparator, v); }
    char GetTimeSeparator() const { return s_.TimeSeparator; }
    void SetTimeSeparator(char v) { Set(s_.TimeSeparator, v); }
    YearLengthType GetYearLength() const { return s_.YearLength; }
    void SetYearLength(YearLengthType v) { Set(s_.YearLength, v); }
    bool GetMonthName() const { return s_.MonthName; }
    void SetMonthName(bool v) { Set(s_.MonthName, v); }
    DateOrderType GetDateOrder() const { return s_.DateOrder; }
    void SetDateOrder(DateOrderType v) { Set(s_.DateOrder, v); }
    DateForTimeType GetDateForTime() const { return s_.DateForTime; }
    void SetDateForTime(DateForTimeType v) { Set(s_.DateForTime, v); }

    const TDTSettings& Settings() const { return s_; }

    platform::TNotifyEvent OnChange;

private:
    template <class T>
    void Set(T& field, T v) {
        if (field == v) return;
        field = v;
        Changed();
    }
    void Changed() {
        if (OnChange) OnChange(this);
    }
    TDTSettings s_;
};

// ---- label texts -------------------------------------------------------------

// A number as a tick label: DecPlaces >= 0 (and every value below -1) fixed
// notation with that many decimals (none for negative values), right-aligned
// in Width; -1 exponent notation in a field of Width + 2 whose exponent is
// cut to two digits, or turned into asterisks (every character) when it
// needs more than two. Width is at most 255 and DecPlaces at most 60; larger
// values count as those.
std::string RCSpecStrf(double Value, std::int32_t Width, std::int32_t DecPlaces);

// The Index-th (1-based) of the "|"-separated segments of Text; an Index
// past the last segment gives the last, an Index below 1 the first.
std::string ExtractUserText(const std::string& Text, std::int32_t Index);

// Lbl wrapped in the inscription: the part before "&" in front, the part
// after it behind; without "&" all of it in front. An empty Lbl stays empty.
std::string AddScaleInscription(const std::string& Lbl, const InscriptStr& Inscript);

// The decimal places a drawing uses: -2 and -3 are resolved from the range,
// other values are used as they are.
std::int32_t LinearDecPlaces(std::int32_t decPlace, long double lo, long double hi);
std::int32_t LogDecPlaces(std::int32_t decPlace, long double lo, long double hi);

// The label of tick t on a linear numeric scale over lo..hi: a value that is
// negligible against the range (rounding noise of the tick arithmetic) shows
// as zero; at most 14 characters.
std::string NumericTickLabel(long double t, long double lo, long double hi, std::int32_t d);
// The label of a decade tick: as NumericTickLabel, but a value whose fixed
// text would not fit 14 characters, or would show a non-zero value as zero,
// is written in exponent notation instead of being cut.
std::string LogTickLabel(long double t, long double lo, long double hi, std::int32_t d);
// A time of day in seconds: a sign slot (blank or "-"), hours (at least two
// digits), minutes and seconds, joined by timeSep; with subSecond also
// "." and three digits of milliseconds.
std::string TimeTickLabel(long double seconds, long double lo, long double hi, bool subSecond,
                          char timeSep = ':');

// ---- tick rules ----------------------------------------------------------------

// Labelled ticks of one axis: First + k * Step for k = 0 .. Count - 1, in the
// direction of the axis (Step is negative when lo > hi); each step is cut
// into Subdiv short-tick intervals.
struct TTickRun {
    long double First = 0, Step = 0;
    std::int32_t Count = 1, Subdiv = 1;
    long double Value(std::int32_t k) const { return First + static_cast<long double>(k) * Step; }
};

// Caps that keep every tick loop finite whatever the range.
inline constexpr std::int32_t kMaxTicks = 1000;
inline constexpr std::int32_t kMaxShortTicks = 10000;
// Values an axis records for the grid and GetTickPos.
inline constexpr std::int32_t kTickTableSize = 50;

// Step 1, 2 or 5 times a power of ten, the largest not above |hi - lo| /
// minTick, where a quotient less than 1e-9 (relative) below a step counts as
// that step (0..0.6 in 3 intervals steps by 0.2, though the quotient carries
// rounding noise below it); ticks from the first multiple of the step at lo
// (less 0.1 % of a step) to hi (plus 0.1 %). lo == hi gives the one tick lo.
TTickRun LinearTickRun(long double lo, long double hi, std::int32_t minTick);
// The time-of-day rule (values in seconds): steps from 1 ms to 12 h. False
// when |hi - lo| / minTick is below 1 ms or at least one day: the numeric
// rule applies then.
bool TimeTickRun(long double lo, long double hi, std::int32_t minTick, TTickRun& run);
// The short ticks of a run: every Step / Subdiv from one step before the
// first labelled tick, those inside the range, in axis order.
std::vector<long double> ShortTickValues(const TTickRun& run, long double lo, long double hi);

struct TLogTick {
    long double Value;
    bool Labelled;
};
// Decade ticks for a logarithmic axis in ascending order, those inside the
// range only (a tick less than 1e-9, relative, outside an end counts as
// inside); with dense mode (minTick > decades + 0.5) also 2 and 5 times
// each decade, and unlabelled 3, 4, 6, 7, 8, 9 times when shortTicks. False
// (and nothing) when the range spans less than one decade: the linear rule
// applies then.
bool LogTicks(long double lo, long double hi, std::int32_t minTick, bool shortTicks,
              std::vector<TLogTick>& ticks);

// ---- date/time scales ------------------------------------------------------------

enum TDTResolution : std::uint8_t { drSeconds, drMinutes, drHours, drDays, drMonths, drYears };
enum TDTScaleStatus : std::uint8_t { dsValid, dsInvalid, dsBelowSecond };

// Ticks of a date/time axis (day numbers, time of day as fraction), in
// ascending order. dsInvalid for a reversed window or one outside day
// -693593 .. 3000000; dsBelowSecond when a tick would span less than about a
// second. Steps: 1, 2, 5, 10, 15, 20, 30 seconds or minutes; 1, 2, 3, 4, 6,
// 12, 24 hours; 1 and 2 days, weeks and fortnights starting on Mondays; 1,
// 2, 3, 6, 12 months starting in January; years 1, 2, 5 times a power of ten.
// Only days up to 9999-12-31 get ticks (no calendar exists beyond).
struct TDateTicks {
    TDTScaleStatus Status = dsValid;
    TDTResolution Resolution = drDays;
    std::vector<double> Values;
};
TDateTicks DateTimeTicks(long double lo, long double hi, std::int32_t minTick);

// The platform date/time format of a label: the time part for the time
// resolutions, the date part (day, month and year in DateOrder; month-scale
// labels leave out the day, year-scale labels show the year only). Month
// names are the platform's short month names ("mmm"); separators are written
// as literal text, so the platform's own separators never replace them.
std::string DateFormatOf(const TDTSettings& s, TDTResolution r);
std::string TimeFormatOf(const TDTSettings& s, TDTResolution r);

// A tick label: its text, and for time-of-day ticks that carry the date the
// date, written one line below.
struct TTickText {
    std::string Main, Date;
};
std::vector<TTickText> DateTimeTickLabels(const TDTSettings& s, const TDateTicks& ticks);

// ---- a whole axis ------------------------------------------------------------------

// The scale settings of one axis.
struct TAxisScaleSettings {
    std::int32_t MinTick = 3;   // 2..10
    std::int32_t DecPlace = 1;  // -3..12
    bool ShortTicks = true;
    InscriptStr Inscript;
    std::string UserTickText;
};

enum TScaleKind : std::uint8_t { skNumeric, skTime, skDateTime };

struct TScaleInput {
    long double Lo = 0, Hi = 1;
    bool Log = false;
    TScaleKind Kind = skNumeric;
    bool Figures = true;    // false: ticks without labels
    bool UserText = false;  // labels from UserTickText
    bool IsX = true;
    TAxisScaleSettings Axis;
    TDTSettings DT;
};

struct TScaleTick {
    long double Value = 0;
    bool Labelled = false;
    TTickText Text;  // empty without figures
};

// What an axis shows: ticks in drawing order (short ticks first, then the
// labelled ones), the values it records (at most kTickTableSize, in axis
// order), and for an unusable date/time window the message written in place
// of the scale (one line for the x axis, several short lines for the y axis).
struct TScalePlan {
    std::vector<TScaleTick> Ticks;
    std::vector<double> Table;
    std::vector<std::string> Message;
};
TScalePlan PlanScale(const TScaleInput& in);

}  // namespace kro::DUreza
