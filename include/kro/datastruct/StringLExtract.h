// StringL: ExtractFromStream, a small line-oriented language that pulls
// fields out of a byte stream of known layout (reports, instrument output)
// by searching texts, moving a read position, marking positions and copying
// ranges, and writes them to another stream.
//
// A script is a list of lines; each is stripped of blanks at both ends (and
// stored back so), and its keyword is the lower-cased text up to the first
// blank. Commands (n, k, a, b are decimal numbers read one after another,
// each after optional blanks and one sign; text is the rest of the line after
// the keyword and one blank):
//
//   incpos n         input position += n, kept within the input
//   resetpos         input position := 0
//   endpos           input position := last byte
//   find text        search forward, letter case ignored; found: the
//                    position moves behind the match, otherwise it stays
//   findwithin n text  the same within the next n bytes
//   iffound / ifnotfound ... endif
//                    run the lines up to the matching endif only when the
//                    last search found / did not find its text
//   insert text      write the text
//   insertbyte b     write byte b (0..255)
//   dellast n        drop the last n bytes written
//   copyrel n        copy n bytes from the input position (at most up to the
//                    end), through the conversion table
//   setmark k        mark k (0..9) := input position
//   moveto k         input position := mark k
//   copyabs k1 k2    input position := mark k1, copy mark k2 - mark k1 + 1
//                    bytes through the conversion table
//   makeupper, makelower, noconversion
//                    conversion table: a..z to A..Z, A..Z to a..z, identity
//   convertbyte a b  conversion table: byte a becomes b
//   loadconvtab file the table from a text file of lines of 16 hexadecimal
//                    numbers (entries 0.. upward); a file that cannot be
//                    opened or holds a malformed line leaves it unchanged
//   label k          label k := this line
//   loop k n         counter k += 1; falls through when it reaches n (n > 0)
//                    and is then reset; otherwise jumps behind label k while
//                    the input position is before the last byte
//   # ...            comment; other keywords and empty lines do nothing
//
// Every script ends: a loop without a label falls through, a loop with count
// 0 jumps back only when the input position or the output size moved since
// its last jump, and a budget of executed lines stops anything else. Numbers
// that need more than 32 bits saturate; positions, counts and marks are
// clamped to the input, so no argument reads or writes outside it.
#pragma once

#include <cstdint>
#include <string>

#include "kro/runtime/Streams.h"
#include "kro/runtime/StringList.h"

namespace kro::StringL {

struct TExtractOptions {
    // Executed script lines after which a run stops; 0 (or less) takes
    // DefaultExtractSteps.
    std::int64_t MaxSteps = 0;
    // Whether loadconvtab reads files; without, it does nothing.
    bool AllowFiles = true;
};

enum TExtractStatus : std::uint8_t { esCompleted, esStepBudget };

struct TExtractResult {
    TExtractStatus Status = esCompleted;
    // The 1-based script line that was to run next when the run stopped;
    // 0 for a completed run.
    std::int32_t Line = 0;
    // Script lines executed.
    std::int64_t Steps = 0;

    bool Completed() const { return Status == esCompleted; }
    // "" for a completed run, else e.g. "stopped at script line 4 after
    // 10000 steps (step budget)".
    std::string Message() const;
};

// 10,000,000 + 16 x script lines x (input bytes + 1), saturated.
std::int64_t DefaultExtractSteps(std::int64_t ScriptLines, std::int64_t InputBytes);

// Runs Script over the bytes of Input (from its start; the stream itself is
// not moved) and writes to Output at its position. The output keeps what was
// written also when the run is stopped; its position is 0 afterwards.
TExtractResult ExtractFromStream(platform::TMemoryStream& Input, platform::TMemoryStream& Output,
                                 platform::TStringList& Script,
                                 const TExtractOptions& Options = {});

}  // namespace kro::StringL
