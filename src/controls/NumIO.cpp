// TNumIO: conversion per notation, the check of every change, the value.
#include "kro/controls/NumIO.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kro/datastruct/StringL.h"
#include "kro/numerics/Math1.h"
#include "kro/platform/Dialogs.h"
#include "kro/runtime/CaseFold.h"

namespace kro::NumIO {

namespace {

// Digits of Base only, up to 64 bits; an empty text is 0.
bool ScanDigits(const std::string& s, unsigned Base, double& Value) {
    // Each character must be a digit below Base; any other character keeps the sentinel 99, which
    // no Base passes, so the text is refused. Only lowercase letters are checked, because Convert
    // lowers the text first. For example, "ff" in base 16 gives 15 * 16 + 15 = 255.
    std::uint64_t v = 0;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        unsigned d = 99;
        if (c >= '0' && c <= '9') d = c - '0';
        if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (d >= Base) return false;
        // This refuses the digit when v * Base + d would pass UINT64_MAX, so the value never wraps
        // around.
        if (v > (UINT64_MAX - d) / Base) return false;
        v = v * Base + d;
    }
    Value = static_cast<double>(v);
    return true;
}

// A decimal integer with one optional sign, within 64 bits; a lone sign is 0.
bool ScanInteger(const std::string& s, double& Value) {
    const bool negative = !s.empty() && s[0] == '-';
    const std::size_t first = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    double magnitude = 0;
    if (!ScanDigits(s.substr(first), 10, magnitude)) return false;
    // The sign is applied only after the magnitude passes this bound. So "-5" scans as the digits
    // "5" and then becomes -5, while "--5" fails in ScanDigits.
    if (magnitude > 9223372036854775807.0) return false;
    Value = negative ? -magnitude : magnitude;
    return true;
}

// Exponent picks the exponent-capable scan. Sep is the SepCode value and is passed through to
// Math1::ScanFPNum unchanged.
bool ScanDecimalText(std::string s, bool Exponent, std::int32_t Sep, double& Value) {
    if (Exponent) {
        // An exponent still being typed: "1.5e", "1.5e-"; only the first
        // "e", so that "1e5e" is no number.
        const std::size_t e = s.find('e');
        if (e != std::string::npos &&
            (e + 1 == s.size() || (e + 2 == s.size() && (s.back() == '-' || s.back() == '+'))))
            s.resize(e);
    }
    if (s.empty()) {
        Value = 0;
        return true;
    }
    // pos counts from 1, and it must end at size + 1. So any character the scan leaves unread
    // makes the whole text invalid.
    std::int32_t pos = 1;
    const long double v = Math1::ScanFPNum(s, Exponent, Sep, pos);
    if (pos != static_cast<std::int32_t>(s.size()) + 1) return false;
    Value = static_cast<double>(v);
    return true;
}

// dsDot maps to 1, dsComma to 2, and any other separator to 3. GetLabValue passes 1 directly once
// it has turned the comma into a dot.
std::int32_t SepCode(TDecPSep s) {
    return s == dsDot ? 1 : s == dsComma ? 2 : 3;
}

// Digits of Value in base 2, 8 or 16, at least 8 of them.
std::string Digits(std::uint64_t Value, unsigned Base) {
    // The digits are uppercase and padded with leading zeros to at least 8. For example, 255 in
    // base 16 becomes "000000FF", and 0 becomes "00000000".
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), kDigits[Value % Base]);
        Value /= Base;
    } while (Value != 0);
    if (s.size() < 8) s.insert(0, 8 - s.size(), '0');
    return s;
}

