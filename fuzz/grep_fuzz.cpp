// The regular expression compiler and matcher. The first byte picks the case
// mode, the pattern runs to the first zero byte, the text is the rest. Any
// pattern compiles to an error code or tokens; a compiled one finds exactly
// the match of the recursive definition (the memoised reference), with both
// engines.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "datastruct/StringL_grep_program.h"
#include "kro/datastruct/StringLGrep.h"
#include "support/GrepOracle.h"

using namespace kro::StringL;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool ignoreCase = data[0] & 1;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t zero = rest.find('\0');
    const std::string pattern = rest.substr(0, zero);
    // The reference takes quadratic time; keep texts short enough for it.
    const std::string text =
        zero == std::string::npos ? std::string() : rest.substr(zero + 1, 2000);

    TGrep g;
    g.SetRaiseErrors(false);
    g.SetIgnoreCase(ignoreCase);
    const std::int32_t code = g.CompileRegExp(pattern);
    check(code >= 0 && code <= 11 && !GrepErrorText(code).empty());
    check(g.GetNrOfTokens() >= 0 && g.GetNrOfTokens() <= kGrepMaxTokens);
    for (int i = 1; i <= g.GetNrOfTokens(); ++i)
        check(g.GetRegExpToken(i).Length >= -1 && g.GetRegExpToken(i).Length <= kGrepMaxString);
    check(!g.RegExpListing().empty());

    std::int32_t pos = -1;
    const bool matched = g.MatchString(text, pos);
    if (code != 0) {
        check(!matched && pos == 0);
        return 0;
    }
    const auto want = kro::test::GrepOracle(g, text);
    check(matched == want.matched);
    if (!matched) return 0;
    check(pos == want.start && g.GetMatchEnd() == want.end);
    for (int i = 1; i <= g.GetNrOfTokens(); ++i)
        check(g.GetRegExpToken(i).MatchPos == want.positions[static_cast<std::size_t>(i - 1)]);

    // The table engine alone gives the same.
    std::vector<TGrepToken> tokens;
    for (int i = 1; i <= g.GetNrOfTokens(); ++i) tokens.push_back(g.GetRegExpToken(i));
    const auto program =
        detail::BuildGrepProgram(tokens.data(), g.GetNrOfTokens(), g.GetIgnoreCase());
    std::vector<std::uint64_t> scratch;
    detail::GrepMatch m;
    check(detail::RunGrep(program, text, scratch, m, detail::GrepEngine::Table));
    check(m.start == want.start && m.end == want.end);
    for (std::size_t t = 0; t < want.positions.size(); ++t)
        check(m.positions[t] == want.positions[t]);
    return 0;
}
