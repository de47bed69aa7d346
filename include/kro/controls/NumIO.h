// TNumIO: an edit field that accepts only numbers in one notation and within
// a range. Every change of the text is checked at once: a valid text within
// the range is remembered and reported through OnChange; anything else is
// replaced by the last valid text, with the caret one position before where
// it was, and an optional beep. So a letter typed into an integer field, or
// a paste of "12a", is undone, while texts on the way to a number ("-",
// "1.5e-", "$") stand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kro/platform/StdCtrls.h"

namespace kro::NumIO {

// Decimal with optional exponent, decimal without exponent, decimal integer,
// hexadecimal, octal, binary, or chosen by the first character ("$" hex,
// "%" binary, "&" octal, anything else decimal with exponent).
enum TInFormat : std::uint8_t { itExp, itFloat, itInt, itHex, itOct, itBin, itDynamic };

// The accepted decimal separator.
enum TDecPSep : std::uint8_t { dsDot, dsComma, dsBoth };

class TNumIO : public platform::TCustomEdit {
public:
    // The range is 0..0 until set: set RangeLow and RangeHigh before use.
    explicit TNumIO(platform::TComponent* AOwner = nullptr);

    TInFormat GetInputFormat() const { return inputFormat_; }
    // A new notation forgets the last valid text and checks the current one.
    void SetInputFormat(TInFormat Value);
    TDecPSep GetDecPlaceSep() const { return decPlaceSep_; }
    void SetDecPSep(TDecPSep Value);
    void SetDecPlaceSep(TDecPSep Value) { SetDecPSep(Value); }
    bool GetBeep() const { return beep_; }
    void SetBeep(bool Value) { beep_ = Value; }
    // Inclusive bounds, always RangeLow <= RangeHigh: a low bound above the
    // high one (or a high one below the low one) swaps them. NaN is ignored.
    // Both forget the last valid text and check the current one.
    double GetRangeLow() const { return rangeLow_; }
    void SetRangeLow(double Value);
    double GetRangeHigh() const { return rangeHigh_; }
    void SetRangeHigh(double Value);

    // Reads Text as a number of the field's notation and separator: leading
    // blanks are skipped, other blanks make it invalid; an empty text (also
    // a lone sign, prefix or exponent still being typed) reads as 0. Binary,
    // octal and hexadecimal take up to 64 bits.
    bool ConvertNumString(const std::string& Text, double& Value) const;

    // The text as a number: the first "," read as ".", a trailing "." as
    // ".0"; 0.0 when it is no number.
    double GetLabValue() const;
    // Writes Value in the field's notation (exponential text for itExp and
    // itDynamic, 8 decimals for itFloat, none for itInt, at least 8 digits
    // for itHex, itOct and itBin) with the field's decimal separator, then
    // checks it like any edit. NaN and infinities, and negative values in
    // binary, octal or hexadecimal (or any above 64 bits), are refused like
    // an invalid edit.
    void SetLabValue(double Value);

    void Assign(const platform::TPersistent& Source) override;

    // The properties a form designer lists, in order.
    static const std::vector<std::string>& PublishedProperties();

protected:
    void Change() override;
    void AssignTo(platform::TPersistent& Dest) const override;

private:
    void CopySettings(const TNumIO& From);
    void Recheck();
    void Refuse();

    TInFormat inputFormat_ = itDynamic;
    std::string lastValid_;
    bool beep_ = false;
    double rangeLow_ = 0, rangeHigh_ = 0;
    TDecPSep decPlaceSep_ = dsDot;
    bool restoring_ = false;
};

// Puts TNumIO on the component palette page "KRO". kro has no design-time
// host yet, so this does nothing.
void Register();

}  // namespace kro::NumIO