bool Convert(const std::string& Text, TInFormat Format, std::int32_t Sep, double& Value) {
    Value = 0;
    // Leading spaces are dropped. An all-space text gives npos, and the min then turns it into an
    // empty string, which every format reads as 0. A space anywhere after the first non-space
    // character refuses the text.
    std::string s = Text.substr(std::min(Text.find_first_not_of(' '), Text.size()));
    if (s.find(' ') != std::string::npos) return false;
    // Lowering lets "FF" and "1E5" meet the lowercase checks in ScanDigits and in the exponent
    // trimming.
    std::transform(s.begin(), s.end(), s.begin(), platform::Win1252Lower);
    if (Format == itDynamic) {
        Format = s.empty()     ? itExp
                 : s[0] == '$' ? itHex
                 : s[0] == '%' ? itBin
                 : s[0] == '&' ? itOct
                               : itExp;
    }
    // The prefix is optional within its own format. Under itHex, both "$ff" and "ff" read as 255.
    auto unprefixed = [&](char prefix) { return !s.empty() && s[0] == prefix ? s.substr(1) : s; };
    switch (Format) {
        case itExp:
            return ScanDecimalText(s, true, Sep, Value);
        case itFloat:
            return ScanDecimalText(s, false, Sep, Value);
        case itInt:
            return ScanInteger(s, Value);
        case itHex:
            return ScanDigits(unprefixed('$'), 16, Value);
        case itOct:
            return ScanDigits(unprefixed('&'), 8, Value);
        case itBin:
            return ScanDigits(unprefixed('%'), 2, Value);
        case itDynamic:
            break;
    }
    // itDynamic has already been resolved above, so this return is reached only for values outside
    // the enumeration.
    return false;
}

}  // namespace

TNumIO::TNumIO(platform::TComponent* AOwner) : TCustomEdit(AOwner) {}

bool TNumIO::ConvertNumString(const std::string& Text, double& Value) const {
    return Convert(Text, inputFormat_, SepCode(decPlaceSep_), Value);
}

void TNumIO::Change() {
    // SetText in Refuse triggers Change again. This flag lets the restored text through without
    // checking it a second time.
    if (restoring_) {
        // The last valid text, put back: report it like any accepted text.
        TCustomEdit::Change();
        return;
    }
    double v = 0;
    // The range is inclusive. An empty text counts as 0, so it is accepted only when 0 lies within
    // the range.
    if (ConvertNumString(GetText(), v) && rangeLow_ <= v && v <= rangeHigh_) {
        lastValid_ = GetText();
        TCustomEdit::Change();
        return;
    }
    Refuse();
}

void TNumIO::Refuse() {
    const std::int32_t caret = GetCaretPos();
    restoring_ = true;
    SetText(lastValid_);
    restoring_ = false;
    // The caret steps back one place to where the refused character would have gone, and it is
    // clamped at 0.
    SetSelStart(std::max(caret - 1, 0));
    Repaint();
    if (beep_) platform::MessageBeep();
}

void TNumIO::Recheck() {
    // With lastValid_ cleared, text that fails the new settings is replaced by an empty text.
    // Restoring bypasses the range check, so that empty text stands even when 0 lies outside the
    // range.
    lastValid_.clear();
    Change();
}

void TNumIO::SetInputFormat(TInFormat Value) {
    if (Value == inputFormat_) return;
    inputFormat_ = Value;
    Recheck();
}

void TNumIO::SetDecPSep(TDecPSep Value) {
    if (Value == decPlaceSep_) return;
    decPlaceSep_ = Value;
    Recheck();
}

void TNumIO::SetRangeLow(double Value) {
    if (std::isnan(Value)) return;
    // A low bound at or above the high one swaps the roles. For example, with a range of 0..10,
    // SetRangeLow(20) gives 10..20.
    if (Value < rangeHigh_) {
        rangeLow_ = Value;
    } else {
        rangeLow_ = rangeHigh_;
        rangeHigh_ = Value;
    }
    Recheck();
}

void TNumIO::SetRangeHigh(double Value) {
    if (std::isnan(Value)) return;
    // This mirrors SetRangeLow. For example, with a range of 5..10, SetRangeHigh(2) gives 2..5.
    if (Value > rangeLow_) {
        rangeHigh_ = Value;
    } else {
        rangeHigh_ = rangeLow_;
        rangeLow_ = Value;
    }
    Recheck();
}

