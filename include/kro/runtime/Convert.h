// Text <-> number conversions of the runtime, independent of the C locale.
#pragma once

#include <cstdint>
#include <string>

#include "kro/runtime/Exception.h"

namespace kro::platform {

// Blanks (codes up to the space) at both ends are ignored. Reals take
// [sign] digits [. digits] [E [sign] digits] (also ".5" and "5."); integers
// take [sign] digits, "$hex" or "0xhex". A real too small to represent is 0,
// one too large is refused.
bool TryStrToFloat(const std::string& S, double& Value);
bool TryStrToFloat(const std::string& S, long double& Value);
bool TryStrToInt(const std::string& S, std::int32_t& Value);
bool TryStrToInt64(const std::string& S, std::int64_t& Value);
// Raise EConvertError "'S' is not a valid floating point value" / "'S' is
// not a valid integer value".
double StrToFloat(const std::string& S);
std::int32_t StrToInt(const std::string& S);

// The classic Val: converts the whole of S (no blanks allowed but leading
// ones); Code is 0 on success, otherwise the 1-based position of the first
// character that cannot belong to the number (its last character when S
// ends too early or the value is out of range, 1 for an empty S), and Value
// is 0.
void Val(const std::string& S, long double& Value, std::int32_t& Code);
void Val(const std::string& S, double& Value, std::int32_t& Code);
void Val(const std::string& S, std::int32_t& Value, std::int32_t& Code);

}  // namespace kro::platform
