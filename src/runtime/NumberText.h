// Strict number-token parsers shared by the text file reader and the string
// list. They never depend on the C locale: a host that switches
// LC_NUMERIC to a comma locale must not change how files are read.
#pragma once

#include <cstdint>
#include <string_view>

namespace kro::platform::runtime {

// [sign] digits | [sign] $hex | [sign] 0x hex; false for anything else or an
// out-of-range value.
bool ParseInteger(std::string_view Text, std::int64_t& Value);
// [sign] (digits [. [digits]] | . digits) [(E|e) [sign] digits]. A value too
// small to represent becomes 0; one too large is refused.
bool ParseReal(std::string_view Text, double& Value);
bool ParseReal(std::string_view Text, long double& Value);

}  // namespace kro::platform::runtime