double TNumIO::GetLabValue() const {
    // The separator is made a dot, so the dot rule reads it whatever the
    // field's separator.
    std::string s = GetText();
    // Only the first comma is replaced, so "1,5,0" still fails to convert and yields 0.
    const std::size_t comma = s.find(',');
    if (comma != std::string::npos) s[comma] = '.';
    // A trailing dot gets a "0" appended, so "3." reads as 3.0. Any text that fails to convert
    // returns 0.
    if (!s.empty() && s.back() == '.') s += '0';
    double v = 0;
    return Convert(s, inputFormat_, 1, v) ? v : 0.0;
}

void TNumIO::SetLabValue(double Value) {
    // A NaN or an infinity puts back the last valid text instead of writing anything.
    if (!std::isfinite(Value)) return Refuse();
    std::string s;
    const double r = std::round(Value);
    const bool digits = inputFormat_ == itHex || inputFormat_ == itOct || inputFormat_ == itBin;
    // Hex, octal and binary show only whole values from 0 up to, but not including, 2^64. The
    // value is rounded before it is converted to digits.
    if (digits && (r < 0 || r >= 18446744073709551616.0)) return Refuse();
    switch (inputFormat_) {
        case itExp:
        case itDynamic:
            s = StringL::strff(Value, 12, -2);
            // A three-digit exponent does not fit the two-digit form.
            if (s.find('*') != std::string::npos) s = StringL::strff(Value, 14, -1);
            break;
        case itFloat:
            s = StringL::strff(Value, 0, 8);
            break;
        case itInt:
            s = StringL::strff(Value, 0, 0);
            break;
        case itHex:
            s = Digits(static_cast<std::uint64_t>(r), 16);
            break;
        case itOct:
            s = Digits(static_cast<std::uint64_t>(r), 8);
            break;
        case itBin:
            s = Digits(static_cast<std::uint64_t>(r), 2);
            break;
    }
    // For the comma separator, the dots in the formatted text become commas.
    if (decPlaceSep_ == dsComma) std::replace(s.begin(), s.end(), '.', ',');
    SetText(s);
}

// Only the settings are copied, not the text. Recheck then tests this field's current text against
// the copied format and range.
void TNumIO::CopySettings(const TNumIO& From) {
    inputFormat_ = From.inputFormat_;
    beep_ = From.beep_;
    rangeLow_ = From.rangeLow_;
    rangeHigh_ = From.rangeHigh_;
    decPlaceSep_ = From.decPlaceSep_;
    Recheck();
}

void TNumIO::Assign(const platform::TPersistent& Source) {
    // Sources other than a TNumIO fall back to the TCustomEdit copy.
    if (const auto* other = dynamic_cast<const TNumIO*>(&Source))
        CopySettings(*other);
    else
        TCustomEdit::Assign(Source);
}

void TNumIO::AssignTo(platform::TPersistent& Dest) const {
    if (auto* other = dynamic_cast<TNumIO*>(&Dest))
        other->CopySettings(*this);
    else
        TCustomEdit::AssignTo(Dest);
}

const std::vector<std::string>& TNumIO::PublishedProperties() {
    // The list is built once, on the first call, and every call returns the same list.
    static const std::vector<std::string> names{
        "Anchors",     "AutoSelect",    "AutoSize",    "Beep",
        "BorderStyle", "Color",         "Ctl3D",       "Cursor",
        "DecPlaceSep", "Enabled",       "Font",        "Height",
        "HelpContext", "HideSelection", "Hint",        "InputFormat",
        "Left",        "RangeHigh",     "RangeLow",    "Name",
        "ParentColor", "ParentCtl3D",   "ParentFont",  "ParentShowHint",
        "PopupMenu",   "ShowHint",      "TabOrder",    "TabStop",
        "Tag",         "Text",          "Top",         "Visible",
        "Width",       "OnChange",      "OnClick",     "OnDblClick",
        "OnEnter",     "OnExit",        "OnKeyDown",   "OnKeyPress",
        "OnKeyUp",     "OnMouseDown",   "OnMouseMove", "OnMouseUp"};
    return names;
}

void Register() {}

}  // namespace kro::NumIO
