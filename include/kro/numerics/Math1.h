// Math1: the scalar kernel of kro's numerics - constants, number scanners and
// formatters, bit routines, elementary functions, raw-array sorting with a
// progress counter, and the axis tick rule.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kro/runtime/Exception.h"

namespace kro::platform {
class TObject;
}

namespace kro::Math1 {

// Raised by the parts of the unit that have a unit-specific error.
class EKROMath1Error : public kro::Exception {
public:
    using kro::Exception::Exception;
};

// ---- constants (80-bit extended, computed from their definitions) ----------
inline constexpr long double e = 2.71828182845904523536028747135266250L;
inline constexpr long double etom1 = 0.36787944117144232159552377016146087L;
inline constexpr long double lg2 = 0.30102999566398119521373889472449303L;
inline constexpr long double lg5 = 0.69897000433601880478626110527550697L;
inline constexpr long double lge = 0.43429448190325182765112891891660508L;
inline constexpr long double lgPi = 0.49714987269413385435126828829089887L;
inline constexpr long double ln10 = 2.30258509299404568401799145468436421L;
inline constexpr long double ln2 = 0.69314718055994530941723212145817657L;
inline constexpr long double lnPi = 1.14472988584940017414342735135305871L;
inline constexpr long double PiH = 1.57079632679489661923132169163975144L;
inline constexpr long double PiSqr = 9.86960440108935861883449099987615114L;
inline constexpr long double Pitom1 = 0.31830988618379067153776752674502872L;
inline constexpr long double sqrt2 = 1.41421356237309504880168872420969808L;
inline constexpr long double sqrt2pi = 2.50662827463100050241576528481104525L;
inline constexpr long double sqrt2pitom1 = 0.39894228040143267793994605993438187L;
inline constexpr long double GoldenR = 1.61803398874989484820458683436563812L;
inline constexpr long double MinReal = 2.9E-39L;
inline constexpr long double MaxReal = 1.7E38L;
inline constexpr long double MinSingle = 1.5E-45L;
inline constexpr long double MaxSingle = 3.4E38L;
inline constexpr long double MinDouble = 5.0E-324L;
inline constexpr long double MaxDouble = 1.7E308L;
inline constexpr long double MinExtended = 0x1p-16445L;  // smallest positive (denormal) extended
inline constexpr long double MaxExtended = 1.1E4932L;

// ---- element types of the raw-array routines --------------------------------
enum VarType : std::uint8_t {
    rnum,  // 8-byte IEEE double
    dnum,  // 8-byte IEEE double
    snum,  // 4-byte IEEE single
    inum,  // 32-bit signed integer
    lnum,  // 32-bit signed integer
    Bool,  // not handled by the array routines
    strg   // not handled by the array routines
};

// Fired for every exchange of a vector or matrix sort. ExchgWhat: 0 vector
// elements, 1 matrix columns, 2 matrix rows.
using TSortExchgEvent =
    std::function<void(kro::platform::TObject* Sender, std::uint8_t ExchgWhat, std::int32_t index1,
                       std::int32_t index2, std::int32_t first, std::int32_t last)>;

// ---- global progress state (owned by the host; not locked) ------------------
using TMathFeedBackProc = void (*)(std::int32_t);
extern std::int32_t ProcStat;
extern TMathFeedBackProc MathFeedBackProc;
// Increments ProcStat and calls MathFeedBackProc with it when set.
void AdvanceProcStat();

// ---- scanners: pos is 1-based, in/out ---------------------------------------
// On return pos stands on the first character that does not belong to the
// number (or one past the end). A pos outside the text (below 1 or beyond the
// end) reads nothing: the result is 0 and pos is left as it was.
std::int32_t ScanBin(const std::string& text, std::int32_t& pos);
std::int32_t ScanOctal(const std::string& text, std::int32_t& pos);
std::int32_t ScanHex(const std::string& text, std::int32_t& pos);
std::int32_t ScanDecimal(const std::string& text, std::int32_t& pos);
// decSep: 1 ".", 2 ",", 3 both, anything else none. The result is correctly
// rounded to extended and clamped to +-MaxDouble; a text that is no number
// (including ".E5") gives 0 with pos on the offending character. Never throws.
long double ScanFPNum(const std::string& text, bool expAllowed, std::int32_t decSep,
                      std::int32_t& pos);

// ---- formatting -------------------------------------------------------------
std::string Hex(std::int32_t value, std::uint8_t digits);
std::string Octal(std::int32_t value, std::uint8_t digits);
std::string Bin(std::int32_t value, std::uint8_t digits);
std::string Decimal(std::int32_t value, std::uint8_t digits);
// decimals >= 0: fixed point; -2: two-digit exponent, all "*" when it does not
// fit; other negative values: exponent notation with four exponent digits.
// Rounding is half away from zero on the exact binary value; infinities and
// NaN show as "Inf", "-Inf" and "NaN", right-justified.
std::string strf(double x, std::int32_t width, std::int32_t decimals);
std::string MakeEFormat(double x, std::int32_t width, std::int32_t sigDigits);

// ---- bit routines -----------------------------------------------------------
std::uint8_t BitReversal(std::uint8_t b);
std::int32_t CountBits(std::uint8_t b);
std::uint8_t DecodeBit(std::int32_t n);
std::int32_t DecodeLong(std::int32_t n);
std::int32_t EncodeLong(std::int32_t mask);
std::uint16_t GrayCode(std::uint16_t value);
void ExChange(void* a, void* b, std::uint16_t size);

// ---- elementary functions (raise kro::platform::EMathError) -----------------
double lg(double x);
double ld(double x);
double sinh(double x);
double cosh(double x);
double tgh(double x);
double tg(double x);
double cot(double x);

// ---- small numeric routines -------------------------------------------------
double Min(double a, double b);
double Max(double a, double b);
std::int32_t Sign(double x);
bool WithinBounds(double x, double bound1, double bound2);
// Smallest integer not below x / largest not above x, saturated at the 32-bit
// range (NaN gives 0).
std::int32_t IntPos(double x);
std::int32_t IntNeg(double x);

// ---- raw arrays: data points at element 1, n elements of the given type ------
// item points at one value of the array's element type. Bool and strg arrays
// are left alone; n < 1 and positions below 1 write nothing.
void SortArray(void* data, std::int32_t n, VarType type, bool ascending);
std::int32_t SortIntoArray(void* data, std::int32_t n, VarType type, const void* item,
                           bool ascending, bool allowDuplicates);
void InsertIntoArray(void* data, std::int32_t n, VarType type, const void* item,
                     std::int32_t position);

// ---- axis ticks -------------------------------------------------------------
// Fewer than one interval is taken as one; non-finite or equal ends give
// distance 0 and first tick low.
void CalcScalePars(std::int32_t nIntervals, double low, double high, double& firstTick,
                   double& distance, std::uint16_t& subIntervals);

}  // namespace kro::Math1

// The random generators of the unit have a header of their own.
#include "kro/numerics/Math1Random.h"
